#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "level/SpikeData.h"
#include "level/levelFileReader.h"
#include "level/levelObjectData.h"

// Maps parsed JSON onto the level records by field name and checks each record as it goes.
// Problems are collected, never thrown, so one pass reports everything wrong with a file.
class levelJsonMapper {
public:
    // The caller owns the list and must keep it alive as long as the mapper, which stores a
    // reference. Several map calls on one mapper share that list.
    explicit levelJsonMapper(std::vector<levelProblem>& problems) : problems_(problems) {}

    void map(const nlohmann::json& j, levelObjectData& out);
    // One record on its own; `path` names it in the problems.
    template <class Record>
    void map(const nlohmann::json& j, Record& out, const std::string& path) {
        mapAt(j, out, where{&path});
    }

private:
    struct range {
        int min;
        int max;
    };
    // Where a value sits in the file: a chain up to the root, spelt out only for a problem (a
    // file that reads well builds none of its thousands of paths).
    struct where {
        const std::string* root = nullptr;  // the outermost place, as the caller named it
        const where* parent = nullptr;
        const char* key = nullptr;  // a member of the parent, or else
        std::size_t index = 0;      // an entry of the parent's list
        where member(const char* name) const { return {nullptr, this, name, 0}; }
        where entry(std::size_t i) const { return {nullptr, this, nullptr, i}; }
        std::string text() const;
    };

    void mapAt(const nlohmann::json& j, SetObject& out, const where& at);
    void mapAt(const nlohmann::json& j, coinSet& out, const where& at);
    void mapAt(const nlohmann::json& j, platformSet& out, const where& at);
    void mapAt(const nlohmann::json& j, TNTset& out, const where& at);
    void mapAt(const nlohmann::json& j, platform& out, const where& at);
    void mapAt(const nlohmann::json& j, SoloTNTs& out, const where& at);
    void mapAt(const nlohmann::json& j, SpikeData& out, const where& at);

    bool expectObject(const nlohmann::json& j, const where& at);
    const nlohmann::json* member(const nlohmann::json& obj, const char* key, const where& at, bool required);
    bool readInt(const nlohmann::json& obj, const char* key, const where& at, range allowed, int& out);
    bool readFloat(const nlohmann::json& obj, const char* key, const where& at, float limit, float& out);
    template <class T, class Check>
    bool readList(const nlohmann::json& obj, const char* key, const where& at, std::vector<T>& out, Check check);
    bool readIntList(const nlohmann::json& obj, const char* key, const where& at, range allowed, std::vector<int>& out);
    bool readFloatList(const nlohmann::json& obj, const char* key, const where& at, float limit,
                       std::vector<float>& out);
    template <class Record>
    bool readRecordList(const nlohmann::json& obj, const char* key, const where& at, std::vector<Record>& out);

    bool checkInt(const nlohmann::json& value, const where& at, range allowed, int& out);
    bool checkFloat(const nlohmann::json& value, const where& at, float limit, float& out);
    void report(const where& at, std::string message);

    std::vector<levelProblem>& problems_;
};

// nlohmann's hooks for json.get<levelObjectData>() and friends: the same mapping, throwing
// nlohmann::json::other_error with the first problem. The reader never uses these.
void from_json(const nlohmann::json& j, levelObjectData& out);
// nlohmann finds these by argument-dependent lookup, so they have to stay in the namespace of
// their records, here the global one.
void from_json(const nlohmann::json& j, SetObject& out);
void from_json(const nlohmann::json& j, coinSet& out);
void from_json(const nlohmann::json& j, platformSet& out);
void from_json(const nlohmann::json& j, TNTset& out);
void from_json(const nlohmann::json& j, platform& out);
void from_json(const nlohmann::json& j, SoloTNTs& out);
void from_json(const nlohmann::json& j, SpikeData& out);
