#pragma once
// The pool's configuration for the game scene: every pooled layer with its count of copies made
// up front and whether it may grow.
#include <vector>

#include "hazards/brokenBoxPool.h"
#include "pool/ObjectPoolItem.h"

namespace scenes {

// The look is fixed for the whole scene (switching it reloads the scene), so only the copies
// of the look in use are made up front; the other look's layers may still grow if asked.
std::vector<ObjectPoolItem> poolConfiguration(bool day);

// The shattered versions' pool: every kind (platform or end-of-level box, cut, look), with
// the copies made with the scene and those made ahead during play; and the pace of the latter.
std::vector<brokenBoxPool::Kind> brokenBoxPoolConfiguration(bool day);
inline constexpr int shatteredVersionsMadePerFrame = 4;

}  // namespace scenes
