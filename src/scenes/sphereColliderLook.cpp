/*
 * Fits the drawn sphere to its collider in lateUpdate, and does nothing while either pointer is
 * null.
 */
#include "scenes/sphereColliderLook.h"

#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"

void sphereColliderLook::lateUpdate() {
    if (!sphere || !look) return;
    // Starts from the present mesh, so its kind is kept.
    bd::Mesh mesh = look->mesh();
    mesh.size = glm::vec3(2.0f * sphere->radius());
    mesh.center = sphere->center();
    look->setMesh(mesh);
}
