#include "player/autoPlayer.h"

#include <algorithm>
#include <cmath>

#include "hazards/groupOfTNTsScript.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_hit_test.h"
#include "player/fallModel.h"
#include "player/mainSphere.h"

namespace {

constexpr int finger = 0;
// The part of the tower searched: from a little above the character to well past the horizon.
constexpr float lookAbove = 15.0f;
constexpr float lookBelow = 60.0f;
constexpr float bodyRadius = 1.0f;
constexpr float feverLevelSeconds = static_cast<float>(fallModel::feverLevelSeconds);
// Slack on the height windows of a course's steps, far beyond any rounding of the heights.
constexpr float windowMargin = 1.0f;

bool sphereMeetsBox(const glm::vec3& c, float r, const glm::vec3& min, const glm::vec3& max) {
    const glm::vec3 nearest = glm::clamp(c, min, max);
    const glm::vec3 d = c - nearest;
    return glm::dot(d, d) <= r * r;
}

bool spheresMeet(const glm::vec3& a, float ra, const glm::vec3& b, float rb) {
    const glm::vec3 d = a - b;
    const float r = ra + rb;
    return glm::dot(d, d) < r * r;
}

}  // namespace

autoPlayer::autoPlayer(bd::World& world, bd::Input& input, const autoPlayerTuning& tuning)
    : world_(world), input_(input), tuning_(tuning) {
    // It plays a finger, as on a phone.
    input_.setTouchSupported(true);
}

mainSphere* autoPlayer::player() {
    // A scene load replaces the character; look it up again only then.
    if (playerLoad_ != world_.loadCount()) {
        playerLoad_ = world_.loadCount();
        player_ = world_.findComponent<mainSphere>();
        fingerDown_ = false;
        releaseNext_ = false;
        idleWaited_ = 0.0f;
        endWaited_ = 0.0f;
    }
    return player_;
}

void autoPlayer::feed() {
    mainSphere* sphere = player();
    if (!sphere || !sphere->sceneObject().activeInHierarchy()) return;
    switch (mainSphere::playerState) {
        case mainSphere::PlayerState::idle:
            look(*sphere);
            playIdle(*sphere);
            break;
        case mainSphere::PlayerState::jumping:
            look(*sphere);
            playJumping(*sphere);
            break;
        default:
            if (fingerDown_) release();
            playAfterTheEnd();
            break;
    }
}

void autoPlayer::look(const mainSphere& sphere) {
    const float y = sphere.position().y;
    const float half = (lookAbove + lookBelow) * 0.5f;
    const glm::vec3 centre{0.0f, y + lookAbove - half, 0.0f};
    const float radius = std::sqrt(half * half + 2.0f * 20.0f * 20.0f);
    lookout_.look(world_, centre, radius);

    sphereRadius_ = sphere.destroyCollider ? sphere.destroyCollider->worldShape().radius : 1.0f;

    // The sticks that stand still, apart from the ones carried by a moving group; the groups'
    // positions ahead are worked out only as far as a course asks for them.
    still_.clear();
    carried_.clear();
    groupCount_ = 0;
    stillRadius_ = 0.0f;
    for (const Hazard& h : lookout_.hazards()) {
        if (!h.group) {
            still_.push_back({h.position, h.radius});
            stillRadius_ = std::max(stillRadius_, h.radius);
            continue;
        }
        const auto end = groups_.begin() + static_cast<std::ptrdiff_t>(groupCount_);
        const auto known = std::find_if(groups_.begin(), end, [&](const Group& g) { return g.script == h.group; });
        carried_.push_back({static_cast<std::uint32_t>(known - groups_.begin()), h.offsetFromGroup, h.radius});
        if (known != end) continue;
        // The groups' tracks keep their room from frame to frame.
        if (groupCount_ == groups_.size()) groups_.emplace_back();
        Group& g = groups_[groupCount_++];
        g.script = h.group;
        g.tracked = 0;
        g.track.clear();
        h.group->heightsAhead(g.low, g.high);
    }
    // The platforms are needed only by a course that lands: put in order then.
    catchersReady_ = false;
    for (CoursePlan& plan : plans_) plan.ready = false;

    step_ = world_.time().deltaTime > 0.0f ? world_.time().deltaTime : 1.0f / 60.0f;
    const float longest = std::max({tuning_.holdHorizon, tuning_.pressHorizon, tuning_.releaseHorizon});
    steps_ = static_cast<int>(std::ceil(longest / step_)) + 1;
}

