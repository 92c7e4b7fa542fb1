/*
 * Gathers placed platforms and groups under one object and, on request, tells those above a height
 * to shrink. Entries stay listed, so one still above the threshold is told again on each call.
 */
#include "hazards/boxPlatformManager.h"

#include "hazards/boxPlatformScript.h"
#include "hazards/groupOfTNTsScript.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace {
// With a landing height of 20 the threshold is 17: the platform landed on, at 16, stays, and one
// at 18 goes.
constexpr float passedMargin = 3.0f;
}

boxPlatformManager* boxPlatformManager::instance = nullptr;

boxPlatformManager::~boxPlatformManager() {
    if (instance == this) instance = nullptr;
}

void boxPlatformManager::onCreated() {
    if (!instance)
        instance = this;
    else if (instance != this)
        world().destroy(sceneObject());
    // A rejected newcomer gets here too, but clears only its own lists.
    boxPlatformScripts.clear();
    groupOfTNTsScripts.clear();
}

void boxPlatformManager::onDestroyed() {
    if (instance == this) instance = nullptr;
}

void boxPlatformManager::addPlatform(boxPlatformScript* localBoxPlatformScript) {
    localBoxPlatformScript->sceneObject().setParent(&sceneObject(), true);
    boxPlatformScripts.push_back(localBoxPlatformScript);
}

void boxPlatformManager::addGroupOfTNTs(groupOfTNTsScript* localGroupOfTNTsScript) {
    localGroupOfTNTsScript->sceneObject().setParent(&sceneObject(), true);
    groupOfTNTsScripts.push_back(localGroupOfTNTsScript);
}

void boxPlatformManager::deactivatePassedPlatforms(float characterY) {
    const float threshold = characterY - passedMargin;
    // By index: a subscriber may register more while this runs.
    for (std::size_t i = 0; i < boxPlatformScripts.size(); ++i) {
        // Copied out before srink, since a registration during that call may move the vector's
        // storage.
        boxPlatformScript* platform = boxPlatformScripts[i];
        if (platform->transform().position().y > threshold) platform->srink();
    }
    // Runs second, so groups registered while the platforms shrink are still checked in this call.
    for (std::size_t i = 0; i < groupOfTNTsScripts.size(); ++i) {
        groupOfTNTsScript* group = groupOfTNTsScripts[i];
        if (group->transform().position().y > threshold) group->srink();
    }
}
