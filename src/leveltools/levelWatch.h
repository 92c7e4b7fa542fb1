#pragma once
// --watch: the current level's file is looked at a few times a second; when it changes and
// reads cleanly the game scene reloads as a retry does, and when it fails its checks the
// problems are shown on screen while the last good tower stays.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bd {
class World;
}
struct levelReadResult;

class levelWatch {
public:
    explicit levelWatch(bd::World& world);
    ~levelWatch();

    // Once a frame, before it runs. The lines to show on screen: empty while the file is good.
    const std::vector<std::string>& poll();

    static constexpr int framesBetweenLooks = 10;

private:
    struct stamp {
        bool exists = false;
        std::filesystem::file_time_type written{};
        std::uintmax_t size = 0;
        bool operator==(const stamp&) const = default;
    };
    static stamp stampOf(const std::filesystem::path& file);
    void look();
    void report(const levelReadResult& read);

    bd::World& world_;
    long frames_ = 0;
    std::filesystem::path file_;
    stamp seen_;
    bool reloadDue_ = false;
    std::vector<std::string> problems_;
};
