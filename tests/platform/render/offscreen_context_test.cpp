#include "platform/render/offscreen_context.h"

#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "platform/render/gles.h"

namespace {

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
    ASSERT_EQ(b.create({8, 8}), "");
    clearTo(0, 1, 0);  // b is current
    a.bind();
    clearTo(1, 0, 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 32);
    EXPECT_EQ(viewport[3], 16);
    EXPECT_EQ(firstPixel(), glm::ivec4(255, 0, 0, 255));
    b.bind();
    EXPECT_EQ(firstPixel(), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(a.size(), glm::ivec2(32, 16));
}

TEST(OffscreenContext, AnEmptySizeIsRefusedWithTheSize) {
    bd::OffscreenContext c;
    const std::string error = c.create({0, 100});
    EXPECT_NE(error.find("0x100"), std::string::npos) << error;
    EXPECT_FALSE(c.valid());
}

}  // namespace
