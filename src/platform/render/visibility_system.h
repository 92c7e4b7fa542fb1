#pragma once
// Which renderers the cameras see. Each frame, after the late phase, every active renderer is
// tested against every active camera; one that was seen and is seen by none any more tells
// the components of its object (onBecameInvisible). Camera maths only: it runs headless too.
#include <vector>

#include "platform/render/camera.h"

namespace bd {

class Camera;
class MeshRenderer;
class ParticleSystem;

class VisibilitySystem {
public:
    void add(MeshRenderer& renderer);
    void remove(MeshRenderer& renderer);
    void add(Camera& camera);
    void remove(Camera& camera);
    // Particle effects of active objects, for the renderer to animate.
    void add(ParticleSystem& particles);
    void remove(ParticleSystem& particles);

    void update();

    const std::vector<Camera*>& cameras() const { return cameras_; }
    std::size_t rendererCount() const { return renderers_.size(); }
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }

private:
    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<MeshRenderer*> leaving_;
    std::vector<Camera::Frustum> frusta_;
};

}  // namespace bd
