#pragma once
// The shipped, read-only data. Reads never leave the folder, whatever the path or the links
// inside it say.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/services/read_result.h"

namespace bd {

class DataFolder {
public:
    using ReadResult = bd::ReadResult;

    explicit DataFolder(std::filesystem::path root);

    // The installed share folder when it holds levels, else the source tree's data/.
    static std::filesystem::path defaultRoot();

    // Data files are small; anything bigger is a mistake, not something to load into memory.
    // A reader that knows its format's limit passes it.
    static constexpr std::uintmax_t defaultMaxBytes = 64u * 1024u * 1024u;

    ReadResult readText(std::string_view relativePath, std::uintmax_t maxBytes = defaultMaxBytes) const;

    const std::filesystem::path& root() const;
    std::filesystem::path pathOf(std::string_view relative) const;

private:
    std::filesystem::path root_;
};

}  // namespace bd
