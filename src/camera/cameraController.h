#pragma once
// The main camera's follow states. Each setTo... call enters one state and works out its
// goals once; every frame the camera then moves and turns toward them. The camera never picks
// a state by itself.
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"

class cameraController : public bd::Component {
public:
    enum class followState : std::int32_t {
        playing = 0,
        landing = 1,
        bouncing = 2,
        swinging = 3,
        finishing = 4,
        perfectFinishing = 5,
        dancing = 6,
        bonusDiving = 7,
        finished = 8,
        chickenDancing = 9,
        dying = 10,
        fallingForEOL = 11,
    };

    glm::vec3 target{0.0f};
    glm::vec3 finishingTarget{0.0f};
    float xOffset = 0.0f;
    float yOffset = 0.0f;

private:
    float zOffset = 0.0f;
    float xToFollow = 0.0f;
    float yToFollow = 0.0f;
    float zToFollow = 0.0f;

public:
    float xRotToFollow = 0.0f;
    float yRotToFollow = 0.0f;
    bool endOfLevelMode = false;

private:
    float distance = 0.0f;
    float finishedDistance = 0.0f;
    glm::quat lookOnLook{0.0f, 0.0f, 0.0f, 0.0f};
    float theta = 0.0f;
    float tempAngle = 0.0f;
    glm::vec3 danceTarget{0.0f};
    bool cameraRotatiing = false;
    float danceCameraAngle = 0.0f;
    float finishingMult = 0.0f;
    glm::vec3 shakeStartPos{0.0f};
    float elapsedTime = 0.0f;
    glm::vec3 refVel{0.0f};
    glm::vec3 offsetEOL{0.0f};
    glm::vec3 finishedTarget{0.0f};
    bool cameraOnFinalPos = false;
    followState cameraState = followState::playing;

public:
    followState state() const { return cameraState; }

    void setToStart();
    void setToFallingForEOL();
    void setToLanding(glm::vec3 newTarget, float zForSwing);
    void setToBouncing(glm::vec3 newTarget, float zForSwing);
    void setToBonusDiving();
    void setToFinished(float localDistance, float xPos);
    void setToSwinging(glm::vec3 newTarget, float zForSwing);
    void setToFinishing(float localFinishingMult);
    void setToPerfectFinishing();
    void setToDancing();
    void setToChickenDancing();
    void setToDying();
    // The caller starts it; it shakes around the point setToDying kept.
    bd::Routine Shake();

    void update() override;

private:
    // Tests read the goals a state computed.
    friend struct cameraControllerAccess;

    glm::vec3 cameraPosition() const;
    void setCameraPosition(const glm::vec3& position);

    void approach(const glm::vec3& goal, float rate);
    void turn(const glm::quat& goal, float factor);
    void turnToPitchYawGoal(float factor);
    void lookAtTarget(float rate);
    void heightBand();
    void depthBand();
    void followHeight();
    void danceOrbit();
};
