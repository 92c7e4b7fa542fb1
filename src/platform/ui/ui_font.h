#pragma once
// Where the interface font lives: DejaVu Sans, first in the data folder's fonts/ (when one is
// given), then under each of $XDG_DATA_DIRS/fonts/, then where Debian's fonts-dejavu-core puts it.
// An empty path and an error listing the places looked at when it is nowhere.
#include <filesystem>
#include <string>

namespace bd {

std::filesystem::path findUiFont(std::string& error);
std::filesystem::path findUiFont(const std::filesystem::path& dataFolder, std::string& error);

}  // namespace bd
