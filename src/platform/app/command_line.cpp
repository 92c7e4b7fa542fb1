/*
 * Turns the words of the command line into a CommandLine by way of two tables. parseCommandLine
 * walks the words from left to right, looks each option up in optionRows, fetches the value its
 * row asks for and lets the row's reader check and store it. Once the whole line is read,
 * combinationRows and a last frame check look at the options together, so there the order they
 * were typed in does not matter. The first failure ends the parse with one message in error, and
 * the options read so far stay in the result.
 */
#include "platform/app/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/app/shown_word.h"

namespace bd {
namespace {

// Reads the whole text as one number or fails. from_chars takes no leading space or plus sign,
// reports overflow through ec and leaves out as it was on failure; for an unsigned type a minus
// sign fails too. The check on ptr refuses leftovers: 12 passes, 12x does not.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

// Unlike parseNumber, this can write out and still return false. strtod reads words such as inf
// and nan and turns an overflow into infinity, which isfinite refuses; the end check refuses
// trailing text, as in 0.5s.
bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

bool parseSize(const std::string& text, int& w, int& h) {
    // Splits at the first x: 1080x1920 gives 1080 and 1920, while 10x20x30 fails because 20x30 is
    // not a number. Each side must lie in 1 to 16384.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 &&
           h <= 16384;
}

// The options, a row each: the name, whether it takes a value, what is said when the value is
// missing or unfit, and how it is taken into the options. A row's reader returns false for a
// value it cannot take; it may write its own message into `error`, else the row's is said.
struct OptionRow {
    std::string_view name;
    enum class Takes { nothing, value, optionalValue } takes;
    // A row whose reader can return false needs a text here, unless the reader writes its own: an
    // empty error would count as a good line.
    std::string_view needs;
    bool (*read)(CommandLine& o, const std::string& value, std::string& error);
};

// The field is a template argument, so each use is a plain function of its own whose address fits
// OptionRow::read.
template <bool CommandLine::*field>
bool turnOn(CommandLine& o, const std::string&, std::string&) {
    o.*field = true;
    return true;
}

template <std::string CommandLine::*field>
bool text(CommandLine& o, const std::string& value, std::string&) {
    o.*field = value;
    return true;
}

// Refuses an empty word, since the combination rules take an empty levelMap or outFile to mean
// that the option was not given.
template <std::string CommandLine::*field>
bool nonEmptyText(CommandLine& o, const std::string& value, std::string&) {
    o.*field = value;
    return !value.empty();
}

using Takes = OptionRow::Takes;

const OptionRow optionRows[] = {
    {"--help", Takes::nothing, "", turnOn<&CommandLine::help>},
    {"-h", Takes::nothing, "", turnOn<&CommandLine::help>},
    {"--headless", Takes::nothing, "", turnOn<&CommandLine::headless>},
    {"--fullscreen", Takes::nothing, "", turnOn<&CommandLine::fullscreen>},
    {"--stats", Takes::nothing, "", turnOn<&CommandLine::stats>},
    {"--mute", Takes::nothing, "", turnOn<&CommandLine::mute>},
    {"--audio", Takes::value, "--audio needs a file (FILE.wav)", text<&CommandLine::audioFile>},
    {"--autoplay", Takes::nothing, "", turnOn<&CommandLine::autoplay>},
    {"--check-levels", Takes::optionalValue, "",
     [](CommandLine& o, const std::string& dir, std::string&) {
         // The flag is kept apart from the folder, because dir is empty when no folder follows, as
         // in --check-levels --play.
         o.checkLevels = true;
         o.checkLevelsDir = dir;
         return true;
     }},
    {"--play", Takes::nothing, "", turnOn<&CommandLine::play>},
    {"--level-map", Takes::value, "--level-map needs a level number or a level file",
     nonEmptyText<&CommandLine::levelMap>},
    {"--out", Takes::value, "--out needs a file", nonEmptyText<&CommandLine::outFile>},
    {"--night", Takes::nothing, "", turnOn<&CommandLine::night>},
    {"--watch", Takes::nothing, "", turnOn<&CommandLine::watch>},
    {"--level", Takes::value, "--level needs a level number",
     [](CommandLine& o, const std::string& v, std::string&) {
         int n = 0;
         if (!parseNumber(v, n)) return false;
         o.level = n;
         return true;
     }},
    {"--scene", Takes::value, "--scene needs a scene name", text<&CommandLine::scene>},
    {"--save", Takes::value, "--save needs a file", text<&CommandLine::saveFile>},
    {"--data", Takes::value, "--data needs a folder", text<&CommandLine::dataDir>},
    {"--seed", Takes::value, "--seed needs a non-negative integer",
     [](CommandLine& o, const std::string& v, std::string&) { return parseNumber(v, o.seed); }},
    {"--screen", Takes::value, "--screen needs a size WxH, e.g. 1080x1920",
     [](CommandLine& o, const std::string& v, std::string&) { return parseSize(v, o.screenWidth, o.screenHeight); }},
    {"--window", Takes::value, "--window needs a size WxH, e.g. 540x960",
     [](CommandLine& o, const std::string& v, std::string&) {
         // Read into locals so that windowWidth and windowHeight are set together or not at all;
         // the combination rules look at windowWidth alone.
         int w = 0, h = 0;
         if (!parseSize(v, w, h)) return false;
         o.windowWidth = w;
         o.windowHeight = h;
         return true;
     }},
    {"--dt", Takes::value, "--dt needs a frame time in seconds, above 0 and at most 1",
     [](CommandLine& o, const std::string& v, std::string&) {
         return parseDouble(v, o.dt) && o.dt > 0.0 && o.dt <= 1.0;
     }},
    {"--frames", Takes::value, "--frames needs a non-negative frame count",
     [](CommandLine& o, const std::string& v, std::string&) {
         long n = 0;
         if (!parseNumber(v, n) || n < 0) return false;
         o.frames = n;
         return true;
     }},
    {"--until", Takes::value, "--until needs EVENT or EVENT:COUNT",
     [](CommandLine& o, const std::string& v, std::string& error) {
         if (v.empty()) return false;
         const auto colon = v.find(':');
         // For win:3 the event is win and the count text is 3; with no colon, find gives npos and
         // substr keeps the whole word.
         o.untilEvent = v.substr(0, colon);
         if (colon != std::string::npos && (!parseNumber(v.substr(colon + 1), o.untilCount) || o.untilCount < 1)) {
             error = "--until " + shownWord(v) + ": COUNT must be a positive integer";
             return false;
         }
         // Catches a value such as :3. An empty error doubles as success here, which holds because
         // the caller passes in a fresh string for each option.
         if (o.untilEvent.empty()) error = "--until needs an event type";
         return error.empty();
     }},
    {"--script", Takes::value, "--script needs a file", text<&CommandLine::scriptFile>},
    {"--trace", Takes::value, "--trace needs a file", text<&CommandLine::traceFile>},
    {"--screenshot", Takes::value, "--screenshot needs a file", text<&CommandLine::screenshotFile>},
    {"--at-frame", Takes::value, "--at-frame needs a frame number",
     [](CommandLine& o, const std::string& v, std::string&) {
         long n = 0;
         if (!parseNumber(v, n) || n < 0) return false;
         o.atFrame = n;
         return true;
     }},
};

// Options that need or exclude each other, a row each: when `broken` holds, `message` is said.
struct CombinationRow {
    bool (*broken)(const CommandLine& o);
    std::string_view message;
};

// Tried from top to bottom; the first broken rule gives the message. The optional fields are
// tested for presence, not value, so --at-frame 0 still counts as given.
const CombinationRow combinationRows[] = {
    {[](const CommandLine& o) { return o.play && !o.checkLevels; }, "--play goes with --check-levels"},
    {[](const CommandLine& o) { return !o.levelMap.empty() && o.outFile.empty(); }, "--level-map needs --out FILE.png"},
    {[](const CommandLine& o) { return !o.outFile.empty() && o.levelMap.empty(); }, "--out goes with --level-map"},
    {[](const CommandLine& o) { return o.night && o.levelMap.empty(); }, "--night goes with --level-map"},
    {[](const CommandLine& o) { return o.watch && o.headless; }, "--watch works in the window, not with --headless"},
    {[](const CommandLine& o) { return !o.scriptFile.empty() && o.autoplay; },
     "--script and --autoplay cannot be used together"},
    {[](const CommandLine& o) { return o.windowWidth && o.fullscreen; },
     "--window and --fullscreen cannot be used together"},
    {[](const CommandLine& o) { return o.headless && o.windowWidth.has_value(); },
     "--window and --headless cannot be used together"},
    {[](const CommandLine& o) { return o.headless && o.fullscreen; },
     "--fullscreen and --headless cannot be used together"},
    {[](const CommandLine& o) { return !o.screenshotFile.empty() && !o.atFrame; }, "--screenshot needs --at-frame N"},
    {[](const CommandLine& o) { return o.atFrame && o.screenshotFile.empty(); }, "--at-frame needs --screenshot FILE"},
};

// The name must match in full. The pointer leads into the constant table, so it stays good for the
// whole run.
const OptionRow* rowNamed(std::string_view name) {
    for (const OptionRow& row : optionRows)
        if (row.name == name) return &row;
    return nullptr;
}

}  // namespace

// Written by hand apart from optionRows, so a new row there has to be added here too.
const char* usageText() {
    return "usage: boxdive [--level N] [--scene NAME] [--save FILE] [--data DIR] [--seed N]\n"
           "               [--headless] [--screen WxH] [--dt SECONDS] [--frames N] [--until EVENT[:COUNT]]\n"
           "               [--script FILE | --autoplay] [--trace FILE] [--screenshot FILE --at-frame N]\n"
           "               [--window WxH | --fullscreen] [--stats] [--mute] [--audio FILE.wav]\n"
           "       boxdive --check-levels [DIR] [--play]\n"
           "       boxdive --level-map N|FILE.json --out FILE.png [--night] [--data DIR]\n"
           "       boxdive --watch [--level N] ...   (in the window)\n";
}

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    CommandLine& o = result.options;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const OptionRow* row = rowNamed(args[i]);
        if (!row) return fail("unknown option '" + shownWord(args[i]) + "' (see --help)");
        // A value is the next word, unless that is an option itself.
        const bool valueFollows = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
        std::string value;
        // Stepping i past the value keeps the loop from reading it as an option. Only a double
        // dash bars a word from being a value, so --level -2 hands -2 to the reader; a row that
        // takes nothing leaves the next word to be looked up itself.
        if (row->takes != Takes::nothing && valueFollows) value = args[++i];
        if (row->takes == Takes::value && !valueFollows) return fail(std::string(row->needs));
        std::string error;
        if (!row->read(o, value, error)) return fail(error.empty() ? std::string(row->needs) : error);
    }
    for (const CombinationRow& rule : combinationRows)
        if (rule.broken(o)) return fail(std::string(rule.message));
    // With --frames 100 the last frame is 99, so --at-frame 99 passes and 100 is refused.
    if (o.atFrame && o.frames && *o.atFrame >= *o.frames)
        return fail("--at-frame " + std::to_string(*o.atFrame) + " is past the last frame of --frames " +
                    std::to_string(*o.frames) + " (frames count from 0)");
    return result;
}

}  // namespace bd
