#pragma once
// The game's kinds of frame event, numbered after the engine's. The probe derives them from the
// game's state; the look and sound directors answer them; the trace and --until name them.
#include <array>
#include <string_view>

#include "platform/core/frame_events.h"

enum class gameEvent : int {
    levelLoaded = bd::firstGameEvent,  // text: the file; first: its sets
    levelError,                        // text: the file; otherText: what is wrong with it
    setBuilt,                          // first: the set's index
    tntExploded,
    tntRemoved,
    boxBroken,
    eolBoxBroken,
    endPanel,  // first: the score; second: the best; text: the button on show (noText: none)
    landed,    // number: the height the character comes to rest at
    coin,
    fever,        // flag: on
    playerLevel,  // first: the level
    died,
    finish,  // flag: a bounce (else a dance)
    diveGoal,
};

// By kind, from levelLoaded on.
inline constexpr std::array<std::string_view, 15> gameEventNames = {
    "level_loaded", "level_error",    "set_built", "tnt_exploded", "tnt_removed",
    "box_broken",   "eol_box_broken", "end_panel", "landed",       "coin",
    "fever",        "player_level",   "died",      "finish",       "dive_goal"};
constexpr int eventKind(gameEvent kind) { return bd::eventKind(kind); }

static_assert(gameEventNames.size() == std::size_t(eventKind(gameEvent::diveGoal) - bd::firstGameEvent + 1));
