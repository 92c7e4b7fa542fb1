/*
 * Sends a piece flying for the end-of-level blast and puts it back at the pose it was created with
 * once it goes out of sight. The flying_ flag pairs the reports, one out and one back per flight,
 * so the version's count of pieces out returns to zero.
 */
#include "hazards/brokenEOLBoxPartScript.h"

#include <glm/gtc/quaternion.hpp>

#include "hazards/brokenBoxScript.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"

void brokenEOLBoxPartScript::enablePiece() {
    if (!flying_) {
        flying_ = true;
        if (shatteredVersion) shatteredVersion->pieceOut();
    }
    sceneObject().setActive(true);
}

void brokenEOLBoxPartScript::onCreated() {
    defaultPosition = transform().localPosition();
    deactivate();
    // Thousands of these fly at once at the end of a level.
    if (bd::Rigidbody* body = rigidBody ? rigidBody : sceneObject().getComponent<bd::Rigidbody>())
        body->setSolverIterations(1);
}

void brokenEOLBoxPartScript::onBecameInvisible() { deactivate(); }

void brokenEOLBoxPartScript::deactivate() {
    transform().setLocalPosition(defaultPosition);
    transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    sceneObject().setActive(false);
    // False during the put-back at creation, so that one reports nothing.
    if (flying_) {
        flying_ = false;
        if (shatteredVersion) shatteredVersion->pieceBack();
    }
}
