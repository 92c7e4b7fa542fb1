#pragma once
// A piece of a shattered end-of-level box. It flies until no camera sees it, then goes back to
// its authored place, switched off.
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace bd {
class MeshRenderer;
class Rigidbody;
}  // namespace bd

class brokenBoxScript;

class brokenEOLBoxPartScript : public bd::Component {
private:
    glm::vec3 defaultPosition{0.0f};

public:
    bd::MeshRenderer* meshRenderer = nullptr;
    // Its own body, wired by the template; looked up when not (the versions are made by the
    // thousand ahead of the blast).
    bd::Rigidbody* rigidBody = nullptr;
    // The version the piece belongs to; told when the piece goes out and comes back.
    brokenBoxScript* shatteredVersion = nullptr;

    void enablePiece();
    bool flying() const { return flying_; }

    void onCreated() override;
    void onBecameInvisible() override;

private:
    friend class brokenBoxScript;

    void deactivate();
    void putBack() { deactivate(); }

    bool flying_ = false;
};
