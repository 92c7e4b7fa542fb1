/*
 * Copies a parsed JSON tree into the level records, checking type, range and list lengths on the
 * way. The map overloads follow the nesting of the records and hand down a path, so each problem
 * names its exact place. Faults are added to the shared problem list and mapping goes on, so one
 * pass can report many; a field that fails keeps its default. The from_json functions at the end
 * offer the same mapping to callers that expect an exception.
 */
#include "level/levelJsonMapper.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <unordered_set>

using nlohmann::json;

namespace {

// Sanity limits. The format itself has none, but the game builds what a file asks for: a
// hostile or mistyped file must not make it build millions of objects or push positions to
// where the physics grid stops being meaningful. Real levels stay far below all of these.
constexpr int maxSets = 1000;                 // 100 units each: a tower 100 000 units deep
// Applies to each count by itself; products of two counts are held down by maxObjectsPerSet.
constexpr int maxCount = 1000;                // rows of a run or coin block, coins in a row, sticks in a group
// Needed besides maxCount, because one coin block of 1000 rows by 1000 coins would pass that limit
// with a million coins.
constexpr long long maxObjectsPerSet = 5000;  // coins + platforms + groups + sticks one set may build
// Colours wrap at 10, so larger values add nothing; the bound keeps the generator's unreduced
// sums (start + 1000 rows x step) well inside int.
constexpr int maxColor = 9999;
// Checked on the absolute value, so negative coordinates down to -100000 pass as well.
constexpr float maxCoordinate = 100000.0f;  // |x| and depths, in world units
constexpr float maxSpeed = 1000.0f;         // radians (or 60 degrees) per second

// An empty path means the root, so "setNumber" gets no leading dot, while "allSetObjects[2]" and
// "y0" give "allSetObjects[2].y0".
std::string join(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
}

std::string indexed(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Numbers are quoted with their value; strings, lists and objects are only named, which keeps a
// message short however large the value is.
std::string describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "the integer " + value.dump();
        case json::value_t::number_float: return "the number " + value.dump();
        case json::value_t::string: return "a string";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        default: return "a value of unknown kind";
    }
}

std::string entries(std::size_t n) { return std::to_string(n) + (n == 1 ? " entry" : " entries"); }

}  // namespace

// Problems 1 to 50 are stored and the 51st becomes the closing note. The list then holds 51
// entries, neither test matches, and later reports are dropped.
void levelJsonMapper::report(const std::string& where, std::string message) {
    if (problems_.size() < levelFileReader::maxProblems) {
        problems_.push_back({where, std::move(message)});
    } else if (problems_.size() == levelFileReader::maxProblems) {
        problems_.push_back({where, "further problems not listed (stopped after " +
                                        std::to_string(levelFileReader::maxProblems) + ")"});
    }
}

// Callers return at once on false, so a record of the wrong type yields one problem instead of one
// for each of its keys.
bool levelJsonMapper::expectObject(const json& j, const std::string& path) {
    if (j.is_object()) return true;
    report(path.empty() ? "(root)" : path, "expected an object, got " + describe(j));
    return false;
}

// The pointer refers into obj and is valid only while that JSON value lives unchanged. Null means
// the key is absent; a key holding null is found, and fails later in the type check.
const json* levelJsonMapper::member(const json& obj, const char* key, const std::string& path, bool required) {
    auto it = obj.find(key);
    if (it != obj.end()) return &*it;
    if (required) report(join(path, key), "required key is missing");
    return nullptr;
}

