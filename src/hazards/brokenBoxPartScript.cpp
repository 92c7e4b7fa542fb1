#include "hazards/brokenBoxPartScript.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.h"

namespace {
constexpr double flightSeconds = 3.0;
}

const bd::OperationTable& brokenBoxPartScript::operationTable() const {
    static constexpr bd::NamedOperation operations[] = {
        bd::operation<&brokenBoxPartScript::deactivate>("deactivate")};
    static constexpr bd::OperationTable table{operations, {}};
    return table;
}

void brokenBoxPartScript::enablePiece() { sceneObject().setActive(true); }

void brokenBoxPartScript::onCreated() { deactivate(); }

void brokenBoxPartScript::onActivated() {
    // The rest pose is taken the first time the piece is live, before anything moved it. Its
    // first frame would be too late: the blast that switches it on moves it in the same
    // physics step.
    if (!restPoseKnown_) {
        defaultPosition = transform().localPosition();
        restPoseKnown_ = true;
    }
    invoke("deactivate", flightSeconds);
}

void brokenBoxPartScript::deactivate() {
    transform().setLocalPosition(defaultPosition);
    transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    sceneObject().setActive(false);
}
