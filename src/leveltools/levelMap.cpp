/*
 * Draws a level as one flat picture, with a panel for each set and a last one for the end of the
 * level. levelMapLayout derives the image size from setNumber and converts world x and y to
 * pixels, while mapPainter owns the image and paints it in layers, later ones over earlier ones.
 * Heights stay in world units until the moment of drawing, and the height itself decides which
 * panel something lands in. Callers should ask levelMapProblem first, because the painter indexes
 * allSetObjects up to setNumber without checking its size.
 */
#include "leveltools/levelMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/render/material.h"
#include "platform/ui/font_atlas.h"
#include "scenes/boxTemplates.h"
#include "scenes/boxTuning.h"
#include "scenes/levelMapLook.h"
#include "scenes/playerTuning.h"
#include "scenes/towerLayout.h"
#include "scenes/towerTemplates.h"
#include "world/wallsScript.h"
#include "world/worldGenerator.h"

using namespace scenes::levelMap;

namespace {

// A panel is exactly one set high, which is why a set's index is also the index of its panel.
constexpr float setLength = 100.0f;
constexpr float topOfLevel = 50.0f;
constexpr float rowSpacing = 2.0f;
constexpr float ringRadius = scenes::boxes::outerRadius;
// The ring's diameter, not its circumference, is shared out among the boxes, so a strip is as wide
// as the ring seen from the side.
constexpr float boxWidth = 2.0f * ringRadius / float(scenes::boxes::boxesPerPlatform);

// Gives 50, -50 and -150 for sets 0, 1 and 2. Passing setNumber gives the top of the end-of-level
// panel.
float setTop(int set) { return topOfLevel - setLength * float(set); }
// The remainder of a negative number is negative in C++, so ten is added before the second
// remainder: -3 becomes 7, and 13 becomes 3. The wide parameter leaves room for products of steps
// and indices.
int colourOf(long long c) { return int(((c % 10) + 10) % 10); }

std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}

// Where each wall fires, from the authored walls and the leap a passed wall makes, and which
// set that passage builds (-1: none left). A wall below the floor the character stops on is
// never reached.
struct wallPassage {
    float y;
    int builds;
};

// Replays the fall: the highest armed wall is the next one passed. Say walls stand at 0 and -100,
// jumpDown is 200, and three of four sets are built at load. The level then ends at -350; the wall
// at 0 builds set 3 and leaps to -200, -100 leaps to -300, and the last two passages build nothing
// and retire their walls.
std::vector<wallPassage> wallPassages(int sets, float lowestReach) {
    const float levelEndY = topOfLevel - setLength * float(sets);
    std::vector<float> armed(scenes::tower::wallHeights.begin(), scenes::tower::wallHeights.end());
    // Sets built at load need no wall, so the first passage builds the one after them. In a short
    // level `next` already equals `sets`, and each passage gets -1.
    int next = std::min(worldGenerator::setsBuiltAtLoad, sets);
    std::vector<wallPassage> passages;
    while (true) {
        auto highest = std::max_element(armed.begin(), armed.end());
        // When the highest wall is out of reach, the rest are too. The loop ends only because each
        // pass lowers a wall or removes it, so jumpDown must be positive.
        if (highest == armed.end() || *highest < lowestReach) break;
        const float y = *highest;
        passages.push_back({y, next < sets ? next : -1});
        if (next < sets) ++next;
        // A leap that would end below the level removes the wall instead. Erasing invalidates
        // `highest`, which is looked up afresh on the next pass.
        if (y - wallsScript::jumpDown >= levelEndY)
            *highest = y - wallsScript::jumpDown;
        else
            armed.erase(highest);
    }
    return passages;
}

// A null material yields opaque magenta instead of being dereferenced.
glm::vec4 colorOf(const bd::MaterialRef& m) { return m ? m->color : glm::vec4(1.0f, 0.0f, 1.0f, 1.0f); }

