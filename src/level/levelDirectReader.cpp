/*
 * Reads a level's JSON in one forward pass, storing each value in its record as it is met.
 * textReader holds the cursor and the grammar; the functions after it name each record's keys,
 * bounds and required members, and are handed to object() and list() as callbacks. A false from
 * one of them travels up through the enclosing calls to read(), which then returns nothing, so
 * half-filled records never get out.
 */
#include "level/levelDirectReader.h"

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "level/levelJsonParser.h"
#include "level/levelLimits.h"

namespace {

using namespace levelLimits;

// The text under a cursor. Every read either succeeds or gives the whole reading up: once
// given up, the caller learns of it and nothing read so far is used.
class textReader {
public:
    // Keeps pointers into the text instead of a copy, so the text must outlive the reader and the
    // keys it hands out.
    explicit textReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    // Returns false so that a failing read can record the failure and pass it on in one statement.
    bool giveUp() {
        gaveUp_ = true;
        return false;
    }
    bool gaveUp() const { return gaveUp_; }

    // A mismatch only skips blanks and does not give up, which lets callers use this as a test,
    // for instance for a comma or an empty object.
    bool eat(char c) {
        space();
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }
    bool atEnd() {
        space();
        return at_ == end_;
    }

    // Members of an object, each passed to member(key), which reads its value or gives up.
    template <class Member>
    bool object(Member&& member) {
        // Objects and lists share one depth count. It also bounds the recursion of skip(), which
        // would otherwise go as deep as the text nests. The count is not put back on failure,
        // since reading ends there.
        if (!eat('{') || ++depth_ > levelJsonParser::maxDepth) return giveUp();
        if (!eat('}')) {
            // A comma commits to another member: in {"a":1,} the key read meets the closing brace
            // and gives up.
            do {
                std::string_view key;
                if (!string(key) || !eat(':') || !member(key)) return giveUp();
            } while (eat(','));
            if (!eat('}')) return giveUp();
        }
        --depth_;
        return true;
    }

    // Entries of a list, each passed to entry(), which reads it or gives up.
    template <class Entry>
    bool list(Entry&& entry) {
        if (!eat('[') || ++depth_ > levelJsonParser::maxDepth) return giveUp();
        if (!eat(']')) {
            do {
                if (!entry()) return giveUp();
            } while (eat(','));
            if (!eat(']')) return giveUp();
        }
        --depth_;
        return true;
    }

    // Integers as the full reader's mapper takes them: no fraction or exponent, within bounds.
    bool integer(int& out, int min, int max) {
        number n;
        // The bounds are compared in 64 bits, before the cast: 3000000000 is refused by a bound of
        // INT_MAX instead of wrapping. 1.0 and 1e2 are refused too, because integer is false for
        // them.
        if (!readNumber(n) || !n.integer || n.whole < min || n.whole > max) return giveUp();
        out = static_cast<int>(n.whole);
        return true;
    }
    // Any number within +-limit, through a double as the full reader takes it.
    bool real(float& out, float limit) {
        number n;
        if (!readNumber(n)) return giveUp();
        const double v = n.integer ? static_cast<double>(n.whole) : n.value;
        // The limit is tested on the double, before it is narrowed to float. Written as "not
        // within", the test would refuse a NaN as well.
        if (!(std::fabs(v) <= static_cast<double>(limit))) return giveUp();
        out = static_cast<float>(v);
        return true;
    }

    // Any value of a key the records do not have.
    bool skip() {
        space();
        if (at_ == end_) return giveUp();
        // The first character decides the kind of value. A skipped value must still be well formed
        // and counts towards the depth, so a broken value under an unknown key gives the reading
        // up as well.
        switch (*at_) {
            case '{': return object([&](std::string_view) { return skip(); });
            case '[': return list([&] { return skip(); });
            case '"': {
                std::string_view ignored;
                return string(ignored);
            }
            case 't': return literal("true");
            case 'f': return literal("false");
            case 'n': return literal("null");
            default: {
                number ignored;
                return readNumber(ignored);
            }
        }
    }

private:
    // integer tells which field was filled: whole when it is true, value when it is false.
    struct number {
        bool integer = false;
        std::int64_t whole = 0;
        double value = 0.0;
    };

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    void space() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r')) ++at_;
    }

