/*
 * Bakes a font's glyphs into one atlas and turns text into positioned quads. load fills the
 * metrics, the advances and one glyph table per baked size; until it succeeds sizes_ stays empty,
 * which makes loaded() false and the layout calls do nothing. Text is decoded by nextCodepoint and
 * mapped by glyphSlot to a slot, and that slot indexes both the advances and every baked table.
 * layoutText wraps into lines_, places each line and passes it to layoutLine. Because lines_ is
 * shared scratch space changed by a const method, one atlas must not lay out text on two threads
 * at once.
 */
#include "platform/ui/font_atlas.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

// The implementation is compiled here, private to this file, so it can never clash with a
// copy of the library linked in elsewhere.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace bd {
namespace {

constexpr float bakedSizes[] = {14.0f, 24.0f, 40.0f, 64.0f, 104.0f};
constexpr int asciiFirst = 32, asciiCount = 95;   // ' ' .. '~'
constexpr int latinFirst = 160, latinCount = 96;  // no-break space .. 'ÿ'
// Slots 0 to 94 are the ASCII range and 95 to 190 the Latin one; the packing, the advances and
// glyphSlot all rely on this order.
constexpr int slotCount = asciiCount + latinCount;

// The next code point of UTF-8 text; a broken sequence yields U+FFFD and one byte.
std::uint32_t nextCodepoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The lead byte's top bits give the number of bytes that follow; 0 marks a byte that cannot
    // start a sequence, such as a stray continuation byte.
    const int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 0;
    // The last byte of the sequence must lie inside the text, so a sequence cut off at the end
    // counts as broken.
    if (extra == 0 || i + std::size_t(extra) >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. For C3 A9
    // that leaves 3, and the loop makes (3 << 6) | 0x29 = 233, 'é'.
    std::uint32_t cp = c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + std::size_t(k)) & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so a valid character that interrupts the sequence is
            // still read.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + std::size_t(k)) & 0x3F);
    }
    i += std::size_t(extra) + 1;
    return cp;
}

}  // namespace

struct FontAtlas::Baked {
    struct Glyph {
        float u0, v0, u1, v1;            // atlas, v0 at the glyph's top
        float left, top, right, bottom;  // from the pen, y up, in baked pixels
    };
    float size = 0.0f;
    std::vector<Glyph> glyphs;
};

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