// Keeps references to the level, the font and the options, so all three must outlive it. One
// painter makes one picture, since paint() moves the image out.
class mapPainter {
public:
    mapPainter(const levelObjectData& level, const levelMapOptions& options, const bd::FontAtlas& font)
        : level_(level),
          layout_(level),
          font_(font),
          look_(options.night ? nightLook : dayLook),
          sky_(colorOf(options.night ? scenes::nightSkyMaterial() : scenes::daySkyMaterial())),
          plate_(glm::mix(glm::vec3(sky_), glm::vec3(look_.panel), look_.panel.a), 0.85f),
          image_(layout_.size().x, layout_.size().y, sky_),
          palette_(scenes::boxInnerSideMaterials()),
          boxLook_(colorOf(scenes::platformBoxMaterial(!options.night))),
          tnt_(colorOf(scenes::tntStickMaterial())),
          tntLight_(colorOf(scenes::tntLightMaterial())),
          coin_(colorOf(scenes::coinLookMaterial())),
          floor_(colorOf(scenes::endOfLevelFloorMaterial())),
          options_(options) {}

    // The order decides what covers what. Panels fill their background and so come first; the veil
    // goes over the sets' contents, while the start and the walls are drawn after it and stay
    // clear.
    bd::PixelImage paint() {
        title();
        for (int p = 0; p < layout_.panels(); ++p) panel(p);
        for (int s = 0; s < level_.setNumber; ++s) {
            const SetObject& set = level_.allSetObjects[std::size_t(s)];
            for (const platformSet& run : set.platformSets) platformRun(run, setTop(s));
            for (const platform& single : set.platforms)
                strip(setTop(s) - single.y0, single.colorStart, single.colorStep, single.TNTs);
            // Coins alone need to know whether their set is built at load; platforms and moving
            // groups look the same in streamed sets.
            for (const coinSet& coins : set.coinSets) coinBlock(coins, setTop(s), s < worldGenerator::setsBuiltAtLoad);
            for (const SoloTNTs& group : set.soloTNTs) movingGroup(group, setTop(s));
        }
        outOfReach();
        start();
        endOfLevel();
        walls();
        legend();
        return std::move(image_);
    }

private:
    float unit() const { return pixelsPerUnit; }

    // The clip stays in force until clearClip, so each user of it clears it when done; otherwise
    // later text in the margins and the legend would be cut off.
    void clipTo(int panel) { image_.setClip(layout_.panelMin(panel), layout_.panelMax(panel)); }

    void label(std::string_view text, glm::vec2 pen, glm::vec4 color, float size = labelSize) {
        image_.text(font_, text, size, pen, color);
    }

    // Without a loaded font the width is 0, so fitting() keeps the size it was given and labelIn()
    // draws no plate.
    float widthOf(std::string_view text, float size = labelSize) const {
        return font_.loaded() ? font_.lineWidth(text, size) : 0.0f;
    }

    // The size at which `text` is at most `room` wide: the label's own, or smaller.
    float fitting(std::string_view text, float room, float size = labelSize) const {
        // Width is taken to grow in step with size: text 200 wide at size 14 with room for 150 is
        // drawn at 14 * 150 / 200 = 10.5. The test for a positive width prevents a division by
        // zero when `room` is negative.
        const float width = widthOf(text, size);
        return width > room && width > 0.0f ? size * room / width : size;
    }

    // A label kept whole inside a panel, however near its edge it is asked for; on a plate of
    // the panel's own colour where it may fall on the strips.
    void labelIn(int p, std::string_view text, glm::vec2 pen, glm::vec4 color, bool plated = false) {
        const glm::vec2 min = layout_.panelMin(p), max = layout_.panelMax(p);
        // The 4 pixels are the 2 kept free at either side. Shrinking has to come before the clamp
        // below, as std::clamp needs its lower bound not to exceed the upper one.
        const float size = fitting(text, max.x - min.x - 4.0f);
        const float w = widthOf(text, size);
        pen.x = std::clamp(pen.x, min.x + 2.0f, max.x - 2.0f - w);
        // The pen marks the baseline, so the ascent is added to keep the tops of the letters
        // inside as well.
        pen.y = std::clamp(pen.y, min.y + font_.ascent(size) + 2.0f, max.y - 2.0f);
        if (plated && w > 0.0f)
            image_.fillRect({pen.x - 2.0f, pen.y - font_.ascent(size) - 1.0f},
                            {pen.x + w + 2.0f, pen.y - font_.descent(size) + 1.0f}, plate_);
        label(text, pen, color, size);
    }

