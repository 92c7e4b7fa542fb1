#include "hazards/brokenBoxPartScript.h"

#include <glm/gtc/quaternion.hpp>

#include "hazards/brokenBoxScript.h"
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
    ++putBacksDue_;
    invoke("deactivate", flightSeconds);
}

void brokenBoxPartScript::deactivate() {
    // Every flight lasts as long, so the put-backs come in the order of the flights: all but
    // the last belong to flights already cut short (the version's box was switched off, and
    // the version may be flying again for another box), and leave the piece alone.
    if (putBacksDue_ > 0 && --putBacksDue_ > 0) return;
    putBack();
}

void brokenBoxPartScript::putBack() {
    transform().setLocalPosition(defaultPosition);
    transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    sceneObject().setActive(false);
    if (flying_) {
        flying_ = false;
        if (shatteredVersion) shatteredVersion->pieceBack();
    }
}
