#pragma once
// Runs the real game binary and reads what it wrote: exit status, stderr, trace lines.
#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct gameRun {
    int status = -1;
    std::string output;  // stdout and stderr together
    std::vector<nlohmann::json> trace;

    // Every event of a type, across all frames.
    std::vector<nlohmann::json> events(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (const auto& line : trace)
            for (const auto& e : line.value("events", nlohmann::json::array()))
                if (e.value("type", "") == type) out.push_back(e);
        return out;
    }
};

inline std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A program of the build (the game itself: runGame) with `args` passed as they are (quote paths
// with quoted()); the trace is read when given.
inline gameRun runProgram(const std::string& binary, const std::string& args, const std::string& traceFile = "") {
    gameRun run;
    const std::string command = binary + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (!traceFile.empty()) {
        std::ifstream in(traceFile);
        for (std::string line; std::getline(in, line);) run.trace.push_back(nlohmann::json::parse(line));
    }
    return run;
}

inline gameRun runGame(const std::string& args, const std::string& traceFile = "") {
    return runProgram(BOXDIVE_BINARY, args, traceFile);
}
