/*
 * Turns raw finger and mouse events into state that stays the same for a whole frame. The press,
 * move, release and cancel calls only append to queue_; beginFrame() first ages last frame's
 * touches and clears the button edges, then replays the queue through applyTouch() and
 * applyMouse(). An event answered with nextFrame goes back into queue_, so a tap pressed and
 * released between two frames shows as began in one frame and ended in the next.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <utility>

namespace bd {

Touch Input::getTouch(int index) const {
    if (index < 0 || index >= touchCount()) return {};
    return touches_[static_cast<std::size_t>(index)].touch;
}

bool Input::mouseButton(int button) const { return validButton(button) && held_[static_cast<std::size_t>(button)]; }
bool Input::mouseButtonDown(int button) const { return validButton(button) && down_[static_cast<std::size_t>(button)]; }
bool Input::mouseButtonUp(int button) const { return validButton(button) && up_[static_cast<std::size_t>(button)]; }

void Input::pressTouch(int fingerId, glm::vec2 position) {
    queue_.push_back({EventKind::pressTouch, fingerId, position});
}
void Input::moveTouch(int fingerId, glm::vec2 position) {
    queue_.push_back({EventKind::moveTouch, fingerId, position});
}
void Input::releaseTouch(int fingerId) { queue_.push_back({EventKind::releaseTouch, fingerId, {}}); }
void Input::cancelTouch(int fingerId) { queue_.push_back({EventKind::cancelTouch, fingerId, {}}); }
void Input::pressMouse(int button, glm::vec2 position) { queue_.push_back({EventKind::pressMouse, button, position}); }
void Input::moveMouse(glm::vec2 position) { queue_.push_back({EventKind::moveMouse, 0, position}); }
void Input::releaseMouse(int button) { queue_.push_back({EventKind::releaseMouse, button, {}}); }

Input::TrackedTouch* Input::findTouch(int fingerId) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const TrackedTouch& t) { return t.touch.fingerId == fingerId; });
    return it == touches_.end() ? nullptr : &*it;
}

void Input::beginFrame() {
    // A lifted touch stays readable for one frame and is dropped here, before the replay: a new
    // press of the same finger would otherwise keep finding the old entry and wait forever.
    std::erase_if(touches_, [](const TrackedTouch& t) {
        return t.touch.phase == TouchPhase::ended || t.touch.phase == TouchPhase::canceled;
    });
    for (TrackedTouch& t : touches_) {
        t.touch.phase = TouchPhase::stationary;
        t.touch.deltaPosition = glm::vec2(0.0f);
        // Moves in this frame are measured from here, so they add up: 10 to 12 to 15 gives a delta
        // of 5, not 3.
        t.frameStart = t.touch.position;
    }
    down_.fill(false);
    up_.fill(false);

    // An event that would hide a phase already seen this frame waits for the next frame, and
    // so does everything after it for the same finger (or the mouse), keeping their order.
    std::vector<Event> events = std::exchange(queue_, {});
    std::vector<int> waitingFingers;
    bool mouseWaiting = false;
    for (const Event& event : events) {
        const bool isMouse = event.kind == EventKind::pressMouse || event.kind == EventKind::moveMouse ||
                             event.kind == EventKind::releaseMouse;
        if (isMouse) {
            // One flag serves all buttons and the position: once a left release waits, a later
            // move or right press waits too. The test order matters, since a waiting event must
            // not be applied.
            if (mouseWaiting || applyMouse(event) == Outcome::nextFrame) {
                mouseWaiting = true;
                queue_.push_back(event);
            }
            continue;
        }
        const bool fingerWaiting =
            std::find(waitingFingers.begin(), waitingFingers.end(), event.id) != waitingFingers.end();
        if (fingerWaiting || applyTouch(event) == Outcome::nextFrame) {
            if (!fingerWaiting) waitingFingers.push_back(event.id);
            queue_.push_back(event);
        }
    }
}

Input::Outcome Input::applyTouch(const Event& event) {
    TrackedTouch* t = findTouch(event.id);
    const bool lifted = t && (t->touch.phase == TouchPhase::ended || t->touch.phase == TouchPhase::canceled);
    switch (event.kind) {
        case EventKind::pressTouch:
            // The entry still shows the lift, so the press waits until the next beginFrame() has
            // erased it.
            if (lifted) return Outcome::nextFrame;
            if (t) return Outcome::ignored;  // already down
            touches_.push_back({{event.id, event.position, glm::vec2(0.0f), TouchPhase::began}, event.position});
            return Outcome::applied;
        case EventKind::moveTouch:
            if (!t || lifted) return Outcome::ignored;
            if (event.position == t->touch.position) return Outcome::applied;
            t->touch.position = event.position;
            t->touch.deltaPosition = event.position - t->frameStart;
            // A finger that lands and moves in one frame stays began, with the movement in its
            // delta, so the landing is not missed.
            if (t->touch.phase != TouchPhase::began) t->touch.phase = TouchPhase::moved;
            return Outcome::applied;
        case EventKind::releaseTouch:
        case EventKind::cancelTouch:
            if (!t || lifted) return Outcome::ignored;
            // Ending it now would overwrite began before anyone has read it.
            if (t->touch.phase == TouchPhase::began) return Outcome::nextFrame;
            t->touch.phase = event.kind == EventKind::releaseTouch ? TouchPhase::ended : TouchPhase::canceled;
            return Outcome::applied;
        default: return Outcome::ignored;
    }
}

Input::Outcome Input::applyMouse(const Event& event) {
    if (event.kind == EventKind::moveMouse) {
        mousePosition_ = event.position;
        return Outcome::applied;
    }
    if (!validButton(event.id)) return Outcome::ignored;
    const auto b = static_cast<std::size_t>(event.id);
    if (event.kind == EventKind::pressMouse) {
        // Down and up of one button never show in the same frame: a press after this frame's
        // release waits, as does a release after this frame's press.
        if (up_[b]) return Outcome::nextFrame;
        // A repeated press is dropped whole, its position included.
        if (held_[b]) return Outcome::ignored;
        held_[b] = true;
        down_[b] = true;
        mousePosition_ = event.position;
        return Outcome::applied;
    }
    if (down_[b]) return Outcome::nextFrame;
    if (!held_[b]) return Outcome::ignored;
    held_[b] = false;
    up_[b] = true;
    return Outcome::applied;
}

}  // namespace bd
