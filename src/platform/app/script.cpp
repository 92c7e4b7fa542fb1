/*
 * Parses a script line by line: the comment is cut off, the rest split into words, and the time,
 * action and arguments checked in that order. The first bad line stops the parse and yields an
 * error with no lines, so a script is accepted whole or not at all. Empty text is a valid script
 * without lines.
 */
#include "platform/app/script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/app/shown_word.h"

namespace bd {
namespace {

bool parseFloat(const std::string& s, double& out) {
    // Needed because strtod would stop at the end of an empty string, which the check below would
    // take for a full match.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole word must be a number: "1.5s" stops at the "s" and is refused, as are "inf" and
    // "nan".
    return end == s.c_str() + s.size() && std::isfinite(out);
}

std::string shown(const std::string& word) {
    // Built by appending: the optimiser mistakes "'" + a temporary for an overlapping copy.
    std::string out = "'";
    out += shownWord(word);
    out += '\'';
    return out;
}

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

}  // namespace

ScriptParseResult parseScript(std::string_view text, const std::string& fileName) {
    ScriptParseResult result;
    // Editors on some systems start UTF-8 files with a byte-order mark; it is not part of line 1.
    if (text.substr(0, byteOrderMark.size()) == byteOrderMark) text.remove_prefix(byteOrderMark.size());
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        // A `#` inside a word starts a comment too, so a tap name cannot contain one, nor a space,
        // as the words are split on whitespace.
        if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        // Drops the lines already parsed, so that a caller never gets half a script along with an
        // error.
        auto fail = [&](const std::string& message) {
            result.error = fileName + ":" + std::to_string(lineNumber) + ": " + message;
            result.lines.clear();
            return result;
        };
        ScriptLine line;
        line.lineNumber = lineNumber;
        if (w[0][0] == '@') {
            const std::string f = w[0].substr(1);
            auto [ptr, ec] = std::from_chars(f.data(), f.data() + f.size(), line.frame);
            // "@12" passes; "@" has no digits, "@12x" leaves the pointer short of the end, and
            // "@-3" is negative.
            if (ec != std::errc() || ptr != f.data() + f.size() || line.frame < 0)
                return fail(shown(w[0]) + " is not a frame number (@F)");
            line.atFrame = true;
        } else if (!parseFloat(w[0], line.time) || line.time < 0) {
            return fail(shown(w[0]) + " is not a time in seconds or a frame @F");
        }
        if (w.size() < 2) return fail("missing input after the time");
        const std::string& action = w[1];
        // Words the line may have, time and action included; each action with arguments raises it.
        std::size_t expected = 2;
        if (action == "press" || action == "move") {
            line.action = action == "press" ? ScriptLine::Action::press : ScriptLine::Action::move;
            expected = 4;
            double x = 0, y = 0;
            if (w.size() < 4 || !parseFloat(w[2], x) || !parseFloat(w[3], y))
                return fail("'" + action + "' needs a position X Y in screen pixels");
            // Checked as doubles, before the narrowing to float.
            if (std::fabs(x) > maxScriptCoordinate || std::fabs(y) > maxScriptCoordinate)
                return fail("'" + action + "' at " + shown(w[2]) + " " + shown(w[3]) + ": X and Y must be within " +
                            std::to_string(static_cast<long>(maxScriptCoordinate)) + " pixels of the origin");
            line.x = static_cast<float>(x);
            line.y = static_cast<float>(y);
        } else if (action == "release") {
            line.action = ScriptLine::Action::release;
        } else if (action == "cancel") {
            line.action = ScriptLine::Action::cancel;
        } else if (action == "tap") {
            line.action = ScriptLine::Action::tap;
            expected = 3;
            if (w.size() < 3) return fail("'tap' needs the name of a button's object");
            line.name = w[2];
        } else {
            return fail("unknown input " + shown(action) + " (press, move, release, cancel, tap)");
        }
        // "1.5 release now" has three words where two are expected, so the error names w[2],
        // "now".
        if (w.size() > expected) return fail("unexpected " + shown(w[expected]) + " after '" + action + "'");
        result.lines.push_back(std::move(line));
    }
    return result;
}

}  // namespace bd