void autoPlayer::sortCatchers() {
    catchersReady_ = true;
    catchers_.assign(lookout_.catchers().begin(), lookout_.catchers().end());
    std::sort(catchers_.begin(), catchers_.end(), [](const Catcher& a, const Catcher& b) { return a.min.y < b.min.y; });
    catcherHeight_ = 0.0f;
    for (const Catcher& c : catchers_) catcherHeight_ = std::max(catcherHeight_, c.max.y - c.min.y);
}

void autoPlayer::track(Group& group, int steps) {
    for (; group.tracked < steps; ++group.tracked)
        group.track.push_back(group.script->positionIn(float(group.tracked + 1) * step_));
}

const autoPlayer::CoursePlan& autoPlayer::planFor(const mainSphere& s, Course course, float horizon) {
    CoursePlan& plan = plans_[static_cast<std::size_t>(course)];
    if (plan.ready && plan.horizon == horizon) return plan;
    plan.ready = true;
    plan.horizon = horizon;
    plan.steps.clear();
    plan.near.clear();
    plan.catchers.clear();

    const float dt = step_;
    const glm::vec3 start = s.position();
    const bool fromRest = course == Course::press;
    float xf = fromRest ? 0.0f : s.xFunc;
    const float base = fromRest ? start.y : s.collisionY;
    float y = start.y;
    float slope = s.dYdx;
    int level = s.playerLevel;
    bool fever = s.isInFever;
    // The next level of a fever already burning may come at once: expect it.
    float feverClock = fever ? feverLevelSeconds : 0.0f;
    float sphereRadius = sphereRadius_;

    const auto levelUp = [&] {
        level = std::min(level + 1, s.maxPlayerLevel);
        const auto i = static_cast<std::size_t>(level);
        if (i < s.playerSpeeds.size()) slope = std::min(slope, s.playerSpeeds[i]);
        if (i < s.destructionSphereScales.size())
            sphereRadius = std::max(sphereRadius, s.destructionSphereScales[i] * 0.5f);
    };
    const float bodyReach = bodyRadius + tuning_.clearance;
    // Whether a stick can meet the character at this step for some x: within the height every
    // target tries, and not out of reach of either sphere in height or depth (both stand at 0 in
    // depth). Each part only leaves out what the full test would refuse at any x.
    const auto mayMeet = [&](const glm::vec3& p, float radius, const Step& step) {
        if (std::abs(p.y - step.y) > step.reach + radius) return false;
        const float dz = 0.0f - p.z;
        const float smash = step.smashRadius + radius;
        const float dySmash = step.smashY - p.y;
        if (dySmash * dySmash < smash * smash && dz * dz < smash * smash) return true;
        const float body = bodyReach + radius;
        const float dyBody = step.y - p.y;
        return dyBody * dyBody < body * body && dz * dz < body * body;
    };

    // The course first, step by step: its heights, its smashing sphere, and the platforms it
    // may land on.
    const int steps = std::min(steps_, static_cast<int>(std::floor(horizon / dt + 1e-4f)));
    float lowest = y, highest = y, widest = 0.0f, furthest = 0.0f;
    for (int k = 0; k < steps; ++k) {
        xf += s.xFuncMultiplier * dt;
        if (!fever && fallModel::entersFever(xf, s.xSteady)) {
            fever = true;
            feverClock = 0.0f;
            levelUp();
        } else if (fever) {
            feverClock += dt;
            if (feverClock >= feverLevelSeconds) {
                feverClock -= feverLevelSeconds;
                levelUp();
            }
        }
        if (xf > s.xSteady)
            y += s.xFuncMultiplier * slope * dt;
        else
            y = fallModel::arcHeight(base, xf, s.alpha, s.beta);

        if (course == Course::release && fallModel::mayLand(xf, s.rootX)) {
            if (!catchersReady_) sortCatchers();
            // The window is a unit wider each way than any platform could be met from.
            const auto first = std::partition_point(catchers_.begin(), catchers_.end(), [&](const Catcher& c) {
                return c.min.y < y - bodyRadius - catcherHeight_ - windowMargin;
            });
            for (auto c = first; c != catchers_.end() && c->min.y <= y + bodyRadius + windowMargin; ++c) {
                // The body stands at 0 in depth: a platform out of its reach in height or
                // depth meets it at no x.
                const float dy = y - std::clamp(y, c->min.y, c->max.y);
                const float dz = 0.0f - std::clamp(0.0f, c->min.z, c->max.z);
                if (dy * dy <= bodyRadius * bodyRadius && dz * dz <= bodyRadius * bodyRadius)
                    plan.catchers.push_back(*c);
            }
        }
        // The smashing sphere's lowest point stays 2 below the character.
        const float reach = std::max(sphereRadius, bodyRadius) + tuning_.clearance + 2.0f;
        plan.steps.push_back({y, y + sphereRadius - 2.0f, sphereRadius + tuning_.clearance, reach, 0,
                              static_cast<std::uint32_t>(plan.catchers.size())});
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        widest = std::max(widest, sphereRadius + tuning_.clearance);
        furthest = std::max(furthest, reach);
    }

    // The still sticks any step may meet: within the course's heights, and not deeper than its
    // largest smashing sphere or the body reach (every reach is positive, so the largest square
    // is the square of the largest). The steps then look only at these.
    const bool byDepth = sphereRadius_ >= 0.0f && tuning_.clearance >= 0.0f;
    reachable_.clear();
    for (const Still& h : still_) {
        const float margin = furthest + h.radius + windowMargin;
        if (h.position.y < lowest - margin || h.position.y > highest + margin) continue;
        const float dz = 0.0f - h.position.z;
        const float smash = widest + h.radius;
        const float body = bodyReach + h.radius;
        if (byDepth && h.radius >= 0.0f && !(dz * dz < smash * smash) && !(dz * dz < body * body)) continue;
        reachable_.push_back(h);
    }

    // By height, so that a step looks only at the few near its own (a spatial partition of one
    // axis, which is all a fall down the shaft needs).
    std::sort(reachable_.begin(), reachable_.end(),
              [](const Still& a, const Still& b) { return a.position.y < b.position.y; });

    // And the sticks carried by a group that may come within those heights; only their groups'
    // tracks are worked out.
    reachableCarried_.clear();
    for (const Carried& h : carried_) {
        Group& g = groups_[h.group];
        const float margin = furthest + h.radius + windowMargin;
        if (g.high + h.offset.y < lowest - margin || g.low + h.offset.y > highest + margin) continue;
        track(g, steps);
        reachableCarried_.push_back(h);
    }
    for (int k = 0; k < steps; ++k) {
        Step& step = plan.steps[static_cast<std::size_t>(k)];
        const float stillReach = step.reach + stillRadius_ + windowMargin;
        const auto first = std::partition_point(reachable_.begin(), reachable_.end(),
                                                [&](const Still& h) { return h.position.y < step.y - stillReach; });
        for (auto h = first; h != reachable_.end() && h->position.y <= step.y + stillReach; ++h)
            if (mayMeet(h->position, h->radius, step)) plan.near.push_back({h->position, h->radius});
        for (const Carried& h : reachableCarried_) {
            const glm::vec3 p = groups_[h.group].track[static_cast<std::size_t>(k)] + h.offset;
            if (mayMeet(p, h.radius, step)) plan.near.push_back({p, h.radius});
        }
        step.nearEnd = static_cast<std::uint32_t>(plan.near.size());
    }
    return plan;
}

