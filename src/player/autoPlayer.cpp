#include "player/autoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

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

    // The sticks that stand still come in order of height; the ones carried by a moving group
    // are met where their group will be, worked out only as far as a course asks for them.
    carried_.clear();
    groupCount_ = 0;
    // A new look: every track worked out before is out of date.
    if (++looks_ == 0) {
        for (Group& g : groups_) std::fill(g.looked.begin(), g.looked.end(), 0u);
        looks_ = 1;
    }
    for (const Hazard& h : lookout_.carried()) {
        const auto end = groups_.begin() + static_cast<std::ptrdiff_t>(groupCount_);
        const auto known = std::find_if(groups_.begin(), end, [&](const Group& g) { return g.script == h.group; });
        carried_.push_back({static_cast<std::uint32_t>(known - groups_.begin()), h.offsetFromGroup, h.radius});
        if (known != end) continue;
        // The groups' tracks keep their room from frame to frame.
        if (groupCount_ == groups_.size()) groups_.emplace_back();
        Group& g = groups_[groupCount_++];
        g.script = h.group;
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

const glm::vec3& autoPlayer::trackAt(Group& group, std::uint32_t k) {
    if (group.looked.size() <= k) {
        group.looked.resize(k + 1, 0);
        group.track.resize(k + 1);
    }
    if (group.looked[k] != looks_) {
        group.looked[k] = looks_;
        group.track[k] = group.script->positionIn(float(k + 1) * step_);
    }
    return group.track[k];
}

autoPlayer::CoursePlan& autoPlayer::planFor(const mainSphere& s, Course course, float horizon) {
    CoursePlan& plan = plans_[static_cast<std::size_t>(course)];
    if (plan.ready && plan.horizon == horizon) return plan;
    plan.ready = true;
    plan.catchers.clear();
    plan.still.clear();
    plan.carried.clear();

    const float dt = step_;
    const glm::vec3 start = s.position();
    const bool fromRest = course == Course::press;
    const int steps = std::max(0, std::min(steps_, static_cast<int>(std::floor(horizon / dt + 1e-4f))));
    float xf = fromRest ? 0.0f : s.xFunc;
    const float base = fromRest ? start.y : s.collisionY;
    float y = start.y;
    float slope = s.dYdx;
    int level = s.playerLevel;
    bool fever = s.isInFever;
    // The next level of a fever already burning may come at once: expect it.
    float feverClock = fever ? feverLevelSeconds : 0.0f;
    float sphereRadius = sphereRadius_;
    // What the steps share until the next level changes the sphere.
    float smashRadius = 0.0f, reach = 0.0f;
    plan.sizes.clear();
    const auto sized = [&] {
        smashRadius = sphereRadius + tuning_.clearance;
        // The smashing sphere's lowest point stays 2 below the character.
        reach = std::max(sphereRadius, bodyRadius) + tuning_.clearance + 2.0f;
        plan.sizes.push_back({sphereRadius, smashRadius, reach});
    };
    sized();
    const auto levelUp = [&] {
        level = std::min(level + 1, s.maxPlayerLevel);
        const auto i = static_cast<std::size_t>(level);
        if (i < s.playerSpeeds.size()) slope = std::min(slope, s.playerSpeeds[i]);
        if (i < s.destructionSphereScales.size())
            sphereRadius = std::max(sphereRadius, s.destructionSphereScales[i] * 0.5f);
        sized();
    };
    const float bodyReach = bodyRadius + tuning_.clearance;

    // The course first, step by step: its heights, its smashing sphere, and the platforms it
    // may land on. What stays the same from step to step is worked out once, to the same bits.
    const float slide = s.xFuncMultiplier * dt;
    const float feverAt = fallModel::feverFactor * s.xSteady;
    float fall = s.xFuncMultiplier * slope * dt;
    const auto advance = [&](Step& step) {
        xf += slide;
        if (!fever && xf > feverAt) {
            fever = true;
            feverClock = 0.0f;
            levelUp();
            fall = s.xFuncMultiplier * slope * dt;
        } else if (fever) {
            feverClock += dt;
            if (feverClock >= feverLevelSeconds) {
                feverClock -= feverLevelSeconds;
                levelUp();
                fall = s.xFuncMultiplier * slope * dt;
            }
        }
        if (xf > s.xSteady)
            y += fall;
        else
            y = fallModel::arcHeight(base, xf, s.alpha, s.beta);

        step = {y, static_cast<std::uint32_t>(plan.sizes.size() - 1), 0};
    };

    plan.horizon = horizon;
    plan.steps.resize(static_cast<std::size_t>(steps));
    bool falling = true;  // every step at or below the one before
    float above = std::numeric_limits<float>::infinity();
    for (Step& step : plan.steps) {
        advance(step);
        falling = falling && y <= above;
        above = y;
    }
    // The course's heights, from its ends when it only falls.
    float lowest = start.y, highest = start.y;
    if (falling && !plan.steps.empty()) {
        lowest = std::min(lowest, plan.steps.back().y);
        highest = std::max(highest, plan.steps.front().y);
    } else {
        for (const Step& step : plan.steps) {
            lowest = std::min(lowest, step.y);
            highest = std::max(highest, step.y);
        }
    }
    // The platforms a lifted finger may land on, step by step once it may land.
    if (course == Course::release) {
        float along = fromRest ? 0.0f : s.xFunc;
        std::uint32_t caught = 0;
        for (Step& step : plan.steps) {
            along += slide;
            if (fallModel::mayLand(along, s.rootX)) {
                const float height = step.y;
                if (!catchersReady_) sortCatchers();
                // The window is a unit wider each way than any platform could be met from.
                const auto first = std::partition_point(catchers_.begin(), catchers_.end(), [&](const Catcher& c) {
                    return c.min.y < height - bodyRadius - catcherHeight_ - windowMargin;
                });
                for (auto c = first; c != catchers_.end() && c->min.y <= height + bodyRadius + windowMargin; ++c) {
                    // The body stands at 0 in depth: a platform out of its reach in height or
                    // depth meets it at no x.
                    const float dy = height - std::clamp(height, c->min.y, c->max.y);
                    const float dz = 0.0f - std::clamp(0.0f, c->min.z, c->max.z);
                    if (dy * dy <= bodyRadius * bodyRadius && dz * dz <= bodyRadius * bodyRadius) {
                        plan.catchers.push_back(*c);
                        ++caught;
                    }
                }
            }
            step.catchersEnd = caught;
        }
    }
    // The sphere only grows along a course; the last step has the largest.
    const float firstRadius = sphereRadius_;
    const float largest = sphereRadius;
    const float widest = plan.steps.empty() ? 0.0f : smashRadius;
    const float furthest = plan.steps.empty() ? 0.0f : reach;

    plan.firstRadius = firstRadius;
    plan.largest = largest;
    plan.falling = falling;

    // The still sticks any step may meet: within the course's heights, and not deeper than its
    // largest smashing sphere or the body reach (every reach is positive, so the largest square
    // is the square of the largest). Of those, the ones the look's sphere meets.
    const bool byDepth = sphereRadius_ >= 0.0f && tuning_.clearance >= 0.0f;
    // Every stick's own margin is within the widest one: most are turned away by that alone.
    const float band = furthest + lookout_.stillRadius() + windowMargin;
    const float bandLow = lowest - band, bandHigh = highest + band;
    // And in depth: a stick is no deeper than that for the spheres to reach it.
    const float depthBand = std::max(widest, bodyReach) + lookout_.stillRadius();
    for (const Seen& h : lookout_.stillInView()) {
        if (h.position.y < bandLow || h.position.y > bandHigh) continue;
        if (byDepth && !(std::abs(h.position.z) < depthBand) && h.radius >= 0.0f) continue;
        const float margin = furthest + h.radius + windowMargin;
        if (h.position.y < lowest - margin || h.position.y > highest + margin) continue;
        const float dz = 0.0f - h.position.z;
        const float smash = widest + h.radius;
        const float body = bodyReach + h.radius;
        if (byDepth && h.radius >= 0.0f && !(dz * dz < smash * smash) && !(dz * dz < body * body)) continue;
        // The largest square of the spheres' radii, stick's and step's together, at any step:
        // the smashing sphere's grows along the course, so it is one of the two ends'.
        const float near = plan.firstRadius + tuning_.clearance + h.radius, far = widest + h.radius;
        const float reach2 = std::max({near * near, far * far, body * body});
        plan.still.push_back({h, dz * dz, reach2, 0, 0, false});
    }
    // And the sticks carried by a group that may come within those heights, each over the
    // steps its group's heights reach; their groups' tracks are worked out only there.
    for (const Carried& h : carried_) {
        const Group& g = groups_[h.group];
        const float margin = furthest + h.radius + windowMargin;
        if (g.high + h.offset.y < lowest - margin || g.low + h.offset.y > highest + margin) continue;
        Carried in = h;
        const float low = g.low + h.offset.y, high = g.high + h.offset.y;
        const float reachOf = furthest + h.radius;
        const float room = 0.01f + 1e-5f * (std::abs(low) + std::abs(high) + std::abs(reachOf));
        stepsWithin(plan, low - reachOf - room, high + reachOf + room, in.first, in.end);
        if (in.first < in.end) plan.carried.push_back(in);
    }
    return plan;
}

void autoPlayer::span(const CoursePlan& plan, InReach& h) {
    // A step meets the stick only with the body, as high as the stick within its reach, or
    // with the smashing sphere, whose centre stands the sphere's radius less 2 above the
    // character's. Out of those heights (with room for any rounding) a step meets it at no x.
    // The spheres are tried by their squares: a reach below zero reaches as far as its size.
    h.spanned = true;
    // Only a stick the look's sphere meets is one.
    if (!lookout_.sees(h.stick)) {
        h.first = h.end = 0;
        return;
    }
    const float bodyReach = bodyRadius + tuning_.clearance;
    const float smash = std::max(std::abs(plan.firstRadius + tuning_.clearance + h.stick.radius),
                                 std::abs(plan.largest + tuning_.clearance + h.stick.radius));
    const float body = std::abs(bodyReach + h.stick.radius);
    const float room = 0.01f + 1e-5f * (std::abs(h.stick.position.y) + smash + 2.0f + std::abs(plan.largest));
    const float above =
        std::max(h.stick.position.y + body, h.stick.position.y + 2.0f - plan.firstRadius + smash) + room;
    const float below = std::min(h.stick.position.y - body, h.stick.position.y + 2.0f - plan.largest - smash) - room;
    stepsWithin(plan, below, above, h.first, h.end);
}

void autoPlayer::stepsWithin(const CoursePlan& plan, float low, float high, std::uint32_t& first, std::uint32_t& end) {
    // A course that only falls (nearly every one) finds them by halving.
    const auto begin = plan.steps.begin(), stop = plan.steps.end();
    if (plan.falling) {
        first = static_cast<std::uint32_t>(
            std::partition_point(begin, stop, [&](const Step& st) { return st.y > high; }) - begin);
        end = static_cast<std::uint32_t>(
            std::partition_point(begin, stop, [&](const Step& st) { return !(st.y < low); }) - begin);
        return;
    }
    first = static_cast<std::uint32_t>(plan.steps.size());
    end = 0;
    for (std::uint32_t k = 0; k < plan.steps.size(); ++k)
        if (!(plan.steps[k].y > high || plan.steps[k].y < low)) {
            first = std::min(first, k);
            end = k + 1;
        }
}

float autoPlayer::clearTime(const mainSphere& s, Course course, float targetX, float horizon) {
    CoursePlan& plan = planFor(s, course, horizon);
    const float dt = step_;
    const bool fromRest = course == Course::press;
    float x = s.mouseXLerped;
    const float goal = std::clamp(targetX, -fallModel::steeringLimit, fallModel::steeringLimit);
    float gapBefore = fromRest ? 0.0f : s.mouseAndHeadSphereXDistance;
    const float bodyReach = bodyRadius + tuning_.clearance;

    // The slide stays between where the character is and the goal: a still stick further from
    // that span, sideways and in depth, than any sphere of the course reaches meets it at no
    // step (the distance in height only adds to the square the spheres are tried by).
    const float left = std::min(x, goal), right = std::max(x, goal);
    inReach_.clear();
    std::uint32_t last = 0;
    for (const Carried& h : plan.carried) last = std::max(last, h.end);
    for (InReach& h : plan.still) {
        const float px = h.stick.position.x;
        const float side = px < left ? left - px : px > right ? px - right : 0.0f;
        if (!(side * side + h.dz2 < h.reach2)) continue;
        if (!h.spanned) span(plan, h);
        if (h.first >= h.end) continue;
        inReach_.push_back(&h);
        last = std::max(last, h.end);
    }
    // Nothing met from this step on: the course is clear there, whether a platform catches it
    // or not.
    if (last == 0) return horizon;
    slide_.resize(last);
    for (std::uint32_t k = 0; k < last; ++k) {
        x = fallModel::steer(x, goal, gapBefore, dt);
        gapBefore = std::abs(fallModel::followGap(goal, x));
        slide_[k] = x;
    }

    // Whether a stick meets the character at this step: within the height every target tries,
    // and not out of reach of either sphere in height or depth (both stand at 0 in depth), and
    // then at the step's x.
    const auto meets = [&](const glm::vec3& p, float radius, std::uint32_t k) {
        const Step& step = plan.steps[k];
        const Size& size = plan.sizes[step.size];
        if (std::abs(p.y - step.y) > size.reach + radius) return false;
        const float dz = 0.0f - p.z;
        const float smash = size.smashRadius + radius;
        const float smashY = step.y + size.sphereRadius - 2.0f;
        const float dySmash = smashY - p.y;
        const float body = bodyReach + radius;
        const float dyBody = step.y - p.y;
        if (!(dySmash * dySmash < smash * smash && dz * dz < smash * smash) &&
            !(dyBody * dyBody < body * body && dz * dz < body * body))
            return false;
        return spheresMeet({slide_[k], smashY, 0.0f}, size.smashRadius, p, radius) ||
               spheresMeet({slide_[k], step.y, 0.0f}, bodyReach, p, radius);
    };
    // The first step that meets a stick...
    std::uint32_t met = last;
    for (const InReach* h : inReach_)
        for (std::uint32_t k = h->first; k < std::min(h->end, met); ++k)
            if (meets(h->stick.position, h->stick.radius, k)) {
                met = k;
                break;
            }
    for (const Carried& h : plan.carried) {
        Group& g = groups_[h.group];
        for (std::uint32_t k = h.first; k < std::min(h.end, met); ++k)
            if (meets(trackAt(g, k) + h.offset, h.radius, k)) {
                met = k;
                break;
            }
    }
    if (met == last) return horizon;
    // ...unless a platform catches the character first, or at that very step.
    for (std::uint32_t k = 0, i = 0; k <= met; ++k) {
        const glm::vec3 body{slide_[k], plan.steps[k].y, 0.0f};
        for (; i < plan.steps[k].catchersEnd; ++i)
            if (sphereMeetsBox(body, bodyRadius, plan.catchers[i].min, plan.catchers[i].max)) return horizon;
    }
    const float t = float(met + 1) * dt;
    return t - dt;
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
            // By length first: the walk passes every object of the scene.
            if (std::string_view(object.name()) != std::string_view("nextLevelBtn")) return;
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