    void title() {
        std::string text = options_.title.empty() ? std::string("level") : options_.title;
        text += "  ·  " + std::to_string(level_.setNumber) + (level_.setNumber == 1 ? " set" : " sets");
        text += options_.night ? "  ·  night" : "  ·  day";
        // Leaves 10 pixels free at both ends, so a long title shrinks instead of running off the
        // image.
        label(text, {10.0f, 29.0f}, look_.text, fitting(text, float(layout_.size().x) - 20.0f, titleSize));
    }

    void panel(int p) {
        const glm::vec2 min = layout_.panelMin(p), max = layout_.panelMax(p);
        const float top = layout_.topOf(p);
        // There is one panel more than there are sets, and this last one has no entry in
        // allSetObjects.
        const bool end = p == level_.setNumber;
        // The background also takes in the margin for heights, the header and the footer; the
        // frame encloses only the area that world coordinates map to.
        image_.fillRect({min.x - heightsMargin, min.y - panelHeader}, {max.x, max.y + panelFooter}, look_.panel);
        image_.strokeRect(min, max, 1.0f, look_.faint);
        // The set's top and bottom, and every 10 units between; labels every 20.
        for (int d = 0; d <= 100; d += 10) {
            const float y = top - float(d);
            const glm::vec2 at = layout_.pixelIn(p, -halfWidth, y);
            // Ticks reach left from the frame into the margin, longer at every 50 units. In panel
            // 1 the long ones are at -50, -100 and -150.
            image_.fillRect({at.x - (d % 50 == 0 ? 8.0f : 4.0f), at.y - 0.5f}, {at.x, at.y + 0.5f}, look_.text);
            if (d % 20 == 0 || d == 100) {
                // Within the margin left of the panel, however many digits.
                const std::string text = number(y);
                const float size = fitting(text, float(heightsMargin) - 12.0f);
                // Text sits 5 pixels below its tick to look centred. At the top tick the clamp
                // lowers it to min.y + 10, away from the header, and at the bottom tick it raises
                // it to max.y + 4.
                const float baseline = std::clamp(at.y + 5.0f, min.y + 10.0f, max.y + 4.0f);
                label(text, {at.x - 10.0f - widthOf(text, size), baseline}, look_.text, size);
            }
        }
        std::string header = end ? std::string("end of level") : "set " + std::to_string(p);
        // These sets do not exist when the level loads; passing a wall builds them.
        if (!end && p >= worldGenerator::setsBuiltAtLoad) header += " · streamed";
        label(header, {min.x - heightsMargin + 4.0f, min.y - 6.0f}, look_.text);
    }

    void platformRun(const platformSet& run, float top) {
        // `k` is the next entry of rowsOfTNTs still to be matched and moves on only at a match, so
        // the rows must be increasing: with {4, 2}, row 2 would go by while row 4 is awaited.
        std::size_t k = 0;
        long long start = run.colorStart;
        for (int l = 0; l < run.rowNumber; ++l) {
            static const std::vector<int> none;
            const std::vector<int>* boxes = &none;
            // One pass down the run, as the generator matches TNT rows.
            if (k < run.rowsOfTNTs.size() && run.rowsOfTNTs[k] == l) {
                // The two lists may differ in length. A TNT row without a list is drawn without
                // sticks, and `k` still moves on so that later rows keep their own entries.
                if (k < run.TNTsets.size()) boxes = &run.TNTsets[k].TNTList;
                ++k;
            }
            strip(top - run.y0 - rowSpacing * float(l), colourOf(start), run.colorStep, *boxes);
            // With colorStart 8 and colorStepRow 3 the rows begin with colours 8, 1 and 4. The sum
            // is kept unwrapped in a long long and reduced only when used.
            start += run.colorStepRow;
        }
    }

