/*
 * Checks how the meshes in view are sorted into draw lists, without drawing anything. The
 * fixture's add() puts a mesh into the world, and collect() hands the batcher the visibility
 * system together with the camera's frustum and view matrix. The tests then read the results:
 * opaque instances by mesh kind, transparent ones by distance, and the runs that split the
 * transparent list.
 */
#include "platform/render/scene_batcher.h"

#include <gtest/gtest.h>

#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/visibility_system.h"

namespace {

class SceneBatcherTest : public ::testing::Test {
protected:
    SceneBatcherTest() {
        // Both services are provided before the first component is added, so that cameras and
        // renderers can find them from the start.
        world.provide<bd::Screen>(&screen);
        world.provide<bd::VisibilitySystem>(&visibility);
        camera = &world.createObject("camera").addComponent<bd::Camera>();
    }
    bd::MeshRenderer& add(bd::MeshKind kind, glm::vec3 at, const bd::MaterialRef& material) {
        bd::SceneObject& o = world.createObject("mesh");
        o.transform().setPosition(at);
        return o.addComponent<bd::MeshRenderer>(bd::Mesh{kind, glm::vec3(1.0f)}, material);
    }
    void collect() { batcher.collect(visibility, camera->frustum(), camera->viewMatrix()); }

    // The services are declared before the world and so destroyed after it: its components go
    // while the services they use still exist.
    bd::Screen screen;
    bd::VisibilitySystem visibility;
    bd::World world;
    bd::Camera* camera;
    bd::SceneBatcher batcher;
};

TEST_F(SceneBatcherTest, OpaqueInstancesGroupByKindWhateverTheirMaterial) {
    const auto a = bd::makeMaterial("a", {1, 0, 0, 1});
    const auto b = bd::makeMaterial("b", {0, 1, 0, 1});
    add(bd::MeshKind::box, {0, 0, 10}, a);
    add(bd::MeshKind::sphere, {1, 0, 10}, a);
    add(bd::MeshKind::box, {2, 0, 10}, b);
    collect();
    ASSERT_EQ(batcher.opaque(bd::MeshKind::box).size(), 2u);
    // The second box stands at index 1 although a sphere was added between the two, and its colour
    // comes from its own material.
    EXPECT_EQ(batcher.opaque(bd::MeshKind::box)[1].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(batcher.opaque(bd::MeshKind::sphere).size(), 1u);
    EXPECT_TRUE(batcher.transparent().empty());
}

TEST_F(SceneBatcherTest, TheInstanceMatrixCarriesTheMeshsSizeAndCentre) {
    bd::MeshRenderer& r = add(bd::MeshKind::box, {0, 0, 10}, bd::makeMaterial("m", {1, 1, 1, 1}));
    r.setMesh({bd::MeshKind::box, {2, 4, 6}, {1, 0, 0}});
    r.transform().setLocalScale({3, 1, 1});
    collect();
    ASSERT_EQ(batcher.opaque(bd::MeshKind::box).size(), 1u);
    // Three rows of the matrix, with the translation in w. For z that is size 6 at scale 1 and
    // position 10.
    const bd::MeshInstance& m = batcher.opaque(bd::MeshKind::box)[0];
    EXPECT_EQ(m.rows[0], glm::vec4(6, 0, 0, 3));  // x: scale 3 * size 2, centre 1 * 3
    EXPECT_EQ(m.rows[1], glm::vec4(0, 4, 0, 0));
    EXPECT_EQ(m.rows[2], glm::vec4(0, 0, 6, 10));
}

TEST_F(SceneBatcherTest, TransparentOnesComeFarthestFirstInRunsOfOneKind) {
    const auto glass = bd::makeMaterial("glass", {1, 1, 1, 0.5f}, true);
    add(bd::MeshKind::sphere, {0, 0, 5}, glass);
    add(bd::MeshKind::box, {0, 0, 30}, glass);
    add(bd::MeshKind::sphere, {0, 0, 20}, glass);
    add(bd::MeshKind::sphere, {0, 0, 10}, glass);
    collect();
    ASSERT_EQ(batcher.transparent().size(), 4u);
    EXPECT_EQ(batcher.transparent()[0].rows[2].w, 30.0f);
    EXPECT_EQ(batcher.transparent()[3].rows[2].w, 5.0f);
    // Sorted, the depths are 30, 20, 10 and 5: one box and then three spheres, hence two runs. In
    // the order of adding there would be three: sphere, box, two spheres. A run joins only
    // neighbours, as merging across another kind would break the order.
    ASSERT_EQ(batcher.transparentRuns().size(), 2u);
    EXPECT_EQ(batcher.transparentRuns()[0].kind, bd::MeshKind::box);
    EXPECT_EQ(batcher.transparentRuns()[1].count, 3);
}

TEST_F(SceneBatcherTest, FullyClearTransparentMeshesAndThoseOutOfViewAreLeftOut) {
    add(bd::MeshKind::sphere, {0, 0, 10}, bd::makeMaterial("clear", {1, 1, 1, 0}, true));
    add(bd::MeshKind::box, {0, 0, -10}, bd::makeMaterial("m", {1, 1, 1, 1}));
    add(bd::MeshKind::box, {500, 0, 10}, bd::makeMaterial("m", {1, 1, 1, 1}));
    collect();
    // The sphere is in view and dropped for its alpha of 0; one box lies behind the camera and the
    // other 500 to the side at a depth of 10.
    EXPECT_EQ(batcher.instanceCount(), 0);
}

}  // namespace
