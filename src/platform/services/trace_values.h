#pragma once
// Values the services put in trace events, made safe and plain for a JSON line.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace bd {

// Keys and level names may hold any bytes, but a trace line must stay valid JSON text.
std::string traceText(std::string_view text);
// Whole numbers read as 12, not 12.0.
nlohmann::ordered_json traceNumber(double value);

}  // namespace bd
