/*
 * Checks a font atlas from loading a file to measuring, wrapping and placing text. The fixture
 * loads the font found by findUiFont, and the tests then ask for widths, line breaks and glyph
 * quads, comparing them with each other or with a box, so no expected number depends on the exact
 * font. The last test follows a quad's texture coordinates back into the atlas pixels.
 */
#include "platform/ui/font_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/ui_font.h"
#include "support/tempFolder.h"

namespace {

class FontAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        const auto file = bd::findUiFont(error);
        // A fatal failure in SetUp keeps the test body from running, so the tests may take a
        // loaded font for granted.
        ASSERT_TRUE(error.empty()) << error;
        ASSERT_EQ(font.load(file), "");
    }

    // The box around every glyph laid out.
    static bd::Rect cover(const std::vector<bd::GlyphQuad>& glyphs) {
        // The corners start inside out so that the first glyph replaces both. An empty list would
        // give a negative size, so check that there are glyphs before calling this.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& g : glyphs) {
            lo = glm::min(lo, g.min);
            hi = glm::max(hi, g.max);
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    bd::FontAtlas font;
};

TEST(FontAtlasFile, AMissingOrBrokenFontNamesTheFile) {
    tempFolder temp;
    bd::FontAtlas font;
    const std::string missing = font.load(temp / "nowhere.ttf");
    EXPECT_NE(missing.find("nowhere.ttf"), std::string::npos) << missing;
    // The file exists but holds plain text, so this load gets past opening and must fail on the
    // contents instead.
    temp.write("words.ttf", "these are not glyphs at all, only words");
    const std::string broken = font.load(temp / "words.ttf");
    EXPECT_NE(broken.find("words.ttf"), std::string::npos) << broken;
    EXPECT_NE(broken.find("not a TrueType font"), std::string::npos) << broken;
    EXPECT_FALSE(font.loaded());
}

TEST_F(FontAtlasTest, WidthsGrowWithTheTextAndTheSize) {
    EXPECT_GT(font.lineWidth("WW", 20), font.lineWidth("W", 20));
    // Doubling the size doubles the width, up to rounding.
    EXPECT_NEAR(font.lineWidth("HELLO", 40), 2.0f * font.lineWidth("HELLO", 20), 1e-3f);
    EXPECT_GT(font.lineHeight(20), 20.0f);
    EXPECT_GT(font.ascent(20), 0.0f);
    // Descent is measured from the baseline with up as positive, so it comes out below zero.
    EXPECT_LT(font.descent(20), 0.0f);
}

TEST_F(FontAtlasTest, CharactersItCannotShowTakeTheQuestionMarksPlace) {
    EXPECT_FLOAT_EQ(font.lineWidth("\xE2\x82\xAC", 30), font.lineWidth("?", 30));  // the euro sign
    EXPECT_FLOAT_EQ(font.lineWidth("\xC3\xA9", 30), font.lineWidth("\xC3\xA9", 30));
    EXPECT_NE(font.lineWidth("\xC3\xA9", 30), font.lineWidth("?", 30));    // e acute is baked
    // C3 announces a two-byte UTF-8 sequence but the string ends there. It must count as one
    // unknown character, without reading past the end.
    EXPECT_FLOAT_EQ(font.lineWidth("\xC3", 30), font.lineWidth("?", 30));  // cut-off sequence
}

TEST_F(FontAtlasTest, LongLinesBreakBetweenWordsWithinTheWidth) {
    std::vector<std::string_view> lines;
    // The box takes the wider of the two expected lines plus one unit of slack against rounding,
    // which is still too narrow for a third word beside either pair.
    const float width = std::max(font.lineWidth("GREAT JOB", 20), font.lineWidth("KEEP GOING", 20)) + 1.0f;
    // NEXT would start a new line only because of the newline; KEEP moves down because it no
    // longer fits.
    font.wrap("GREAT JOB KEEP GOING\nNEXT", 20, width, lines);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "GREAT JOB");
    EXPECT_EQ(lines[1], "KEEP GOING");
    EXPECT_EQ(lines[2], "NEXT");
    // A word wider than the box stands alone rather than being cut.
    font.wrap("UNBREAKABLE", 20, 5.0f, lines);
    // The vector still held three lines from the call before, so a size of 1 also shows that wrap
    // replaces its contents.
    ASSERT_EQ(lines.size(), 1u);
}

