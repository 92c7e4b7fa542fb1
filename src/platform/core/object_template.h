#pragma once
// A template: a function that builds a fresh object tree with its references wired, plus the
// object layer of its root. "A copy of a template" is one call of it (World::instantiate).
#include <functional>
#include <string>

namespace bd {

class SceneObject;
class World;

struct ObjectTemplate {
    std::string name;
    int layer = 0;
    std::function<SceneObject&(World&)> build;
};

}  // namespace bd
