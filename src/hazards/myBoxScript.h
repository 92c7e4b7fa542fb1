#pragma once
// One box of a platform. The character's breaking colliders shatter it (one point, a random
// prepared version flies apart); once its platform has been passed, an intact box shrinks away.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"

namespace bd {
class BoxCollider;
class MeshRenderer;
class ParticleSystem;
class SceneObject;
class SphereCollider;
}  // namespace bd

class boxPlatformScript;
class brokenBoxScript;

class myBoxScript : public bd::Component {
public:
    // Boxes broken over the run; the trace counts them.
    static inline int brokenCount = 0;

    std::vector<brokenBoxScript*> brokenBoxScripts;
    bd::MeshRenderer* meshRenderer = nullptr;
    bd::SphereCollider* plankSphereCollider = nullptr;
    bd::BoxCollider* platformCollider = nullptr;
    boxPlatformScript* boxPlatformScriptRef = nullptr;

private:
    bool broken = false;

public:
    std::int32_t boxIndex = 0;
    // Slot 0 of each carries the platform colour.
    std::vector<bd::MeshRenderer*> brokenPiecesMeshrenderers;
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
};
