#pragma once
// Sizes, places and masses of the box platforms, their shattered pieces and the end-of-level
// platform (world units, y up, the tower's axis at x = 0, z = 0). Positions are relative to the
// object the comment names.
//
// Box platform: ten wedges of a full disc around the axis; box i spans the angles 36 i to
// 36 (i + 1), measured from +x toward +z. The character falls at z = 0 with x in -9..9, so it
// always meets the disc. Its landing trigger is a thin square above the boxes: a body of radius
// 1 falling onto it is caught with the character 3.4 above the platform, while the smashing
// sphere (lowest point 2 below the character) is still 1 above the boxes' top.
//
// End-of-level platform (at y = -100 N = levelEndY - 50): the 40 x 40 box tiles have their tops
// at the platform's height and cover x and z from -40 to 40. The floor the character finishes
// on lies 37.55 above, so a body of radius 1 meets it at levelEndY - 11.45, the height the
// dance keeps; it is small enough that the bounce (toward -z, back at the contact height 20
// units out) clears it. The dive that follows eases to z = -30 and falls through the
// platform's trigger (which starts the destruction sphere), then the dive goal, both spanning
// the whole field, before it reaches the boxes.
#include <glm/vec3.hpp>

namespace scenes::boxes {

// --- box platform
inline constexpr int boxesPerPlatform = 10;
inline constexpr float wedgeDegrees = 36.0f;
inline constexpr float outerRadius = 10.0f;
inline constexpr float innerRadius = 0.6f;
inline constexpr float thickness = 0.8f;
// A box's object sits on its wedge's middle line, half way out, its local +x pointing outward:
// a stick that replaces it stands there.
inline constexpr float boxCentreRadius = (outerRadius + innerRadius) * 0.5f;
inline constexpr float wedgeLength = outerRadius - innerRadius;
// Width of the wedge at its outer end and at its middle (chords of 36 degrees).
inline constexpr float wedgeOuterWidth = 6.18f;
inline constexpr float wedgeMiddleWidth = 3.28f;
// The solid collider: the wedge's length, a little wider than its middle so that a smashing
// sphere of radius 1 at z = 0 meets the boxes on both sides of that line out to x = 9. The
// smashing sphere is a trigger, so entering the solid box breaks the box as well.
inline constexpr glm::vec3 platformColliderSize{wedgeLength, thickness, 3.6f};
// The box's trigger sphere stays inside the box's thickness: anything taller would reach up to
// a smashing sphere before the landing trigger catches the character.
inline constexpr float plankSphereRadius = thickness * 0.5f;
// Landing trigger on the platform's root, from 1.6 to 2.4 above it.
inline constexpr glm::vec3 landingTriggerCentre{0.0f, 2.0f, 0.0f};
inline constexpr glm::vec3 landingTriggerSize{20.0f, 0.8f, 20.0f};

// --- shattered versions
inline constexpr int shatteredVersions = 5;
inline constexpr int platformPieces = 4;
inline constexpr int endOfLevelPieces = 3;
inline constexpr float pieceMass = 1.0f;
// A platform piece is seen whole for its flight (brokenBoxPartScript::flightSeconds) and
// shrinks to nothing in this last moment of it, so it is gone, not cut off, when put back.
inline constexpr float pieceShrinkDuration = 0.25f;
// Where each version cuts its wedge into four: along the radius (box-local x) and across it
// (box-local z).
inline constexpr float platformRadialCuts[shatteredVersions]{-1.5f, -0.5f, 0.0f, 0.8f, 1.8f};
inline constexpr float platformAcrossCuts[shatteredVersions]{0.0f, -0.5f, 0.4f, 0.2f, -0.3f};

// --- end-of-level platform
inline constexpr int boxesPerSide = 40;
inline constexpr float boxSpacing = 2.0f;
// A tile fills its 2 x 2 cell; the box's object stands at the cell's low corner (the layout
// puts it at 2 i - 40), so the tile is offset by (1, -0.5, 1) and its top is at the box's y.
inline constexpr glm::vec3 tileSize{2.0f, 1.0f, 2.0f};
inline constexpr glm::vec3 tileCentre{1.0f, -0.5f, 1.0f};
inline constexpr float tileSphereRadius = 1.0f;
inline constexpr glm::vec3 floorCentre{0.0f, 37.05f, 0.0f};
inline constexpr glm::vec3 floorSize{20.0f, 1.0f, 20.0f};
inline constexpr glm::vec3 platformTriggerCentre{0.0f, 14.0f, 0.0f};
inline constexpr glm::vec3 diveGoalCentre{0.0f, 6.0f, 0.0f};
inline constexpr glm::vec3 fieldTriggerSize{80.0f, 1.0f, 80.0f};
inline constexpr float destructionSphereStartRadius = 0.2f;

}  // namespace scenes::boxes
