#pragma once
// How the built-in player of --autoplay looks ahead and plays (game seconds, world units and
// fractions of the screen).
#include "player/autoPlayer.h"

namespace scenes {

inline constexpr autoPlayerTuning autoplayTuning{
    // A held fall must stay clear this long; at the fastest fall that is about 30 units of tower.
    .holdHorizon = 0.7f,
    // A press from rest: the arc back to the platform (about 1.13 s) and then a held fall as
    // long as above, so that a jump is only taken when the fall after it is clear too.
    .pressHorizon = 1.85f,
    // Lifting the finger: the course ends when a platform catches the character.
    .releaseHorizon = 1.2f,
    // Room kept between the character (or its smashing sphere) and a stick, beyond their radii.
    .clearance = 0.6f,
    // Steering targets tried across the shaft, and how far out they go.
    .targetStep = 0.5f,
    .targetLimit = 8.5f,
    // Where the finger goes down, as a fraction of the screen: below the middle, clear of the HUD.
    .fingerX = 0.5f,
    .fingerY = 0.42f,
    // The finger stays this far inside the screen's sides.
    .fingerMargin = 0.05f,
    // Resting longer than this, it goes anyway along the course that stays clear longest.
    .longestWait = 8.0f,
    // After the end panel shows, this long before the next level is taken.
    .endPanelPause = 2.0f,
};

}  // namespace scenes
