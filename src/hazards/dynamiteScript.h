#pragma once
// A TNT stick, either on a platform (in place of a box) or in a moving group. It blows up on a
// breaking sphere or on the character's body, and goes quietly when its platform or group has
// been passed or the other breaking collider touches it.
#include <cstdint>

#include "platform/core/component.h"

namespace bd {
class MeshRenderer;
class ParticleSystem;
class SceneObject;
class SphereCollider;
}  // namespace bd

class boxPlatformScript;
class groupOfTNTsScript;

class dynamiteScript : public bd::Component {
public:
    enum class Type : std::int32_t { platform = 0, group = 1 };

    // How many sticks have blown up and been removed quietly, over the run; the trace counts them.
    static inline int explodedCount = 0;
    static inline int removedCount = 0;

    bd::SceneObject* explodeCollider = nullptr;
    bd::SphereCollider* destroyCollider = nullptr;
    bd::MeshRenderer* dynamiteMeshrenderer = nullptr;
    bd::SceneObject* lightGO = nullptr;
    bd::ParticleSystem* explodeParticles = nullptr;
    bd::ParticleSystem* destroyParticles = nullptr;
    boxPlatformScript* boxPlatformScriptRef = nullptr;
    groupOfTNTsScript* groupOfTNTsScriptRef = nullptr;
    Type dynamiteType = Type::platform;

    const bd::OperationTable& operationTable() const override;

    void assignBoxPlatfromScript(boxPlatformScript* localBoxPlatform);
    void assignGroupOfTNTsScript(groupOfTNTsScript* localGroupOfTNTs);
    void destroyDynamites();

    void onActivated() override;
    void onTriggerEnter(bd::Collider& other) override;
    void onCollisionEnter(const bd::Collision& contact) override;

private:
    void forgetOwners();
    void explode();
    void disableSelf();
    void disableCollider();
    void enableParts();
    void disableParts();
};
