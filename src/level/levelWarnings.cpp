/*
 * Walks the TNT lists of a level's platform runs and single platforms and gives each repeated box
 * index a warning that carries the path of the repeated entry. The level is not changed.
 */
#include "level/levelWarnings.h"

#include <string>

namespace {

void warnOfRepeats(const std::vector<int>& boxes, const std::string& where, std::vector<levelProblem>& out) {
    // One flag for each box index 0 to 9, fresh for each list. The list 3, 5, 3 gives one warning,
    // at entry 2; 3, 3, 3 gives two.
    bool seen[10] = {};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const int box = boxes[i];
        if (box < 0 || box > 9) continue;  // refused by the reader; never reaches here
        if (seen[box])
            out.push_back({where + "[" + std::to_string(i) + "]",
                           "box " + std::to_string(box) + " is listed twice: two sticks stand at its place"});
        seen[box] = true;
    }
}

}  // namespace

std::vector<levelProblem> levelWarnings(const levelObjectData& level) {
    std::vector<levelProblem> out;
    // Goes by the list's size and not by setNumber, so sets beyond those built are checked too.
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
    }
    return out;
}
