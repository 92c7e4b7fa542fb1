#include "platform/services/data_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace bd {
namespace fs = std::filesystem;

namespace {

// Data files are small; anything bigger is a mistake, not something to load into memory.
constexpr std::uintmax_t maxFileBytes = 64u * 1024u * 1024u;

bool isInside(const fs::path& file, const fs::path& folder) {
    auto [inFolder, inFile] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return inFolder == folder.end();
}

}  // namespace

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {}

fs::path DataFolder::defaultRoot() {
#ifdef BOXDIVE_INSTALLED_DATA_DIR
    fs::path installed = BOXDIVE_INSTALLED_DATA_DIR;
    std::error_code ec;
    if (fs::is_directory(installed / "levels", ec)) return installed;
#endif
#ifdef BOXDIVE_SOURCE_DATA_DIR
    return BOXDIVE_SOURCE_DATA_DIR;
#else
    return "data";
#endif
}

const fs::path& DataFolder::root() const { return root_; }

fs::path DataFolder::pathOf(std::string_view relative) const { return root_ / fs::path(relative); }

ReadResult DataFolder::readText(std::string_view relativePath) const {
    fs::path relative(relativePath);
    fs::path full = pathOf(relativePath);
    auto fail = [&](const std::string& reason) { return ReadResult{false, {}, full.string() + ": " + reason}; };
    const std::string folder = "the data folder " + root_.string();

    if (relativePath.empty()) return fail("no file name given");
    if (relative.has_root_path()) return fail("refused: an absolute path; reads are confined to " + folder);
    for (const fs::path& part : relative) {
        if (part == "..") return fail("refused: '..' would leave " + folder);
    }

    std::error_code ec;
    fs::file_status status = fs::status(full, ec);
    if (!fs::exists(status)) {
        bool missing = !ec || ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
        return fail(missing ? "missing" : "unreadable: " + ec.message());
    }

    fs::path canonicalRoot = fs::canonical(root_, ec);
    if (ec) return fail("unreadable: " + folder + ": " + ec.message());
    fs::path canonicalFile = fs::canonical(full, ec);
    if (ec) return fail("unreadable: " + ec.message());
    if (!isInside(canonicalFile, canonicalRoot))
        return fail("refused: it leads to " + canonicalFile.string() + ", outside " + folder);

    if (!fs::is_regular_file(status)) return fail("not a regular file");
    std::uintmax_t size = fs::file_size(canonicalFile, ec);
    if (ec) return fail("unreadable: " + ec.message());
    if (size > maxFileBytes) return fail("too large (" + std::to_string(size) + " bytes)");

    std::ifstream in(canonicalFile, std::ios::binary);
    if (!in) return fail("unreadable: " + std::string(std::strerror(errno)));
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) return fail("unreadable: read error");
    return {true, std::move(text), {}};
}

}  // namespace bd
