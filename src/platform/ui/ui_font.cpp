/*
 * Builds an ordered list of candidate paths and returns the first that is a regular file. The same
 * list supplies the error text, so a failure names each place tried.
 */
#include "platform/ui/ui_font.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

namespace bd {
namespace {

constexpr const char* fontName = "DejaVuSans.ttf";

}  // namespace

std::filesystem::path findUiFont(std::string& error) { return findUiFont({}, error); }

std::filesystem::path findUiFont(const std::filesystem::path& dataFolder, std::string& error) {
    std::vector<std::filesystem::path> places;
    if (!dataFolder.empty()) places.push_back(dataFolder / "fonts" / fontName);
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    // An empty variable counts as unset.
    std::string_view list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    while (!list.empty()) {
        // Without a further colon, find() gives npos and the minimum makes the rest of the list
        // the last entry. Empty entries, as in "/a::/b", are skipped.
        const std::size_t end = std::min(list.find(':'), list.size());
        if (end > 0) {
            const std::filesystem::path root(list.substr(0, end));
            places.push_back(root / "fonts/truetype/dejavu" / fontName);
            places.push_back(root / "fonts" / fontName);
        }
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    // Tried even when XDG_DATA_DIRS leaves out /usr/share.
    places.push_back(std::filesystem::path("/usr/share/fonts/truetype/dejavu") / fontName);
    for (const auto& p : places) {
        // With an error code, a folder that cannot be read counts as a miss instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) {
            error.clear();
            return p;
        }
    }
    error = std::string("no interface font: ") + fontName + " is in none of";
    for (const auto& p : places) {
        error += ' ';
        error += p.string();
    }
    error += " (Debian: install fonts-dejavu-core)";
    return {};
}

}  // namespace bd
