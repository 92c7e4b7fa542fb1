#ifdef __EMSCRIPTEN__
#include "platform/services/web_vibration.h"

#include <emscripten/emscripten.h>

namespace bd {
namespace {

// clang-format off
EM_JS(int, webCanVibrate, (), { return typeof navigator !== "undefined" && typeof navigator.vibrate === "function"; });
// clang-format on

// The browser may refuse (no user gesture yet, a setting): that is no error for the game.
// clang-format off
EM_JS(void, webVibrate, (int first, int pause, int second), {
    try {
        navigator.vibrate(second > 0 ? [ first, pause, second ] : first);
    } catch (e) {
    }
});
// clang-format on

struct Pattern {
    int first, pause, second;  // milliseconds
};

// Light taps for boxes, a longer buzz for the end of an attempt; a win pulses twice.
Pattern patternOf(HapticKind kind) {
    switch (kind) {
        case HapticKind::soft: return {15, 0, 0};
        case HapticKind::medium: return {35, 0, 0};
        case HapticKind::win: return {120, 80, 120};
        case HapticKind::lose: return {400, 0, 0};
    }
    return {0, 0, 0};
}

}  // namespace

bool WebVibration::available() { return webCanVibrate() != 0; }

void WebVibration::play(HapticKind kind) {
    const Pattern p = patternOf(kind);
    if (p.first > 0) webVibrate(p.first, p.pause, p.second);
}

}  // namespace bd
#endif
