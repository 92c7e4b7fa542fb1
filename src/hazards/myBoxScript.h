#pragma once
// One box of a platform. The character's breaking colliders shatter it (one point, a shattered
// version of a random cut flies apart); once its platform has been passed, an intact box
// shrinks away.
#include <array>
#include <cstdint>
#include <vector>

#include "hazards/brokenBoxPool.h"
#include "platform/core/component.h"

namespace bd {
class BoxCollider;
class MeshRenderer;
class ParticleSystem;
class SceneObject;
class SphereCollider;
}  // namespace bd

class boxPlatformScript;

class myBoxScript : public bd::Component {
public:
    // Boxes broken over the run; the trace counts them.
    static inline int brokenCount = 0;

    // The five cuts it chooses from when it breaks: kinds of the shared brokenBoxPool, which
    // hands out a version of the drawn cut, parented under the box.
    std::array<brokenBoxKind, 5> brokenBoxScripts{};
    bd::MeshRenderer* meshRenderer = nullptr;
    bd::SphereCollider* plankSphereCollider = nullptr;
    bd::BoxCollider* platformCollider = nullptr;
    boxPlatformScript* boxPlatformScriptRef = nullptr;

private:
    bool broken = false;

public:
    std::int32_t boxIndex = 0;
    // Slot 0 of each carries the platform colour: the intact box; the pieces of a version
    // take the same colour when it is handed out.
    std::array<bd::MeshRenderer*, 1> brokenPiecesMeshrenderers{};
    std::vector<bd::SceneObject*> dynamites;
    bd::ParticleSystem* spikeParticles = nullptr;

    const bd::OperationTable& operationTable() const override;

    void changeInnerSideColors(int colorIndex);
    void changeToTNT();
    void startSrink();
    void deactivate();

    void onCreated() override;
    void onActivated() override;
    void onDeactivated() override;
    void onTriggerEnter(bd::Collider& other) override;

private:
    bd::Routine srink();

    std::int8_t innerSideColor_ = -1;  // palette index; none yet
};
