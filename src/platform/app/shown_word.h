#pragma once
// A word from a command line or a script as an error message shows it: cut short, and with
// control and non-ASCII bytes written as \xNN, so that a message stays one printable line.
#include <cstddef>
#include <string>
#include <string_view>

namespace bd {

std::string shownWord(std::string_view word, std::size_t longest = 40);

}  // namespace bd
