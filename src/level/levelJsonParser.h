#pragma once
// Parses a level file's JSON into a document, within limits a level never comes near: too deep
// a nesting is refused where it starts instead of building a tree that eats memory, and every
// syntax or number error names its line and column in our own words.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "level/levelFileReader.h"

class levelJsonParser {
public:
    // Lists and objects inside each other; a level needs seven.
    static constexpr std::size_t maxDepth = 32;

    // The document, or the one problem that stopped the parse.
    static std::optional<nlohmann::json> parse(std::string_view text, levelProblem& problem);

    // "line L, column C" of the byte at `offset`; columns count characters, as editors do.
    static std::string lineAndColumn(std::string_view text, std::size_t offset);
};
