#pragma once
// What the built-in player sees of the tower around the character: the TNT (with the group a
// moving stick travels with) and the platforms' landing triggers that a sphere meets, exactly
// as the physics world's overlap query finds them. A query that wide makes the broad phase run
// down every collider of the scene; the lookout instead keeps a dense list of the colliders of
// the object pool's stick and platform copies (a few hundred, taken in as the pool makes them)
// and tests only those in physics, with the physics world's own tests. It keeps each one's
// placed shape between looks and reads it again only when its transform or its size changed;
// the shape's distance from the sphere settles most of them without the full test, and the
// still sticks are tested only when asked for, by height. It counts on every collider of those
// layers belonging to such a copy, as the templates build them; the lookout tests hold it to
// the physics query on played levels.
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/aabb.h"
#include "platform/physics/world_shape.h"

namespace bd {
class Collider;
class SceneObject;
class Transform;
class World;
}  // namespace bd

class ObjectPooler;
class dynamiteScript;
class groupOfTNTsScript;

class autoPlayerLookout {
public:
    struct Hazard {
        glm::vec3 position{0.0f};
        float radius = 0.0f;
        const groupOfTNTsScript* group = nullptr;  // moves with its group when set
        glm::vec3 offsetFromGroup{0.0f};
    };
    struct Catcher {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };
    // A still stick level with the sphere, not yet tested against it.
    struct Seen {
        glm::vec3 position{0.0f};
        float radius = 0.0f;
        std::uint32_t index = 0;  // of its collider; none when already found in the sphere
    };

    // Every collider on the TNT layer the sphere meets, as they are now; the landing triggers
    // it meets are found when first asked for (before the world moves on).
    [[gnu::noinline]] void look(bd::World& world, const glm::vec3& centre, float radius);
    // The same, through the physics world's query: for a world without a pool, and the measure
    // the pool's list is held to.
    void lookThroughPhysics(bd::World& world, const glm::vec3& centre, float radius);

    // The still sticks first, then the ones moving with a group.
    const std::vector<Hazard>& hazards();
    const std::vector<Hazard>& carried() const { return carried_; }
    // The still sticks the sphere may meet: the ones it does meet are those sees() is true of.
    // A player that wants only a few of them tests only those.
    std::span<const Seen> stillInView() const { return {seen_.data(), seenCount_}; }
    bool sees(const Seen& stick) const;
    // No smaller than the radius of any of them.
    float stillRadius() const { return stillRadius_; }
    const std::vector<Catcher>& catchers();

private:
    // A collider of a pooled copy with its placed shape as last read (a cache): read again only
    // when its transform or its size changed since, which a stick in a moving group does every
    // frame and nearly nothing else does.
    struct Watched {
        const bd::Collider* collider = nullptr;
        const bd::SceneObject* object = nullptr;
        const dynamiteScript* stick = nullptr;  // the collider's own object's stick, if any
        bd::WorldShape shape;
        bd::Aabb box;
        float reach = 0.0f;         // a ball about shape.center holds the whole shape
        float hazardRadius = 0.0f;  // as a hazard
        float slack = 0.0f;         // this shape's share of the rounding a decision allows
    };
    // What a look reads of each every time, side by side.
    struct Kept {
        const bd::Transform* transform = nullptr;
        const bd::Collider* collider = nullptr;
        std::uint32_t changes = 0;       // the transform's, when read
        std::uint32_t shapeChanges = 0;  // the collider's, when read
        float y = 0.0f;                  // of the shape's centre
        float heightReach = 0.0f;        // reach and slack
        std::uint32_t index = 0;         // in watched
        bool read = false;
    };
    // The colliders of one of the two layer sets.
    struct Watch {
        std::uint32_t layers = 0;
        bool triggersOnly = false;
        std::vector<Watched> watched;
        std::vector<Kept> kept;  // parallel to watched
    };
    // The sphere looked through, with what every collider's test against it shares.
    struct Probe {
        bd::WorldShape shape;
        bd::Aabb area;
        float inside = 0.0f;  // a shape whose centre is nearer than this meets it for sure
        float slack = 0.0f;
    };

    // Takes in the copies the pool made since the last look.
    void follow(const ObjectPooler& pool);
    void watchCopy(const bd::Collider& collider);
    // Visits every collider of the watch that takes part, on its layers and level with the
    // probe, reading again the shapes that changed.
    template <class Visit>
    void pass(Watch& watch, Visit&& visit);
    [[gnu::noinline]] static void reread(Watched& w, Kept& kept);
    static void refresh(Watched& w, Kept& kept);
    // As the physics world's test decides (bounds, then the shapes); the ball about the shape
    // settles most colliders clear of the sphere's surface without it.
    static bool meets(const Watched& w, const Probe& probe);
    static bool meetsExactly(const Watched& w, const Probe& probe);
    // The moving group a stick (or its blast) travels with, if any.
    static const groupOfTNTsScript* carrier(const Watched& w);

    const ObjectPooler* pool_ = nullptr;
    int poolLoad_ = -1;
    std::size_t copiesSeen_ = 0;
    Watch sticks_;
    Watch platforms_;
    std::unordered_set<const bd::Collider*> watched_;

    Probe probe_;
    std::vector<Seen> seen_;  // the first seenCount_
    std::size_t seenCount_ = 0;
    float stillRadius_ = 0.0f;
    bool hazardsReady_ = false;
    bool catchersReady_ = false;
    std::vector<Hazard> hazards_;
    std::vector<Hazard> carried_;
    std::vector<Catcher> catchers_;
};