// Writes out only on success, so a rejected value leaves the record's default in place. Numbers
// written with a fraction are refused even when whole: 3.0 gives "expected an integer, got the
// number 3.0".
bool levelJsonMapper::checkInt(const json& value, const std::string& where, range allowed, int& out) {
    long long v = 0;
    // The library stores parsed non-negative integers as unsigned and negative ones as signed, and
    // is_number_integer is true for both, hence the second test.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        v = value.get<std::int64_t>();
    } else if (value.is_number_unsigned()) {
        std::uint64_t u = value.get<std::uint64_t>();
        // Compared while still unsigned: a value above the signed 64-bit maximum would not survive
        // the cast below. 3000000000 already stops here.
        if (u > static_cast<std::uint64_t>(INT_MAX)) {
            report(where, "the integer " + value.dump() + " is out of range");
            return false;
        }
        v = static_cast<long long>(u);
    } else {
        report(where, "expected an integer, got " + describe(value));
        return false;
    }
    // Catches signed values outside int, such as -3000000000, before the narrowing cast at the
    // end.
    if (v < INT_MIN || v > INT_MAX) {
        report(where, "the integer " + value.dump() + " is out of range");
        return false;
    }
    if (v < allowed.min || v > allowed.max) {
        std::string got = ", got " + std::to_string(v);
        // An upper bound of INT_MAX means no real limit, so it is left out of the message. With
        // {0, 9}, 12 gives "must be between 0 and 9, got 12"; with {0, INT_MAX}, -1 gives "must
        // not be negative, got -1".
        if (allowed.max != INT_MAX) {
            report(where,
                   "must be between " + std::to_string(allowed.min) + " and " + std::to_string(allowed.max) + got);
        } else if (allowed.min == 0) {
            report(where, "must not be negative" + got);
        } else {
            report(where, "must be at least " + std::to_string(allowed.min) + got);
        }
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// Integers are accepted too, so a coordinate may be written 5 or 5.0.
bool levelJsonMapper::checkFloat(const json& value, const std::string& where, float limit, float& out) {
    if (!value.is_number()) {
        report(where, "expected a number, got " + describe(value));
        return false;
    }
    double v = value.get<double>();
    // Written as a negated "within limit" test so that NaN, which fails every comparison, is
    // rejected as well.
    if (!(std::fabs(v) <= static_cast<double>(limit))) {
        report(where,
               "must be between " + json(-limit).dump() + " and " + json(limit).dump() + ", got " + value.dump());
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

// The key is required: member reports it when absent, and the check is then skipped, so a missing
// key gives one problem.
bool levelJsonMapper::readInt(const json& obj, const char* key, const std::string& path, range allowed, int& out) {
    const json* value = member(obj, key, path, true);
    return value && checkInt(*value, join(path, key), allowed, out);
}

bool levelJsonMapper::readFloat(const json& obj, const char* key, const std::string& path, float limit, float& out) {
    const json* value = member(obj, key, path, true);
    return value && checkFloat(*value, join(path, key), limit, out);
}

// A missing list key reads as an empty list: "nothing of this kind here" is the common case,
// and the generator only needs every list to exist. A present key must hold a list.
template <class T, class Check>
bool levelJsonMapper::readList(const json& obj, const char* key, const std::string& path, std::vector<T>& out,
                               Check check) {
    const json* list = member(obj, key, path, false);
    if (!list) return true;
    std::string where = join(path, key);
    if (!list->is_array()) {
        report(where, "expected a list, got " + describe(*list));
        return false;
    }
    bool ok = true;
    // Sized to the file's list up front, so a bad entry keeps its zero value and the later entries
    // stay at their own index.
    out.assign(list->size(), T{});
    // The check stands left of &&, so it runs for every entry even after one has failed.
    for (std::size_t i = 0; i < list->size(); ++i) ok = check((*list)[i], indexed(where, i), out[i]) && ok;
    return ok;
}

bool levelJsonMapper::readIntList(const json& obj, const char* key, const std::string& path, range allowed,
                                  std::vector<int>& out) {
    return readList(obj, key, path, out,
                    [&](const json& v, const std::string& at, int& o) { return checkInt(v, at, allowed, o); });
}

bool levelJsonMapper::readFloatList(const json& obj, const char* key, const std::string& path, float limit,
                                    std::vector<float>& out) {
    return readList(obj, key, path, out,
                    [&](const json& v, const std::string& at, float& o) { return checkFloat(v, at, limit, o); });
}

// Does for records what readList does for plain values; the type of Record picks the map overload
// that fills each entry. A missing key leaves the list empty here too.
template <class Record>
bool levelJsonMapper::readRecordList(const json& obj, const char* key, const std::string& path,
                                     std::vector<Record>& out) {
    const json* list = member(obj, key, path, false);
    if (!list) return true;
    std::string where = join(path, key);
    if (!list->is_array()) {
        report(where, "expected a list, got " + describe(*list));
        return false;
    }
    // The map overloads return nothing, so success is judged by whether the problem list grew.
    std::size_t before = problems_.size();
    out.assign(list->size(), Record{});
    for (std::size_t i = 0; i < list->size(); ++i) map((*list)[i], out[i], indexed(where, i));
    return problems_.size() == before;
}

// Maps the root record. The set list is read before setNumber so that the two can be compared at
// the end.
void levelJsonMapper::map(const json& j, levelObjectData& out) {
    if (!expectObject(j, "")) return;
    readRecordList(j, "allSetObjects", "", out.allSetObjects);
    bool haveSetNumber = readInt(j, "setNumber", "", {1, maxSets}, out.setNumber);
    readInt(j, "aEOL", "", {0, maxColor}, out.aEOL);
    readInt(j, "bEOL", "", {0, maxColor}, out.bEOL);
    readInt(j, "cEOL", "", {0, maxColor}, out.cEOL);
    // Only a present list can be too short; a wrong-typed one is reported already.
    const json* sets = member(j, "allSetObjects", "", false);
    bool setsUsable = !sets || sets->is_array();
    // Extra sets are allowed: 3 sets pass with setNumber 2 but are reported with setNumber 4. A
    // missing list counts as 0 sets and is always too short, since setNumber is at least 1.
    if (haveSetNumber && setsUsable && out.allSetObjects.size() < static_cast<std::size_t>(out.setNumber)) {
        report("allSetObjects", "holds " + std::to_string(out.allSetObjects.size()) + " sets but setNumber is " +
                                    std::to_string(out.setNumber));
    }
}

// Reads the four lists first and then adds up what the set would build, which needs their counts
// already range-checked.
void levelJsonMapper::map(const json& j, SetObject& out, const std::string& path) {
    if (!expectObject(j, path)) return;
    readRecordList(j, "coinSets", path, out.coinSets);
    readRecordList(j, "platformSets", path, out.platformSets);
    readRecordList(j, "platforms", path, out.platforms);
    readRecordList(j, "soloTNTs", path, out.soloTNTs);

    // Two platforms, a block of 10 rows by 5 coins, a run of 20 rows and a group of 3 sticks make
    // 2 + 50 + 20 + 4 = 76. Counts that failed their check are still 0 and add nothing. The sum is
    // long long because each coin block may add a million.
    long long objects = static_cast<long long>(out.platforms.size());
    for (const coinSet& c : out.coinSets) objects += static_cast<long long>(c.rowNumber) * c.coinsPerRow;
    for (const platformSet& p : out.platformSets) objects += p.rowNumber;
    // The extra 1 is the group object that holds the sticks.
    for (const SoloTNTs& s : out.soloTNTs) objects += 1 + s.numberOfTNTs;
    if (objects > maxObjectsPerSet) {
        report(path, "would build " + std::to_string(objects) + " objects; a set may build at most " +
                         std::to_string(maxObjectsPerSet));
    }
}

void levelJsonMapper::map(const json& j, coinSet& out, const std::string& path) {
    if (!expectObject(j, path)) return;
    readFloat(j, "y0", path, maxCoordinate, out.y0);
    bool haveRows = readInt(j, "rowNumber", path, {0, maxCount}, out.rowNumber);
    readInt(j, "coinsPerRow", path, {0, maxCount}, out.coinsPerRow);
    bool haveCenters = readFloatList(j, "centers", path, maxCoordinate, out.centers);
    // Compared only when both values were read well, so one mistake is not reported twice. A
    // missing centers list reads as empty and is reported unless rowNumber is 0; spare centres are
    // accepted.
    if (haveRows && haveCenters && out.centers.size() < static_cast<std::size_t>(out.rowNumber)) {
        report(join(path, "centers"), "has " + entries(out.centers.size()) + " but rowNumber is " +
                                          std::to_string(out.rowNumber) + "; every row needs its centre");
    }
}

void levelJsonMapper::map(const json& j, platformSet& out, const std::string& path) {
    if (!expectObject(j, path)) return;
    readInt(j, "colorStart", path, {0, maxColor}, out.colorStart);
    readInt(j, "colorStep", path, {0, maxColor}, out.colorStep);
    readInt(j, "colorStepRow", path, {0, maxColor}, out.colorStepRow);
    readFloat(j, "y0", path, maxCoordinate, out.y0);
    readInt(j, "rowNumber", path, {0, maxCount}, out.rowNumber);
    // Looked up separately because the length check below needs to know whether the key holds a
    // list, not whether each entry was good.
    const json* tntSets = member(j, "TNTsets", path, false);
    readRecordList(j, "TNTsets", path, out.TNTsets);
    const json* rows = member(j, "rowsOfTNTs", path, false);
    readIntList(j, "rowsOfTNTs", path, {0, INT_MAX}, out.rowsOfTNTs);
    // A wrong-typed list is already reported and would look empty here, causing a second,
    // misleading message.
    bool listsUsable = (!tntSets || tntSets->is_array()) && (!rows || rows->is_array());
    // Sets pair with listed rows by count: rowsOfTNTs [2, 5] needs at least two TNTsets, and
    // further sets are accepted.
    if (listsUsable && out.TNTsets.size() < out.rowsOfTNTs.size()) {
        report(join(path, "TNTsets"), "has " + entries(out.TNTsets.size()) + " but rowsOfTNTs has " +
                                          entries(out.rowsOfTNTs.size()) + "; every listed row needs its TNT set");
    }
}

void levelJsonMapper::map(const json& j, TNTset& out, const std::string& path) {
    if (!expectObject(j, path)) return;
    // A box listed twice gets two sticks (see levelWarnings).
    readIntList(j, "TNTList", path, {0, 9}, out.TNTList);
}

void levelJsonMapper::map(const json& j, platform& out, const std::string& path) {
    if (!expectObject(j, path)) return;
    readInt(j, "colorStart", path, {0, maxColor}, out.colorStart);
    readInt(j, "colorStep", path, {0, maxColor}, out.colorStep);
    readFloat(j, "y0", path, maxCoordinate, out.y0);
    // Box indices, with the same 0 to 9 range as a run's TNTList.
    readIntList(j, "TNTs", path, {0, 9}, out.TNTs);
}

void levelJsonMapper::map(const json& j, SoloTNTs& out, const std::string& path) {
    if (!expectObject(j, path)) return;
    readInt(j, "numberOfTNTs", path, {0, maxCount}, out.numberOfTNTs);
    // The full int range lets any integer through, so only a wrong type or a value too big for int
    // is reported.
    readInt(j, "moveInt", path, {INT_MIN, INT_MAX}, out.moveInt);  // unknown kinds stand still
    readFloat(j, "y0", path, maxCoordinate, out.y0);
    readFloat(j, "y1", path, maxCoordinate, out.y1);
    readFloat(j, "x0", path, maxCoordinate, out.x0);
    readFloat(j, "x1", path, maxCoordinate, out.x1);
    // Negative speeds pass, as the limit applies to the absolute value.
    readFloat(j, "speed", path, maxSpeed, out.speed);
}

void levelJsonMapper::map(const json& j, SpikeData& out, const std::string& path) {
    if (!expectObject(j, path)) return;
    readFloat(j, "x", path, maxCoordinate, out.x);
    readFloat(j, "h", path, maxCoordinate, out.h);
}

namespace {

// Bridges the collecting mapper to the library's throwing style. The path is a parameter pack
// because the root overload of map takes none while the others need one.
template <class Record, class... Path>
void mapOrThrow(const json& j, Record& out, Path... path) {
    std::vector<levelProblem> problems;
    // Mapped into a local first, so out is untouched when the mapping throws.
    Record mapped{};
    levelJsonMapper(problems).map(j, mapped, path...);
    if (!problems.empty()) {
        // An exception carries one message, so only the first problem is passed on.
        const levelProblem& first = problems.front();
        throw json::other_error::create(501, first.where + ": " + first.message, &j);
    }
    out = std::move(mapped);
}

}  // namespace

// The library finds these overloads by argument-dependent lookup, which makes calls such as
// j.get<levelObjectData>() work. A record converted on its own starts with an empty path, so its
// problems are named from that record, for example "centers[4]".
void from_json(const json& j, levelObjectData& out) { mapOrThrow(j, out); }
void from_json(const json& j, SetObject& out) { mapOrThrow(j, out, std::string()); }
void from_json(const json& j, coinSet& out) { mapOrThrow(j, out, std::string()); }
void from_json(const json& j, platformSet& out) { mapOrThrow(j, out, std::string()); }
void from_json(const json& j, TNTset& out) { mapOrThrow(j, out, std::string()); }
void from_json(const json& j, platform& out) { mapOrThrow(j, out, std::string()); }
void from_json(const json& j, SoloTNTs& out) { mapOrThrow(j, out, std::string()); }
void from_json(const json& j, SpikeData& out) { mapOrThrow(j, out, std::string()); }