    // Printable ASCII with no escape: anything else is the full reader's to decode.
    bool string(std::string_view& out) {
        if (!eat('"')) return giveUp();
        const char* const start = at_;
        for (; at_ != end_ && *at_ != '"'; ++at_) {
            const unsigned char c = static_cast<unsigned char>(*at_);
            if (c < 0x20 || c > 0x7e || c == '\\') return giveUp();
        }
        if (at_ == end_) return giveUp();
        // With no escapes to decode, the bytes between the quotes are the string itself, so a view
        // is enough and nothing is allocated.
        out = std::string_view(start, static_cast<std::size_t>(at_ - start));
        ++at_;
        return true;
    }

    bool literal(std::string_view word) {
        // The length test keeps memcmp inside the text. What follows the word is left to the
        // caller: in "truex" the x is refused where a comma or a closing bracket is due.
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::memcmp(at_, word.data(), word.size()) != 0)
            return giveUp();
        at_ += word.size();
        return true;
    }

    // JSON's number, strictly: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?. A whole number
    // is exact; one with a fraction or an exponent is read by strtod with the locale's decimal
    // point, as the full reader's parser reads it.
    bool readNumber(number& n) {
        space();
        const char* const start = at_;
        const bool negative = at_ != end_ && *at_ == '-';
        if (negative) ++at_;
        if (at_ == end_ || !digit(*at_)) return giveUp();
        constexpr std::uint64_t exact = std::uint64_t(1) << 53;
        std::uint64_t magnitude = 0;
        // Nothing more is taken after a leading 0, so 012 reads as 0 and the caller then gives up
        // on the 1.
        if (*at_ == '0') {
            ++at_;
        } else {
            for (; at_ != end_ && digit(*at_); ++at_) {
                magnitude = magnitude * 10 + static_cast<std::uint64_t>(*at_ - '0');
                // Tested after every digit, so the product cannot overflow: at most 2^53 goes into
                // the next step, and ten times that plus 9 fits easily in 64 bits. Up to this
                // bound a double also holds each whole number exactly, which real() relies on. The
                // digits before a decimal point are held to it too.
                if (magnitude > exact) return giveUp();  // past anything a level may hold
            }
        }
        bool whole = true;
        if (at_ != end_ && *at_ == '.') {
            whole = false;
            ++at_;
            // JSON wants a digit on both sides of the point, so "1." gives up here, and ".5"
            // already did at the first digit test.
            if (at_ == end_ || !digit(*at_)) return giveUp();
            while (at_ != end_ && digit(*at_)) ++at_;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            whole = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (at_ == end_ || !digit(*at_)) return giveUp();
            while (at_ != end_ && digit(*at_)) ++at_;
        }
        n.integer = whole;
        if (whole) {
            n.whole = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
            return true;
        }
        // strtod needs a terminated string, which the text under the cursor need not be, so the
        // number is copied. Up to 63 characters fit beside the terminator; a longer number gives
        // up.
        char text[64];
        const std::size_t length = static_cast<std::size_t>(at_ - start);
        if (length >= sizeof text) return giveUp();
        std::memcpy(text, start, length);
        text[length] = '\0';
        const std::lconv* locale = std::localeconv();
        const char point = locale && locale->decimal_point && *locale->decimal_point ? *locale->decimal_point : '.';
        // strtod follows the process locale. Where that uses a comma, "1.5" would stop after the
        // 1, so the point in the copy is swapped first.
        if (point != '.')
            if (char* dot = std::strchr(text, '.')) *dot = point;
        char* stop = nullptr;
        n.value = std::strtod(text, &stop);
        // The whole copy must have been used, and a value too large for a double, such as 1e999,
        // comes back infinite and is refused.
        if (stop != text + length || !std::isfinite(n.value)) return giveUp();
        return true;
    }

    // at_ never passes end_, and each read compares the two before looking at a character, because
    // no terminator can be counted on.
    const char* at_;
    const char* const end_;
    std::size_t depth_ = 0;
    bool gaveUp_ = false;
};

// Known keys, each taken once: a second one is the full reader's to settle.
class seenKeys {
public:
    // Each key owns one bit, so key numbers must stay below the bit width of unsigned. On a repeat
    // the false cuts the caller's && chain short before the value is read, and object() turns it
    // into giving up.
    bool first(int key) {
        const unsigned bit = 1u << key;
        if (seen_ & bit) return false;
        seen_ |= bit;
        return true;
    }
    bool has(int key) const { return (seen_ >> key) & 1u; }

private:
    unsigned seen_ = 0;
};

