#pragma once
// The game's sound, as an observer: it hears the events of each frame (the same the trace
// lists) and plays what answers them. It changes nothing in the game.
namespace bd {
class Engine;
class FrameEvents;
}  // namespace bd

class soundDirector {
public:
    // mutedByCommandLine: --mute, whatever the saved setting says.
    explicit soundDirector(bool mutedByCommandLine);

    void hear(bd::Engine& engine, const bd::FrameEvents& events);

private:
    bool mutedByCommandLine_;
    bool bankLoaded_ = false;
    long clicksHeard_;
    // Smashes since the character last stood on something: the pitch climbs with it.
    int smashStep_ = 0;
    long frame_ = 0;
    long lastCrumbleFrame_ = -1000;
    int crumbles_ = 0;
};
