/*
 * Turns a relative name into text from below the root, in two rounds of checks. The name alone is
 * judged first (empty, absolute, '..'), then the canonical file is compared with the canonical
 * root, which catches links that lead out. What passes is read by readBounded through its
 * canonical path, and a refusal names the full path with the reason.
 */
#include "platform/services/data_folder.h"

#include <algorithm>
#include <system_error>

#include "platform/services/bounded_read.h"

namespace bd {
namespace fs = std::filesystem;

namespace {

// Compares whole path elements, so /srv/database/a is not inside /srv/data although the text
// begins the same. Both paths must be canonical.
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

ReadResult DataFolder::readText(std::string_view relativePath, std::uintmax_t maxBytes) const {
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

    // The root is resolved too: if it is itself a link, the file's canonical path does not start
    // with root_ as given.
    fs::path canonicalRoot = fs::canonical(root_, ec);
    if (ec) return fail("unreadable: " + folder + ": " + ec.message());
    fs::path canonicalFile = fs::canonical(full, ec);
    if (ec) return fail("unreadable: " + ec.message());
    if (!isInside(canonicalFile, canonicalRoot))
        return fail("refused: it leads to " + canonicalFile.string() + ", outside " + folder);

    if (!fs::is_regular_file(status)) return fail("not a regular file");
    // Asked before reading so that the message can tell the real size.
    std::uintmax_t size = fs::file_size(canonicalFile, ec);
    if (ec) return fail("unreadable: " + ec.message());
    if (size > maxBytes)
        return fail("too large (" + std::to_string(size) + " bytes; at most " + byteCount(maxBytes) + ")");

    // The file may still change under us; the bounded read holds the limit whatever it does.
    ReadResult read = readBounded(canonicalFile, maxBytes);
    // readBounded puts the path, a colon and a blank before its reason; that much is cut off,
    // since fail adds a path again.
    if (!read.ok) return fail(read.error.substr(canonicalFile.string().size() + 2));
    return read;
}

}  // namespace bd
