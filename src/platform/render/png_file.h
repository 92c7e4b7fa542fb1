#pragma once
// Pictures written as PNG files, every write and the close checked: a full disk or a device
// that takes nothing is an error, never a picture said to be written.
#include <filesystem>
#include <string>

namespace bd {

// RGBA rows, top first, `stride` bytes apart. "" when written, else why not, naming the file.
std::string writePngFile(const std::filesystem::path& file, int width, int height, const unsigned char* rgba,
                         int stride);

}  // namespace bd
