/*
 * Makes strings and numbers fit for JSON output; neither function keeps state.
 */
#include "platform/services/trace_values.h"

#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace bd {

std::string traceText(std::string_view text) {
    nlohmann::json quoted = std::string(text);
    return nlohmann::json::parse(quoted.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
        .get<std::string>();
}

nlohmann::ordered_json traceNumber(double value) {
    // The bound keeps the cast exact: 12.0 becomes 12, while 0.5 and 1e16 stay doubles.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9.0e15)
        return static_cast<std::int64_t>(value);
    return value;
}

}  // namespace bd
