/*
 * Turns level records into pooled scene objects, stacked downward in sets of 100 units. Activation
 * ties makeInitialSetup to the loader's event; that call resets the level bounds, picks the day or
 * night look and builds the opening sets. Afterwards wallsScript calls setupNextSet, with setIndex
 * as the cursor both share. The builders take a record and the height of its set's top, draw
 * copies from ObjectPooler, and hand platforms and moving groups to boxPlatformManager when there
 * is one.
 */
#include "world/worldGenerator.h"

#include <algorithm>

#include "game/GlobalGameManager.h"
#include "hazards/boxPlatformManager.h"
#include "hazards/boxPlatformScript.h"
#include "hazards/groupOfTNTsScript.h"
#include "level/levelLoader.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/render_settings.h"
#include "platform/ui/label.h"
#include "pool/ObjectPooler.h"
#include "pool/objectLayers.h"

namespace {
constexpr float rowSpacing = 2.0f;

// Gives nullptr when there is no pool, so callers need just one check for both a missing pool and
// a missing copy.
bd::SceneObject* fromPool(int layer) {
    ObjectPooler* pool = ObjectPooler::SharedInstance;
    return pool ? pool->GetPooledObject(layer) : nullptr;
}
}  // namespace

worldGenerator* worldGenerator::instance = nullptr;

worldGenerator::~worldGenerator() {
    // Compared with this first, so that a duplicate going away doesn't clear the pointer to the
    // live generator.
    if (instance == this) instance = nullptr;
}

void worldGenerator::onCreated() {
    if (!instance)
        instance = this;
    else if (instance != this)
        world().destroy(sceneObject());
    // topOfSet and the level bounds are computed from these two, which are 0 until now, so this
    // must run before makeInitialSetup.
    setLength = 100.0f;
    halfSetLength = 50.0f;
}

void worldGenerator::onDestroyed() {
    if (instance == this) instance = nullptr;
}

void worldGenerator::onActivated() {
    if (levelLoaderRef) levelLoaderRef->OnLevelLoaded.subscribe<&worldGenerator::makeInitialSetup>(this);
}

void worldGenerator::onDeactivated() {
    if (levelLoaderRef) levelLoaderRef->OnLevelLoaded.unsubscribe<&worldGenerator::makeInitialSetup>(this);
}

const SetObject* worldGenerator::setAt(int index) const {
    // The negative check has to precede the cast below, which would turn -1 into a huge unsigned
    // index.
    if (!levelLoaderRef || index < 0) return nullptr;
    const auto& sets = levelLoaderRef->levelData.allSetObjects;
    return std::size_t(index) < sets.size() ? &sets[std::size_t(index)] : nullptr;
}

void worldGenerator::makeInitialSetup() {
    const levelObjectData& level = levelLoaderRef->levelData;
    setIndex = 0;
    numberOfSets = levelLoaderRef->totalNumberOfSets;
    // Lower edge of the last set: with 5 sets, 50 - 500 = -450. Passed walls compare against it to
    // decide whether they may move down again.
    levelEndY = 50.0f - setLength * float(numberOfSets);
    levelMinY = levelEndY - 100.0f;
    aFact = level.aEOL;
    bFact = level.bEOL;
    cFact = level.cEOL;
    // Must come before the building loop, because it picks the platformLayer that the platform
    // builders draw from.
    chooseLook();

    // A level with fewer sets than the opening count builds just those it has; setupNextSet then
    // finds setIndex at numberOfSets and does nothing.
    const int built = std::min(setsBuiltAtLoad, numberOfSets);
    for (int i = 0; i < built; ++i) {
        const SetObject* set = setAt(i);
        if (!set) break;
        const float top = topOfSet(i);
        buildCoins(*set, top);
        buildPlatformRuns(*set, top);
        buildSinglePlatforms(*set, top);
        buildMovingGroups(*set, top);
    }
    setIndex = built;
    setupEndOfLevel();
}

void worldGenerator::chooseLook() {
    // Without a GlobalGameManager the level is shown as day.
    const bool day = !GlobalGameManager::instance || GlobalGameManager::instance->isDay != 0;
    platformLayer = day ? layers::dayPlatform : layers::nightPlatform;
    if (auto* settings = world().service<bd::RenderSettings>()) settings->skybox = day ? daySkybox : nightSkybox;
    const glm::vec4 labels = day ? darkColor : brightColor;
    const glm::vec4 description = day ? brightColor : darkColor;
    if (levelText) levelText->setColor(labels);
    if (coinText) coinText->setColor(labels);
    if (descriptionText) descriptionText->setColor(description);
}

void worldGenerator::setupNextSet() {
    if (setIndex >= numberOfSets) return;
    if (const SetObject* set = setAt(setIndex)) {
        const float top = topOfSet(setIndex);
        // Streamed sets get no coins; their moving groups are built as at load, sticks and all.
        buildPlatformRuns(*set, top);
        buildSinglePlatforms(*set, top);
        buildMovingGroups(*set, top);
    }
    // Moves on even when the set has no record, so one gap can't hold up the sets after it.
    ++setIndex;
}