    // The strip belongs to the panel that holds its middle height; whatever sticks out past that
    // panel's edge is clipped. A height off the map draws nothing.
    void strip(float y, long long colorStart, long long colorStep, const std::vector<int>& tnt) {
        const int p = layout_.panelOf(y);
        if (p < 0) return;
        clipTo(p);
        const float half = stripThickness * 0.5f;
        const glm::vec2 frameMin = layout_.pixelIn(p, -ringRadius, y + half);
        const glm::vec2 frameMax = layout_.pixelIn(p, ringRadius, y - half);
        // A backing one pixel larger than the strip, laid down first so that it shows as a frame
        // around the boxes.
        image_.fillRect(frameMin - glm::vec2(1.0f), frameMax + glm::vec2(1.0f), boxLook_);
        for (int i = 0; i < scenes::boxes::boxesPerPlatform; ++i) {
            const float x = -ringRadius + boxWidth * float(i);
            const bool isTnt = std::find(tnt.begin(), tnt.end(), i) != tnt.end();
            // TNT replaces the box's own colour. Otherwise colorStart 7 and colorStep 4 give 7, 1,
            // 5, 9 and so on from the left. A box listed twice still gets a single stick.
            const glm::vec4 color = isTnt ? tnt_ : colorOf(palette_[std::size_t(colourOf(colorStart + colorStep * i))]);
            glm::vec2 a = layout_.pixelIn(p, x, y + half), b = layout_.pixelIn(p, x + boxWidth, y - half);
            // Starting half a pixel late on all but the first box lets the backing through as a
            // thin line between neighbours.
            image_.fillRect({a.x + (i > 0 ? 0.5f : 0.0f), a.y}, b, color);
            if (isTnt) stick({x + boxWidth * 0.5f, y + half}, p);
        }
        image_.clearClip();
    }

    // A stick standing at `foot`, its light on top.
    void stick(glm::vec2 foot, int p) {
        // World y grows upwards and pixel y downwards, so the stick's top gives the upper left
        // corner and its foot the lower right one.
        const glm::vec2 a = layout_.pixelIn(p, foot.x - stickWidth * 0.5f, foot.y + stickHeight);
        const glm::vec2 b = layout_.pixelIn(p, foot.x + stickWidth * 0.5f, foot.y);
        image_.fillRect(a, b, tnt_);
        image_.disc({(a.x + b.x) * 0.5f, a.y}, 1.6f, tntLight_);
    }

    void coinBlock(const coinSet& coins, float top, bool laidOut) {
        for (int k = 0; k < coins.rowNumber; ++k) {
            // A row without an entry in `centers` is centred on x = 0.
            const float centre = std::size_t(k) < coins.centers.size() ? coins.centers[std::size_t(k)] : 0.0f;
            const float y = top - coins.y0 - rowSpacing * float(k);
            const int p = layout_.panelOf(y);
            // Only this row is skipped, as the rows below it may still fall on the map; the panel
            // is looked up per row because a block can cross from one to the next.
            if (p < 0) continue;
            clipTo(p);
            for (int l = 0; l < coins.coinsPerRow; ++l) {
                // Coins stand 2 units apart around the centre: three of them at -2, 0 and 2, four
                // at -3, -1, 1 and 3.
                const glm::vec2 at = layout_.pixelIn(p, float(1 - coins.coinsPerRow + 2 * l) + centre, y);
                // Past the first three sets the game lays out no coins: shown hollow.
                if (laidOut)
                    image_.disc(at, scenes::tower::coinRadius * unit(), coin_);
                else
                    image_.ring(at, scenes::tower::coinRadius * unit(), 1.0f, look_.faint);
            }
            image_.clearClip();
        }
    }

