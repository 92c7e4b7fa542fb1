/*
 * Counts points during a level and, at its end, saves the result through GlobalGameManager and
 * presents it. showHighScores drives that sequence: save first, fill the labels, then start the
 * coin count-up and schedule the panel. The first instance created owns the static pointer and
 * later ones destroy themselves. Buttons change the manager's state and reload the scene, which is
 * how a new level or look takes effect.
 */
#include "hud/ScoreManager.h"

#include <algorithm>
#include <cmath>

#include "game/GlobalGameManager.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/color.h"
#include "platform/render/particle_system.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

ScoreManager* ScoreManager::instance = nullptr;

namespace {

// The largest float below 2^31.
constexpr float largestIntFloat = 2147483520.0f;

// Digits grouped by three with ",", whatever the device's locale.
std::string grouped(std::int64_t num) {
    // Through the unsigned magnitude, so the most negative value has one too.
    const bool negative = num < 0;
    // For the lowest value, -2^63, num + 1 negates to 2^63 - 1, which still fits; the last 1 is
    // added as unsigned.
    std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-(num + 1)) + 1u : static_cast<std::uint64_t>(num);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: 12345 has three left
        // at i = 2, giving 12,345. The i > 0 test stops 123 from becoming ,123.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// `num` / `unit` to the nearest tenth, halves away from zero, the tenth left out when zero.
// Done on the integer so that a decimal half (10,350 -> 10.4k) is a half.
std::string tenthsOf(std::int64_t num, std::int64_t unit, char suffix) {
    const std::int64_t tenth = unit / 10;
    std::int64_t tenths = num / tenth;
    // For 10,350 with unit 1,000 a tenth is 100: 103 tenths with 50 left over, and 50 * 2 reaches
    // 100, so it becomes 104 and prints 10.4k. This rounding relies on num not being negative,
    // which FormatNumber's thresholds ensure.
    if ((num % tenth) * 2 >= tenth) ++tenths;
    std::string out = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        out += '.';
        out += std::to_string(tenths % 10);
    }
    return out + suffix;
}

}  // namespace

const bd::OperationTable& ScoreManager::operationTable() const {
    // invoke finds showUI by this name, so a rename must change both strings.
    static constexpr bd::NamedOperation operations[] = {bd::operation<&ScoreManager::showUI>("showUI")};
    static constexpr bd::NamedRoutine routines[] = {
        bd::routine<&ScoreManager::animateScoreLabel>("animateScoreLabel"),
        bd::routine<&ScoreManager::bonusConfettiRoutine>("bonusConfettiRoutine")};
    static constexpr bd::OperationTable table{operations, routines};
    return table;
}

void ScoreManager::onCreated() {
    // A second manager removes itself and leaves the pointer with the first.
    if (instance != nullptr && instance != this) {
        world().destroy(sceneObject());
        return;
    }
    instance = this;
}

void ScoreManager::onDestroyed() {
    // A duplicate being destroyed must not clear the pointer that belongs to the surviving
    // manager.
    if (instance == this) instance = nullptr;
}

void ScoreManager::start() {
    // A newcomer on its way out touches nothing the first one shows.
    if (instance != this) return;
    const GlobalGameManager& manager = *GlobalGameManager::instance;
    currentScore = 0;
    // Kept as the starting point of the count-up, because the manager's own total has moved on by
    // the time the level ends.
    levelStartCoins = manager.coins;
    coinLabelText->setText(FormatNumber(levelStartCoins));
    // Has to be set before ChangeButtonColor, which picks the colour from it.
    isDayBool = manager.isDay == 1;
    ChangeButtonColor();
}

void ScoreManager::addScore(int score) { currentScore += score; }

void ScoreManager::setEOLColliderSize(float localSize) { onEOLcolliderScaleTrigger.raise(localSize); }

void ScoreManager::showHighScores(glm::vec3 playerPos, bool isDiving) {
    // Must come first: both the best score below and the target of the coin animation are read
    // from what it saves.
    saveLevelPassed();
    const GlobalGameManager& manager = *GlobalGameManager::instance;
    // Read after the save, so a new record shows as the best.
    const int best = manager.highScores[static_cast<std::size_t>(manager.currentLevel)];
    scoreLabelText->setText("Score : " + std::to_string(currentScore));
    bestScoreLabelText->setText("   Best : " + std::to_string(best));
    // A run without points never earns the badge, even when the best is also zero.
    if (newBestBadge) newBestBadge->setActive(currentScore > 0 && currentScore >= best);
    if (!isDiving) {
        confetti->transform().setPosition(playerPos);
        confetti->play();
    }
    startRoutine(animateScoreLabel());
    // Leaves the coin count-up, at most about half a second long, time to finish before the panel
    // opens.
    invoke("showUI", 1.0);
}

