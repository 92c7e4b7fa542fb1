#pragma once

// The scenes of the game, by the names the game loads them with.
namespace scenes {
inline constexpr const char* launch = "launch";
inline constexpr const char* game = "gameScene";
}  // namespace scenes
