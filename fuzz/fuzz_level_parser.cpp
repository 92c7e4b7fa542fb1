// Feeds arbitrary bytes to the level reader. Besides "never crashes", an accepted level must
// satisfy everything the world generator relies on, checked here independently of the reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_checks.h"
#include "level/levelFileReader.h"

namespace {

using fuzzcheck::printableLine;
using fuzzcheck::require;

// The reader must hand over digits from 0 to 9 only. An empty list passes, as a set need not name
// any box.
bool boxesOk(const std::vector<int>& boxes) {
    for (int b : boxes) {
        if (b < 0 || b > 9) return false;
    }
    return true;
}

// Aborts at the first broken rule, so the fuzzer keeps the input. Every set in the list is
// checked, even those past setNumber.
void checkAccepted(const levelObjectData& level) {
    require(level.setNumber > 0);
    require(level.allSetObjects.size() >= static_cast<std::size_t>(level.setNumber));
    require(level.aEOL >= 0 && level.bEOL >= 0 && level.cEOL >= 0);
    for (const SetObject& set : level.allSetObjects) {
        for (const coinSet& c : set.coinSets) {
            require(c.rowNumber >= 0 && c.coinsPerRow >= 0);
            // One centre for each row at least, so a loop up to rowNumber stays inside the list.
            // Spare centres are accepted.
            require(c.centers.size() >= static_cast<std::size_t>(c.rowNumber));
        }
        for (const platformSet& p : set.platformSets) {
            require(p.colorStart >= 0 && p.colorStep >= 0 && p.colorStepRow >= 0 && p.rowNumber >= 0);
            // Each entry of rowsOfTNTs needs a partner at the same index in TNTsets; the reverse
            // is not asked.
            require(p.TNTsets.size() >= p.rowsOfTNTs.size());
            for (int row : p.rowsOfTNTs) require(row >= 0);
            for (const TNTset& t : p.TNTsets) require(boxesOk(t.TNTList));
        }
        for (const platform& p : set.platforms) {
            require(p.colorStart >= 0 && p.colorStep >= 0);
            require(boxesOk(p.TNTs));
        }
        for (const SoloTNTs& s : set.soloTNTs) require(s.numberOfTNTs >= 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    levelReadResult result = levelFileReader::readLevelText(text);
    // Exactly one of the two: a level with no problems, or problems and no level.
    require(result.data.has_value() == result.problems.empty());
    // The list may hold one entry beyond maxProblems, however broken the input is.
    require(result.problems.size() <= levelFileReader::maxProblems + 1);
    for (const levelProblem& p : result.problems) require(!p.where.empty() && !p.message.empty());
    if (result.data) checkAccepted(*result.data);
    return 0;
}