template <class Record, class Read>
bool recordList(textReader& in, std::vector<Record>& out, Read read) {
    return in.list([&] {
        // The record is built in place and filled through back(). The reference stays valid
        // because the nested read does not touch this vector.
        out.emplace_back();
        return read(in, out.back());
    });
}

bool intList(textReader& in, std::vector<int>& out, int min, int max) {
    // An empty list succeeds and leaves out empty; minimum lengths are the business of the record
    // that owns the list.
    return in.list([&] {
        int v = 0;
        if (!in.integer(v, min, max)) return false;
        out.push_back(v);
        return true;
    });
}

bool floatList(textReader& in, std::vector<float>& out, float limit) {
    return in.list([&] {
        float v = 0.0f;
        if (!in.real(v, limit)) return false;
        out.push_back(v);
        return true;
    });
}

bool readCoins(textReader& in, coinSet& out) {
    // These names are the bit numbers for seenKeys; their order has no bearing on the order of
    // keys in the text.
    enum { y0, rows, perRow, centers };
    seenKeys seen;
    auto member = [&](std::string_view key) {
        if (key == "y0") return seen.first(y0) && in.real(out.y0, maxCoordinate);
        if (key == "rowNumber") return seen.first(rows) && in.integer(out.rowNumber, 0, maxCount);
        if (key == "coinsPerRow") return seen.first(perRow) && in.integer(out.coinsPerRow, 0, maxCount);
        if (key == "centers") return seen.first(centers) && floatList(in, out.centers, maxCoordinate);
        return in.skip();
    };
    // Checked once the object is closed, as rowNumber may come after centers. centers is required
    // only through its length: three rows need at least three entries, while with no rows the key
    // may be left out.
    return in.object(member) && seen.has(y0) && seen.has(rows) && seen.has(perRow) &&
           out.centers.size() >= static_cast<std::size_t>(out.rowNumber);
}

bool readTnts(textReader& in, TNTset& out) {
    seenKeys seen;
    // TNTList may be absent, so {} is a valid entry with no boxes.
    return in.object([&](std::string_view key) {
        if (key == "TNTList") return seen.first(0) && intList(in, out.TNTList, 0, maxBoxIndex);
        return in.skip();
    });
}

bool readRun(textReader& in, platformSet& out) {
    enum { start, step, stepRow, y0, rows, tnts, tntRows };
    seenKeys seen;
    auto member = [&](std::string_view key) {
        if (key == "colorStart") return seen.first(start) && in.integer(out.colorStart, 0, maxColor);
        if (key == "colorStep") return seen.first(step) && in.integer(out.colorStep, 0, maxColor);
        if (key == "colorStepRow") return seen.first(stepRow) && in.integer(out.colorStepRow, 0, maxColor);
        if (key == "y0") return seen.first(y0) && in.real(out.y0, maxCoordinate);
        if (key == "rowNumber") return seen.first(rows) && in.integer(out.rowNumber, 0, maxCount);
        if (key == "TNTsets") return seen.first(tnts) && recordList(in, out.TNTsets, readTnts);
        if (key == "rowsOfTNTs") return seen.first(tntRows) && intList(in, out.rowsOfTNTs, 0, INT_MAX);
        return in.skip();
    };
    // Both TNT lists may be absent, as 0 >= 0 holds, but one entry in rowsOfTNTs without any
    // TNTsets gives up. Spare TNTsets are accepted. The row numbers themselves are not compared
    // with rowNumber.
    return in.object(member) && seen.has(start) && seen.has(step) && seen.has(stepRow) && seen.has(y0) &&
           seen.has(rows) && out.TNTsets.size() >= out.rowsOfTNTs.size();
}

bool readPlatform(textReader& in, platform& out) {
    enum { start, step, y0, tnts };
    seenKeys seen;
    auto member = [&](std::string_view key) {
        if (key == "colorStart") return seen.first(start) && in.integer(out.colorStart, 0, maxColor);
        if (key == "colorStep") return seen.first(step) && in.integer(out.colorStep, 0, maxColor);
        if (key == "y0") return seen.first(y0) && in.real(out.y0, maxCoordinate);
        if (key == "TNTs") return seen.first(tnts) && intList(in, out.TNTs, 0, maxBoxIndex);
        return in.skip();
    };
    // TNTs is the one known key that may be missing; the list then stays empty.
    return in.object(member) && seen.has(start) && seen.has(step) && seen.has(y0);
}

