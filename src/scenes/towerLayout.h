#pragma once
// Where the tower's own pieces sit and how big they are (world units). The reasons are in the
// layout block of towerScene.cpp.
#include <array>

namespace scenes::tower {

// TNT stick: its own solid collider, and the blast switched on when it goes off.
inline constexpr float stickColliderRadius = 1.2f;
inline constexpr float blastRadius = 3.5f;

inline constexpr float coinRadius = 0.8f;

// The walls: capsules lying along x across the shaft.
inline constexpr std::array<float, 3> wallHeights{-150.0f, -250.0f, -350.0f};
inline constexpr float wallRadius = 1.0f;
inline constexpr float wallLength = 30.0f;

}  // namespace scenes::tower
