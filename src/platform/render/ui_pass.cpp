/*
 * Draws a whole batch as one triangle list, with a single shader that chooses between plain
 * colour, glyph coverage from the atlas and a rounded box. init uploads the atlas and records the
 * vertex layout; each draw then copies the batch into a buffer that grows but does not shrink. The
 * depth test is off, so later vertices cover earlier ones.
 */
#include "platform/render/ui_pass.h"

#include <algorithm>
#include <cstddef>

#include "platform/render/gles.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/ui_batch.h"

namespace bd {
namespace {

// Screen (0, 0) lands at the bottom left without a flip: on an 800 x 600 screen, (400, 300)
// becomes (0, 0), the middle of the view.
const char* vertexSource = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
layout(location = 3) in vec4 shape;
uniform vec2 screenSize;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
void main() {
    vUv = uv;
    vColor = color;
    vShape = shape;
    gl_Position = vec4(position / screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// shape.x chooses the fill, y is the corner radius and zw half the box's size; for a box, uv is
// the offset from its centre. With half size (50, 20) and radius 8, the edge point (50, 0) gives q
// = (8, -12), d = 0 and coverage 0.5, while the centre gives d = -20 and coverage 1. d is in
// screen pixels, hence the scaling by devicePixels.
const char* fragmentSource = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
uniform sampler2D atlas;
uniform float devicePixels;
out vec4 fragColor;
void main() {
    int fill = int(vShape.x + 0.5);
    float coverage = 1.0;
    if (fill == 1) {
        coverage = texture(atlas, vUv).r;
    } else if (fill == 2) {
        // Distance to a rounded box, anti-aliased over one device pixel.
        float radius = vShape.y;
        vec2 q = abs(vUv) - (vShape.zw - vec2(radius));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        coverage = clamp(0.5 - d * devicePixels, 0.0, 1.0);
    }
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

}  // namespace

UiPass::~UiPass() {
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    if (vertices_) glDeleteBuffers(1, &vertices_);
    if (texture_) glDeleteTextures(1, &texture_);
}

std::string UiPass::init(const FontAtlas& font) {
    if (std::string error = program_.build("interface", vertexSource, fragmentSource); !error.empty()) return error;
    screenSize_ = program_.uniform("screenSize");
    devicePixels_ = program_.uniform("devicePixels");
    atlas_ = program_.uniform("atlas");

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Atlas rows are one byte per texel, unpadded; at the default alignment of 4, a width not
    // divisible by 4 would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const glm::ivec2 size = font.atlasSize();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size.x, size.y, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.pixels().empty() ? nullptr : font.pixels().data());
    // The texture has no mipmaps, which the default minifying filter requires; without this line
    // it would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertices_);
    // Bound before the attributes are set, since glVertexAttribPointer records the buffer bound at
    // that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    const auto attribute = [](GLuint index, GLint components, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(UiVertex, position));
    attribute(1, 2, offsetof(UiVertex, uv));
    attribute(2, 4, offsetof(UiVertex, color));
    attribute(3, 4, offsetof(UiVertex, shape));
    glBindVertexArray(0);
    return "";
}

void UiPass::draw(const UiBatch& batch, glm::vec2 screenSize, glm::ivec2 framebufferPixels, RenderStats& stats) {
    const auto& vertices = batch.vertices();
    if (vertices.empty() || screenSize.x <= 0.0f || screenSize.y <= 0.0f) return;
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    const std::size_t bytes = vertices.size() * sizeof(UiVertex);
    // Reserves half as much again: 1000 bytes make room for 1500, so 1400 still fit later and 1600
    // reserve 2400. capacity_ starts at 0, so the first draw allocates. The buffer keeps its name,
    // so the vertex array stays valid.
    if (bytes > capacity_) {
        capacity_ = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());

    glViewport(0, 0, framebufferPixels.x, framebufferPixels.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque framebuffer stays opaque: 0.5 over 1 gives 0.5 +
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform2f(screenSize_, screenSize.x, screenSize.y);
    glUniform1f(devicePixels_,
                std::min(float(framebufferPixels.x) / screenSize.x, float(framebufferPixels.y) / screenSize.y));
    glUniform1i(atlas_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

}  // namespace bd
