/*
 * Keeps one manager alive across scene loads, holding the progress in memory and writing changes
 * through to the settings store. Creation counts the levels first, because the score table is
 * sized and filled from that count, and picks the current level last, from the unlocked one. The
 * store, data folder and analytics are looked up at each use; when one is absent, defaults stand
 * in or the call does nothing.
 */
#include "game/GlobalGameManager.h"

#include <algorithm>
#include <limits>

#include "game/Initiate.h"
#include "game/progressLimits.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/services/analytics.h"
#include "platform/services/data_folder.h"
#include "platform/services/settings_store.h"

GlobalGameManager* GlobalGameManager::instance = nullptr;

namespace {

// Saturates instead of overflowing: a count at the top stays there.
int addClamped(int value, int amount) {
    // Summed in 64 bits so the clamp sees the true result: 2147483640 + 10 is 2147483650, which
    // comes back as 2147483647.
    const long long sum = static_cast<long long>(value) + amount;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

const bd::OperationTable& GlobalGameManager::operationTable() const {
    // reloadeAfter passes this same string to invoke, so the two spellings must agree.
    static constexpr bd::NamedOperation operations[] = {bd::operation<&GlobalGameManager::reloadScene>("reloadScene")};
    static constexpr bd::OperationTable table{operations, {}};
    return table;
}

void GlobalGameManager::onCreated() {
    if (instance == nullptr) {
        instance = this;
    } else if (&instance->sceneObject() != &sceneObject()) {
        // The first manager keeps the progress; a newcomer removes itself.
        world().destroy(sceneObject());
        // Leaves before anything is loaded, so a newcomer neither reads the settings nor marks its
        // object to survive scene loads.
        return;
    }
    sceneObject().dontDestroyOnLoad();
    world().time().targetFrameRate = 60;
    // The levels are the data folder's files, counted once for the whole run of the app.
    if (const bd::DataFolder* data = world().service<bd::DataFolder>()) levels = levelCatalogue::of(*data);
    if (const std::string gap = levels.gapReport(); !gap.empty()) bd::Log::error(gap);
    totalLevelsNumber = levels.lastLevel();
    // One entry more than the last level, because level 0 has a score too: a last level of 12
    // gives 13 entries, 0 to 12. With no data folder the catalogue's default last level of 1 gives
    // two.
    highScores.assign(static_cast<std::size_t>(totalLevelsNumber + 1), 0);
    loadLevelNumberUnlocked();
    loadTimesPlayed();
    loadHighScores();
    loadCoins();
    loadLightOn();
    loadMuted();
    // The unlocked level can be one past the end: 13 unlocked with 12 levels starts at 12. This
    // also keeps currentLevel a valid index into highScores.
    currentLevel = std::min(unlockedLevelNumber, totalLevelsNumber);
}

void GlobalGameManager::onDestroyed() {
    // A rejected newcomer is destroyed as well, and must not clear the pointer to the manager that
    // stays.
    if (instance == this) instance = nullptr;
}

int GlobalGameManager::load(const char* key, int defaultValue, bd::IntRange range) const {
    const bd::SettingsStore* store = world().service<bd::SettingsStore>();
    // The range is applied by the store; without one the default is returned as given.
    return store ? store->getInt(key, defaultValue, range) : defaultValue;
}

void GlobalGameManager::store(const std::string& key, int value) {
    if (bd::SettingsStore* s = world().service<bd::SettingsStore>()) s->setInt(key, value);
}

std::string GlobalGameManager::highScoreKey(int level) { return "highScore_" + std::to_string(level); }

void GlobalGameManager::loadLevelNumberUnlocked() {
    unlockedLevelNumber = load("unlockedLevelNumber", 1, progress::unlockedLevelRange);
}
void GlobalGameManager::loadTimesPlayed() { timesPlayed = load("timesPlayed", 0, progress::timesPlayedRange); }
void GlobalGameManager::loadHighScores() {
    for (int n = 0; n <= totalLevelsNumber; ++n)
        highScores[static_cast<std::size_t>(n)] = load(highScoreKey(n).c_str(), 0, progress::highScoreRange);
}
void GlobalGameManager::loadCoins() { coins = load("coinsNumber", 0, progress::coinsRange); }
void GlobalGameManager::loadLightOn() { isDay = load("isDay", 1, progress::isDayRange); }
void GlobalGameManager::loadMuted() { isMuted = load("isMuted", 0, progress::isMutedRange); }

void GlobalGameManager::saveLevelNumberUnlocked(int localLevel) {
    // The unlocked level only rises: finishing level 3 with 7 already unlocked changes and stores
    // nothing.
    if (localLevel <= unlockedLevelNumber) return;
    unlockedLevelNumber = localLevel;
    store("unlockedLevelNumber", unlockedLevelNumber);
}

void GlobalGameManager::saveHighScores(int score) {
    // The index is not checked, so currentLevel must lie between 0 and totalLevelsNumber whenever
    // a score is saved.
    int& best = highScores[static_cast<std::size_t>(currentLevel)];
    if (score < best) return;
    best = score;
    store(highScoreKey(currentLevel), best);
}

void GlobalGameManager::addAndSaveTimesPlayed() {
    timesPlayed = addClamped(timesPlayed, 1);
    store("timesPlayed", timesPlayed);
}

void GlobalGameManager::saveCoins(int coinNumber) {
    coins = addClamped(coins, coinNumber);
    store("coinsNumber", coins);
}

void GlobalGameManager::saveLightsOn(int lightsOn) {
    isDay = lightsOn;
    store("isDay", isDay);
}

void GlobalGameManager::saveMuted(int muted) {
    // Folds every nonzero argument to 1, which keeps the saved value inside isMutedRange.
    isMuted = muted != 0 ? 1 : 0;
    store("isMuted", isMuted);
}

void GlobalGameManager::reloadScene() { Initiate::Fade("gameScene"); }

void GlobalGameManager::reloadeAfter(float time) { invoke("reloadScene", time); }

std::string GlobalGameManager::levelName() const { return "LV_" + std::to_string(currentLevel); }

void GlobalGameManager::MoravelGameStarted() {
    if (auto* analytics = world().service<bd::Analytics>()) analytics->levelStarted(levelName(), world().time().time);
}

void GlobalGameManager::MoravelGameSuccess(int localScore) {
    // Success and failure send the same fields and differ only in the flag; the level is named
    // from currentLevel, so report before moving it on.
    if (auto* analytics = world().service<bd::Analytics>())
        analytics->levelFinished(levelName(), true, static_cast<double>(localScore), world().time().time);
}

void GlobalGameManager::MoravelGameFail(int localScore) {
    if (auto* analytics = world().service<bd::Analytics>())
        analytics->levelFinished(levelName(), false, static_cast<double>(localScore), world().time().time);
}
