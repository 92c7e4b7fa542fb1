/*
 * Copies the framebuffer into memory, turns it upright, makes it opaque and hands it to the PNG
 * writer, giving up with a message at the first step that fails.
 */
#include "platform/render/screenshot.h"

#include <cstring>
#include <vector>

#include "platform/render/gles.h"
#include "platform/render/png_file.h"

namespace bd {

std::string writeScreenshot(const std::filesystem::path& file, glm::ivec2 size) {
    const std::string name = "screenshot '" + file.string() + "'";
    if (size.x <= 0 || size.y <= 0) return name + ": the framebuffer is empty";
    if (!glGetString(GL_VERSION)) return name + ": no current GLES context to read from";
    std::vector<unsigned char> pixels(std::size_t(size.x) * std::size_t(size.y) * 4);
    // Rows are packed without padding, so they fill the vector exactly; an alignment of 8 would
    // pad odd widths.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Drops older errors so the check below speaks of the read alone. The count is bounded because
    // a broken context may report errors without end.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {}
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
        return name + ": reading the framebuffer failed (GL error " + std::to_string(error) + ")";
    // GL reads bottom row first; pictures start at the top. Opaque, whatever blending left.
    std::vector<unsigned char> flipped(pixels.size());
    // Of three rows, row 0 goes to row 2 and row 1 stays.
    const std::size_t row = std::size_t(size.x) * 4;
    for (int y = 0; y < size.y; ++y)
        std::memcpy(&flipped[std::size_t(size.y - 1 - y) * row], &pixels[std::size_t(y) * row], row);
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (std::string why = writePngFile(file, size.x, size.y, flipped.data(), int(row)); !why.empty())
        return "screenshot " + why;
    return "";
}

}  // namespace bd
