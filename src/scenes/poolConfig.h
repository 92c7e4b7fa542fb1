#pragma once
// The pool's configuration for the game scene: every pooled layer with its count of copies made
// up front and whether it may grow.
#include <vector>

#include "world/ObjectPoolItem.h"

namespace scenes {

// The look is fixed for the whole scene (switching it reloads the scene), so only the copies
// of the look in use are made up front; the other look's layers may still grow if asked.
std::vector<ObjectPoolItem> poolConfiguration(bool day);

}  // namespace scenes
