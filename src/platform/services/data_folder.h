#pragma once
// The shipped, read-only data. Reads never leave the folder, whatever the path or the links
// inside it say.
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

    ReadResult readText(std::string_view relativePath) const;

    const std::filesystem::path& root() const;
    std::filesystem::path pathOf(std::string_view relative) const;

private:
    std::filesystem::path root_;
};

}  // namespace bd