    void movingGroup(const SoloTNTs& group, float top) {
        const glm::vec2 start(group.x0, top - group.y0);
        const glm::vec2 second(group.x1, top - group.y1);
        // The start height alone picks the panel. The whole course is drawn in that panel and cut
        // at its edges, even where it leads into another set.
        const int p = layout_.panelOf(start.y);
        if (p < 0) return;
        clipTo(p);
        glm::vec2 at = start;  // where the sticks stand when play begins
        std::string rate;
        switch (group.moveInt) {
            case 1: course(p, start, {second.x, start.y}); break;
            case 2: course(p, start, {start.x, second.y}); break;
            case 3: course(p, start, second); break;
            case 4: {
                // Around (x0, y0), starting x0 to the right and (y1 - y0) above in world heights.
                const glm::vec2 offset(group.x0, second.y - start.y);
                // With top = 50, x0 = 6, y0 = 30 and y1 = 22 the centre is (6, 20) and the offset
                // (6, 8), so the radius is 10 and the sticks begin at (12, 28).
                image_.ring(layout_.pixelIn(p, start.x, start.y), glm::length(offset) * unit(), 1.5f, look_.path);
                image_.disc(layout_.pixelIn(p, start.x, start.y), 2.0f, look_.path);
                at = start + offset;
                break;
            }
            default: break;
        }
        // A group at speed 0 or with another moveInt gets no period, which also keeps the
        // divisions below away from zero.
        if (group.speed != 0.0f && group.moveInt >= 1 && group.moveInt <= 4) {
            // On a circle, speed counts 60 degrees a second, so speed 2 takes 360 / 120 = 3 s. The
            // straight courses take speed as radians a second, so 2 gives 3.14, shown as 3.1 s.
            const float period =
                group.moveInt == 4 ? 360.0f / std::fabs(group.speed * 60.0f) : 6.2831855f / std::fabs(group.speed);
            rate = number(std::round(period * 10.0f) / 10.0f) + " s";
        }
        // Sticks stand 2 apart around `at`, which marks their middle; stick() expects the foot,
        // hence the half height taken off.
        for (int i = 0; i < group.numberOfTNTs; ++i)
            stick({at.x + float(1 - group.numberOfTNTs + 2 * i), at.y - stickHeight * 0.5f}, p);
        image_.clearClip();
        if (!rate.empty()) {
            // Above the sticks, clear of the course.
            const glm::vec2 pen = layout_.pixelIn(p, at.x - float(group.numberOfTNTs), at.y + stickHeight);
            // Drawn after the clip is cleared, since labelIn() moves the text inside the panel by
            // itself where a clip would cut it.
            labelIn(p, rate, {pen.x, pen.y - 3.0f}, look_.path, true);
        }
    }

    void course(int p, glm::vec2 from, glm::vec2 to) {
        const glm::vec2 a = layout_.pixelIn(p, from.x, from.y), b = layout_.pixelIn(p, to.x, to.y);
        image_.line(a, b, 2.0f, look_.path);
        image_.disc(a, 2.5f, look_.path);
        image_.disc(b, 2.5f, look_.path);
    }

