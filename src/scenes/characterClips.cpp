#include "scenes/characterClips.h"

namespace scenes {
namespace {

bd::ClipKey key(float time, glm::vec3 scale, glm::vec3 offset = glm::vec3(0.0f), glm::vec3 euler = glm::vec3(0.0f)) {
    return {time, {offset, euler, scale}};
}

constexpr glm::vec3 rest{1.0f};

}  // namespace

std::vector<bd::ProceduralClip> characterClips() {
    std::vector<bd::ProceduralClip> clips;
    // Flattened as it pushes off, stretched as it leaves, round again at the top.
    clips.push_back(
        {"jump",
         {key(0.05f, {1.25f, 0.75f, 1.25f}, {0.0f, -0.2f, 0.0f}), key(0.16f, {0.82f, 1.25f, 0.82f}), key(0.34f, rest)},
         false,
         false});
    clips.push_back(
        {"landed",
         {key(0.05f, {1.35f, 0.65f, 1.35f}, {0.0f, -0.3f, 0.0f}), key(0.16f, {0.9f, 1.12f, 0.9f}), key(0.28f, rest)},
         false,
         false});
    clips.push_back({"levelEnd",
                     {key(0.12f, {1.2f, 0.8f, 1.2f}), key(0.35f, {0.9f, 1.15f, 0.9f}, {0.0f, 0.8f, 0.0f}, {0, 180, 0}),
                      key(0.6f, rest, {0.0f, 0.0f, 0.0f}, {0, 360, 0})},
                     false,
                     false});
    // A side to side waddle with little hops, over and over until another clip takes over.
    clips.push_back(
        {"chickenDance",
         {key(0.15f, {0.9f, 1.12f, 0.9f}, {0.0f, 0.35f, 0.0f}, {0, 40, 20}),
          key(0.3f, {1.12f, 0.88f, 1.12f}, {0.0f, 0.0f, 0.0f}, {0, 0, 0}),
          key(0.45f, {0.9f, 1.12f, 0.9f}, {0.0f, 0.35f, 0.0f}, {0, -40, -20}), key(0.6f, {1.12f, 0.88f, 1.12f})},
         true,
         false});
    clips.push_back({"died",
                     {key(0.08f, {1.4f, 0.45f, 1.4f}, {0.0f, -0.4f, 0.0f}, {0, 0, 25}),
                      key(0.3f, {1.8f, 0.15f, 1.8f}, {0.0f, -0.85f, 0.0f}, {0, 0, 0})},
                     false,
                     true});
    return clips;
}

}  // namespace scenes