struct AlignCase {
    std::string name;
    bd::TextAlignment alignment;
    int column;  // 0 left, 1 middle, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
};
// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FontAtlasAlign : public FontAtlasTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(FontAtlasAlign, TheTextSitsInsideItsBoxOnTheAlignedSide) {
    const bd::Rect box{100, 200, 300, 80};
    std::vector<bd::GlyphQuad> glyphs;
    font.layoutText("LV 12", 32, box, GetParam().alignment, 1.0f, glyphs);
    ASSERT_EQ(glyphs.size(), 4u);  // the space draws nothing
    const bd::Rect c = cover(glyphs);
    // The four edges get one unit of tolerance, as a glyph's quad may reach slightly past its box.
    EXPECT_GE(c.x, box.x - 1);
    EXPECT_LE(c.x + c.w, box.x + box.w + 1);
    EXPECT_GE(c.y, box.y - 1);
    EXPECT_LE(c.y + c.h, box.y + box.h + 1);
    const float left = c.x - box.x, right = box.x + box.w - (c.x + c.w);
    // y grows upwards. With the box spanning 200 to 280, glyphs covering 210 to 235 would leave 10
    // below and 45 above.
    const float below = c.y - box.y, above = box.y + box.h - (c.y + c.h);
    switch (GetParam().column) {
        case 0: EXPECT_LT(left, 5.0f); break;
        case 1: EXPECT_NEAR(left, right, 5.0f); break;
        default: EXPECT_LT(right, 5.0f); break;
    }
    // Capitals leave the font's accent room above and a little below the baseline.
    switch (GetParam().row) {
        case 0: EXPECT_LT(above, 12.0f); break;
        case 1: EXPECT_NEAR(above, below, 8.0f); break;
        default: EXPECT_LT(below, 12.0f); break;
    }
}

INSTANTIATE_TEST_SUITE_P(Alignments, FontAtlasAlign,
                         ::testing::Values(AlignCase{"topLeft", bd::TextAlignment::topLeft, 0, 0},
                                           AlignCase{"top", bd::TextAlignment::top, 1, 0},
                                           AlignCase{"topRight", bd::TextAlignment::topRight, 2, 0},
                                           AlignCase{"left", bd::TextAlignment::left, 0, 1},
                                           AlignCase{"center", bd::TextAlignment::center, 1, 1},
                                           AlignCase{"right", bd::TextAlignment::right, 2, 1},
                                           AlignCase{"bottomLeft", bd::TextAlignment::bottomLeft, 0, 2},
                                           AlignCase{"bottom", bd::TextAlignment::bottom, 1, 2},
                                           AlignCase{"bottomRight", bd::TextAlignment::bottomRight, 2, 2}),
                         [](const ::testing::TestParamInfo<AlignCase>& c) { return c.param.name; });

TEST_F(FontAtlasTest, GlyphsPointIntoInkedPartsOfTheAtlas) {
    std::vector<bd::GlyphQuad> glyphs;
    font.layoutLine("A", 64, {0, 0}, 1.0f, glyphs);
    ASSERT_EQ(glyphs.size(), 1u);
    int inked = 0;
    const glm::ivec2 size = font.atlasSize();
    // The two uv corners are not ordered alike on both axes, so they are sorted before being
    // scaled to atlas pixels; otherwise the loops below would have an empty range.
    const glm::ivec2 lo = glm::ivec2(glm::min(glyphs[0].uvMin, glyphs[0].uvMax) * glm::vec2(size));
    const glm::ivec2 hi = glm::ivec2(glm::max(glyphs[0].uvMin, glyphs[0].uvMax) * glm::vec2(size));
    for (int y = lo.y; y < hi.y; ++y)
        for (int x = lo.x; x < hi.x; ++x) inked += font.pixels()[std::size_t(y * size.x + x)] > 128;
    // Requires more than a tenth of the box to be over half covered, which a quad pointing at an
    // empty part of the atlas cannot reach.
    EXPECT_GT(inked, (hi.x - lo.x) * (hi.y - lo.y) / 10);
    // The top of the glyph box maps to the top of the letter: uvMax is the smaller v.
    EXPECT_LT(glyphs[0].uvMax.y, glyphs[0].uvMin.y);
}

}  // namespace
