#include "platform/app/script_player.h"

#include "platform/app/shown_word.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"

namespace bd {
namespace {
constexpr int scriptFinger = 0;  // scripts drive the first touch
// A script that taps a missing button in a loop tells it a few times, then counts the rest.
constexpr int toldMissedTaps = 3;
}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptLine> lines, World& world, Input& input)
    : lines_(std::move(lines)), world_(world), input_(input) {
    input_.setTouchSupported(true);
}

bool ScriptPlayer::due(const ScriptLine& line) const {
    const Time& t = world_.time();
    if (line.atFrame) return t.frameCount >= line.frame;
    // The small margin keeps a time summed from many deltas from missing its frame through
    // rounding.
    return t.unscaledTime + 1e-9 >= line.time;
}

void ScriptPlayer::feed() {
    // Lines are checked in order; a mix of @F and seconds is delivered as each becomes due.
    for (std::size_t i = next_; i < lines_.size(); ++i) {
        ScriptLine& line = lines_[i];
        if (line.lineNumber < 0 || !due(line)) continue;
        apply(line);
        // Marked only after apply, which needs the real number for its error message.
        line.lineNumber = -1;  // delivered
    }
    while (next_ < lines_.size() && lines_[next_].lineNumber < 0) ++next_;
}

void ScriptPlayer::apply(const ScriptLine& line) {
    const glm::vec2 position{line.x, line.y};
    switch (line.action) {
        case ScriptLine::Action::press: input_.pressTouch(scriptFinger, position); break;
        case ScriptLine::Action::move: input_.moveTouch(scriptFinger, position); break;
        case ScriptLine::Action::release: input_.releaseTouch(scriptFinger); break;
        case ScriptLine::Action::cancel: input_.cancelTouch(scriptFinger); break;
        case ScriptLine::Action::tap:
            if (Button* button = findActiveButton(world_, line.name))
                button->click();
            else
                missedTap(line);
            break;
    }
}

void ScriptPlayer::missedTap(const ScriptLine& line) {
    if (++missedTaps_ <= toldMissedTaps)
        Log::error("script line " + std::to_string(line.lineNumber) + ": no active button named '" +
                   shownWord(line.name) + "'" +
                   (missedTaps_ == toldMissedTaps ? " (further taps that find no button are counted)" : ""));
}

ScriptPlayer::~ScriptPlayer() {
    if (missedTaps_ > toldMissedTaps)
        Log::error("script: " + std::to_string(missedTaps_ - toldMissedTaps) +
                   " more taps found no active button of their name");
}

}  // namespace bd