    void endOfLevel() {
        const int p = level_.setNumber;
        // This lies 50 units below the panel's top, halfway down it: with two sets the panel runs
        // from -150 to -250 and the boxes' tops are at -200.
        const float base = -setLength * float(level_.setNumber);  // the platform's boxes' tops
        clipTo(p);
        // The floor the character finishes on, and the first row of the 40 x 40 boxes below.
        const float floorTop = base + scenes::boxes::floorCentre.y + scenes::boxes::floorSize.y * 0.5f;
        image_.fillRect(layout_.pixelIn(p, -scenes::boxes::floorSize.x, floorTop),
                        layout_.pixelIn(p, scenes::boxes::floorSize.x, floorTop - scenes::boxes::floorSize.y), floor_);
        image_.strokeRect(layout_.pixelIn(p, -scenes::boxes::floorSize.x, floorTop),
                          layout_.pixelIn(p, scenes::boxes::floorSize.x, floorTop - scenes::boxes::floorSize.y), 1.0f,
                          look_.faint);
        const int side = scenes::boxes::boxesPerSide;
        const float spacing = scenes::boxes::boxSpacing;
        // Widening before the multiplication keeps large steps from overflowing int. With aEOL 2,
        // bEOL 3 and cEOL 5, box (4, 1) gets 2 + 12 + 5 = 19, which is colour 9.
        const auto eolColour = [&](int i, int j) {
            return colorOf(
                palette_[std::size_t(colourOf(level_.aEOL + (long long)i * level_.bEOL + (long long)j * level_.cEOL))]);
        };
        for (int i = 0; i < side; ++i) {
            // The left edge of box i, with the row centred on x = 0. Boxes beyond the panel's
            // width are cut by the clip.
            const float x = spacing * float(i) - spacing * float(side) * 0.5f;
            const glm::vec2 a = layout_.pixelIn(p, x, base), b = layout_.pixelIn(p, x + spacing, base - 1.0f);
            image_.fillRect({a.x + 0.5f, a.y}, b, eolColour(i, 0));
        }
        image_.clearClip();
        // The whole grid from above, i along x and j along z.
        const glm::vec2 min = layout_.panelMin(p), max = layout_.panelMax(p);
        // Whole pixels keep the cells equal in size. A panel 300 wide would give (300 - 24) / 40 =
        // 6.9, rounded down to 6, and the grid of 240 is then centred with 30 left on each side.
        const float cell = std::floor((max.x - min.x - 24.0f) / float(side));
        const glm::vec2 corner(std::round((min.x + max.x - cell * float(side)) * 0.5f),
                               layout_.pixelIn(p, 0.0f, base - 8.0f).y);
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j)
                image_.fillRect(corner + glm::vec2(float(i), float(j)) * cell,
                                corner + glm::vec2(float(i + 1), float(j + 1)) * cell, eolColour(i, j));
        labelIn(p, "floor " + number(std::round(floorTop * 100.0f) / 100.0f),
                layout_.pixelIn(p, -halfWidth + 0.5f, floorTop + 1.5f), look_.text);
        labelIn(p, "boxes at " + number(base), layout_.pixelIn(p, -halfWidth + 0.5f, base + 1.5f), look_.text);
        labelIn(p, "40 x 40, from above", {min.x + 4.0f, corner.y + cell * float(side) + 16.0f}, look_.text);
    }

    // Above the top of a leap from the start the character never is: what stands there is veiled.
    void outOfReach() {
        const float highest = scenes::player::reach.highest;
        for (int p = 0; p < level_.setNumber; ++p) {
            const float top = layout_.topOf(p);
            // Panels go downwards, so once one starts at or below the leap's top the rest do too.
            if (!(top > highest)) break;
            // The veil ends at the leap's top or at the panel's bottom, whichever is higher. Were
            // the leap's top -70, set 0 would be veiled whole and set 1 from -50 to -70.
            const float bottom = std::max(top - setLength, highest);
            const glm::vec2 a = layout_.pixelIn(p, -halfWidth, top), b = layout_.pixelIn(p, halfWidth, bottom);
            image_.fillRect(a, b, look_.unreachable);
            // A veil of 24 pixels or less has no room for the words and goes without them.
            if (b.y - a.y > 24.0f) labelIn(p, "never reached", {a.x + 3.0f, b.y - 4.0f}, look_.text);
        }
    }

    // The character where the level begins, its body to scale.
    void start() {
        const float y = scenes::player::reach.start;
        const int p = layout_.panelOf(y);
        // The end-of-level panel is ruled out too: the marker is drawn only in a set's own panel.
        if (p < 0 || p >= level_.setNumber) return;
        const glm::vec2 at = layout_.pixelIn(p, scenes::player::startPosition.x, y);
        const float radius = scenes::player::bodyRadius * unit();
        image_.disc(at, radius, look_.start);
        image_.ring(at, radius, 1.0f, look_.text);
        labelIn(p, "start", {at.x + radius + 3.0f, at.y + 5.0f}, look_.text);
    }

    void walls() {
        // The character stops on the floor; a wall lower than that is never passed.
        const float lowest = -setLength * float(level_.setNumber) + scenes::boxes::floorCentre.y;
        for (const wallPassage& wall : wallPassages(level_.setNumber, lowest)) {
            const int p = layout_.panelOf(wall.y);
            // A wall off the map is not drawn, but its passage has already been counted, so the
            // set numbers on the later walls stay right.
            if (p < 0) continue;
            const glm::vec2 a = layout_.pixelIn(p, -halfWidth, wall.y), b = layout_.pixelIn(p, halfWidth, wall.y);
            image_.dashedLine(a, b, 2.0f, 5.0f, look_.wall);
            const std::string text = wall.builds >= 0 ? "wall > set " + std::to_string(wall.builds) : "wall";
            // Measured first so that the text ends near the right edge, just under its line, on a
            // plate because strips may lie beneath it.
            labelIn(p, text, {b.x - widthOf(text) - 2.0f, a.y + 15.0f}, look_.wall, true);
        }
    }

    void legend() {
        // `y` is the text's baseline; swatches reach from 11 pixels above it to 1 below, so that
        // they line up with the words.
        float y = float(layout_.size().y - legendHeight) + 20.0f;
        float x = 10.0f;
        for (int c = 0; c < 10; ++c) {
            image_.fillRect({x, y - 11.0f}, {x + 16.0f, y + 1.0f}, colorOf(palette_[std::size_t(c)]));
            label(std::to_string(c), {x + 4.0f, y + 16.0f}, look_.text);
            x += 20.0f;
        }
        x += 10.0f;
        image_.fillRect({x, y - 11.0f}, {x + 16.0f, y + 1.0f}, tnt_);
        // text() gives back the x where the writing ended, and the next entry starts 16 pixels
        // after it. The entries thus follow the real width of the font.
        x = image_.text(font_, " TNT", labelSize, {x + 16.0f, y}, look_.text) + 16.0f;
        image_.disc({x + 5.0f, y - 5.0f}, scenes::tower::coinRadius * unit(), coin_);
        x = image_.text(font_, " coin", labelSize, {x + 10.0f, y}, look_.text) + 16.0f;
        image_.ring({x + 5.0f, y - 5.0f}, scenes::tower::coinRadius * unit(), 1.0f, look_.faint);
        x = image_.text(font_, " coin never laid out", labelSize, {x + 10.0f, y}, look_.text) + 16.0f;
        image_.disc({x + 6.0f, y - 5.0f}, 6.0f, look_.start);
        image_.ring({x + 6.0f, y - 5.0f}, 6.0f, 1.0f, look_.text);
        x = image_.text(font_, " start", labelSize, {x + 12.0f, y}, look_.text) + 16.0f;
        image_.fillRect({x, y - 11.0f}, {x + 16.0f, y + 1.0f}, look_.panel);
        // Laid over the panel's colour, as on the map itself, so that the swatch matches the veil
        // seen there.
        image_.fillRect({x, y - 11.0f}, {x + 16.0f, y + 1.0f}, look_.unreachable);
        image_.strokeRect({x, y - 11.0f}, {x + 16.0f, y + 1.0f}, 1.0f, look_.faint);
        image_.text(font_, " never reached", labelSize, {x + 16.0f, y}, look_.text);
        // The second row has to clear the digits written 16 pixels below the colour swatches.
        y += 38.0f;
        x = 10.0f;
        image_.line({x, y - 5.0f}, {x + 22.0f, y - 5.0f}, 2.0f, look_.path);
        x = image_.text(font_, " a moving group's course and its period", labelSize, {x + 22.0f, y}, look_.text) +
            16.0f;
        image_.dashedLine({x, y - 5.0f}, {x + 22.0f, y - 5.0f}, 2.0f, 5.0f, look_.wall);
        image_.text(font_, " a wall: passing it builds that set", labelSize, {x + 22.0f, y}, look_.text);
        label("A strip is a platform's ring of ten boxes unrolled, box 0 at the left; x and heights are world units.",
              {10.0f, y + 20.0f}, look_.text);
    }

    // Members are initialised in this order, and some need earlier ones: plate_ uses look_ and
    // sky_, and image_ takes its size from layout_ and its background from sky_.
    const levelObjectData& level_;
    levelMapLayout layout_;
    const bd::FontAtlas& font_;
    Look look_;
    // plate_ is the panel's colour as it appears over the sky, mixed by the panel's own alpha, and
    // then given an alpha of 0.85.
    glm::vec4 sky_, plate_;
    bd::PixelImage image_;
    // Indexed with the 0 to 9 that colourOf() returns, so it must hold at least ten materials.
    std::vector<bd::MaterialRef> palette_;
    glm::vec4 boxLook_, tnt_, tntLight_, coin_, floor_;
    const levelMapOptions& options_;
};

}  // namespace