float autoPlayer::clearTime(const mainSphere& s, Course course, float targetX, float horizon) {
    const CoursePlan& plan = planFor(s, course, horizon);
    const float dt = step_;
    const bool fromRest = course == Course::press;
    float x = s.mouseXLerped;
    const float goal = std::clamp(targetX, -fallModel::steeringLimit, fallModel::steeringLimit);
    float gapBefore = fromRest ? 0.0f : s.mouseAndHeadSphereXDistance;
    const float bodyReach = bodyRadius + tuning_.clearance;

    const Near* near = plan.near.data();
    const Catcher* catchers = plan.catchers.data();
    std::uint32_t nearFrom = 0, catchersFrom = 0;
    for (std::size_t k = 0; k < plan.steps.size(); ++k) {
        const Step& step = plan.steps[k];
        x = fallModel::steer(x, goal, gapBefore, dt);
        gapBefore = std::abs(fallModel::followGap(goal, x));

        const glm::vec3 body{x, step.y, 0.0f};
        for (std::uint32_t i = catchersFrom; i < step.catchersEnd; ++i)
            if (sphereMeetsBox(body, bodyRadius, catchers[i].min, catchers[i].max)) return horizon;
        catchersFrom = step.catchersEnd;

        const glm::vec3 smash{x, step.smashY, 0.0f};
        for (std::uint32_t i = nearFrom; i < step.nearEnd; ++i)
            if (spheresMeet(smash, step.smashRadius, near[i].position, near[i].radius) ||
                spheresMeet(body, bodyReach, near[i].position, near[i].radius)) {
                const float t = float(k + 1) * dt;
                return t - dt;
            }
        nearFrom = step.nearEnd;
    }
    return horizon;
}

