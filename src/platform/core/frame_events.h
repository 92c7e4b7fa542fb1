#pragma once
// What happened in a frame, in the order it happened: one typed queue that the services, the log
// and the world push into and the game's probe adds its own to. A record is a kind and a few
// plain fields, so pushing one costs a copy of it; JSON is made of them only for a trace.
//
// The engine's kinds are EngineEvent's; a game numbers its own from firstGameEvent up, in an
// enum of its own, and gives them their names. What each field means is the kind's to say.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace bd {

enum class EngineEvent : int {
    sceneLoaded,  // text: the scene's name
    log,          // flag: an error; text: the line
    analytics,    // first: 0 started, 1 finished; text: the level; flag: completed; number: the score
    haptic,       // first: the HapticKind
    saved,        // text: the key; first: the value
};

inline constexpr std::array<std::string_view, 5> engineEventNames = {"scene_loaded", "log", "analytics", "haptic",
                                                                     "saved"};
inline constexpr int firstGameEvent = 64;

struct FrameEvent {
    static constexpr int noText = -1;

    int kind = 0;
    bool flag = false;
    std::int64_t first = 0;
    std::int64_t second = 0;
    double number = 0.0;
    // Indices of texts kept by the queue the event is in (FrameEvents::keep), or noText.
    int text = noText;
    int otherText = noText;
};

// The kind field of an engine's or a game's kind.
template <class Kind>
requires std::is_enum_v<Kind>
constexpr int eventKind(Kind kind) { return static_cast<int>(kind); }

class FrameEvents {
public:
    void push(const FrameEvent& event) { events_.push_back(event); }
    // Keeps a copy of `text` until the queue is cleared; the index goes in an event's text field.
    int keep(std::string_view text) {
        spans_.emplace_back(chars_.size(), text.size());
        chars_.append(text);
        return static_cast<int>(spans_.size() - 1);
    }
    // "" for noText.
    std::string_view text(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= spans_.size()) return {};
        const auto [at, size] = spans_[static_cast<std::size_t>(index)];
        return std::string_view(chars_).substr(at, size);
    }

    std::size_t size() const { return events_.size(); }
    bool empty() const { return events_.empty(); }
    const FrameEvent& operator[](std::size_t i) const { return events_[i]; }
    std::vector<FrameEvent>::const_iterator begin() const { return events_.begin(); }
    std::vector<FrameEvent>::const_iterator end() const { return events_.end(); }

    void clear() {
        events_.clear();
        spans_.clear();
        chars_.clear();
    }
    // Moves the events to `frame` (emptied first) and leaves this queue empty, both keeping their
    // room: what is pushed while `frame` is read goes to the next frame.
    void takeInto(FrameEvents& frame) {
        frame.clear();
        std::swap(events_, frame.events_);
        std::swap(spans_, frame.spans_);
        std::swap(chars_, frame.chars_);
    }

private:
    std::vector<FrameEvent> events_;
    std::vector<std::pair<std::size_t, std::size_t>> spans_;
    std::string chars_;
};

}  // namespace bd