std::string FontAtlas::load(const std::filesystem::path& file) {
    // Emptied first, so a failed load leaves the atlas unloaded instead of showing the previous
    // font.
    sizes_.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot read font file '" + file.string() + "': " + std::strerror(errno);
    fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The length is tested first because the library is given only a pointer and reads the header
    // without knowing where the data ends.
    if (fontData_.size() < 12 || stbtt_GetFontOffsetForIndex(fontData_.data(), 0) < 0 ||
        !stbtt_InitFont(&info, fontData_.data(), stbtt_GetFontOffsetForIndex(fontData_.data(), 0)))
        return "font file '" + file.string() + "' is not a TrueType font";

    // Font units become shares of an em. In a font of 2048 units per em an advance of 1024 is
    // stored as 0.5, which is 20 pixels at size 40.
    const float em = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = float(ascent) * em;
    descent_ = float(descent) * em;
    // descent is negative in font units, so subtracting it adds the depth below the baseline.
    lineHeight_ = float(ascent - descent + gap) * em;
    advances_.assign(slotCount, 0.0f);
    for (int s = 0; s < slotCount; ++s) {
        const int cp = s < asciiCount ? asciiFirst + s : latinFirst + s - asciiCount;
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
        advances_[std::size_t(s)] = float(advance) * em;
    }

    // Grow the atlas until every size fits.
    std::vector<stbtt_packedchar> packed(slotCount * std::size(bakedSizes));
    // Each attempt starts over with blank pixels and a new packing, since positions from a smaller
    // atlas mean nothing in a larger one.
    for (glm::ivec2 size : {glm::ivec2(1024, 1024), glm::ivec2(2048, 1024), glm::ivec2(2048, 2048)}) {
        pixels_.assign(std::size_t(size.x) * std::size_t(size.y), 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, pixels_.data(), size.x, size.y, 0, 1, nullptr)) break;
        bool fits = true;
        for (std::size_t b = 0; b < std::size(bakedSizes) && fits; ++b) {
            // Small sizes sampled twice across: sharper edges when they are drawn smaller still.
            const unsigned over = bakedSizes[b] <= 24.0f ? 2 : 1;
            stbtt_PackSetOversampling(&pack, over, 1);
            stbtt_pack_range ranges[2]{};
            // STBTT_POINT_SIZE asks for an em size; a plain number would be taken as the height
            // from ascent to descent and the glyphs would not match the advances.
            ranges[0].font_size = STBTT_POINT_SIZE(bakedSizes[b]);
            ranges[0].first_unicode_codepoint_in_range = asciiFirst;
            ranges[0].num_chars = asciiCount;
            ranges[0].chardata_for_range = &packed[b * slotCount];
            ranges[1].font_size = STBTT_POINT_SIZE(bakedSizes[b]);
            ranges[1].first_unicode_codepoint_in_range = latinFirst;
            ranges[1].num_chars = latinCount;
            // The Latin glyphs follow the ASCII ones of the same size, so slot s of size b is at b
            // * slotCount + s.
            ranges[1].chardata_for_range = &packed[b * slotCount + asciiCount];
            fits = stbtt_PackFontRanges(&pack, fontData_.data(), 0, ranges, 2) != 0;
        }
        stbtt_PackEnd(&pack);
        if (!fits) continue;
        atlasSize_ = size;
        // The tables are built only once every size has fitted, in the ascending order that
        // bakedFor searches.
        for (std::size_t b = 0; b < std::size(bakedSizes); ++b) {
            Baked baked;
            baked.size = bakedSizes[b];
            baked.glyphs.reserve(slotCount);
            for (int s = 0; s < slotCount; ++s) {
                const stbtt_packedchar& c = packed[b * slotCount + std::size_t(s)];
                // The packer's offsets run downwards from the baseline, so they are negated to
                // make y point up.
                baked.glyphs.push_back({float(c.x0) / float(size.x), float(c.y0) / float(size.y),
                                        float(c.x1) / float(size.x), float(c.y1) / float(size.y), c.xoff, -c.yoff,
                                        c.xoff2, -c.yoff2});
            }
            sizes_.push_back(std::move(baked));
        }
        return "";
    }
    pixels_.clear();
    return "font file '" + file.string() + "': its glyphs do not fit the atlas";
}

// 'A' (65) gives slot 33 and 'é' (233) gives 95 + 233 - 160 = 168. A tab is shown as one space,
// and whatever is not baked, U+FFFD included, as '?', so the result is always a valid slot.
int FontAtlas::glyphSlot(std::uint32_t cp) const {
    if (cp >= std::uint32_t(asciiFirst) && cp < std::uint32_t(asciiFirst + asciiCount)) return int(cp) - asciiFirst;
    if (cp >= std::uint32_t(latinFirst) && cp < std::uint32_t(latinFirst + latinCount))
        return asciiCount + int(cp) - latinFirst;
    if (cp == '\t') return 0;
    return '?' - asciiFirst;
}

// A wanted 26 needs at least 23.4 and gets 24; a wanted 27 needs 24.3 and gets 40. Beyond the
// largest size its glyphs are enlarged. sizes_ must not be empty.
const FontAtlas::Baked& FontAtlas::bakedFor(float devicePixelSize) const {
    // The smallest baked size that is not much smaller than wanted: shrinking keeps edges clean.
    for (const Baked& b : sizes_)
        if (b.size >= devicePixelSize * 0.9f) return b;
    return sizes_.back();
}

float FontAtlas::lineWidth(std::string_view line, float size) const {
    if (!loaded()) return 0.0f;
    float width = 0.0f;
    for (std::size_t i = 0; i < line.size();) width += advances_[std::size_t(glyphSlot(nextCodepoint(line, i)))];
    return width * size;
}

