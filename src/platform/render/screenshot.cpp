#include "platform/render/screenshot.h"

namespace bd {

std::string writeScreenshot(const std::filesystem::path& file, glm::ivec2) {
    return "cannot write screenshot '" + file.string() + "': not available yet";
}

}  // namespace bd
