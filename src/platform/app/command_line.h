#pragma once
// The command line: options, their checks and the usage text. Parsing never exits; the caller
// prints the one-line error and exits with status 2.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bd {

struct CommandLine {
    std::optional<int> level;
    std::string scene;  // empty: the launch scene's own choice
    std::string saveFile;
    std::string dataDir;
    std::uint64_t seed = 1;
    bool headless = false;
    int screenWidth = 1080, screenHeight = 1920;
    double dt = 1.0 / 60.0;
    std::optional<long> frames;
    std::string untilEvent;
    int untilCount = 1;
    std::string scriptFile;
    bool autoplay = false;
    std::string traceFile;
    std::string screenshotFile;
    std::optional<long> atFrame;
    std::optional<int> windowWidth, windowHeight;
    bool fullscreen = false;
    bool stats = false;
    bool mute = false;
    std::string audioFile;
    bool checkLevels = false;
    std::string checkLevelsDir;
    bool play = false;     // --check-levels --play: the built-in player tries each level
    std::string levelMap;  // --level-map N or FILE.json
    std::string outFile;   // --out FILE.png
    bool night = false;    // the map's night look
    bool watch = false;    // reload the level when its file changes (the window)
    bool help = false;
};

struct CommandLineResult {
    CommandLine options;
    std::string error;  // empty when the line is fine
};

CommandLineResult parseCommandLine(const std::vector<std::string>& args);
const char* usageText();

}  // namespace bd