bool autoPlayer::bestTarget(const mainSphere& s, Course course, float horizon, float& target, float& time) {
    // The target of the course taken comes first (a jump keeps to the target it was taken
    // for), then the others from the nearest outwards. The first nearly always stays clear.
    const float heading = course == Course::press ? s.mouseXLerped : target_;
    time = -1.0f;
    const auto clearFor = [&](float x) {
        const float t = clearTime(s, course, x, horizon);
        if (t > time) {
            time = t;
            target = x;
        }
        return t >= horizon;
    };
    if (clearFor(std::clamp(heading, -tuning_.targetLimit, tuning_.targetLimit))) return true;
    for (float x : targetsAround(heading))
        if (clearFor(x)) return true;
    return false;
}

const std::vector<float>& autoPlayer::targetsAround(float heading) {
    // Worked out again only for a new heading (memoised): a jump keeps to one for many frames.
    if (candidatesReady_ && heading == candidatesHeading_) return candidates_;
    candidatesReady_ = true;
    candidatesHeading_ = heading;
    candidates_.clear();
    for (float x = -tuning_.targetLimit; x <= tuning_.targetLimit + 1e-4f; x += tuning_.targetStep) {
        // Nearest first, and in their order across the shaft where equally near.
        std::size_t at = candidates_.size();
        while (at > 0 && std::abs(x - heading) < std::abs(candidates_[at - 1] - heading)) --at;
        candidates_.insert(candidates_.begin() + static_cast<std::ptrdiff_t>(at), x);
    }
    return candidates_;
}

void autoPlayer::playJumping(mainSphere& s) {
    float target = 0.0f, time = 0.0f;
    if (!fingerDown_) {
        // Falling to a landing: if that course meets TNT, take the finger back to steer.
        if (clearTime(s, Course::release, s.xPosToFollow, tuning_.releaseHorizon) < tuning_.releaseHorizon) press();
        return;
    }
    if (releaseNext_) {
        releaseNext_ = false;
        release();
        return;
    }
    if (bestTarget(s, Course::hold, tuning_.holdHorizon, target, time)) {
        steerTo(s, target);
        return;
    }
    float landTarget = 0.0f, landTime = 0.0f;
    if (bestTarget(s, Course::release, tuning_.releaseHorizon, landTarget, landTime) ||
        landTime / tuning_.releaseHorizon > time / tuning_.holdHorizon) {
        const float heading = fallModel::steeringGoal(s.xPosToFollow, s.deltaX);
        if (std::abs(heading - landTarget) < 0.05f) {
            release();
        } else {
            steerTo(s, landTarget);
            releaseNext_ = true;
        }
        return;
    }
    steerTo(s, target);
}

