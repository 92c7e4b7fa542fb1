#pragma once
// Building a trace line's objects at the cost of their memory alone: a fresh object is made
// with room for its fields, and each field is appended without looking for an earlier one of
// the same name (the builder knows its names are new). The line reads the same as one built
// with operator[].
#include <cstddef>
#include <utility>

#include <nlohmann/json.hpp>

namespace bd::traceFields {

using Json = nlohmann::ordered_json;

inline Json object(std::size_t fields) {
    Json out = Json::object();
    out.get_ref<Json::object_t&>().reserve(fields);
    return out;
}

// `object` holds no field named `key` yet.
template <class Value>
void append(Json& object, const char* key, Value&& value) {
    object.get_ref<Json::object_t&>().emplace_back(key, std::forward<Value>(value));
}

// An event that has nothing but its type.
inline Json event(const char* type) {
    Json out = object(1);
    append(out, "type", type);
    return out;
}

inline Json triple(double x, double y, double z) {
    Json out = Json::array();
    Json::array_t& items = out.get_ref<Json::array_t&>();
    items.reserve(3);
    items.emplace_back(x);
    items.emplace_back(y);
    items.emplace_back(z);
    return out;
}

}  // namespace bd::traceFields
