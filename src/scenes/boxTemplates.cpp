/*
 * Builds the breakable boxes of the tower in code: day and night platforms made of wedges, the
 * tiles and floor of the end of a level, and the shattered versions that take a broken box's
 * place. The template functions at the end pair a name and a layer with a builder that makes one
 * switched-off root in the given world. An intact box holds no pieces, only the brokenBoxKind
 * numbers of its cuts; shatteredKind computes them from the same three values that
 * shatteredVersionTemplate builds from. Materials and piece meshes are made once, on first use,
 * and shared by later copies.
 */
#include "scenes/boxTemplates.h"

#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "hazards/boxPlatformScript.h"
#include "hazards/brokenBoxPartScript.h"
#include "hazards/brokenBoxScript.h"
#include "hazards/brokenEOLBoxPartScript.h"
#include "hazards/myBoxScript.h"
#include "hazards/myBoxScriptEOL.h"
#include "platform/anim/shrink_away.h"
#include "platform/core/angle_axis.h"
#include "platform/core/float_math.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "pool/objectLayers.h"
#include "scenes/boxTuning.h"
#include "scenes/sphereColliderLook.h"
#include "world/boxPlane.h"

namespace scenes {
namespace {

using namespace boxes;

// The material pair of one time of day. These are shared handles, so boxes of the same look point
// at the same two materials.
struct Look {
    bd::MaterialRef box;    // the intact box
    bd::MaterialRef outer;  // slot 1 of the pieces: the box's outside
};

// Made on the first call and returned by reference to a static, so the builders may keep using it;
// an in-place change to one of these materials would show on every day box at once.
const Look& dayLook() {
    static const Look look{bd::makeMaterial("boxDay", {0.96f, 0.94f, 0.90f, 1.0f}),
                           bd::makeMaterial("boxOuterDay", {0.90f, 0.88f, 0.84f, 1.0f})};
    return look;
}

const Look& nightLook() {
    static const Look look{bd::makeMaterial("boxNight", {0.22f, 0.24f, 0.32f, 1.0f}),
                           bd::makeMaterial("boxOuterNight", {0.18f, 0.20f, 0.27f, 1.0f})};
    return look;
}

// The colours a platform may take. The order is the index order that callers of
// boxInnerSideMaterials see.
const std::vector<bd::MaterialRef>& palette() {
    static const std::vector<bd::MaterialRef> colours{
        bd::makeMaterial("coral", {0.96f, 0.42f, 0.38f, 1.0f}),
        bd::makeMaterial("tangerine", {0.98f, 0.62f, 0.25f, 1.0f}),
        bd::makeMaterial("sunflower", {0.99f, 0.84f, 0.30f, 1.0f}),
        bd::makeMaterial("lime", {0.66f, 0.86f, 0.32f, 1.0f}),
        bd::makeMaterial("mint", {0.35f, 0.82f, 0.60f, 1.0f}),
        bd::makeMaterial("teal", {0.20f, 0.70f, 0.74f, 1.0f}),
        bd::makeMaterial("sky", {0.34f, 0.62f, 0.95f, 1.0f}),
        bd::makeMaterial("indigo", {0.42f, 0.42f, 0.86f, 1.0f}),
        bd::makeMaterial("violet", {0.66f, 0.40f, 0.86f, 1.0f}),
        bd::makeMaterial("rose", {0.94f, 0.44f, 0.70f, 1.0f}),
    };
    return colours;
}

const bd::MaterialRef& floorMaterial() {
    static const bd::MaterialRef m = bd::makeMaterial("endOfLevelFloor", {0.92f, 0.92f, 0.95f, 1.0f});
    return m;
}

const bd::MaterialRef& destructionMaterial() {
    // Light, not glass: it glows warm over the floor it clears.
    static const bd::MaterialRef m = [] {
        // Filled in by hand because it needs transparency and emission besides the name and colour
        // that makeMaterial is given elsewhere here. An alpha of 0.16 leaves it mostly
        // see-through.
        auto material = std::make_shared<bd::Material>();
        material->name = "destruction";
        material->color = {1.0f, 0.86f, 0.55f, 0.16f};
        material->transparent = true;
        material->emission = 1.2f;
        return bd::MaterialRef(material);
    }();
    return m;
}

// One puff rather than a stream: twelve particles in a single burst, gone after half a second,
// with no loop.
bd::ParticleLook spikeLook() {
    bd::ParticleLook look;
    look.startColor = {1.0f, 1.0f, 1.0f, 1.0f};
    look.startSize = 0.25f;
    look.lifetime = 0.5f;
    look.burst = 12;
    look.looping = false;
    look.gravity = 9.81f;
    return look;
}

// The index is not checked and must be 0 to 9, so the counts of boxes, versions and pieces may not
// grow past ten without longer name tables. The array reference makes the compiler refuse a table
// of any other length.
const char* indexedName(const char* const (&names)[10], int i) { return names[i]; }

constexpr const char* boxNames[10]{"box0", "box1", "box2", "box3", "box4", "box5", "box6", "box7", "box8", "box9"};
constexpr const char* versionNames[10]{"shattered0", "shattered1", "shattered2", "shattered3", "shattered4",
                                       "shattered5", "shattered6", "shattered7", "shattered8", "shattered9"};
constexpr const char* pieceNames[10]{"piece0", "piece1", "piece2", "piece3", "piece4",
                                     "piece5", "piece6", "piece7", "piece8", "piece9"};

// A piece: its script first, so that its "created" hook switches it off before anything else
// on it comes to life.
template <class Part>
bd::SceneObject& piece(bd::World& world, bd::SceneObject& version, int index, const bd::Mesh& mesh, const Look& look,
                       brokenBoxScript& owner, Part*& part, bd::MeshRenderer*& renderer) {
    // The new object hangs under the version. The script and the renderer go back through `part`
    // and `renderer`, since the two kinds of version wire them up differently.
    bd::SceneObject& object = world.createObject(indexedName(pieceNames, index), &version);
    part = &object.addComponent<Part>();
    part->shatteredVersion = &owner;
    renderer = &object.addComponent<bd::MeshRenderer>();
    renderer->setMesh(mesh);
    // Both slots start with the outside look; the first is the slot that a palette colour
    // replaces.
    renderer->setSharedMaterials({look.outer, look.outer});
    bd::Rigidbody& body = object.addComponent<bd::Rigidbody>();
    body.setMass(pieceMass);
    // Bodies are added in the order the pieces are built, so rigidBodies[i] belongs to piece i.
    // buildEndOfLevelVersion also counts on this one being last when the call returns.
    owner.rigidBodies.push_back(&body);
    return object;
}

// The four pieces of cut v of a wedge: two cuts, one along the radius and one across it.
// Pieces rest at the version's origin; their meshes carry the offsets. One table for every copy.
const std::array<std::array<bd::Mesh, platformPieces>, shatteredVersions>& platformPieceMeshes() {
    // The initializer runs once, and later calls return the same table.
    static const auto meshes = [] {
        std::array<std::array<bd::Mesh, platformPieces>, shatteredVersions> out{};
        // Pieces are plain boxes, so the wedge's taper is evened out to its width at the middle.
        const float halfLength = wedgeLength * 0.5f;
        const float halfWidth = wedgeMiddleWidth * 0.5f;
        for (int v = 0; v < shatteredVersions; ++v) {
            const float cutX = platformRadialCuts[v];
            const float cutZ = platformAcrossCuts[v];
            // A cut splits the range from minus half to plus half, and must lie strictly inside it
            // or a piece gets no size or a negative one. With a length of 4 and a cut at 0.5, the
            // spans are -2 to 0.5 and 0.5 to 2: lengths 2.5 and 1.5, centres -0.75 and 1.25.
            const std::array<std::array<float, 2>, 2> spanX{{{-halfLength, cutX}, {cutX, halfLength}}};
            const std::array<std::array<float, 2>, 2> spanZ{{{-halfWidth, cutZ}, {cutZ, halfWidth}}};
            int index = 0;
            // Index 0 is low x and low z, 1 low x and high z, 2 high x and low z, 3 high x and
            // high z. The loops always write four meshes, so platformPieces must be 4.
            for (const auto& x : spanX)
                for (const auto& z : spanZ)
                    out[v][index++] = bd::Mesh{bd::MeshKind::box,
                                               {x[1] - x[0], thickness, z[1] - z[0]},
                                               {(x[0] + x[1]) * 0.5f, 0.0f, (z[0] + z[1]) * 0.5f}};
        }
        return out;
    }();
    return meshes;
}

// Builds cut v of a wedge as its own root, not under a platform. v indexes the mesh table and the
// names unchecked.
bd::SceneObject& buildPlatformVersion(bd::World& world, int v, const Look& look) {
    bd::SceneObject& object = world.createObject(indexedName(versionNames, v));
    object.setActive(false);
    brokenBoxScript& version = object.addComponent<brokenBoxScript>();
    version.rigidBodies.reserve(platformPieces);
    version.brokenBoxPartScripts.reserve(platformPieces);
    for (int index = 0; index < platformPieces; ++index) {
        brokenBoxPartScript* part = nullptr;
        bd::MeshRenderer* renderer = nullptr;
        bd::SceneObject& p =
            piece(world, object, index, platformPieceMeshes()[v][index], look, version, part, renderer);
        bd::ShrinkAway& shrink = p.addComponent<bd::ShrinkAway>();
        // The shrinking is timed to end just as the flight does: a flight of 3 seconds with a
        // shrink of 0.5 would start it at 2.5. The shrink must not last longer than the flight, or
        // the delay turns negative.
        shrink.delay = float(brokenBoxPartScript::flightSeconds) - pieceShrinkDuration;
        shrink.duration = pieceShrinkDuration;
        shrink.setRenderer(renderer);
        part->meshRenderer = renderer;
        // CubeIndex is the piece's place in brokenBoxPartScripts and in rigidBodies alike; keep
        // the three in step.
        part->CubeIndex = index;
        version.brokenBoxPartScripts.push_back(part);
    }
    return object;
}

void platformBox(bd::World& world, bd::SceneObject& root, boxPlatformScript& platform, int i, const Look& look,
                 const std::array<brokenBoxKind, shatteredVersions>& cuts) {
    bd::SceneObject& object = world.createObject(indexedName(boxNames, i), &root);
    // The half step puts the box on the middle of its wedge instead of its edge. With wedges of 36
    // degrees, box 0 sits at 18 degrees and box 3 at 126.
    const float middle = glm::radians(wedgeDegrees * (float(i) + 0.5f));
    float s = 0.0f, c = 0.0f;
    bd::floatMath::sinCos(middle, s, c);
    // Cosine goes to x and sine to z. A turn by an angle about +y takes +x to (cos, 0, -sin), so
    // the rotation below needs minus `middle` to point along this same radius; changing one sign
    // alone would twist the boxes away from it.
    object.transform().setLocalPosition(glm::vec3(boxCentreRadius * c, 0.0f, boxCentreRadius * s));
    // Local +x points outward along the wedge's middle.
    object.transform().setLocalRotation(bd::angleAxis(-middle, glm::vec3(0.0f, 1.0f, 0.0f)));

    myBoxScript& box = object.addComponent<myBoxScript>();
    box.boxIndex = i;
    box.boxPlatformScriptRef = &platform;
    box.meshRenderer = &object.addComponent<bd::MeshRenderer>(
        bd::Mesh{bd::MeshKind::wedge, {wedgeLength, thickness, wedgeOuterWidth}}, look.box);
    // The intact box wears the platform's colour too: listed with the pieces, its first slot
    // takes the palette colour, the second keeps the outside look.
    box.meshRenderer->setSharedMaterials({look.box, look.outer});
    // The list holds just the intact box at first, as no pieces exist until a shattered version is
    // used.
    box.brokenPiecesMeshrenderers = {box.meshRenderer};
    box.brokenBoxScripts = cuts;
    // The solid part of the box, which bodies rest on; the sphere added next is a trigger and only
    // reports overlaps.
    box.platformCollider = &object.addComponent<bd::BoxCollider>(platformColliderSize);
    box.plankSphereCollider = &object.addComponent<bd::SphereCollider>(plankSphereRadius);
    box.plankSphereCollider->setTrigger(true);
    bd::ParticleSystem& spikes = object.addComponent<bd::ParticleSystem>();
    spikes.look = spikeLook();
    box.spikeParticles = &spikes;
    // Added in order of i, so a box's place in the list equals its boxIndex.
    platform.myBoxScripts.push_back(&box);
}

bd::SceneObject& buildPlatform(bd::World& world, const char* name, const Look& look, bool day) {
    bd::SceneObject& root = world.createObject(name);
    // Switched off before the first component is added, so a half-built platform is never active.
    root.setActive(false);
    boxPlatformScript& platform = root.addComponent<boxPlatformScript>();
    // A single trigger on the root serves the whole platform, apart from the solid colliders of
    // the boxes.
    bd::BoxCollider& landing = root.addComponent<bd::BoxCollider>(landingTriggerSize, landingTriggerCentre);
    landing.setTrigger(true);
    platform.myBoxScripts.reserve(boxesPerPlatform);
    // The boxes of a platform get the same list of cuts, so it is worked out once. `day` must
    // agree with `look`, or a box would break into pieces of the other look.
    const auto cuts = shatteredCuts(false, day);
    for (int i = 0; i < boxesPerPlatform; ++i) platformBox(world, root, platform, i, look, cuts);
    return root;
}

// Five ways to cut a tile into three: slabs along x, along z, across y, and a half with two
// quarters either way round. Pieces stand at their own centres around the tile's centre.
struct Cut {
    // The table below gives only centre and size. The mesh takes its default from `size`, so
    // `size` has to stay declared before it.
    glm::vec3 centre;
    glm::vec3 size;
    bd::Mesh mesh{bd::MeshKind::box, size};
};
const std::array<std::array<Cut, endOfLevelPieces>, shatteredVersions>& tileCuts() {
    // A third of the tile's side of 2. In the first cut, slabs this wide centred at -2/3, 0 and
    // 2/3 fill -1 to 1 without a gap. The third cut divides the height of 1, hence its 1/3.
    constexpr float third = 2.0f / 3.0f;
    // The numbers assume a tile of 2 by 1 by 2, and do not follow tileSize if that changes. The
    // pieces of a cut must add up to its volume of 4; the fourth cut, for example, is 2 + 1 + 1.
    static const std::array<std::array<Cut, endOfLevelPieces>, shatteredVersions> cuts{{
        {{{{-third, 0, 0}, {third, 1, 2}}, {{0, 0, 0}, {third, 1, 2}}, {{third, 0, 0}, {third, 1, 2}}}},
        {{{{0, 0, -third}, {2, 1, third}}, {{0, 0, 0}, {2, 1, third}}, {{0, 0, third}, {2, 1, third}}}},
        {{{{0, -1.0f / 3, 0}, {2, 1.0f / 3, 2}}, {{0, 0, 0}, {2, 1.0f / 3, 2}}, {{0, 1.0f / 3, 0}, {2, 1.0f / 3, 2}}}},
        {{{{-0.5f, 0, 0}, {1, 1, 2}}, {{0.5f, 0, -0.5f}, {1, 1, 1}}, {{0.5f, 0, 0.5f}, {1, 1, 1}}}},
        {{{{0, 0, -0.5f}, {2, 1, 1}}, {{-0.5f, 0, 0.5f}, {1, 1, 1}}, {{0.5f, 0, 0.5f}, {1, 1, 1}}}},
    }};
    return cuts;
}

bd::SceneObject& buildEndOfLevelVersion(bd::World& world, int v, const Look& look) {
    bd::SceneObject& object = world.createObject(indexedName(versionNames, v));
    object.setActive(false);
    // The version's origin is the tile's centre, which the cut centres are measured from. The
    // intact tile instead keeps its own origin and carries tileCentre in its mesh and sphere.
    object.transform().setLocalPosition(tileCentre);
    brokenBoxScript& version = object.addComponent<brokenBoxScript>();
    version.rigidBodies.reserve(endOfLevelPieces);
    version.brokenEOLBoxPartScripts.reserve(endOfLevelPieces);
    for (int k = 0; k < endOfLevelPieces; ++k) {
        const Cut& cut = tileCuts()[v][k];
        brokenEOLBoxPartScript* part = nullptr;
        bd::MeshRenderer* renderer = nullptr;
        bd::SceneObject& p = piece(world, object, k, cut.mesh, look, version, part, renderer);
        // Unlike a wedge's pieces, whose meshes carry the offset, these have centred meshes and
        // the object itself is moved, so a piece turns about its own middle.
        p.transform().setLocalPosition(cut.centre);
        part->meshRenderer = renderer;
        // The body that piece() has just added; this holds only while nothing else is pushed
        // between the two lines.
        part->rigidBody = version.rigidBodies.back();
        version.brokenEOLBoxPartScripts.push_back(part);
    }
    return object;
}

// One object: the shattered versions come from the brokenBoxPool when it breaks.
bd::SceneObject& buildEndOfLevelBox(bd::World& world, const char* name, const Look& look, bool day) {
    bd::SceneObject& root = world.createObject(name);
    root.setActive(false);
    myBoxScriptEOL& box = root.addComponent<myBoxScriptEOL>();
    box.meshRenderer =
        &root.addComponent<bd::MeshRenderer>(bd::Mesh{bd::MeshKind::box, tileSize, tileCentre}, look.box);
    box.meshRenderer->setSharedMaterials({look.box, look.outer});
    box.brokenPiecesMeshrenderers = {box.meshRenderer};
    box.brokenBoxScripts = shatteredCuts(true, day);
    // The tile has this trigger and no solid collider: the floor under endOfLevelPlatform is what
    // bears weight. It shares the mesh's offset so that both stay around the tile's centre.
    box.plankSphereCollider = &root.addComponent<bd::SphereCollider>(tileSphereRadius, tileCentre);
    box.plankSphereCollider->setTrigger(true);
    return root;
}

bd::SceneObject& buildEndOfLevelPlatform(bd::World& world) {
    bd::SceneObject& root = world.createObject("endOfLevelPlatform");
    root.setActive(false);
    // Kept by reference because its sphere fields can only be filled once the child objects below
    // exist.
    boxPlane& plane = root.addComponent<boxPlane>();
    // The platform's own trigger: the diving character's body starts the destruction here.
    root.addComponent<bd::BoxCollider>(fieldTriggerSize, platformTriggerCentre).setTrigger(true);

    // The floor, the goal and the sphere are separate children because each needs a layer of its
    // own.
    bd::SceneObject& floor = world.createObject("endOfLevelFloor", &root);
    floor.setLayer(layers::endOfLevelFloor);
    floor.addComponent<bd::MeshRenderer>(bd::Mesh{bd::MeshKind::box, floorSize, floorCentre}, floorMaterial());
    floor.addComponent<bd::BoxCollider>(floorSize, floorCentre);

    bd::SceneObject& goal = world.createObject("diveGoal", &root);
    goal.setLayer(layers::diveGoal);
    goal.addComponent<bd::BoxCollider>(fieldTriggerSize, diveGoalCentre).setTrigger(true);

    bd::SceneObject& sphere = world.createObject("destructonSphere", &root);
    sphere.setLayer(layers::destructionSphere);
    // Off from the start, so it touches no box until it is switched on through the plane's
    // pointer.
    sphere.setActive(false);
    bd::MeshRenderer& sphereLook =
        sphere.addComponent<bd::MeshRenderer>(bd::Mesh{bd::MeshKind::sphere, glm::vec3(1.0f)}, destructionMaterial());
    // Moved only by the platform; the body makes it meet the boxes, which have none.
    sphere.addComponent<bd::Rigidbody>().setKinematic(true);
    bd::SphereCollider& collider = sphere.addComponent<bd::SphereCollider>(destructionSphereStartRadius);
    collider.setTrigger(true);
    sphereColliderLook& grows = sphere.addComponent<sphereColliderLook>();
    // The collider and the renderer are both handed over, tying the visible sphere to the one that
    // does the touching.
    grows.sphere = &collider;
    grows.look = &sphereLook;
    plane.destructonSphere = &sphere;
    plane.explosionCollider = &collider;
    return root;
}

}  // namespace

bd::ObjectTemplate dayBoxPlatformTemplate() {
    // Nothing is built here; the lambda makes a new platform each time it is called. The look and
    // the `true` must both mean day.
    return {"boxPlatformDay", layers::dayPlatform, [](bd::World& world) -> bd::SceneObject& {
                return buildPlatform(world, "boxPlatformDay", dayLook(), true);
            }};
}

bd::ObjectTemplate nightBoxPlatformTemplate() {
    return {"boxPlatformNight", layers::nightPlatform, [](bd::World& world) -> bd::SceneObject& {
                return buildPlatform(world, "boxPlatformNight", nightLook(), false);
            }};
}

bd::ObjectTemplate endOfLevelPlatformTemplate() {
    return {"endOfLevelPlatform", layers::endOfLevelPlatform,
            [](bd::World& world) -> bd::SceneObject& { return buildEndOfLevelPlatform(world); }};
}

bd::ObjectTemplate dayEndOfLevelBoxTemplate() {
    return {"endOfLevelBoxDay", layers::dayEndOfLevelBox, [](bd::World& world) -> bd::SceneObject& {
                return buildEndOfLevelBox(world, "endOfLevelBoxDay", dayLook(), true);
            }};
}

bd::ObjectTemplate nightEndOfLevelBoxTemplate() {
    return {"endOfLevelBoxNight", layers::nightEndOfLevelBox, [](bd::World& world) -> bd::SceneObject& {
                return buildEndOfLevelBox(world, "endOfLevelBoxNight", nightLook(), false);
            }};
}

// `cut` must be from 0 to shatteredVersions - 1, as the builders index their tables with it
// unchecked. The name is the same for day and night and for every cut, so it cannot tell versions
// apart; the kind can.
bd::ObjectTemplate shatteredVersionTemplate(bool endOfLevel, bool day, int cut) {
    return {endOfLevel ? "shatteredEndOfLevelBox" : "shatteredPlatformBox", 0,
            [endOfLevel, day, cut](bd::World& world) -> bd::SceneObject& {
                // A reference to a static, so it stays valid after the builder returns.
                const Look& look = day ? dayLook() : nightLook();
                return endOfLevel ? buildEndOfLevelVersion(world, cut, look) : buildPlatformVersion(world, cut, look);
            }};
}

brokenBoxKind shatteredKind(bool endOfLevel, bool day, int cut) {
    // Kinds run in blocks of shatteredVersions: day platform, day end of level, night platform,
    // night end of level. With five versions, night end-of-level cut 2 is 10 + 5 + 2 = 17. The
    // enum's order must match this, as the cast checks nothing.
    return static_cast<brokenBoxKind>((day ? 0 : 2 * shatteredVersions) + (endOfLevel ? shatteredVersions : 0) + cut);
}

std::array<brokenBoxKind, shatteredVersions> shatteredCuts(bool endOfLevel, bool day) {
    std::array<brokenBoxKind, shatteredVersions> cuts{};
    // Entry v is cut v, so a random or fixed pick from the list is also the cut's number.
    for (int v = 0; v < shatteredVersions; ++v) cuts[v] = shatteredKind(endOfLevel, day, v);
    return cuts;
}

// The caller gets its own vector, but the handles in it still point at the shared materials.
std::vector<bd::MaterialRef> boxInnerSideMaterials() { return palette(); }
// The same handle the intact boxes use, not a copy of the material.
bd::MaterialRef platformBoxMaterial(bool day) { return day ? dayLook().box : nightLook().box; }
bd::MaterialRef endOfLevelFloorMaterial() { return floorMaterial(); }

}  // namespace scenes
