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

class brokenBoxPartScript : public bd::Component {
private:
    glm::vec3 defaultPosition{0.0f};

public:
    boxPlatformScript* boxPlatformScriptRef = nullptr;
    bd::MeshRenderer* meshRenderer = nullptr;
    std::int32_t CubeIndex = 0;

    const bd::OperationTable& operationTable() const override;

    void enablePiece();

    void onCreated() override;
    void onActivated() override;

private:
    // A platform back from the pool puts pieces still out from its last use away.
    friend class boxPlatformScript;

    void deactivate();

    bool restPoseKnown_ = false;
};
