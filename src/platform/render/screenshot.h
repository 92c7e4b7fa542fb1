#pragma once
// Reads the current framebuffer back and writes it as a PNG, top row first.
#include <filesystem>
#include <string>

#include <glm/vec2.hpp>

namespace bd {

// "" when written, else an error naming the file.
std::string writeScreenshot(const std::filesystem::path& file, glm::ivec2 framebufferPixels);

}  // namespace bd
