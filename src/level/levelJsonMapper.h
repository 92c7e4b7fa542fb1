/*
 * Declares how a parsed JSON document becomes level records: one public map overload for each
 * record type, over private helpers that fetch a member by key and hold its value to a limit. A
 * path is handed down with each nested record, while the overload for the root takes none. This
 * header includes just nlohmann's forward declarations, so code that handles json values must
 * include the full library header itself.
 */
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
    void map(const nlohmann::json& j, SetObject& out, const std::string& path);
    void map(const nlohmann::json& j, coinSet& out, const std::string& path);
    void map(const nlohmann::json& j, platformSet& out, const std::string& path);
    void map(const nlohmann::json& j, TNTset& out, const std::string& path);
    void map(const nlohmann::json& j, platform& out, const std::string& path);
    void map(const nlohmann::json& j, SoloTNTs& out, const std::string& path);
    void map(const nlohmann::json& j, SpikeData& out, const std::string& path);

private:
    struct range {
        int min;
        int max;
    };

    bool expectObject(const nlohmann::json& j, const std::string& path);
    const nlohmann::json* member(const nlohmann::json& obj, const char* key, const std::string& path, bool required);
    bool readInt(const nlohmann::json& obj, const char* key, const std::string& path, range allowed, int& out);
    bool readFloat(const nlohmann::json& obj, const char* key, const std::string& path, float limit, float& out);
    // The body of this template is not in the header, so a source file that instantiates it needs
    // the definition too, or the link fails.
    template <class T, class Check>
    bool readList(const nlohmann::json& obj, const char* key, const std::string& path, std::vector<T>& out,
                  Check check);
    bool readIntList(const nlohmann::json& obj, const char* key, const std::string& path, range allowed,
                     std::vector<int>& out);
    bool readFloatList(const nlohmann::json& obj, const char* key, const std::string& path, float limit,
                       std::vector<float>& out);
    template <class Record>
    bool readRecordList(const nlohmann::json& obj, const char* key, const std::string& path, std::vector<Record>& out);

    bool checkInt(const nlohmann::json& value, const std::string& path, range allowed, int& out);
    bool checkFloat(const nlohmann::json& value, const std::string& path, float limit, float& out);
    void report(const std::string& where, std::string message);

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
