#pragma once
// The score of the attempt, the coin counter and the end-of-level panel.
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/notification.h"
#include "platform/core/object_template.h"

namespace bd {
class Image;
class Label;
class ParticleSystem;
class SceneObject;
}  // namespace bd

class ScoreManager : public bd::Component {
public:
    using onEndOfLevelColliderScale = bd::Notification<float>;

    static ScoreManager* instance;

    // Tells the end-of-level platform how far its destruction may grow.
    onEndOfLevelColliderScale onEOLcolliderScaleTrigger;
    int currentScore = 0;
    bd::SceneObject* levelSelectionBtn = nullptr;
    bd::SceneObject* touchToBeginLabel = nullptr;
    bd::SceneObject* goHomeBtn = nullptr;
    bd::SceneObject* nextLevelBtn = nullptr;
    bd::Label* scoreLabelText = nullptr;
    bd::Label* bestScoreLabelText = nullptr;
    bd::SceneObject* scorePanel = nullptr;
    bd::SceneObject* newBestBadge = nullptr;  // on the panel when this run set the best
    bd::ParticleSystem* confetti = nullptr;
    // The day/night button's colour by day and by night.
    glm::vec4 dayColor{0.0f};
    glm::vec4 nightColor{0.0f};

private:
    int levelStartCoins = 0;
    int isDayInt = 0;
    bool isDayBool = false;

public:
    bd::Image* buttonImage = nullptr;
    bd::Label* coinLabelText = nullptr;
    bd::SceneObject* levelProgressionGO = nullptr;
    // What a copy of the confetti is built from: objects are copied through their templates.
    bd::ObjectTemplate confettiTemplate;

    const bd::OperationTable& operationTable() const override;

    void onCreated() override;
    void start() override;
    void onDestroyed() override;

    void addScore(int score);
    void setEOLColliderSize(float localSize);
    void showHighScores(glm::vec3 playerPos, bool isDiving);
    void showUI();

    void loadNextLevel();
    void goHome();
    void loadTutorial();
    void switchDayAndNight();
    void hideButtonsOnStart();
    void ChangeButtonColor();

    static std::string FormatNumber(std::int64_t num);

private:
    void saveLevelPassed();
    bd::Routine animateScoreLabel();
    bd::Routine bonusConfettiRoutine();
};
