#pragma once
// The player character: a ball that leaps off its platform at a press, falls down the tower
// while the finger is held, smashing boxes with the sphere it carries, and lands on the next
// platform once the finger is lifted. A long fall sets it on fire and raises its player level;
// the end-of-level floor ends the attempt with a bounce and a dive, or a dance.
//
// The motion is computed each frame, not simulated: the rigid body only receives contacts.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/notification.h"
#include "platform/render/material_override.h"
#include "platform/services/haptics.h"
#include "player/fallModel.h"

namespace bd {
class Animator;
class Camera;
class ParticleSystem;
class Rigidbody;
class SceneObject;
class SkinnedMeshRenderer;
class SphereCollider;
}  // namespace bd

class cameraController;
class commentsScript;
class levelProgresionScript;
class unreadableLevelScreen;
class powerSliderScript;

class mainSphere : public bd::Component {
public:
    enum class PlayerState : std::int32_t {
        idle = 0,
        jumping = 1,
        bouncing = 2,
        dancing = 3,
        bonusDiving = 4,
        finished = 5,
        stopped = 6,
        died = 7,
    };
    using CheckForInputDelegate = bd::Notification<>;

    // Authoring data set by the template, and the state the camera, the HUD, the trace and the
    // built-in player read; in the order of the character's description.
    bd::Rigidbody* rigidBody = nullptr;
    bd::SkinnedMeshRenderer* skinnedMeshRenderer = nullptr;
    bd::Camera* mainCamera = nullptr;
    cameraController* mainCameraController = nullptr;
    float xFunc = 0.0f;
    float dYdx = 0.0f;
    float xSteady = 0.0f;
    levelProgresionScript* levelProgress = nullptr;
    bd::SceneObject* levelSelectionBtn = nullptr;
    bd::SceneObject* touchToBeginLabel = nullptr;
    bd::SceneObject* bottomHand = nullptr;
    bd::SceneObject* dayNightButton = nullptr;
    bd::ParticleSystem* flameParticleSystem = nullptr;
    bd::Animator* playerAnimator = nullptr;
    bd::SceneObject* destroyColliderGO = nullptr;
    bd::SphereCollider* destroyCollider = nullptr;
    float xRotFalling = 0.0f;
    float xRotIdle = 0.0f;
    static PlayerState playerState;
    std::vector<float> colliderEOLSizes;
    std::vector<float> playerSpeeds;
    std::vector<float> particleEmissions;
    std::vector<float> particleSpeeds;
    std::vector<float> destructionSphereScales;
    powerSliderScript* powerSliderScriptRef = nullptr;
    commentsScript* commentsScriptRef = nullptr;
    // While it is shown nothing was laid out: the character stays at rest and polls no input.
    unreadableLevelScreen* unreadableLevelScreenRef = nullptr;
    // Plain counts for the trace, which reads events off the character's state.
    int landingCount = 0;
    int coinCount = 0;

    mainSphere();
    const bd::OperationTable& operationTable() const override;

    void onCreated() override;
    void onActivated() override;
    void onDeactivated() override;
    void start() override;
    void update() override;
    void onTriggerEnter(bd::Collider& other) override;
    void onCollisionEnter(const bd::Collision& contact) override;

    // --- state machine and motion
    void beginSetup();
    void CommonCheckForInput();
    void changeCharacterColor(glm::vec4 targetColor);
    void beginFalling();
    void setProgress();
    void stopPlayer();
    void reloadScene();
    void hideOnStart();
    void enterBonusDiving();

    // --- input
    void CheckInputForDevices();
    void CheckInputForEditor();
    // The subscribed handler: one of the two above, for whichever of touch and mouse was used last.
    void CheckInputForLastUsed();
    bool IsPointerOverUIObject() const;
    void defineCollidersForDestroy();

    // --- end of the level
    void setCameraToFinished();
    void gameWonAfterDiving();

    // --- fever, counting and time
    void enterFeverMode();
    void exitFeverMode();
    void resetTimeScale();

    // --- player level, size and colour
    void setPlayerLevel();
    void smoothChangeMainBallColor(glm::vec4 localColor);

    // The arc's height at a parameter, from the arc's start height.
    float arc(float x) const { return fallModel::arcHeight(collisionY, x, alpha, beta); }

private:
    friend class playerTrace;
    friend struct mainSphereAccess;
    friend class autoPlayer;

    // The character's own state, in the same order.
    CheckForInputDelegate CheckForInput;
    glm::vec3 mousePos{0.0f};
    glm::vec3 prevMousePos{0.0f};
    float deltaX = 0.0f;
    float cameraZPos = 0.0f;
    float mouseAndHeadSphereXDistance = 0.0f;
    float collisionY = 0.0f;
    float yFunc = 0.0f;
    float mouseXLerped = 0.0f;
    float alpha = 0.0f;
    float beta = 0.0f;
    float rootX = 0.0f;
    float maxY = 0.0f;
    float headRotationY = 0.0f;
    float headRotationX = 0.0f;
    float xFuncMultiplier = 0.0f;
    bd::MaterialOverride _propBlock;
    glm::vec3 swingCenter{0.0f};
    float initialY = 0.0f;
    bool gameStarted = false;
    float tempHeadRotationY = 0.0f;
    float xPosToFollow = 0.0f;
    bool isInFever = false;
    bool died = false;
    float rotYFactor = 0.0f;
    float zFunc = 0.0f;
    float zFuncMultiplier = 0.0f;
    float idleXPos = 0.0f;
    int playerLevel = 0;
    int maxPlayerLevel = 0;
    bool fingerDown = false;
    glm::vec4 dayColor{0.0f};
    glm::vec4 nightColor{0.0f};
    float divingPosZ = 0.0f;
    float bouncingZ = 0.0f;
    int startJumpHash;
    int xFuncHash;
    int landedHash;
    int levelEndHash;
    int diedHash;
    int chickenDanceHash;
    float idleYToFollow = 0.0f;
    bd::RoutineHandle increaseSizeRoutine;
    int finishingPlayerLevel = 0;
    bd::RoutineHandle StartCountingRoutine;
    bd::RoutineHandle idleCountRoutine;

    // An attempt ends once: the floor and the dive goal each end it at most once, and
    // neither after the death (which itself happens once).
    bool levelEndReached = false;
    bool diveGoalReached = false;

    // The steps of one frame, by state.
    void idleStep(float dt);
    void jumpingStep(float dt);
    void bouncingStep(float dt);
    void dancingStep();
    void bonusDivingStep(float dt);
    void finishedStep(float dt);
    void diedStep(float dt);
    void applyFacing();

    // The three parts of a finger's life, common to both handlers.
    void press(glm::vec2 screenPoint);
    void move(glm::vec2 screenPoint);
    void release();
    glm::vec3 pointerToWorld(glm::vec2 screenPoint) const;
    glm::vec2 pointerPosition() const;

    // The contacts.
    void collectCoin(bd::SceneObject& coin);
    void reachDiveGoal();
    void land(const bd::SceneObject& platform);
    void die();
    void reachLevelEnd(bd::SceneObject& floor);
    void bounce();
    void dance(bd::SceneObject& floor);

    void placeDestructionSphere(float size);
    void playHaptic(bd::HapticKind kind) const;
    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);

    bd::Routine startCounting();
    bd::Routine idleCounting();
    bd::Routine slowDownTime();
    bd::Routine increaseSphereColliderSize();
    bd::Routine smoothColorChange(glm::vec4 targetColor);
};

std::string_view playerStateName(mainSphere::PlayerState state);
