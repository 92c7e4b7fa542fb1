#pragma once
// Lays the tower out from the level's records: the first sets when the level is loaded, the
// end-of-level platform at the bottom, then one further set each time a wall is passed.
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "pool/objectLayers.h"

namespace bd {
class Label;
class ParticleSystem;
class SceneObject;
}  // namespace bd

class levelLoader;
struct SetObject;

class worldGenerator : public bd::Component {
public:
    // Sets built when the level loads; the rest stream in as the walls are passed.
    static constexpr int setsBuiltAtLoad = 3;

    static worldGenerator* instance;

    levelLoader* levelLoaderRef = nullptr;
    int numberOfSets = 0;
    float levelEndY = 0.0f;
    float levelMinY = 0.0f;
    int setIndex = 0;
    float setLength = 0.0f;
    float halfSetLength = 0.0f;
    bd::Label* scoreLabelText = nullptr;
    bd::Label* bestScoreLabelText = nullptr;
    bd::SceneObject* scorePanel = nullptr;
    bd::SceneObject* nextLevelBtn = nullptr;
    bd::SceneObject* homeBtn = nullptr;
    bd::MaterialRef nightSkybox;
    bd::MaterialRef daySkybox;
    bd::Label* levelText = nullptr;
    bd::Label* coinText = nullptr;
    bd::Label* descriptionText = nullptr;
    glm::vec4 brightColor{0.88f, 0.88f, 0.88f, 1.0f};
    glm::vec4 darkColor{0.2f, 0.2f, 0.2f, 1.0f};
    int aFact = 0;
    int bFact = 0;
    int cFact = 0;
    bd::ParticleSystem* confetti = nullptr;
    float ballLastY = 0.0f;
    int platformLayer = layers::dayPlatform;

    ~worldGenerator() override;

    void onCreated() override;
    void onActivated() override;
    void onDeactivated() override;
    void onDestroyed() override;

    void makeInitialSetup();
    void setupNextSet();

private:
    void setupEndOfLevel();
    void chooseLook();
    void buildCoins(const SetObject& set, float top);
    void buildPlatformRuns(const SetObject& set, float top);
    void buildSinglePlatforms(const SetObject& set, float top);
    void buildMovingGroups(const SetObject& set, float top);
    const SetObject* setAt(int index) const;
    float topOfSet(int index) const { return halfSetLength - setLength * float(index); }
};
