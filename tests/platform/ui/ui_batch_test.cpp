/*
 * Feeds shapes to a batch and reads back the quads it stored, to pin clipping, skipped shapes and
 * the data for rounded corners. Clips form a stack that applies to shapes added while it stands,
 * so the order of pushes, adds and pops decides each result.
 */
#include "platform/ui/ui_batch.h"

#include <gtest/gtest.h>

namespace {

// Scans the quad's six vertices for the corner with both the smallest x and the smallest y, which
// an upright rectangle has whatever the vertex order. The quad must exist, as the index is not
// checked here.
glm::vec2 lowest(const bd::UiBatch& b, std::size_t quad, glm::vec2& uv) {
    glm::vec2 best(1e9f);
    for (std::size_t i = quad * 6; i < quad * 6 + 6; ++i)
        if (b.vertices()[i].position.x <= best.x && b.vertices()[i].position.y <= best.y) {
            best = b.vertices()[i].position;
            uv = b.vertices()[i].uv;
        }
    return best;
}

TEST(UiBatch, AClipCutsAQuadAndItsTextureCoordinatesAlike) {
    bd::UiBatch batch;
    batch.pushClip({50, 0, 100, 100});
    const std::vector<bd::GlyphQuad> glyph{{{0, 0}, {100, 10}, {0.0f, 1.0f}, {1.0f, 0.0f}}};
    batch.addGlyphs(glyph, {1, 1, 1, 1});
    ASSERT_EQ(batch.quadCount(), 1u);
    glm::vec2 uv;
    EXPECT_EQ(lowest(batch, 0, uv), glm::vec2(50, 0));
    // The cut at x = 50 is halfway along the 100 wide glyph, so u starts at 0.5; the top edge is
    // uncut and keeps its v of 1.
    EXPECT_FLOAT_EQ(uv.x, 0.5f);
    EXPECT_FLOAT_EQ(uv.y, 1.0f);
}

TEST(UiBatch, NestedClipsIntersectAndPoppingRestoresTheOuterOne) {
    bd::UiBatch batch;
    batch.pushClip({0, 0, 100, 100});
    batch.pushClip({80, 80, 100, 100});
    batch.addRect({0, 0, 50, 50}, {1, 0, 0, 1});  // outside the inner clip
    EXPECT_EQ(batch.quadCount(), 0u);
    batch.addRect({0, 0, 200, 200}, {1, 0, 0, 1});
    glm::vec2 uv;
    EXPECT_EQ(lowest(batch, 0, uv), glm::vec2(80, 80));
    batch.popClip();
    batch.addRect({0, 0, 50, 50}, {1, 0, 0, 1});
    EXPECT_EQ(batch.quadCount(), 2u);
}

TEST(UiBatch, ClearAndEmptyShapesAddNothing) {
    bd::UiBatch batch;
    batch.addRect({0, 0, 10, 10}, {1, 1, 1, 0});
    batch.addRect({0, 0, 0, 10}, {1, 1, 1, 1});
    batch.addRoundedRect({0, 0, 10, -1}, 3, {1, 1, 1, 1});
    EXPECT_EQ(batch.quadCount(), 0u);
}

TEST(UiBatch, RoundedCornersNeverExceedHalfTheShorterSide) {
    bd::UiBatch batch;
    batch.addRoundedRect({0, 0, 40, 10}, 100, {1, 1, 1, 1});
    ASSERT_EQ(batch.quadCount(), 1u);
    const glm::vec4 shape = batch.vertices()[0].shape;
    EXPECT_EQ(shape.x, float(bd::UiFill::rounded));
    // The radius of 100 is held to 10 / 2 = 5; the half sides are 20 and 5.
    EXPECT_FLOAT_EQ(shape.y, 5.0f);
    EXPECT_FLOAT_EQ(shape.z, 20.0f);
    EXPECT_FLOAT_EQ(shape.w, 5.0f);
}

}  // namespace