void FontAtlas::layoutLine(std::string_view line, float size, glm::vec2 pen, float devicePixels,
                           std::vector<GlyphQuad>& out) const {
    if (!loaded() || size <= 0.0f) return;
    const Baked& baked = bakedFor(size * devicePixels);
    // devicePixels only picks the table; the quads themselves stay in the units of size.
    const float k = size / baked.size;
    for (std::size_t i = 0; i < line.size();) {
        const int slot = glyphSlot(nextCodepoint(line, i));
        const Baked::Glyph& g = baked.glyphs[std::size_t(slot)];
        // Glyphs without an area, such as the space, add no quad but still move the pen below.
        if (g.right > g.left && g.top > g.bottom)
            out.push_back({{pen.x + g.left * k, pen.y + g.bottom * k},
                           {pen.x + g.right * k, pen.y + g.top * k},
                           {g.u0, g.v1},
                           {g.u1, g.v0}});
        pen.x += advances_[std::size_t(slot)] * size;
    }
}

// Fills lines with views into text, so they are good only as long as its characters are. A width
// of 0 or less breaks at '\n' alone; empty text gives one empty line, and a final '\n' adds one.
void FontAtlas::wrap(std::string_view text, float size, float width, std::vector<std::string_view>& lines) const {
    lines.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view rest = text.substr(start, end - start);
        // Break before the first word that would cross the right edge; a word wider than the
        // box stands alone on its line.
        while (width > 0.0f && lineWidth(rest, size) > width) {
            // Ends up at the last space whose preceding text still fits. If "aa bb" fits but "aa
            // bb cc" does not, the cut is the space after "bb".
            std::size_t cut = std::string_view::npos;
            for (std::size_t space = rest.find(' '); space != std::string_view::npos;
                 space = rest.find(' ', space + 1)) {
                if (lineWidth(rest.substr(0, space), size) > width) break;
                cut = space;
            }
            if (cut == std::string_view::npos) {
                // Not even the first word fits, so it is cut at its own end; with no space left
                // the remainder stays whole and the loop must stop.
                cut = rest.find(' ');
                if (cut == std::string_view::npos) break;
            }
            lines.push_back(rest.substr(0, cut));
            // The space at the cut belongs to neither line, and dropping it makes the rest shorter
            // on every turn.
            rest = rest.substr(cut + 1);
        }
        lines.push_back(rest);
        if (end >= text.size()) break;
        start = end + 1;
    }
}

void FontAtlas::layoutText(std::string_view text, float size, const Rect& box, TextAlignment alignment,
                           float devicePixels, std::vector<GlyphQuad>& out) const {
    if (!loaded() || text.empty() || size <= 0.0f) return;
    wrap(text, size, box.w, lines_);
    // Relies on TextAlignment listing its values row by row from the top, left to right: value 5
    // is column 2, row 1, the right of the middle row.
    const int column = static_cast<int>(alignment) % 3;  // left, middle, right
    const int row = static_cast<int>(alignment) / 3;     // top, middle, bottom
    // The block spans from the first line's ascent to the last line's descent.
    const float blockHeight = float(lines_.size() - 1) * lineHeight(size) + ascent(size) - descent(size);
    // A block of 40 centred in a box of 100 has its top at 70 and its bottom at 30. A block taller
    // than the box sticks out equally on both sides.
    const float blockTop = row == 0   ? box.y + box.h
                           : row == 1 ? box.y + (box.h + blockHeight) * 0.5f
                                      : box.y + blockHeight;
    float baseline = blockTop - ascent(size);
    for (std::string_view line : lines_) {
        const float w = lineWidth(line, size);
        const float x = column == 0 ? box.x : column == 1 ? box.x + (box.w - w) * 0.5f : box.x + box.w - w;
        layoutLine(line, size, {x, baseline}, devicePixels, out);
        baseline -= lineHeight(size);
    }
}

}  // namespace bd
