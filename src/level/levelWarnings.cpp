/*
 * Turns a level that has already been read into a list of remarks, each made of a path into the
 * file and a sentence. Depths in the data count downwards from a set's top, so they are first
 * turned into world y and then compared with the start and the leap's top held in characterReach.
 * Lists of boxes are checked in the whole file, heights only in the sets that get built. The level
 * is left untouched, and an empty result means there was nothing to remark on.
 */
#include "level/levelWarnings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace {

// World y of the top of set 0. Set s begins at 50 - 100 * s, so set 2 runs from -150 down to -250.
constexpr float topOfLevel = 50.0f;
constexpr float setLength = 100.0f;

// Reports the second and later listings at their own index: {3, 5, 3} gives one entry ending in
// [2], and a box listed three times gives two.
void warnOfRepeats(const std::vector<int>& boxes, const std::string& where, std::vector<levelProblem>& out) {
    bool seen[10] = {};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const int box = boxes[i];
        // `seen` has ten slots, so the index must be bounded before it is used.
        if (box < 0 || box > 9) continue;  // refused by the reader; never reaches here
        if (seen[box])
            out.push_back({where + "[" + std::to_string(i) + "]",
                           "box " + std::to_string(box) + " is listed twice: two sticks stand at its place"});
        seen[box] = true;
    }
}

std::string height(float y) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(y));
    return text;
}

// The lowest and the highest a moving group comes, over its whole course (world y).
std::pair<float, float> courseOf(const SoloTNTs& group, float top) {
    // A larger depth is a lower world y, so `second` may lie on either side of `start`.
    const float start = top - group.y0, second = top - group.y1;
    switch (group.moveInt) {
        case 2:
        // Sideways movement does not matter here, so both modes share one range. Returning by
        // value copies the two floats out of the references that minmax gives.
        case 3: return std::minmax(start, second);
        case 4: {
            // Around (x0, start) at the length of (x0, second - start).
            const float radius = std::hypot(group.x0, second - start);
            // With top = 50, x0 = 3, y0 = 20 and y1 = 24 the centre is at 30 and the radius is
            // hypot(3, -4) = 5, so the course spans 25 to 35.
            return {start - radius, start + radius};
        }
        default: return {start, start};
    }
}

// What the character makes of something whose nearest point is at `lowest`, above its start.
std::string reachOf(float lowest, const characterReach& reach, bool many) {
    // Completes a sentence begun by the caller, hence the leading " and" or colon. Callers have
    // already made sure that `lowest` is above the start.
    if (lowest > reach.highest)
        return " and above the top of its leap (y = " + height(reach.highest) + "): the character never meets " +
               (many ? "them" : "it");
    return ": only a leap from the start, up to y = " + height(reach.highest) + ", meets " + (many ? "them" : "it");
}

std::string startOf(const characterReach& reach) { return "the character's start (y = " + height(reach.start) + ")"; }

// Rows 2 apart from `topRow` down (a run of platforms, a block of coins); those above the start.
void warnOfRows(float topRow, int rows, const characterReach& reach, const std::string& where,
                std::vector<levelProblem>& out) {
    // Rows only go down, so those above the start come first and the count can stop at the first
    // that is not. With topRow = 50, start = 45 and five rows, 50, 48 and 46 count, giving rows 0
    // to 2.
    int above = 0;
    while (above < rows && topRow - 2.0f * float(above) > reach.start) ++above;
    if (above == 0) return;
    // The lowest of these rows is the easiest to reach: if even it is past the leap's top, so are
    // the others.
    const float lowest = topRow - 2.0f * float(above - 1);
    if (rows == 1) {
        out.push_back({where, "y = " + height(topRow) + " is above " + startOf(reach) + reachOf(lowest, reach, false)});
        return;
    }
    const std::string which = above == rows ? "all its rows" : "its rows 0 to " + std::to_string(above - 1);
    out.push_back({where, which + ", y = " + height(topRow) + " down to " + height(lowest) + ", are above " +
                              startOf(reach) + reachOf(lowest, reach, true)});
}

}  // namespace

std::vector<levelProblem> levelWarnings(const levelObjectData& level, const characterReach& reach) {
    std::vector<levelProblem> out;
    // Sets that are not built still have their box lists checked before the setNumber test skips
    // their heights. Clamping to 0 there keeps a negative setNumber from becoming a huge unsigned
    // value.
    for (std::size_t s = 0; s < level.allSetObjects.size(); ++s) {
        const SetObject& set = level.allSetObjects[s];
        const std::string at = "allSetObjects[" + std::to_string(s) + "]";
        for (std::size_t r = 0; r < set.platformSets.size(); ++r)
            for (std::size_t t = 0; t < set.platformSets[r].TNTsets.size(); ++t)
                warnOfRepeats(
                    set.platformSets[r].TNTsets[t].TNTList,
                    at + ".platformSets[" + std::to_string(r) + "].TNTsets[" + std::to_string(t) + "].TNTList", out);
        for (std::size_t p = 0; p < set.platforms.size(); ++p)
            warnOfRepeats(set.platforms[p].TNTs, at + ".platforms[" + std::to_string(p) + "].TNTs", out);

        // Sets past setNumber are never built.
        if (s >= std::size_t(std::max(level.setNumber, 0))) continue;
        const float top = topOfLevel - setLength * float(s);
        for (std::size_t r = 0; r < set.platformSets.size(); ++r)
            warnOfRows(top - set.platformSets[r].y0, set.platformSets[r].rowNumber, reach,
                       at + ".platformSets[" + std::to_string(r) + "]", out);
        // A single platform is treated as a run of one row, which also selects the shorter
        // wording.
        for (std::size_t p = 0; p < set.platforms.size(); ++p)
            warnOfRows(top - set.platforms[p].y0, 1, reach, at + ".platforms[" + std::to_string(p) + "]", out);
        for (std::size_t c = 0; c < set.coinSets.size(); ++c)
            if (set.coinSets[c].coinsPerRow > 0)
                warnOfRows(top - set.coinSets[c].y0, set.coinSets[c].rowNumber, reach,
                           at + ".coinSets[" + std::to_string(c) + "]", out);
        for (std::size_t g = 0; g < set.soloTNTs.size(); ++g) {
            // A group that comes down past the start is met there; one that stays above is not.
            const auto [lowest, highest] = courseOf(set.soloTNTs[g], top);
            if (set.soloTNTs[g].numberOfTNTs > 0 && lowest > reach.start)
                out.push_back(
                    {at + ".soloTNTs[" + std::to_string(g) + "]",
                     (lowest == highest ? "y = " + height(lowest)
                                        : "its course, y = " + height(highest) + " down to " + height(lowest) + ",") +
                         " is above " + startOf(reach) + reachOf(lowest, reach, false)});
        }
    }
    return out;
}
