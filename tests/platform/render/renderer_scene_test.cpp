/*
 * Draws small scenes and judges them by the pixels read back and by the renderer's counters. A
 * test fills the world through addMesh, calls drawScene and then reads centre() or pixel() for
 * colours and stats() for instances and draw calls. Where two states are compared, the first is
 * drawn and its colour kept in a local before the scene changes and is drawn again. Colours are
 * mostly held to wide bounds or to such a baseline, because light and blending shift the exact
 * values.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/render/gl_scene_fixture.h"

namespace {

// Created during static initialisation, before any fixture exists, so making a material must not
// rely on anything a fixture sets up. Several tests share it, so none may change it.
const bd::MaterialRef red = bd::makeMaterial("red", {1.0f, 0.0f, 0.0f, 1.0f});

class RendererScene : public glSceneFixture {};

TEST_F(RendererScene, ARedBoxInFrontOfTheCameraColoursTheCentreAndLeavesTheSkyAround) {
    addMesh("box", bd::MeshKind::box, {0, 0, 10}, glm::vec3(2.0f), red);
    drawScene();
    const glm::vec4 c = centre();
    EXPECT_GT(c.r, 0.5f);
    EXPECT_LT(c.g, 0.1f);
    EXPECT_LT(c.b, 0.1f);
    // The corner shows the sky: its blue dominates, whatever the gradient.
    const glm::vec4 corner = pixel(1, 1);
    EXPECT_GT(corner.b, corner.r + 0.3f);
    // The sky costs a draw call but is not an instance, so only the box counts.
    EXPECT_EQ(renderer.stats().instances, 1);
}

// Each case breaks one condition for being drawn; the frame then shows only the sky.
struct HiddenCase {
    std::string name;
    // A plain function pointer: the lambdas in the list below convert to it only as long as they
    // capture nothing.
    void (*hide)(bd::SceneObject& box, bd::MeshRenderer& renderer);
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HiddenCase; without it a failing case would be printed as raw bytes.
void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.name; }

// The parameter comes in through WithParamInterface because the fixture already brings
// testing::Test; TestWithParam would bring it a second time.
class RendererHides : public glSceneFixture, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(RendererHides, NothingOfTheBoxIsDrawn) {
    addMesh("reference", bd::MeshKind::box, {0, 0, 10}, glm::vec3(0.0f), red);  // an empty box keeps the lists busy
    drawScene();
    const glm::vec4 sky = centre();
    bd::MeshRenderer& box = addMesh("box", bd::MeshKind::box, {0, 0, 10}, glm::vec3(2.0f), red);
    GetParam().hide(box.sceneObject(), box);
    drawScene();
    EXPECT_TRUE(near(centre(), sky)) << "centre is " << centre().r << " " << centre().g << " " << centre().b;
    // The one instance is the reference box, counted although it is scaled to nothing. A 2 would
    // mean the hidden box was still submitted, even if no pixel of it showed.
    EXPECT_EQ(renderer.stats().instances, 1);
}

// The last argument makes each case's name a part of the test's name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererHides,
    ::testing::Values(HiddenCase{"disabledRenderer",
                                 [](bd::SceneObject&, bd::MeshRenderer& r) { r.setEnabled(false); }},
                      HiddenCase{"inactiveObject", [](bd::SceneObject& o, bd::MeshRenderer&) { o.setActive(false); }},
                      HiddenCase{"behindTheCamera",
                                 [](bd::SceneObject& o, bd::MeshRenderer&) {
                                     o.transform().setPosition({0, 0, -10});
                                 }},
                      HiddenCase{"beyondTheFarPlane",
                                 [](bd::SceneObject& o, bd::MeshRenderer&) {
                                     // Straight ahead, so distance alone hides it; this holds only
                                     // while the camera's far plane is nearer than 2000.
                                     o.transform().setPosition({0, 0, 2000});
                                 }}),
    [](const ::testing::TestParamInfo<HiddenCase>& c) { return c.param.name; });

TEST_F(RendererScene, ADisabledCameraDrawsNothingAtAll) {
    addMesh("box", bd::MeshKind::box, {0, 0, 10}, glm::vec3(2.0f), red);
    camera->setEnabled(false);
    drawScene();
    EXPECT_TRUE(near(centre(), {0, 0, 0, 1}));
    EXPECT_TRUE(near(pixel(1, 1), {0, 0, 0, 1}));
    EXPECT_EQ(renderer.stats().drawCalls, 0);
}

TEST_F(RendererScene, ThousandsOfBoxesOfThreeMaterialsTakeAHandfulOfDrawCalls) {
    const std::vector<bd::MaterialRef> materials{red, bd::makeMaterial("green", {0, 1, 0, 1}),
                                                 bd::makeMaterial("blue", {0, 0, 1, 1})};
    // A 40 x 40 floor seen from above, every box in view.
    camera->transform().setPosition({0, 60, 0});
    camera->transform().setRotation(bd::rotationFromEuler(90.0f, 0.0f));
    // Centres run from -20 to 19 on both axes, 1600 boxes in all, and (i + k) % 3 gives neighbours
    // different materials, so equal ones never come in long stretches.
    for (int i = 0; i < 40; ++i)
        for (int k = 0; k < 40; ++k)
            addMesh("tile", bd::MeshKind::box, {i - 20.0f, 0.0f, k - 20.0f}, glm::vec3(0.9f),
                    materials[std::size_t(i + k) % 3]);
    drawScene();
    EXPECT_EQ(renderer.stats().instances, 1600);
    // Four leaves room for the sky and one call per material, far from one call per box.
    EXPECT_LE(renderer.stats().drawCalls, 4);
    // Every material shows: the override-free colours come through per instance.
    bool seen[3] = {};
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const glm::vec4 p = pixel(x, y);
            // m is both the material's place in the list and its colour channel: for m = 1 green
            // must be strong while channels 2 and 0 stay dark.
            for (int m = 0; m < 3; ++m)
                if (p[m] > 0.5f && p[(m + 1) % 3] < 0.1f && p[(m + 2) % 3] < 0.1f) seen[m] = true;
        }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(RendererScene, TheRenderersOverrideColourWinsOverItsMaterial) {
    bd::MeshRenderer& box = addMesh("box", bd::MeshKind::box, {0, 0, 10}, glm::vec3(2.0f), red);
    bd::MaterialOverride green;
    green.setColor({0, 1, 0, 1});
    // The override is set on this renderer alone; the shared red material keeps its colour.
    box.setPropertyBlock(green);
    drawScene();
    EXPECT_GT(centre().g, 0.5f);
    EXPECT_LT(centre().r, 0.1f);
}

TEST_F(RendererScene, AFloorIsLitTheSameWhateverItsSize) {
    // Looking straight down at a floor under a light from above: the size must not dim it.
    camera->transform().setRotation(bd::rotationFromEuler(90.0f, 0.0f));
    const bd::MaterialRef white = bd::makeMaterial("white", {1, 1, 1, 1});
    float lit[3] = {};
    int i = 0;
    for (float side : {2.0f, 40.0f, 400.0f}) {
        // The floor lies as far down as it is wide, so half its width over its depth stays at 0.5
        // and it fills about the same part of the view at every size.
        bd::MeshRenderer& floor = addMesh("floor", bd::MeshKind::box, {0, -side, 0}, {side, 1, side}, white);
        drawScene();
        lit[i++] = centre().r;
        // Without this the smaller, nearer floor would cover the centre in the next round and be
        // measured again.
        floor.sceneObject().setActive(false);
    }
    // Keeps the two comparisons below from passing on three equally dark floors.
    EXPECT_GT(lit[0], 0.8f);
    EXPECT_NEAR(lit[1], lit[0], 0.02f);
    EXPECT_NEAR(lit[2], lit[0], 0.02f);
}

TEST_F(RendererScene, ATransparentSphereBlendsWithWhatLiesBehindIt) {
    addMesh("wall", bd::MeshKind::box, {0, 0, 20}, {20, 20, 1}, red);
    drawScene();
    const glm::vec4 wall = centre();
    addMesh("bubble", bd::MeshKind::sphere, {0, 0, 10}, glm::vec3(4.0f),
            bd::makeMaterial("glass", {0.0f, 0.0f, 1.0f, 0.5f}, true));
    drawScene();
    const glm::vec4 mixed = centre();
    EXPECT_GT(mixed.b, 0.2f);            // the sphere shows
    // At alpha 0.5 about half of the wall's red should remain: a wall of 0.8 gives some 0.4,
    // between the limits 0.2 and 0.6. Measuring the wall first keeps its lighting out of the sum.
    EXPECT_GT(mixed.r, 0.25f * wall.r);  // and the wall through it
    EXPECT_LT(mixed.r, 0.75f * wall.r);
}

TEST_F(RendererScene, TransparentMeshesAreDrawnFarthestFirst) {
    // Two half-clear planes: whichever is nearer must end on top, in whatever order they came.
    const bd::MaterialRef glassRed = bd::makeMaterial("glassRed", {1, 0, 0, 0.6f}, true);
    const bd::MaterialRef glassGreen = bd::makeMaterial("glassGreen", {0, 1, 0, 0.6f}, true);
    // The nearer plane is added first, so drawing in the order of adding would leave red on top.
    // Leaving light and sky aside, farthest first gives green 0.6 and red 0.6 * 0.4 = 0.24; the
    // wrong order swaps the two.
    addMesh("near", bd::MeshKind::quad, {0, 0, 5}, {4, 4, 1}, glassGreen);
    addMesh("far", bd::MeshKind::quad, {0, 0, 8}, {8, 8, 1}, glassRed);
    drawScene();
    EXPECT_GT(centre().g, centre().r);
}

}  // namespace

TEST_F(RendererScene, AnOnTopMaterialShowsThroughWhatStandsInFrontOfIt) {
    auto onTopRed = std::make_shared<bd::Material>();
    onTopRed->color = {1.0f, 0.0f, 0.0f, 1.0f};
    onTopRed->onTop = true;
    addMesh("wall", bd::MeshKind::box, {0, 0, 6}, glm::vec3(4.0f), bd::makeMaterial("blue", {0.0f, 0.0f, 1.0f, 1.0f}));
    // Smaller and farther away than the wall, this box would be hidden completely by an ordinary
    // depth test.
    addMesh("behind", bd::MeshKind::box, {0, 0, 12}, glm::vec3(2.0f), onTopRed);
    drawScene();
    const glm::vec4 c = centre();
    EXPECT_GT(c.r, 0.5f);
    EXPECT_LT(c.b, 0.1f);
    // The wall still covers the rest of the view around it.
    EXPECT_GT(pixel(size.x / 2, size.y / 2 + 14).b, 0.3f);
}
