#pragma once
// The files a run names on its command line, told apart by what they are on disk (device and
// inode, after links), so that no output is written over an input or over another output: a
// WAV over the save, a trace into a level file.
#include <filesystem>
#include <string>
#include <vector>

namespace bd {

struct RunFile {
    std::string option;  // as the player wrote it, for the message: "--audio"
    std::filesystem::path path;
    bool written = false;
};

// "" when each written file is a plain file (or not there yet) that is no other file of the run
// and none under `dataFolder`; else one line naming the two, or the one that is no plain file.
std::string checkRunFiles(const std::vector<RunFile>& files, const std::filesystem::path& dataFolder);

}  // namespace bd
