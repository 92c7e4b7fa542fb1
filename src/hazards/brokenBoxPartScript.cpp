#include "hazards/brokenBoxPartScript.h"

#include <glm/gtc/quaternion.hpp>

#include "hazards/brokenBoxScript.h"
#include "platform/core/scene_object.h"

const bd::OperationTable& brokenBoxPartScript::operationTable() const {
    static constexpr bd::NamedOperation operations[] = {bd::operation<&brokenBoxPartScript::deactivate>("deactivate")};
    static constexpr bd::OperationTable table{operations, {}};
    return table;
}

void brokenBoxPartScript::enablePiece() {
    if (!flying_) {
        flying_ = true;
        if (shatteredVersion) shatteredVersion->pieceOut();
    }
    sceneObject().setActive(true);
}

void brokenBoxPartScript::onCreated() { putBack(); }

void brokenBoxPartScript::onActivated() {
    // The rest pose is taken the first time the piece is live, before anything moved it. Its
    // first frame would be too late: the blast that switches it on moves it in the same
    // physics step.
    if (!restPoseKnown_) {
        defaultPosition = transform().localPosition();
        restPoseKnown_ = true;
    }
    // A put-back still due from a flight cut short (its box was switched off) went with that
    // flight: only this one's is pending.
    invoke("deactivate", flightSeconds);
}

void brokenBoxPartScript::deactivate() { putBack(); }

void brokenBoxPartScript::putBack() {
    transform().setLocalPose(defaultPosition, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    sceneObject().setActive(false);
    if (flying_) {
        flying_ = false;
        if (shatteredVersion) shatteredVersion->pieceBack();
    }
}