void worldGenerator::setupEndOfLevel() {
    bd::SceneObject* endOfLevel = fromPool(layers::endOfLevelPlatform);
    if (!endOfLevel) return;
    // Sits 50 below levelEndY: with 5 sets at -500, against a last set that ends at -450.
    endOfLevel->transform().setPosition(glm::vec3(0.0f, -setLength * float(numberOfSets), 0.0f));
    endOfLevel->setActive(true);
}

void worldGenerator::buildCoins(const SetObject& set, float top) {
    for (const coinSet& coins : set.coinSets) {
        for (int k = 0; k < coins.rowNumber; ++k) {
            // A row without its own centre entry is centred on x = 0.
            const float center = std::size_t(k) < coins.centers.size() ? coins.centers[std::size_t(k)] : 0.0f;
            for (int l = 0; l < coins.coinsPerRow; ++l) {
                bd::SceneObject* coin = fromPool(layers::coin);
                if (!coin) return;
                // Coins stand 2 apart, symmetric about the centre: three give offsets -2, 0, 2 and
                // four give -3, -1, 1, 3.
                coin->transform().setPosition(glm::vec3(float(1 - coins.coinsPerRow + 2 * l) + center,
                                                        top - coins.y0 - rowSpacing * float(k), 0.0f));
                coin->setActive(true);
            }
        }
    }
}

void worldGenerator::buildPlatformRuns(const SetObject& set, float top) {
    boxPlatformManager* registry = boxPlatformManager::instance;
    for (const platformSet& run : set.platformSets) {
        int start = run.colorStart;
        // Index into rowsOfTNTs and TNTsets, which run in parallel. It advances only on a match,
        // so rows must be strictly ascending: with {2, 2, 5} the second 2 never matches and also
        // blocks the 5.
        std::size_t k = 0;
        for (int l = 0; l < run.rowNumber; ++l) {
            bd::SceneObject* copy = fromPool(platformLayer);
            if (!copy) return;
            boxPlatformScript* script = copy->getComponent<boxPlatformScript>();
            // The running start is reduced here: colorStart 8 with colorStepRow 3 gives 8, 1, 4
            // for the first three rows.
            if (script) script->boxPlatformCreated(start % 10, run.colorStep);
            copy->transform().setPosition(glm::vec3(0.0f, top - run.y0 - rowSpacing * float(l), 0.0f));
            copy->setActive(true);
            // One pass down the run: an entry whose row has gone by is never matched.
            if (k < run.rowsOfTNTs.size() && run.rowsOfTNTs[k] == l) {
                if (k < run.TNTsets.size() && !run.TNTsets[k].TNTList.empty() && script)
                    script->changeToTNT(run.TNTsets[k].TNTList);
                ++k;
            }
            if (registry && script) registry->addPlatform(script);
            start += run.colorStepRow;
        }
    }
}

void worldGenerator::buildSinglePlatforms(const SetObject& set, float top) {
    boxPlatformManager* registry = boxPlatformManager::instance;
    for (const platform& single : set.platforms) {
        bd::SceneObject* copy = fromPool(platformLayer);
        if (!copy) return;
        boxPlatformScript* script = copy->getComponent<boxPlatformScript>();
        // The start goes in unreduced; the platform reduces every box's colour.
        if (script) script->boxPlatformCreated(single.colorStart, single.colorStep);
        copy->transform().setPosition(glm::vec3(0.0f, top - single.y0, 0.0f));
        copy->setActive(true);
        if (!single.TNTs.empty() && script) script->changeToTNT(single.TNTs);
        if (registry && script) registry->addPlatform(script);
    }
}

void worldGenerator::buildMovingGroups(const SetObject& set, float top) {
    boxPlatformManager* registry = boxPlatformManager::instance;
    for (const SoloTNTs& record : set.soloTNTs) {
        bd::SceneObject* copy = fromPool(layers::movingGroup);
        if (!copy) return;
        groupOfTNTsScript* group = copy->getComponent<groupOfTNTsScript>();
        // A copy lacking the script costs only this record, whereas an empty pool above ends the
        // whole pass.
        if (!group) continue;
        group->moveInt = record.moveInt;
        group->x0 = record.x0;
        group->x1 = record.x1;
        // Record heights count downward from the set's top: with top -50, a y0 of 20 becomes -70.
        group->y0 = top - record.y0;
        group->y1 = top - record.y1;
        group->speed = record.speed;
        // Activated first: the group picks its movement from the fields; the sticks are made
        // where it stands and then move with it to its start.
        copy->setActive(true);
        group->createTNTs(record.numberOfTNTs);
        copy->transform().setPosition(glm::vec3(group->x0, group->y0, 0.0f));
        if (registry) registry->addGroupOfTNTs(group);
    }
}
