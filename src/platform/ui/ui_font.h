#pragma once
// Where the interface font lives: DejaVu Sans from the system's fonts, else the data folder's
// fonts/. An empty path and a clear error when it is nowhere.
#include <filesystem>
#include <string>

namespace bd {

std::filesystem::path findUiFont(std::string& error);
// The same, also looking in `dataFolder`/fonts/ first.
std::filesystem::path findUiFont(const std::filesystem::path& dataFolder, std::string& error);

}  // namespace bd
