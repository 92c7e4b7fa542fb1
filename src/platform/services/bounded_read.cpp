/*
 * Takes a file in through a fixed 64 KiB buffer and stops at the first block that would push the
 * text past the limit; exactly maxBytes still passes. On failure the text is empty and the error
 * is the path, a colon, a blank and the reason. DataFolder::readText cuts that prefix off by its
 * length, so the two must change together.
 */
#include "platform/services/bounded_read.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace bd {

// Takes the bigger unit only when it divides evenly: 65536 gives "64 KiB", while 1536 stays "1536
// bytes".
std::string byteCount(std::uintmax_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

ReadResult readBounded(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    auto fail = [&](const std::string& reason) { return ReadResult{false, {}, file.string() + ": " + reason}; };
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (std::filesystem::is_directory(status)) return fail("is a folder, not a file");
    if (!std::filesystem::exists(status)) {
        const bool missing = !ec || ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
        return fail(missing ? "missing" : "unreadable: " + ec.message());
    }
    // Pipes and devices are read as far as the limit allows; their size says nothing.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) return fail("unreadable: " + std::string(std::strerror(errno)));
    std::string text;
    char buffer[1 << 16];
    while (true) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, in.get());
        if (text.size() + n > maxBytes) return fail("larger than " + byteCount(maxBytes) + ", the most it may hold");
        text.append(buffer, n);
        if (n < sizeof buffer) break;
    }
    // A short block ends the loop at the end of the file and on an error alike; ferror tells them
    // apart.
    if (std::ferror(in.get())) return fail("unreadable: " + std::string(std::strerror(errno)));
    return {true, std::move(text), {}};
}

}  // namespace bd
