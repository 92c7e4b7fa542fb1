#include "platform/ui/ui_font.h"

namespace bd {

std::filesystem::path findUiFont(std::string& error) { return findUiFont({}, error); }

std::filesystem::path findUiFont(const std::filesystem::path&, std::string& error) {
    error = "no interface font found";
    return {};
}

}  // namespace bd
