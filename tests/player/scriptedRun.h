#pragma once
// One run of the game binary on one of tests/player/scripts, kept for the tests of a suite
// that read its trace: a run of a level costs far more than a check of its trace.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/runGame.h"

namespace playertest {

inline std::filesystem::path scriptPath(const std::string& name) {
    return std::filesystem::path(__FILE__).parent_path() / "scripts" / name;
}

class scriptedRun {
public:
    // `stop` is what ends the run: "--frames N" or "--until EVENT".
    scriptedRun(const std::string& tag, int level, const std::string& script, const std::string& stop) {
        folder_ = std::filesystem::temp_directory_path() / ("boxdive-" + std::to_string(::getpid()) + "-player-" + tag);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const std::filesystem::path trace = folder_ / "trace.jsonl";
        save_ = folder_ / "progress.db";
        run_ =
            runGame("--headless --level " + std::to_string(level) + " --save " + quoted(save_.string()) + " --script " +
                        quoted(scriptPath(script).string()) + " --trace " + quoted(trace.string()) + " " + stop,
                    trace.string());
        std::ifstream in(trace);
        std::getline(in, firstLine_);
    }
    ~scriptedRun() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    scriptedRun(const scriptedRun&) = delete;
    scriptedRun& operator=(const scriptedRun&) = delete;

    const gameRun& run() const { return run_; }
    const std::vector<nlohmann::json>& lines() const { return run_.trace; }
    const std::filesystem::path& saveFile() const { return save_; }
    // The first trace line as written, fields in their order.
    const std::string& firstLine() const { return firstLine_; }

    // The first frame at or after `from` holding an event of `type` (with `field` = `value`
    // when given), or -1.
    int frameOf(const std::string& type, int from = 0, const std::string& field = "",
                const nlohmann::json& value = nullptr) const {
        for (std::size_t f = static_cast<std::size_t>(std::max(from, 0)); f < run_.trace.size(); ++f)
            for (const auto& e : run_.trace[f].value("events", nlohmann::json::array()))
                if (e.value("type", "") == type && (field.empty() || e.value(field, nlohmann::json()) == value))
                    return static_cast<int>(f);
        return -1;
    }
    int countOf(const std::string& type, const std::string& field = "", const nlohmann::json& value = nullptr) const {
        int n = 0;
        for (const auto& e : run_.events(type)) n += field.empty() || e.value(field, nlohmann::json()) == value ? 1 : 0;
        return n;
    }
    const nlohmann::json& player(int frame) const { return run_.trace[static_cast<std::size_t>(frame)]["player"]; }
    float playerY(int frame) const { return player(frame)["pos"][1].get<float>(); }

private:
    std::filesystem::path folder_;
    std::filesystem::path save_;
    gameRun run_;
    std::string firstLine_;
};

}  // namespace playertest
