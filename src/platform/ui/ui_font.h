#pragma once
// Where the interface font lives: DejaVu Sans, first in the data folder's fonts/ (when one is
// given), then where Debian's fonts-dejavu-core puts it, then under $XDG_DATA_DIRS/fonts/.
// An empty path and an error listing the places looked at when it is nowhere.
#include <filesystem>
#include <string>

namespace bd {

std::filesystem::path findUiFont(std::string& error);
std::filesystem::path findUiFont(const std::filesystem::path& dataFolder, std::string& error);

}  // namespace bd
