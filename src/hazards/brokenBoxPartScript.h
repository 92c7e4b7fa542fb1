#pragma once
// A piece of a shattered platform box. It rests, switched off, at the version's origin (the
// piece meshes carry their own offsets), flies for 3 s after each switch-on, then goes back.
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace bd {
class MeshRenderer;
}

class boxPlatformScript;
class brokenBoxScript;

class brokenBoxPartScript : public bd::Component {
public:
    // How long a piece flies after each switch-on before it is put back.
    static constexpr double flightSeconds = 3.0;

private:
    glm::vec3 defaultPosition{0.0f};

public:
    // The platform of the box that last broke into this piece's version.
    boxPlatformScript* boxPlatformScriptRef = nullptr;
    bd::MeshRenderer* meshRenderer = nullptr;
    std::int32_t CubeIndex = 0;
    // The version the piece belongs to; told when the piece goes out and comes back.
    brokenBoxScript* shatteredVersion = nullptr;

    const bd::OperationTable& operationTable() const override;

    void enablePiece();
    bool flying() const { return flying_; }

    void onCreated() override;
    void onActivated() override;

private:
    friend class brokenBoxScript;

    // The put-back run by name 3 s after an activation.
    void deactivate();
    void putBack();

    bool restPoseKnown_ = false;
    bool flying_ = false;
};
