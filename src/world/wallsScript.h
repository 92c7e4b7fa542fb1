#pragma once
// A trigger wall across the shaft. Whatever passes it makes the generator build the next set
// and the pool retire what lies far above; then the wall waits three sets lower.
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace bd {
class CapsuleCollider;
}

class wallsScript : public bd::Component {
public:
    bd::CapsuleCollider* capsuleCollider = nullptr;
    bool isLast = false;

    // Three walls leapfrog each other, so a passed wall waits three sets lower.
    static constexpr float jumpDown = 300.0f;

    void moveTo(glm::vec3 newPos);

    void onTriggerEnter(bd::Collider& other) override;
    void onTriggerEnter2D(bd::Collider2D& other) override;

private:
    void passed();
};
