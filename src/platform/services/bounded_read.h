#pragma once
// Reads a whole file, but never more than a limit: a folder, a device that never ends or a file
// far too big for what it should hold is an error naming the file, not a crash or a full memory.
#include <cstdint>
#include <filesystem>

#include "platform/services/read_result.h"

namespace bd {

ReadResult readBounded(const std::filesystem::path& file, std::uintmax_t maxBytes);

// "1 MiB", "64 KiB", "300 bytes": limits as a reader would write them.
std::string byteCount(std::uintmax_t bytes);

}  // namespace bd
