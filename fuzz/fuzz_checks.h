#pragma once
// What every fuzz target asks of a parser beyond not crashing.
#include <cstdlib>
#include <string>

namespace fuzzcheck {

// A broken check is a finding: abort, so the fuzzer keeps the input.
inline void require(bool condition) {
    if (!condition) std::abort();
}

// A refusal is one line a terminal shows as it is.
inline bool printableLine(const std::string& text) {
    for (char c : text)
        if (c < 0x20 || c >= 0x7f) return false;
    return !text.empty();
}

}  // namespace fuzzcheck