levelMapLayout::levelMapLayout(const levelObjectData& level)
    : sets_(std::max(level.setNumber, 0)), panels_(sets_ + 1), columns_(std::min(panels_, panelsPerRow)) {
    const int panelWidth = heightsMargin + int(2.0f * halfWidth * pixelsPerUnit) + panelGap;
    const int panelHeight = panelHeader + int(setLength * pixelsPerUnit) + panelFooter;
    // Rounds up so that a partly filled row gets its full height: 7 panels in 3 columns need (7 +
    // 3 - 1) / 3 = 3 rows. There is at least the end panel, so columns_ is not zero as long as
    // panelsPerRow is positive.
    const int rows = (panels_ + columns_ - 1) / columns_;
    size_ = {std::max(columns_ * panelWidth, minimumWidth), titleHeight + rows * panelHeight + legendHeight};
}

int levelMapLayout::panelOf(float y) const {
    // A height on a border belongs to the lower panel: 50 gives 0, -49 gives 0 and -50 gives 1.
    const float band = std::floor((topOfLevel - y) / setLength);
    // Tested while still a float, because converting a value that int cannot hold is undefined.
    // The negated comparison also turns away NaN.
    if (!(band >= 0.0f) || band > float(sets_)) return -1;
    return int(band);
}

float levelMapLayout::topOf(int panel) const { return setTop(panel); }

