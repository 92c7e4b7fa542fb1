#include "hazards/boxPlatformScript.h"

#include <cstddef>
#include <vector>

#include "hazards/dynamiteScript.h"
#include "hazards/myBoxScript.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"

namespace {
constexpr int boxesPerPlatform = 10;
constexpr int colourCount = 10;
}  // namespace

void boxPlatformScript::boxPlatformCreated(int start, int step) {
    restoreFromPool();
    int sum = start;
    for (int i = 0; i < boxesPerPlatform; ++i) {
        if (static_cast<std::size_t>(i) < myBoxScripts.size())
            myBoxScripts[i]->changeInnerSideColors(sum % colourCount);
        sum += step;
    }
}

// A copy used before comes back with boxes shrunk away or turned into sticks (switched off),
// broken ones without their solid collider, and the sticks that replaced boxes still parented
// here. (Shattered versions still out went back to their pool when the platform was switched
// off.) Only a platform that is not in play is touched, so
// a live one never changes under the character; the boxes' own activation hooks do the rest
// when the platform is switched on.
void boxPlatformScript::restoreFromPool() {
    if (sceneObject().activeInHierarchy()) return;
    for (myBoxScript* box : myBoxScripts) {
        if (!box) continue;
        box->sceneObject().setActive(true);
        if (box->platformCollider && !box->platformCollider->enabled()) box->platformCollider->setEnabled(true);
        if (box->plankSphereCollider) box->plankSphereCollider->setEnabled(true);
        box->transform().setLocalScale(glm::vec3(1.0f));
    }
    // Sticks of the last use would come back to life with the platform, where this level has
    // none, and go with it once it is passed. Switched off they stay free for the pool.
    // A box holds no stick: the boxes, first among the children and in their order, are passed
    // over without a look.
    const std::vector<bd::SceneObject*> children = sceneObject().children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        bd::SceneObject* child = children[i];
        if (i < myBoxScripts.size() && myBoxScripts[i] && &myBoxScripts[i]->sceneObject() == child) continue;
        auto* stick = child->getComponent<dynamiteScript>();
        if (!stick) continue;
        child->setActive(false);
        unsubscribeSrink<&dynamiteScript::destroyDynamites>(stick);
    }
}

void boxPlatformScript::changeToTNT(const std::vector<int>& boxesToChange) {
    for (int k : boxesToChange)
        if (k >= 0 && static_cast<std::size_t>(k) < myBoxScripts.size()) myBoxScripts[k]->changeToTNT();
}

void boxPlatformScript::srink() {
    if (!onBoxPlatformSrinkEvent.empty()) onBoxPlatformSrinkEvent.raise();
}

void boxPlatformScript::deactivate() { sceneObject().setActive(false); }
