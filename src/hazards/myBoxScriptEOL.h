#pragma once
// One box of the end-of-level floor. The growing destruction sphere shatters it: one point and
// a random prepared version flies apart. It never shrinks and never turns into TNT.
#include <vector>

#include "platform/core/component.h"

namespace bd {
class MeshRenderer;
class SphereCollider;
}  // namespace bd

class brokenBoxScript;

class myBoxScriptEOL : public bd::Component {
public:
    // End-of-level boxes broken over the run; the trace counts them.
    static inline int brokenCount = 0;

    std::vector<brokenBoxScript*> brokenBoxScripts;
    bd::MeshRenderer* meshRenderer = nullptr;
    bd::SphereCollider* plankSphereCollider = nullptr;
    std::vector<bd::MeshRenderer*> brokenPiecesMeshrenderers;

    void changeInnerSideColors(int colorIndex);

    void onActivated() override;
    void onTriggerEnter(bd::Collider& other) override;
};
