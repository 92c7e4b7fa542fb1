#pragma once
// The playability check: the built-in player tries a level headless, at the fixed frame time,
// from a fresh save, and what happened is reported for a designer.
#include <filesystem>
#include <optional>
#include <ostream>

struct levelPlayResult {
    bool won = false;
    int deaths = 0;
    double playedSeconds = 0.0;    // game time of the whole try
    double secondsToTheEnd = 0.0;  // the winning attempt, from its start to the end floor
    int score = 0;
    std::optional<float> closestCall;  // smallest gap between the character and a TNT stick, winning attempt
};

// Plays level `level` of the data folder `dataRoot` (which holds levels/) for at most
// `maxFrames` frames of 1/60 s.
levelPlayResult playLevel(const std::filesystem::path& dataRoot, int level, long maxFrames);

// Plays the levels of `dir` as the game counts them (level000.json to the last before a gap),
// one line a level: won or not, or not played, when its file is missing or does not read.
// Returns 0 when all of them were won, 1 otherwise.
int playLevelFolder(const std::filesystem::path& dir, long maxFrames, std::ostream& out);
// Plays one level file, as the tutorial when it is level000.json, else as level 1.
int playLevelFile(const std::filesystem::path& file, long maxFrames, std::ostream& out);

// Three minutes of play: far beyond what any shipped level needs, deaths and all.
inline constexpr long defaultPlayFrames = 3 * 60 * 60;
