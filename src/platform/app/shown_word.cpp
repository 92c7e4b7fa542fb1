/*
 * Escapes a word byte by byte, so a newline shows as \x0a.
 */
#include "platform/app/shown_word.h"

namespace bd {

std::string shownWord(std::string_view word, std::size_t longest) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    // The limit counts input bytes, not output: 40 escaped bytes give 160 characters, plus the
    // dots if cut.
    for (std::size_t i = 0; i < word.size() && i < longest; ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (word.size() > longest) out += "...";
    return out;
}

}  // namespace bd
