#pragma once
// The end-of-level platform: lays out its 40 x 40 coloured boxes before its first frame, and
// when the character's body enters its trigger, grows a destruction sphere through them up to
// the size the score manager announced.
#include <cstdint>

#include "platform/core/component.h"

namespace bd {
class SceneObject;
class SphereCollider;
}  // namespace bd

class boxPlane : public bd::Component {
public:
    bd::SceneObject* destructonSphere = nullptr;
    // On layer 22, the layer end-of-level boxes break on.
    bd::SphereCollider* explosionCollider = nullptr;

private:
    float maxColliderSize = 0.0f;
    std::int32_t aFactor = 0;
    std::int32_t bFactor = 0;
    std::int32_t cFactor = 0;

public:
    const bd::OperationTable& operationTable() const override;

    void onActivated() override;
    void onDeactivated() override;
    void start() override;
    void onTriggerEnter(bd::Collider& other) override;

private:
    void scaleCollider(float size);
    bd::Routine increaseColliderSize();
    void explodeForTesting();
};
