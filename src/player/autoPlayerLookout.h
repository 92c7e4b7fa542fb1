#pragma once
// What the built-in player sees of the tower around the character: the TNT (with the group a
// moving stick travels with) and the platforms' landing triggers that a sphere meets, exactly
// as the physics world's overlap query finds them. A query that wide makes the broad phase run
// down every collider of the scene; the lookout instead keeps a dense list of the colliders of
// the object pool's stick and platform copies (a few hundred, taken in as the pool makes them)
// and tests only those in physics, with the physics world's own tests. It keeps each one's
// placed shape between looks and reads it again only when its transform or its size changed,
// and keeps the shapes it has read in order of height, so that a look visits only the ones
// level with the sphere. The shape's distance from the sphere settles most of them without the
// full test. It counts on every collider of those layers belonging to such a copy, as the
// templates build them; the lookout tests hold it to the physics query on played levels.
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

    // Every collider on the TNT layer the sphere meets, as they are now; the landing triggers
    // it meets are found when first asked for (before the world moves on).
    [[gnu::noinline]] void look(bd::World& world, const glm::vec3& centre, float radius);
    // The same, through the physics world's query: for a world without a pool, and the measure
    // the pool's list is held to.
    void lookThroughPhysics(bd::World& world, const glm::vec3& centre, float radius);

    // The still sticks first, by the height of their centre, then the ones moving with a group.
    const std::vector<Hazard>& hazards() const { return hazards_; }
    std::span<const Hazard> still() const { return {hazards_.data(), stillCount_}; }
    std::span<const Hazard> carried() const { return std::span<const Hazard>(hazards_).subspan(stillCount_); }
    // The largest radius of the still ones.
    float stillRadius() const { return stillRadius_; }
    const std::vector<Catcher>& catchers();

private:
    // A collider of a pooled copy with its placed shape as last read (a cache): read again only
    // when its transform or its size changed since, which a stick in a moving group does every
    // frame and nearly nothing else does.
    struct Watched {
        const bd::Collider* collider = nullptr;
        const bd::SceneObject* object = nullptr;
        const bd::Transform* transform = nullptr;
        const dynamiteScript* stick = nullptr;  // the collider's own object's stick, if any
        bd::WorldShape shape;
        bd::Aabb box;
        float reach = 0.0f;         // a ball about shape.center holds the whole shape
        float hazardRadius = 0.0f;  // as a hazard
        float slack = 0.0f;         // this shape's share of the rounding a decision allows
        float heightReach = 0.0f;   // reach and slack
    };
    // What the scan for changes reads of each, side by side.
    struct Kept {
        const bd::Transform* transform = nullptr;
        const bd::Collider* collider = nullptr;
        std::uint32_t changes = 0;       // the transform's, when read
        std::uint32_t shapeChanges = 0;  // the collider's, when read
        bool read = false;
    };
    // A shape read, by the height of its centre.
    struct Level {
        float y = 0.0f;
        float heightReach = 0.0f;  // its shape's
        std::uint32_t index = 0;
    };
    // The colliders of one of the two layer sets.
    struct Watch {
        std::uint32_t layers = 0;
        bool triggersOnly = false;
        std::vector<Watched> watched;
        std::vector<Kept> kept;     // parallel to watched
        std::vector<Level> levels;  // of the ones read, by height
        float heightReach = 0.0f;   // the largest any of them ever had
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
    // Reads again every shape that changed and takes part in physics.
    static void update(Watch& watch);
    [[gnu::noinline]] static void reread(Watch& watch, std::uint32_t index);
    static bool live(const Watched& w, const Watch& watch);
    static void refresh(Watched& w, Kept& kept);
    static void place(Watch& watch, std::uint32_t index);
    // Moves a shape read again from the height it had before.
    static void move(Watch& watch, std::uint32_t index, float before);
    // Visits every collider of the watch read, taking part and level with the probe.
    template <class Visit>
    void forEachLevel(const Watch& watch, Visit&& visit) const;
    // As the physics world's test decides (bounds, then the shapes); the ball about the shape
    // settles most colliders clear of the sphere's surface without it.
    static bool meets(const Watched& w, const Probe& probe);
    static bool meetsExactly(const Watched& w, const Probe& probe);
    // The moving group a stick (or its blast) travels with, if any.
    static const groupOfTNTsScript* carrier(const Watched& w);
    void finishHazards();

    const ObjectPooler* pool_ = nullptr;
    int poolLoad_ = -1;
    std::size_t copiesSeen_ = 0;
    Watch sticks_;
    Watch platforms_;
    std::unordered_set<const bd::Collider*> watched_;

    Probe probe_;
    bool catchersReady_ = false;
    std::vector<Hazard> hazards_;
    std::vector<Hazard> carried_;
    std::size_t stillCount_ = 0;
    float stillRadius_ = 0.0f;
    std::vector<Catcher> catchers_;
};