void autoPlayer::playIdle(mainSphere& s) {
    if (fingerDown_) release();
    idleWaited_ += world_.time().deltaTime;
    float target = 0.0f, time = 0.0f;
    if (bestTarget(s, Course::press, tuning_.pressHorizon, target, time) || idleWaited_ > tuning_.longestWait) {
        idleWaited_ = 0.0f;
        target_ = target;
        press();
    }
}

void autoPlayer::playAfterTheEnd() {
    const mainSphere::PlayerState state = mainSphere::playerState;
    if (state != mainSphere::PlayerState::stopped && state != mainSphere::PlayerState::dancing) {
        endWaited_ = 0.0f;
        return;
    }
    // The panel comes a few seconds after the end; then, after a pause, the next level.
    endWaited_ += world_.time().unscaledDeltaTime;
    if (world_.time().frameCount % 30 != 0) return;
    if (bd::Button* next = nextLevelButton()) {
        if (endWaited_ >= tuning_.endPanelPause) next->click();
    } else {
        endWaited_ = 0.0f;
    }
}

bd::Button* autoPlayer::nextLevelButton() {
    // The objects of that name are looked up once per scene load (a walk of every object);
    // then, as a search by name would, the first button on show among them.
    if (nextButtonsLoad_ != world_.loadCount()) {
        nextButtonsLoad_ = world_.loadCount();
        nextButtons_.clear();
        world_.forEachObject([&](bd::SceneObject& object) {
            if (object.name() != "nextLevelBtn") return;
            for (const auto& c : object.components())
                if (auto* button = dynamic_cast<bd::Button*>(c.get())) nextButtons_.push_back(button);
        });
    }
    for (bd::Button* button : nextButtons_)
        if (button->sceneObject().activeInHierarchy() && button->isActiveAndEnabled()) return button;
    return nullptr;
}

void autoPlayer::press() {
    const glm::vec2 screen = world_.service<bd::Screen>() ? world_.service<bd::Screen>()->size : glm::vec2(1080, 1920);
    glm::vec2 point{screen.x * tuning_.fingerX, screen.y * tuning_.fingerY};
    // Never on a button: such a touch would be taken by the interface instead.
    for (float dy = 0.0f; !freePoint(point) && dy < 0.4f; dy += 0.05f)
        point = {screen.x * tuning_.fingerX, screen.y * (tuning_.fingerY - dy)};
    finger_ = point;
    input_.pressTouch(finger, point);
    fingerDown_ = true;
    releaseNext_ = false;
}

void autoPlayer::release() {
    input_.releaseTouch(finger);
    fingerDown_ = false;
    releaseNext_ = false;
}

void autoPlayer::steerTo(mainSphere& s, float targetX) {
    target_ = targetX;
    // What the goal will be once the slide already made is applied in this frame's step.
    const float heading = fallModel::steeringGoal(s.xPosToFollow, s.deltaX);
    const float slide = (targetX - heading) / 3.0f;
    if (std::abs(slide) < 0.01f) return;
    const float worldHere = s.pointerToWorld(finger_).x;
    const float perPixel = (s.pointerToWorld(finger_ + glm::vec2(50.0f, 0.0f)).x - worldHere) / 50.0f;
    if (std::abs(perPixel) < 1e-6f) return;
    const glm::vec2 screen = world_.service<bd::Screen>() ? world_.service<bd::Screen>()->size : glm::vec2(1080, 1920);
    const float wanted = finger_.x + (s.prevMousePos.x + slide - worldHere) / perPixel;
    const glm::vec2 point{std::clamp(wanted, screen.x * tuning_.fingerMargin, screen.x * (1.0f - tuning_.fingerMargin)),
                          finger_.y};
    if (point == finger_ || !freePoint(point)) return;
    input_.moveTouch(finger, point);
    finger_ = point;
}

bool autoPlayer::freePoint(glm::vec2 point) const { return !bd::isPointerOverElement(world_, point); }
