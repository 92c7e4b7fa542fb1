#include "platform/app/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/app/shown_word.h"

namespace bd {
namespace {

template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

bool parseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 &&
           h <= 16384;
}

}  // namespace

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
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--audio") {
            if (!value(o.audioFile)) return fail("--audio needs a file (FILE.wav)");
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--check-levels") {
            o.checkLevels = true;
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.checkLevelsDir = args[++i];
        } else if (a == "--play") {
            o.play = true;
        } else if (a == "--level-map") {
            if (!value(o.levelMap) || o.levelMap.empty()) return fail("--level-map needs a level number or a level file");
        } else if (a == "--out") {
            if (!value(o.outFile) || o.outFile.empty()) return fail("--out needs a file");
        } else if (a == "--night") {
            o.night = true;
        } else if (a == "--watch") {
            o.watch = true;
        } else if (a == "--level") {
            int n = 0;
            if (!value(v) || !parseNumber(v, n)) return fail("--level needs a level number");
            o.level = n;
        } else if (a == "--scene") {
            if (!value(o.scene)) return fail("--scene needs a scene name");
        } else if (a == "--save") {
            if (!value(o.saveFile)) return fail("--save needs a file");
        } else if (a == "--data") {
            if (!value(o.dataDir)) return fail("--data needs a folder");
        } else if (a == "--seed") {
            if (!value(v) || !parseNumber(v, o.seed)) return fail("--seed needs a non-negative integer");
        } else if (a == "--screen") {
            if (!value(v) || !parseSize(v, o.screenWidth, o.screenHeight))
                return fail("--screen needs a size WxH, e.g. 1080x1920");
        } else if (a == "--window") {
            int w = 0, h = 0;
            if (!value(v) || !parseSize(v, w, h)) return fail("--window needs a size WxH, e.g. 540x960");
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--dt") {
            if (!value(v) || !parseDouble(v, o.dt) || o.dt <= 0.0 || o.dt > 1.0)
                return fail("--dt needs a frame time in seconds, above 0 and at most 1");
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v) || !parseNumber(v, n) || n < 0) return fail("--frames needs a non-negative frame count");
            o.frames = n;
        } else if (a == "--until") {
            if (!value(v) || v.empty()) return fail("--until needs EVENT or EVENT:COUNT");
            const auto colon = v.find(':');
            o.untilEvent = v.substr(0, colon);
            if (colon != std::string::npos && (!parseNumber(v.substr(colon + 1), o.untilCount) || o.untilCount < 1))
                return fail("--until " + shownWord(v) + ": COUNT must be a positive integer");
            if (o.untilEvent.empty()) return fail("--until needs an event type");
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return fail("--script needs a file");
        } else if (a == "--trace") {
            if (!value(o.traceFile)) return fail("--trace needs a file");
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return fail("--screenshot needs a file");
        } else if (a == "--at-frame") {
            long n = 0;
            if (!value(v) || !parseNumber(v, n) || n < 0) return fail("--at-frame needs a frame number");
            o.atFrame = n;
        } else {
            return fail("unknown option '" + shownWord(a) + "' (see --help)");
        }
    }
    if (o.play && !o.checkLevels) return fail("--play goes with --check-levels");
    if (!o.levelMap.empty() && o.outFile.empty()) return fail("--level-map needs --out FILE.png");
    if (!o.outFile.empty() && o.levelMap.empty()) return fail("--out goes with --level-map");
    if (o.night && o.levelMap.empty()) return fail("--night goes with --level-map");
    if (o.watch && o.headless) return fail("--watch works in the window, not with --headless");
    if (!o.scriptFile.empty() && o.autoplay) return fail("--script and --autoplay cannot be used together");
    if (o.windowWidth && o.fullscreen) return fail("--window and --fullscreen cannot be used together");
    if (o.headless && o.windowWidth) return fail("--window and --headless cannot be used together");
    if (o.headless && o.fullscreen) return fail("--fullscreen and --headless cannot be used together");
    if (!o.screenshotFile.empty() && !o.atFrame) return fail("--screenshot needs --at-frame N");
    if (o.atFrame && o.screenshotFile.empty()) return fail("--at-frame needs --screenshot FILE");
    if (o.atFrame && o.frames && *o.atFrame >= *o.frames)
        return fail("--at-frame " + std::to_string(*o.atFrame) + " is past the last frame of --frames " +
                    std::to_string(*o.frames) + " (frames count from 0)");
    return result;
}

}  // namespace bd