bool readGroup(textReader& in, SoloTNTs& out) {
    enum { count, move, y0, y1, x0, x1, speed, all };
    seenKeys seen;
    auto member = [&](std::string_view key) {
        if (key == "numberOfTNTs") return seen.first(count) && in.integer(out.numberOfTNTs, 0, maxCount);
        // Takes any int, since a value outside the moving kinds means a group that stands still.
        if (key == "moveInt") return seen.first(move) && in.integer(out.moveInt, INT_MIN, INT_MAX);
        if (key == "y0") return seen.first(y0) && in.real(out.y0, maxCoordinate);
        if (key == "y1") return seen.first(y1) && in.real(out.y1, maxCoordinate);
        if (key == "x0") return seen.first(x0) && in.real(out.x0, maxCoordinate);
        if (key == "x1") return seen.first(x1) && in.real(out.x1, maxCoordinate);
        if (key == "speed") return seen.first(speed) && in.real(out.speed, maxSpeed);
        return in.skip();
    };
    if (!in.object(member)) return false;
    // All seven keys are required. all must stay last in the enum, because its value is the number
    // of keys before it.
    for (int key = 0; key < all; ++key)
        if (!seen.has(key)) return false;
    return true;
}

bool readSet(textReader& in, SetObject& out) {
    enum { coins, runs, singles, groups };
    seenKeys seen;
    auto member = [&](std::string_view key) {
        if (key == "coinSets") return seen.first(coins) && recordList(in, out.coinSets, readCoins);
        if (key == "platformSets") return seen.first(runs) && recordList(in, out.platformSets, readRun);
        if (key == "platforms") return seen.first(singles) && recordList(in, out.platforms, readPlatform);
        if (key == "soloTNTs") return seen.first(groups) && recordList(in, out.soloTNTs, readGroup);
        return in.skip();
    };
    // None of the four lists is required, so {} is a valid, empty set.
    if (!in.object(member)) return false;
    // The mapper's count of what the set builds, and its bound.
    long long objects = static_cast<long long>(out.platforms.size());
    // One factor is widened before multiplying, so large counts do not overflow an int. For
    // example, 4 rows of 5 coins add 20, a run of 6 rows adds 6 and a group of 3 sticks adds 4.
    for (const coinSet& c : out.coinSets) objects += static_cast<long long>(c.rowNumber) * c.coinsPerRow;
    for (const platformSet& p : out.platformSets) objects += p.rowNumber;
    for (const SoloTNTs& s : out.soloTNTs) objects += 1 + s.numberOfTNTs;
    // A false here needs no giveUp() of its own: the list this set is an entry of gives up on it.
    return objects <= maxObjectsPerSet;
}

}  // namespace

std::optional<levelObjectData> levelDirectReader::read(std::string_view text) {
    textReader in(text);
    levelObjectData out;
    enum { sets, count, a, b, c };
    seenKeys seen;
    auto member = [&](std::string_view key) {
        if (key == "allSetObjects") return seen.first(sets) && recordList(in, out.allSetObjects, readSet);
        if (key == "setNumber") return seen.first(count) && in.integer(out.setNumber, 1, maxSets);
        if (key == "aEOL") return seen.first(a) && in.integer(out.aEOL, 0, maxColor);
        if (key == "bEOL") return seen.first(b) && in.integer(out.bEOL, 0, maxColor);
        if (key == "cEOL") return seen.first(c) && in.integer(out.cEOL, 0, maxColor);
        return in.skip();
    };
    // atEnd() refuses text after the closing brace; only blanks may follow. Empty text already
    // fails at the opening brace.
    if (!in.object(member) || !in.atEnd() || in.gaveUp()) return std::nullopt;
    if (!seen.has(count) || !seen.has(a) || !seen.has(b) || !seen.has(c)) return std::nullopt;
    // This also covers a missing allSetObjects: setNumber is at least 1, so an empty list is too
    // short. More sets than setNumber are accepted and kept.
    if (out.allSetObjects.size() < static_cast<std::size_t>(out.setNumber)) return std::nullopt;
    return out;
}