glm::vec2 levelMapLayout::panelMin(int panel) const {
    // Must stay equal to the sums in the constructor, or the panels would no longer fit the image
    // size computed there.
    const int panelWidth = heightsMargin + int(2.0f * halfWidth * pixelsPerUnit) + panelGap;
    const int panelHeight = panelHeader + int(setLength * pixelsPerUnit) + panelFooter;
    // Panels fill a row from left to right before the next begins: with three columns, panel 4 is
    // in column 1 of row 1.
    const int column = panel % columns_, row = panel / columns_;
    return {float(column * panelWidth + heightsMargin), float(titleHeight + row * panelHeight + panelHeader)};
}

glm::vec2 levelMapLayout::panelMax(int panel) const {
    return panelMin(panel) + glm::vec2(2.0f * halfWidth * pixelsPerUnit, setLength * pixelsPerUnit);
}

// World x = -halfWidth falls on the left edge, and heights are turned over as they are scaled.
// Nothing is clamped: a point outside the panel gives a pixel outside it.
glm::vec2 levelMapLayout::pixelIn(int panel, float x, float y) const {
    const glm::vec2 min = panelMin(panel);
    return {min.x + (x + halfWidth) * pixelsPerUnit, min.y + (topOf(panel) - y) * pixelsPerUnit};
}

// A height off the map is measured from panel 0, so the result lies beyond that panel instead of
// failing.
glm::vec2 levelMapLayout::pixelOf(float x, float y) const { return pixelIn(std::max(panelOf(y), 0), x, y); }

// Uses the same spacing as strip(), so the point falls in the middle of the drawn box: box 0 is
// half a box width in from the left end.
glm::vec2 levelMapLayout::boxCentre(float platformY, int box) const {
    return pixelOf(-ringRadius + boxWidth * (float(box) + 0.5f), platformY);
}

// An empty string means the level can be drawn. The limit on sets also bounds the size of the
// image, and the second test covers the indexing done in paint().
std::string levelMapProblem(const levelObjectData& level) {
    if (level.setNumber > mostSets)
        return "a map shows at most " + std::to_string(mostSets) + " sets; this level has " +
               std::to_string(level.setNumber);
    if (level.allSetObjects.size() < std::size_t(std::max(level.setNumber, 0))) return "fewer sets than setNumber";
    return {};
}

bd::PixelImage drawLevelMap(const levelObjectData& level, const levelMapOptions& options, const bd::FontAtlas& font) {
    // The painter is gone once this statement ends, so its references do not outlast the
    // arguments.
    return mapPainter(level, options, font).paint();
}
