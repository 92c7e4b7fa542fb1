#pragma once
// One box of the end-of-level floor, a single object: the growing destruction sphere shatters
// it, one point, and a shattered version of a random cut flies apart. It never shrinks and
// never turns into TNT.
#include <array>
#include <cstdint>

#include "hazards/brokenBoxPool.h"
#include "platform/core/component.h"

namespace bd {
class MeshRenderer;
class SphereCollider;
}  // namespace bd

class myBoxScriptEOL : public bd::Component {
public:
    // End-of-level boxes broken over the run; the trace counts them.
    static inline int brokenCount = 0;

    // The five cuts it chooses from: kinds of the shared brokenBoxPool.
    std::array<brokenBoxKind, 5> brokenBoxScripts{};
    bd::MeshRenderer* meshRenderer = nullptr;
    bd::SphereCollider* plankSphereCollider = nullptr;
    // The intact box; a handed-out version's pieces take its colour.
    std::array<bd::MeshRenderer*, 1> brokenPiecesMeshrenderers{};

    void changeInnerSideColors(int colorIndex);

    void onActivated() override;
    void onTriggerEnter(bd::Collider& other) override;

private:
    std::int8_t innerSideColor_ = -1;  // palette index; none yet
};