void ScoreManager::saveLevelPassed() {
    GlobalGameManager& manager = *GlobalGameManager::instance;
    manager.saveHighScores(currentScore);
    manager.MoravelGameSuccess(currentScore);
    manager.saveCoins(currentScore);
    manager.saveLevelNumberUnlocked(manager.currentLevel + 1);
    manager.addAndSaveTimesPlayed();
}

void ScoreManager::showUI() {
    const GlobalGameManager& manager = *GlobalGameManager::instance;
    scorePanel->setActive(true);
    // On the last level there is nothing to advance to, so the home button takes the place of the
    // next-level one.
    if (manager.totalLevelsNumber == manager.currentLevel)
        goHomeBtn->setActive(true);
    else
        nextLevelBtn->setActive(true);
}

bd::Routine ScoreManager::animateScoreLabel() {
    float duration = 0.3f;
    const int from = levelStartCoins;
    const int to = GlobalGameManager::instance->coins;  // already holds this level's score
    if (from > 1000) duration = 0.5f;
    float timer = 0.0f;
    while (timer < duration) {
        // Starts at 0 and stays below 1 inside the loop, so the exact total is written only after
        // it.
        const float t = timer / duration;
        const float between = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
        // Coins near the top of int round up past it as a float.
        const int value = static_cast<int>(std::min(between, largestIntFloat));
        coinLabelText->setText(from > 1000 ? FormatNumber(value) : std::to_string(value));
        co_await bd::NextFrame{};
        timer += world().time().deltaTime;
    }
    coinLabelText->setText(FormatNumber(to));
}

bd::Routine ScoreManager::bonusConfettiRoutine() {
    int count = 0;
    co_await bd::WaitSeconds{0.3};
    while (count <= 2) {
        const int a = count + 1;
        count = a;
        const float dx = static_cast<float>((a % 2) * 16 - 8);
        // The three rounds give x and z offsets of (8, -8), (-8, 8) and (8, 8), three corners of a
        // square around the original confetti, each 90 units above it.
        const float dz = static_cast<float>(((a / 3) + ((a + 1) % 2)) * 16 - 8);
        if (confettiTemplate.build) {
            bd::SceneObject& copy = world().instantiate(confettiTemplate);
            copy.transform().setPosition(confetti->transform().position() + glm::vec3(dx, 90.0f, dz));
            copy.transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            if (auto* effect = copy.getComponent<bd::ParticleSystem>()) effect->play();
        }
        co_await bd::WaitSeconds{0.3};
    }
}

void ScoreManager::loadNextLevel() {
    GlobalGameManager& manager = *GlobalGameManager::instance;
    // On the last level the number stays put and the reload simply plays that level again.
    if (manager.currentLevel < manager.totalLevelsNumber) ++manager.currentLevel;
    manager.reloadScene();
}

void ScoreManager::goHome() { GlobalGameManager::instance->reloadScene(); }

void ScoreManager::loadTutorial() {
    // Set before the reload, so the scene comes back with level 0 selected.
    GlobalGameManager::instance->currentLevel = 0;
    GlobalGameManager::instance->reloadScene();
}

void ScoreManager::switchDayAndNight() {
    isDayBool = !isDayBool;
    isDayInt = isDayBool ? 1 : 0;
    GlobalGameManager::instance->saveLightsOn(isDayInt);
    // The reload lets every component pick up the new look.
    goHome();
}

void ScoreManager::hideButtonsOnStart() {
    levelSelectionBtn->setActive(false);
    buttonImage->sceneObject().setActive(false);
    touchToBeginLabel->setActive(false);
}

void ScoreManager::ChangeButtonColor() { buttonImage->setColor(isDayBool ? dayColor : nightColor); }

std::string ScoreManager::FormatNumber(std::int64_t num) {
    // The larger unit is tested first, as millions would also pass the second test. So 1,250,000
    // gives 1.3M, 10,000 gives 10k and 9,999 stays 9,999; negative numbers fall through to plain
    // grouping.
    if (num >= 1'000'000) return tenthsOf(num, 1'000'000, 'M');
    if (num >= 10'000) return tenthsOf(num, 1'000, 'k');
    return grouped(num);
}
