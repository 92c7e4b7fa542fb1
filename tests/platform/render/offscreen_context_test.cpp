/*
 * Draws on offscreen GLES contexts and reads the pixels back, to check that contexts keep separate
 * framebuffers, that multisampling smooths edges and that an empty size is refused. GL calls act
 * on whichever context is current, so the order of create, bind, clear and read matters. The
 * drawing tests skip when a first context cannot be created.
 */
#include "platform/render/offscreen_context.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "platform/render/gles.h"

namespace {

// Reads the bottom left pixel of the current context as bytes from 0 to 255.
glm::ivec4 firstPixel() {
    unsigned char p[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

void clearTo(float r, float g, float b) {
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

TEST(OffscreenContext, EachContextDrawsIntoItsOwnFramebufferOfItsSize) {
    bd::OffscreenContext a, b;
    if (std::string error = a.create({32, 16}); !error.empty()) GTEST_SKIP() << error;
    // Once the first context exists, a failure here is a real one and no reason to skip.
    ASSERT_EQ(b.create({8, 8}), "");
    clearTo(0, 1, 0);  // b is current
    a.bind();
    clearTo(1, 0, 0);
    // GL fills in x, y, width and height, so the size sits at indices 2 and 3.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 32);
    EXPECT_EQ(viewport[3], 16);
    EXPECT_EQ(firstPixel(), glm::ivec4(255, 0, 0, 255));
    b.bind();
    // Still green although red was cleared in between, so that clear went to the other
    // framebuffer.
    EXPECT_EQ(firstPixel(), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(a.size(), glm::ivec2(32, 16));
}

// One white triangle over the lower right half of a black square: its long edge is a diagonal.
int partlyCoveredPixelsOfADiagonal(int samples) {
    bd::OffscreenContext c;
    // -1 sets a missing context apart from a count of zero.
    if (std::string error = c.create({32, 32}, samples); !error.empty()) return -1;
    // The corners come from gl_VertexID, so the draw needs no vertex buffer.
    const char* vs =
        "#version 300 es\nvoid main() { vec2 p[3] = vec2[3](vec2(-1, -1), vec2(1, -1), vec2(1, 1));"
        " gl_Position = vec4(p[gl_VertexID], 0, 1); }";
    const char* fs = "#version 300 es\nprecision mediump float; out vec4 o; void main() { o = vec4(1); }";
    const GLuint program = glCreateProgram();
    for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glLinkProgram(program);
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    clearTo(0, 0, 0);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // glReadPixels cannot read a multisampled framebuffer, so the samples are merged first.
    c.resolve();
    unsigned char pixels[32 * 32 * 4] = {};
    glReadPixels(0, 0, 32, 32, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    int partly = 0;
    // Red alone is enough, as the drawing is white on black.
    for (int i = 0; i < 32 * 32; ++i) partly += pixels[4 * i] > 0 && pixels[4 * i] < 255;
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
    return partly;
}

TEST(OffscreenContext, MultisampledEdgesAreSmoothAndPlainOnesAreNot) {
    const int plain = partlyCoveredPixelsOfADiagonal(1);
    if (plain < 0) GTEST_SKIP() << "no offscreen context on this machine";
    EXPECT_EQ(plain, 0);
    // Along the 32 pixels of the diagonal, edge pixels take a share of the white.
    EXPECT_GE(partlyCoveredPixelsOfADiagonal(4), 16);
}

TEST(OffscreenContext, AnEmptySizeIsRefusedWithTheSize) {
    bd::OffscreenContext c;
    const std::string error = c.create({0, 100});
    EXPECT_NE(error.find("0x100"), std::string::npos) << error;
    EXPECT_FALSE(c.valid());
}

}  // namespace
