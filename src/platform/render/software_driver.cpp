/*
 * Looks for known driver names anywhere in the renderer's name, ignoring case, so versions and
 * other words around them do not matter.
 */
#include "platform/render/software_driver.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace bd {

bool isSoftwareDriver(std::string_view rendererName) {
    std::string name(rendererName);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Compared with the lowered name, so entries must be lower case.
    constexpr std::array<std::string_view, 5> known{"llvmpipe", "softpipe", "swiftshader", "basic render driver",
                                                    "software rasterizer"};
    return std::any_of(known.begin(), known.end(),
                       [&](std::string_view word) { return name.find(word) != std::string::npos; });
}

}  // namespace bd
