/*
 * Turns a parsed JSON document into level records and notes where a required value is missing, of
 * the wrong type or outside its limit. Mapping runs top down: a record is first checked to be an
 * object, then its fields are read, and lists of records recurse into the overload for their
 * element type. Checks that compare several fields come last, once those fields are filled.
 * Problems gather in the list handed to the constructor, and a value that fails leaves its field
 * as it was, so the records are usable only when that list stays empty.
 */
#include "level/levelJsonMapper.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "level/levelLimits.h"

using nlohmann::json;

namespace {

using levelLimits::maxColor;
using levelLimits::maxCoordinate;
using levelLimits::maxCount;
using levelLimits::maxObjectsPerSet;
using levelLimits::maxSets;
using levelLimits::maxSpeed;

// Numbers are quoted by value, the rest only by kind, so a message stays short however large the
// list or string in the file is.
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

// Recurses up to the root and appends on the way back: an empty root, then allSetObjects, entry 3
// and platforms give "allSetObjects[3].platforms", with no leading dot. The links are plain
// pointers to places on the callers' stacks, so a place must not outlive the one it was made from.
std::string levelJsonMapper::where::text() const {
    if (root) return *root;
    const std::string above = parent->text();
    if (key) return above.empty() ? std::string(key) : above + "." + key;
    return above + "[" + std::to_string(index) + "]";
}

// The list ends one past maxProblems: the 51st report becomes the closing notice, and from then on
// neither branch holds, so later ones are dropped before their path is spelt out.
void levelJsonMapper::report(const where& at, std::string message) {
    if (problems_.size() < levelFileReader::maxProblems) {
        problems_.push_back({at.text(), std::move(message)});
    } else if (problems_.size() == levelFileReader::maxProblems) {
        problems_.push_back({at.text(), "further problems not listed (stopped after " +
                                            std::to_string(levelFileReader::maxProblems) + ")"});
    }
}

bool levelJsonMapper::expectObject(const json& j, const where& at) {
    if (j.is_object()) return true;
    const std::string path = at.text();
    // The document itself has an empty path, which would leave the problem without a place.
    const std::string named = path.empty() ? "(root)" : path;
    report(where{&named}, "expected an object, got " + describe(j));
    return false;
}

// The result points into obj and lasts only as long as the document is left alone. A key that is
// present but null is still returned, so the type check that follows reports it instead of
// treating it as missing.
const json* levelJsonMapper::member(const json& obj, const char* key, const where& at, bool required) {
    auto it = obj.find(key);
    if (it != obj.end()) return &*it;
    if (required) report(at.member(key), "required key is missing");
    return nullptr;
}

bool levelJsonMapper::checkInt(const json& value, const where& at, range allowed, int& out) {
    long long v = 0;
    // nlohmann counts unsigned values as integers too, so they are kept out here and get their own
    // branch below.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        v = value.get<std::int64_t>();
    } else if (value.is_number_unsigned()) {
        std::uint64_t u = value.get<std::uint64_t>();
        // Compared while still unsigned: cast first, 18446744073709551615 would turn into -1 and
        // pass for a field that allows negatives.
        if (u > static_cast<std::uint64_t>(INT_MAX)) {
            report(at, "the integer " + value.dump() + " is out of range");
            return false;
        }
        v = static_cast<long long>(u);
    } else {
        // A number written with a fraction lands here even when it is whole: 3.0 is refused where
        // 3 is accepted.
        report(at, "expected an integer, got " + describe(value));
        return false;
    }
    if (v < INT_MIN || v > INT_MAX) {
        report(at, "the integer " + value.dump() + " is out of range");
        return false;
    }
    if (v < allowed.min || v > allowed.max) {
        std::string got = ", got " + std::to_string(v);
        // A max of INT_MAX stands for "no upper bound", so the message leaves it out: -2 against
        // {0, INT_MAX} reads "must not be negative, got -2".
        if (allowed.max != INT_MAX) {
            report(at, "must be between " + std::to_string(allowed.min) + " and " + std::to_string(allowed.max) + got);
        } else if (allowed.min == 0) {
            report(at, "must not be negative" + got);
        } else {
            report(at, "must be at least " + std::to_string(allowed.min) + got);
        }
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool levelJsonMapper::checkFloat(const json& value, const where& at, float limit, float& out) {
    if (!value.is_number()) {
        report(at, "expected a number, got " + describe(value));
        return false;
    }
    double v = value.get<double>();
    // Written as a negated <= so that a NaN, which fails every comparison, is refused as well. The
    // test is made in double, before the value is narrowed to float.
    if (!(std::fabs(v) <= static_cast<double>(limit))) {
        // Dumping the limit through json prints 100000.0, where std::to_string would give
        // 100000.000000.
        report(at, "must be between " + json(-limit).dump() + " and " + json(limit).dump() + ", got " + value.dump());
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

// False covers both a missing key and a bad value, and either is already reported. Callers need
// the result only when a later check depends on the number.
bool levelJsonMapper::readInt(const json& obj, const char* key, const where& at, range allowed, int& out) {
    const json* value = member(obj, key, at, true);
    return value && checkInt(*value, at.member(key), allowed, out);
}

bool levelJsonMapper::readFloat(const json& obj, const char* key, const where& at, float limit, float& out) {
    const json* value = member(obj, key, at, true);
    return value && checkFloat(*value, at.member(key), limit, out);
}

// A missing list key reads as an empty list: "nothing of this kind here" is the common case,
// and the generator only needs every list to exist. A present key must hold a list.
template <class T, class Check>
bool levelJsonMapper::readList(const json& obj, const char* key, const where& at, std::vector<T>& out, Check check) {
    const json* list = member(obj, key, at, false);
    if (!list) return true;
    const where listAt = at.member(key);
    if (!list->is_array()) {
        report(listAt, "expected a list, got " + describe(*list));
        return false;
    }
    bool ok = true;
    // Sized up front so that each entry has its own slot: one that fails stays T{} and the rest
    // keep the index they have in the file.
    out.assign(list->size(), T{});
    // The check stands left of && so that it runs for every entry; the other way round, the first
    // bad entry would hide those after it.
    for (std::size_t i = 0; i < list->size(); ++i) ok = check((*list)[i], listAt.entry(i), out[i]) && ok;
    return ok;
}

bool levelJsonMapper::readIntList(const json& obj, const char* key, const where& at, range allowed,
                                  std::vector<int>& out) {
    return readList(obj, key, at, out,
                    [&](const json& v, const where& entry, int& o) { return checkInt(v, entry, allowed, o); });
}

bool levelJsonMapper::readFloatList(const json& obj, const char* key, const where& at, float limit,
                                    std::vector<float>& out) {
    return readList(obj, key, at, out,
                    [&](const json& v, const where& entry, float& o) { return checkFloat(v, entry, limit, o); });
}

template <class Record>
bool levelJsonMapper::readRecordList(const json& obj, const char* key, const where& at, std::vector<Record>& out) {
    const json* list = member(obj, key, at, false);
    if (!list) return true;
    const where listAt = at.member(key);
    if (!list->is_array()) {
        report(listAt, "expected a list, got " + describe(*list));
        return false;
    }
    // mapAt returns nothing, so whether the entries read well is judged by the problem list having
    // grown.
    std::size_t before = problems_.size();
    out.assign(list->size(), Record{});
    for (std::size_t i = 0; i < list->size(); ++i) mapAt((*list)[i], out[i], listAt.entry(i));
    return problems_.size() == before;
}

void levelJsonMapper::map(const json& j, levelObjectData& out) {
    const std::string top;
    const where root{&top};
    if (!expectObject(j, root)) return;
    readRecordList(j, "allSetObjects", root, out.allSetObjects);
    // At least one set is required. The result is kept because comparing the list with a number
    // that failed to read would only add a misleading second problem.
    bool haveSetNumber = readInt(j, "setNumber", root, {1, maxSets}, out.setNumber);
    readInt(j, "aEOL", root, {0, maxColor}, out.aEOL);
    readInt(j, "bEOL", root, {0, maxColor}, out.bEOL);
    readInt(j, "cEOL", root, {0, maxColor}, out.cEOL);
    // Only a present list can be too short; a wrong-typed one is reported already.
    const json* sets = member(j, "allSetObjects", root, false);
    // A missing list still counts as usable, so setNumber 3 without allSetObjects is reported as
    // holding 0 sets. Having more sets than setNumber passes.
    bool setsUsable = !sets || sets->is_array();
    if (haveSetNumber && setsUsable && out.allSetObjects.size() < static_cast<std::size_t>(out.setNumber)) {
        report(root.member("allSetObjects"), "holds " + std::to_string(out.allSetObjects.size()) +
                                                 " sets but setNumber is " + std::to_string(out.setNumber));
    }
}

void levelJsonMapper::mapAt(const json& j, SetObject& out, const where& at) {
    if (!expectObject(j, at)) return;
    readRecordList(j, "coinSets", at, out.coinSets);
    readRecordList(j, "platformSets", at, out.platformSets);
    readRecordList(j, "platforms", at, out.platforms);
    readRecordList(j, "soloTNTs", at, out.soloTNTs);

    // Each limit on its own still lets a set grow huge, so the total is checked too. With 2
    // platforms, a 10 by 5 coin block, a run of 8 rows and a group of 3 sticks it is 2 + 50 + 8 +
    // 4 = 64. One coin block can reach 1000 x 1000, hence the wide sum.
    long long objects = static_cast<long long>(out.platforms.size());
    for (const coinSet& c : out.coinSets) objects += static_cast<long long>(c.rowNumber) * c.coinsPerRow;
    for (const platformSet& p : out.platformSets) objects += p.rowNumber;
    for (const SoloTNTs& s : out.soloTNTs) objects += 1 + s.numberOfTNTs;
    if (objects > maxObjectsPerSet) {
        report(at, "would build " + std::to_string(objects) + " objects; a set may build at most " +
                       std::to_string(maxObjectsPerSet));
    }
}

void levelJsonMapper::mapAt(const json& j, coinSet& out, const where& at) {
    if (!expectObject(j, at)) return;
    readFloat(j, "y0", at, maxCoordinate, out.y0);
    bool haveRows = readInt(j, "rowNumber", at, {0, maxCount}, out.rowNumber);
    readInt(j, "coinsPerRow", at, {0, maxCount}, out.coinsPerRow);
    bool haveCenters = readFloatList(j, "centers", at, maxCoordinate, out.centers);
    // haveRows guarantees that rowNumber is not negative, so the cast cannot wrap. A missing
    // centers list counts as read and empty, and is reported here once rowNumber is above 0; spare
    // centres are accepted.
    if (haveRows && haveCenters && out.centers.size() < static_cast<std::size_t>(out.rowNumber)) {
        report(at.member("centers"), "has " + entries(out.centers.size()) + " but rowNumber is " +
                                         std::to_string(out.rowNumber) + "; every row needs its centre");
    }
}

void levelJsonMapper::mapAt(const json& j, platformSet& out, const where& at) {
    if (!expectObject(j, at)) return;
    readInt(j, "colorStart", at, {0, maxColor}, out.colorStart);
    readInt(j, "colorStep", at, {0, maxColor}, out.colorStep);
    readInt(j, "colorStepRow", at, {0, maxColor}, out.colorStepRow);
    readFloat(j, "y0", at, maxCoordinate, out.y0);
    readInt(j, "rowNumber", at, {0, maxCount}, out.rowNumber);
    const json* tntSets = member(j, "TNTsets", at, false);
    readRecordList(j, "TNTsets", at, out.TNTsets);
    const json* rows = member(j, "rowsOfTNTs", at, false);
    // Row numbers have no upper limit here and are not compared with rowNumber.
    readIntList(j, "rowsOfTNTs", at, {0, INT_MAX}, out.rowsOfTNTs);
    // A wrong-typed list is reported by its reader and leaves the vector empty, so comparing
    // lengths then would blame the wrong thing. Entries that failed still count, as both vectors
    // are sized before their entries are read.
    bool listsUsable = (!tntSets || tntSets->is_array()) && (!rows || rows->is_array());
    if (listsUsable && out.TNTsets.size() < out.rowsOfTNTs.size()) {
        report(at.member("TNTsets"), "has " + entries(out.TNTsets.size()) + " but rowsOfTNTs has " +
                                         entries(out.rowsOfTNTs.size()) + "; every listed row needs its TNT set");
    }
}

void levelJsonMapper::mapAt(const json& j, TNTset& out, const where& at) {
    if (!expectObject(j, at)) return;
    // A box listed twice gets two sticks (see levelWarnings).
    readIntList(j, "TNTList", at, {0, levelLimits::maxBoxIndex}, out.TNTList);
}

// The colours and y0 are required, while TNTs may be left out.
void levelJsonMapper::mapAt(const json& j, platform& out, const where& at) {
    if (!expectObject(j, at)) return;
    readInt(j, "colorStart", at, {0, maxColor}, out.colorStart);
    readInt(j, "colorStep", at, {0, maxColor}, out.colorStep);
    readFloat(j, "y0", at, maxCoordinate, out.y0);
    readIntList(j, "TNTs", at, {0, levelLimits::maxBoxIndex}, out.TNTs);
}

// All seven fields are required whatever moveInt says, and speed may have either sign, since the
// float limit applies to both sides of zero.
void levelJsonMapper::mapAt(const json& j, SoloTNTs& out, const where& at) {
    if (!expectObject(j, at)) return;
    readInt(j, "numberOfTNTs", at, {0, maxCount}, out.numberOfTNTs);
    readInt(j, "moveInt", at, {INT_MIN, INT_MAX}, out.moveInt);  // unknown kinds stand still
    readFloat(j, "y0", at, maxCoordinate, out.y0);
    readFloat(j, "y1", at, maxCoordinate, out.y1);
    readFloat(j, "x0", at, maxCoordinate, out.x0);
    readFloat(j, "x1", at, maxCoordinate, out.x1);
    readFloat(j, "speed", at, maxSpeed, out.speed);
}

// No record mapped above contains this one, so it is reached only through map with a path, as
// from_json does.
void levelJsonMapper::mapAt(const json& j, SpikeData& out, const where& at) {
    if (!expectObject(j, at)) return;
    readFloat(j, "x", at, maxCoordinate, out.x);
    readFloat(j, "h", at, maxCoordinate, out.h);
}

namespace {

// Maps into a fresh record and moves it over only when nothing was reported, so a throw leaves the
// caller's object untouched. An empty path pack selects the map for a whole level, a string the
// one for a single record.
template <class Record, class... Path>
void mapOrThrow(const json& j, Record& out, Path... path) {
    std::vector<levelProblem> problems;
    Record mapped{};
    levelJsonMapper(problems).map(j, mapped, path...);
    if (!problems.empty()) {
        const levelProblem& first = problems.front();
        // 501 is the id nlohmann itself uses for other_error.
        throw json::other_error::create(501, first.where + ": " + first.message, &j);
    }
    out = std::move(mapped);
}

}  // namespace

void from_json(const json& j, levelObjectData& out) { mapOrThrow(j, out); }
// The empty path makes places start at the record's own fields, such as "platforms[0].y0".
void from_json(const json& j, SetObject& out) { mapOrThrow(j, out, std::string()); }
void from_json(const json& j, coinSet& out) { mapOrThrow(j, out, std::string()); }
void from_json(const json& j, platformSet& out) { mapOrThrow(j, out, std::string()); }
void from_json(const json& j, TNTset& out) { mapOrThrow(j, out, std::string()); }
void from_json(const json& j, platform& out) { mapOrThrow(j, out, std::string()); }
void from_json(const json& j, SoloTNTs& out) { mapOrThrow(j, out, std::string()); }
void from_json(const json& j, SpikeData& out) { mapOrThrow(j, out, std::string()); }
