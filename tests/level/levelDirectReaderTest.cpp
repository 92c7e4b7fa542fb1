/*
 * Holds levelDirectReader to the answers of the full reader, which here is levelJsonParser
 * followed by levelJsonMapper. Both read the same text, the put overloads spell each result out as
 * one string, and the two strings are compared, so a mismatch prints the records themselves. One
 * test reads the level files as they stand and wants both readers to succeed. The other bends
 * those files with a seeded generator and lets the direct reader give up, but a text it does take
 * must give the same records.
 */
#include "level/levelDirectReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level/levelJsonMapper.h"
#include "level/levelJsonParser.h"

namespace {

// The records spelt out, every float to the bit: two readings agree only if these do.
void put(std::string& out, float f) {
    char text[32];
    // %a prints hexadecimal, so no digit is rounded away and -0.0 stays apart from 0.0.
    std::snprintf(text, sizeof text, "%a,", static_cast<double>(f));
    out += text;
}
void put(std::string& out, int i) { out += std::to_string(i) + ","; }
// Declared ahead of the list template, because its inner call to put sees the overloads known at
// that point. Argument-dependent lookup on the record types does not reach into this unnamed
// namespace.
void put(std::string& out, const coinSet& c);
void put(std::string& out, const TNTset& t);
void put(std::string& out, const platformSet& p);
void put(std::string& out, const platform& p);
void put(std::string& out, const SoloTNTs& s);
void put(std::string& out, const SetObject& s);
template <class T>
void put(std::string& out, const std::vector<T>& list) {
    // The brackets keep list borders in the text: without them an entry that moved from the end of
    // one list to the start of the next list would spell the same.
    out += "[";
    for (const T& item : list) put(out, item);
    out += "]";
}
void put(std::string& out, const coinSet& c) {
    put(out, c.y0), put(out, c.rowNumber), put(out, c.coinsPerRow), put(out, c.centers);
}
void put(std::string& out, const TNTset& t) { put(out, t.TNTList); }
void put(std::string& out, const platformSet& p) {
    put(out, p.colorStart), put(out, p.colorStep), put(out, p.colorStepRow), put(out, p.y0), put(out, p.rowNumber);
    put(out, p.TNTsets), put(out, p.rowsOfTNTs);
}
void put(std::string& out, const platform& p) {
    put(out, p.colorStart), put(out, p.colorStep), put(out, p.y0), put(out, p.TNTs);
}
void put(std::string& out, const SoloTNTs& s) {
    put(out, s.numberOfTNTs), put(out, s.moveInt), put(out, s.y0), put(out, s.y1), put(out, s.x0), put(out, s.x1);
    put(out, s.speed);
}
void put(std::string& out, const SetObject& s) {
    put(out, s.coinSets), put(out, s.platformSets), put(out, s.platforms), put(out, s.soloTNTs);
}
std::string spelt(const levelObjectData& d) {
    std::string out;
    put(out, d.allSetObjects), put(out, d.setNumber), put(out, d.aEOL), put(out, d.bEOL), put(out, d.cEOL);
    return out;
}

// The full reader's answer: the records, or none when it finds a problem.
std::optional<levelObjectData> fullRead(const std::string& text) {
    levelProblem problem;
    const std::optional<nlohmann::json> root = levelJsonParser::parse(text, problem);
    if (!root) return std::nullopt;
    std::vector<levelProblem> problems;
    levelObjectData data;
    // The mapper appends to problems while it fills data, so data may be half filled by the time
    // it returns; it counts only if the list stayed empty.
    levelJsonMapper(problems).map(*root, data);
    if (!problems.empty()) return std::nullopt;
    return data;
}

std::vector<std::string> shippedLevels() {
    std::vector<std::string> texts;
    // Counts up from level000.json and stops at the first name that does not open, so a gap in the
    // numbering hides the files after it. The index in the result is therefore the level's number.
    for (int n = 0;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "level%03d.json", n);
        std::ifstream file(std::filesystem::path(BOXDIVE_TEST_DATA_DIR) / "levels" / name);
        if (!file) break;
        std::stringstream text;
        text << file.rdbuf();
        texts.push_back(text.str());
    }
    return texts;
}

TEST(levelDirectReader, ReadsEveryShippedLevelAsTheFullReaderDoes) {
    const std::vector<std::string> levels = shippedLevels();
    // Without this floor a wrong directory would give an empty list, and the loop would pass
    // without reading anything.
    ASSERT_GE(levels.size(), 13u);
    for (std::size_t n = 0; n < levels.size(); ++n) {
        const auto direct = levelDirectReader::read(levels[n]);
        const auto full = fullRead(levels[n]);
        ASSERT_TRUE(direct.has_value()) << "level " << n << " should read straight";
        ASSERT_TRUE(full.has_value()) << "level " << n;
        EXPECT_EQ(spelt(*direct), spelt(*full)) << "level " << n;
    }
}

// The shipped levels broken and bent in many small ways, some still well formed (other
// spellings of a number, unknown keys, another order) and most not. Whatever the direct
// reader takes, the full reader takes too, to the same records; what it gives up on, the full
// reader gets to report.
TEST(levelDirectReader, TakesOnlyWhatTheFullReaderReadsTheSame) {
    // A fixed seed makes each run bend the same texts, so a failure can be repeated. next gives 0
    // to below - 1 and needs below above zero; it takes the high bits because the low ones of such
    // a generator repeat in short cycles.
    std::uint64_t state = 2024;
    auto next = [&](std::size_t below) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::size_t>((state >> 33) % below);
    };
    // Several stand on both sides of a limit: 1000 and 1001 for counts, 9999 and 10000 for
    // colours, and 2147483648 is one more than a 32-bit int holds.
    const std::vector<std::string> bent = {
        "1e1",   "10.0",  "1E+1", "-0",   "-0.0",     "0.5",        "1e-400",
        "1e400", "01",    "1.",   ".5",   "-",        "+1",         "0x10",
        "\"1\"", "null",  "true", "[]",   "{}",       "2147483648", "-1",
        "9999",  "10000", "1000", "1001", "100000",   "100001",     "123456789012345678901",
        "1.5e2", "3.25",  "-2.5", "1e5",  "99999.99", "7"};
    const std::vector<std::string> inserts = {
        "\"extra\": {\"a\": [1, 2, {\"b\": null}], \"c\": \"x\"}, ",
        "\"y0\": 3, ",
        "\"rowNumber\": 1, ",
        "\"c\\u0045OL\": 1, ",
        "\"setNumber\": 1, ",
        "\"TNTs\": [1], ",
        "\"note\": \"caf\xc3\xa9\", ",
        "\"deep\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[0]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]], ",
    };
    int taken = 0, givenUp = 0;
    for (const std::string& level : shippedLevels()) {
        for (int round = 0; round < 120; ++round) {
            std::string text = level;
            const int changes = 1 + static_cast<int>(next(3));
            for (int c = 0; c < changes; ++c) {
                // The searches below run from here to the end of the text. One that finds nothing
                // skips its change, so a round may also read a level unbent.
                const std::size_t at = next(text.size());
                switch (next(5)) {
                    case 0: {  // a number spelt otherwise, or replaced
                        // May land inside a number or a key: from the 4 of 54, the replacement 1e1
                        // gives 51e1, and y0 can lose its 0.
                        std::size_t start = text.find_first_of("-0123456789", at);
                        if (start == std::string::npos) break;
                        std::size_t end = text.find_first_not_of("-+.eE0123456789", start);
                        text.replace(start, end - start, bent[next(bent.size())]);
                        break;
                    }
                    case 1: {  // a member added at the start of some object
                        std::size_t brace = text.find('{', at);
                        if (brace == std::string::npos) break;
                        text.insert(brace + 1, inserts[next(inserts.size())]);
                        break;
                    }
                    case 2: text.erase(at, 1 + next(3)); break;                 // bytes gone
                    case 3: text.insert(at, 1, ",:[]{}\" \n"[next(9)]); break;  // a byte too many
                    default: {                                                  // a member gone, whichever it was
                        std::size_t quote = text.find('"', at);
                        std::size_t comma = quote == std::string::npos ? quote : text.find(',', quote);
                        if (comma != std::string::npos) text.erase(quote, comma + 1 - quote);
                        break;
                    }
                }
            }
            const auto direct = levelDirectReader::read(text);
            const auto full = fullRead(text);
            // Giving up is allowed even where the full reader succeeds; only a text that was taken
            // is compared.
            if (!direct) {
                ++givenUp;
                continue;
            }
            ++taken;
            ASSERT_TRUE(full.has_value()) << "taken, but the full reader finds a problem in:\n" << text;
            ASSERT_EQ(spelt(*direct), spelt(*full)) << text;
        }
    }
    // Both ways were walked.
    EXPECT_GT(taken, 100);
    EXPECT_GT(givenUp, 100);
}

}  // namespace
