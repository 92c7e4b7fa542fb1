/*
 * Turns what happens in the game into passing visual effects: glows, shock rings, smoke, confetti,
 * screen veils, camera shake and the character's shadow. see() takes in where the character and
 * camera are, and hear() then advances the clock, reads the frame's events and ends by drawing
 * into the render settings. Events place their effects at the position last seen, so see() should
 * run first each frame. Most effects are stored as a start time and place, and draw() works out
 * their size and fade from their age; confetti and the fever trail are stepped frame by frame.
 */
#include "look/lookDirector.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/frame_events.h"
#include "platform/render/render_settings.h"
#include "probe/gameEvent.h"
#include "scenes/boxTuning.h"
#include "scenes/lookTuning.h"
#include "scenes/towerTemplates.h"

namespace lk = scenes::look;

namespace {

constexpr float twoPi = 6.2831853f;

// 0 at the start, 1 at the end, clamped.
float progress(float age, float seconds) { return std::clamp(age / seconds, 0.0f, 1.0f); }

// The scale is twice the radius, which suits a mesh one unit across: a radius of 0.5 leaves it at
// its own size.
bd::DrawnEffect sphere(glm::vec3 at, float radius, glm::vec4 color, float emission) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::scale(m, glm::vec3(2.0f * radius));
    return {bd::MeshKind::sphere, m, color, emission};
}

// Flattened to 0.02 in y, so it lies level whatever its radius.
bd::DrawnEffect disc(glm::vec3 at, float radius, glm::vec4 color, float emission) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::scale(m, glm::vec3(2.0f * radius, 0.02f, 2.0f * radius));
    return {bd::MeshKind::disc, m, color, emission};
}

// Scales the alpha and leaves the colour, so `keep` of 1 changes nothing and 0 makes it invisible.
glm::vec4 faded(glm::vec4 c, float keep) { return {c.r, c.g, c.b, c.a * keep}; }

// A park-Miller step: the look's own numbers.
float unit(std::uint32_t& seed) {
    // The unsigned multiplication wraps by design. The low 8 bits are dropped and the upper 24 fit
    // a float exactly, so the result runs from 0 up to but not including 1.
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24);
}

}  // namespace

void lookDirector::see(const probeView& view) {
    // Without a player the last known position and state are kept, and draw() sets the light but
    // adds no effects.
    inGame_ = view.player;
    if (!inGame_) return;
    player_ = view.playerPos;
    using state = mainSphere::PlayerState;
    // A jumping character counts as both standing and falling: it casts a shadow and can carry the
    // fever's look.
    standing_ = view.state == state::idle || view.state == state::jumping;
    falling_ = view.state == state::jumping;
    fever_ = view.fever;
    playerLevel_ = view.playerLevel;
    if (view.camera) {
        camera_ = view.cameraPos;
        const float pitch = glm::radians(view.pitch), yaw = glm::radians(view.yaw);
        // Yaw 0 and pitch 0 look along +z, and a positive pitch looks down: a pitch of 90 degrees
        // gives (0, -1, 0).
        cameraForward_ = {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    }
}

// Replaces the confetti still in the air. `bursts` must not be empty, since its size divides the
// piece index, and each `up` should have length 1 for the spread to hold.
void lookDirector::startConfetti(const std::vector<Burst>& bursts, float speedScale, float size) {
    confettiStart_ = clock_;
    confettiSize_ = size;
    confetti_.clear();
    for (int i = 0; i < lk::confettiPieces; ++i) {
        // Pieces are dealt out in turn, so with two bursts the even ones start at the first and
        // the odd ones at the second.
        const glm::vec3 at = bursts[std::size_t(i) % bursts.size()].at;
        const glm::vec3 up = bursts[std::size_t(i) % bursts.size()].up;
        // Up the cone around `up`, spread wide.
        const float a = twoPi * unit(confettiSeed_);
        // With a lean from 0.25 to 1, pieces leave between about 14 and 45 degrees from `up`.
        const float lean = 0.25f + 0.75f * unit(confettiSeed_);
        // The helper axis changes when `up` is nearly vertical: the cross product of parallel
        // vectors is zero and cannot be normalised.
        glm::vec3 side =
            glm::normalize(glm::cross(up, std::abs(up.y) > 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0)));
        glm::vec3 side2 = glm::cross(up, side);
        const glm::vec3 dir = glm::normalize(up + lean * (std::cos(a) * side + std::sin(a) * side2));
        const float speed =
            speedScale * (lk::confettiMinSpeed + (lk::confettiMaxSpeed - lk::confettiMinSpeed) * unit(confettiSeed_));
        // The fixed z part keeps the axis from being zero even when both random parts are.
        const glm::vec3 axis = glm::normalize(glm::vec3(unit(confettiSeed_) - 0.5f, unit(confettiSeed_) - 0.5f, 0.3f));
        confetti_.push_back(
            {at, dir * speed, axis, 4.0f + 8.0f * unit(confettiSeed_), i % int(lk::confettiColors.size())});
    }
}

void lookDirector::moveConfetti(float seconds) {
    if (confetti_.empty()) return;
    if (clock_ - confettiStart_ > lk::confettiSeconds) {
        confetti_.clear();
        return;
    }
    // Exponential drag does not depend on how time is cut up: two half steps slow a piece by the
    // same factor as one whole step.
    const float drag = std::exp(-lk::confettiDrag * seconds);
    for (Confetti& c : confetti_) {
        c.velocity.y += lk::confettiGravity * seconds;
        c.velocity *= drag;
        c.at += c.velocity * seconds;
    }
}

void lookDirector::hear(const bd::FrameEvents& events, float seconds, bool night, bd::RenderSettings& out) {
    // Advanced before the events are read, so an effect started in this frame has age 0 when it is
    // drawn.
    clock_ += seconds;
    ++frame_;
    bool broke = false, fresh = false;
    for (const bd::FrameEvent& e : events) {
        switch (e.kind) {
            case eventKind(bd::EngineEvent::sceneLoaded): {
                // Nothing of the last scene's moments carries over; what the probe saw stays.
                lookDirector seen = *this;
                *this = lookDirector{};
                // The reset also takes back the clock and the start times measured on it, which
                // must go together: an old start time against a new clock would give a wrong age.
                inGame_ = seen.inGame_;
                player_ = seen.player_;
                camera_ = seen.camera_;
                cameraForward_ = seen.cameraForward_;
                standing_ = seen.standing_;
                fresh = true;
                break;
            }
            case eventKind(gameEvent::boxBroken): broke = true; break;
            case eventKind(gameEvent::coin):
                glints_.push_back({clock_, player_, 0});
                // New entries go in at the back, so the front is the oldest and makes room when
                // the limit is passed.
                if (int(glints_.size()) > lk::coinGlintsAtOnce) glints_.pop_front();
                break;
            case eventKind(gameEvent::landed):
                streak_ = 0;
                // The event carries the height of the landing; the shadow's ground lies a fixed
                // distance below it.
                groundY_ = static_cast<float>(e.number) - lk::shadowBelowLanding;
                shadowShown_ = true;
                break;
            case eventKind(gameEvent::tntExploded):
                blastStart_ = clock_;
                blastAt_ = player_;
                break;
            case eventKind(gameEvent::died):
                diedAt_ = clock_;
                streak_ = 0;
                shadowShown_ = false;
                break;
            case eventKind(gameEvent::eolBoxBroken):
                // A negative start means the finish has not begun, so the first box broken at the
                // end of the level sets off the flash and confetti and later ones do not restart
                // them.
                if (finishStart_ < 0.0f) {
                    finishStart_ = clock_;
                    finishAt_ = player_;
                    std::vector<Burst> bursts;
                    for (int b = 0; b < lk::confettiBursts; ++b) {
                        // The half step turns the ring away from the x axis: four bursts would
                        // stand at 45, 135, 225 and 315 degrees.
                        const float a = twoPi * (float(b) + 0.5f) / float(lk::confettiBursts);
                        bursts.push_back({player_ + glm::vec3(lk::confettiSpread * std::cos(a), 1.0f,
                                                              lk::confettiSpread * std::sin(a)),
                                          {0.0f, 1.0f, 0.0f}});
                    }
                    startConfetti(bursts, 1.0f, 1.0f);
                }
                break;
            case eventKind(gameEvent::diveGoal):
                shockStart_ = clock_;
                shockAt_ = player_ - glm::vec3(0.0f, scenes::boxes::diveGoalCentre.y, 0.0f);
                break;
            case eventKind(gameEvent::endPanel): {
                const auto score = e.first, best = e.second;
                // Equalling the best is enough for confetti, but a score of 0 gets none even when
                // the best is 0 as well.
                if (score > 0 && score >= best) {
                    // From below both sides of the view, up and inward, around the panel.
                    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), cameraForward_));
                    const glm::vec3 centre = camera_ + cameraForward_ * lk::confettiPanelDistance -
                                             glm::vec3(0.0f, lk::confettiPanelBelow, 0.0f);
                    const glm::vec3 up{0.0f, 1.0f, 0.0f};
                    // The left burst leans right and the right one left, each by about 19 degrees,
                    // so the two streams cross in front of the panel.
                    startConfetti({{centre - right * lk::confettiPanelSide, glm::normalize(up + 0.35f * right)},
                                   {centre + right * lk::confettiPanelSide, glm::normalize(up - 0.35f * right)}},
                                  lk::confettiPanelSpeed, lk::confettiPanelSize);
                }
                break;
            }
            default: break;
        }
    }
    if (fresh && inGame_) {
        // A fresh scene: the character stands where it starts, above its first platform.
        groundY_ = player_.y - lk::shadowBelowLanding;
        shadowShown_ = true;
    }
    // Handled after the loop, so several boxes broken in one frame raise the streak by one. When a
    // landing falls in the same frame, the streak restarts at 1 and the shadow stays hidden.
    if (broke) {
        streak_ = std::min(streak_ + 1, lk::smashTopStreak);
        pulses_.push_back({clock_, player_ - glm::vec3(0.0f, 1.0f, 0.0f), streak_});
        if (int(pulses_.size()) > lk::smashPulsesAtOnce) pulses_.pop_front();
        shadowShown_ = false;
    }
    while (!pulses_.empty() && clock_ - pulses_.front().start > lk::smashSeconds) pulses_.pop_front();
    while (!glints_.empty() && clock_ - glints_.front().start > lk::coinSeconds) glints_.pop_front();

    // The fever's look belongs to the fall; the end of the level has its own.
    const bool feverFall = fever_ && falling_;
    // fever01_ climbs and sinks at separate rates and turns round from wherever it is: a fall that
    // ends with it at 0.5 fades out in half of feverOutSeconds.
    const float toward = feverFall ? seconds / lk::feverInSeconds : -seconds / lk::feverOutSeconds;
    fever01_ = std::clamp(fever01_ + toward, 0.0f, 1.0f);
    // Positions are sampled every few frames, newest at the front. Once the fall ends, points drop
    // off the old end at the same pace, so the trail shrinks instead of vanishing.
    if (feverFall && frame_ % lk::feverTrailFrameStep == 0) {
        trail_.push_front(player_);
        if (int(trail_.size()) > lk::feverTrailLength) trail_.pop_back();
    } else if (!feverFall && !trail_.empty() && frame_ % lk::feverTrailFrameStep == 0) {
        trail_.pop_back();
    }
    moveConfetti(seconds);
    if (inGame_) pulseTntLight();
    draw(night, out);
}

// Changes the shared material itself, so whatever is drawn with it pulses in step. Squaring the
// pulse for the colour keeps it near its base tone for longer: at a pulse of 0.5 the glint colour
// has a share of 0.25 and the emission is at 0.8 of full.
void lookDirector::pulseTntLight() {
    const float pulse = 0.5f + 0.5f * std::sin(twoPi * lk::tntPulseHertz * clock_);
    bd::Material& light = scenes::tntLightLook();
    light.color = glm::mix(lk::tntLightColor, lk::tntGlintColor, pulse * pulse);
    light.emission = lk::tntLightEmission * (0.6f + 0.4f * pulse);
}

void lookDirector::draw(bool night, bd::RenderSettings& out) const {
    // Clears the last frame's touches first, because what follows adds to the effects and the
    // warmth.
    out.clearTouches();
    out.lightColor = night ? lk::nightLight : lk::dayLight;
    out.ambientColor = night ? lk::nightAmbient : lk::dayAmbient;
    if (night) out.tint = lk::nightTint;
    if (!inGame_) return;

    float shake = 0.0f;
    // Spheres first, then discs, then confetti: one draw a kind.
    if (fever01_ > 0.0f) {
        const float level = float(std::max(playerLevel_, 0));
        out.warmth +=
            (lk::feverWarmth + lk::feverWarmthPerLevel * level) * fever01_ * (night ? lk::feverWarmthAtNight : 1.0f);
        const float radius = lk::feverGlowRadius + lk::feverGlowRadiusPerLevel * level;
        // Swells and shrinks the glow by 8 percent, nine times a second.
        const float flicker = 1.0f + 0.08f * std::sin(twoPi * 9.0f * clock_);
        out.effects.push_back(sphere(player_, radius * flicker, faded(lk::feverGlowColor, fever01_), 1.5f));
        out.effects.back().seeThrough = true;
        // Starts at 1 because the newest point lies at or close to the character, where the glow
        // is already drawn. With four points, `keep` runs 0.8, 0.6, 0.4: the divisor is one more
        // than the length, so the last point still shows.
        for (std::size_t i = 1; i < trail_.size(); ++i) {
            const float keep = 1.0f - float(i) / float(trail_.size() + 1);
            out.effects.push_back(sphere(trail_[i], (0.6f + 0.5f * keep) * (1.0f + 0.15f * level),
                                         faded(lk::feverTrailColor, keep * fever01_), 1.5f));
        }
    }
    for (const Pulse& g : glints_) {
        const float t = progress(clock_ - g.start, lk::coinSeconds);
        // The square root makes growth quick at first and slow later: a quarter of the way
        // through, the glint is at 0.7 of its full radius.
        out.effects.push_back(sphere(g.at, lk::coinGlintRadius * (0.4f + 0.6f * std::sqrt(t)),
                                     faded(lk::coinGlintColor, 1.0f - t), 1.5f));
        out.effects.back().seeThrough = true;
    }
    const float blastAge = clock_ - blastStart_;
    if (blastAge >= 0.0f && blastAge < lk::blastSeconds) {
        const float grow = progress(blastAge, lk::blastGrowSeconds);
        const float fade = 1.0f - progress(blastAge, lk::blastSeconds);
        const float r = lk::blastRadius * std::sqrt(grow);
        out.effects.push_back(sphere(blastAt_, r, faded(lk::blastFireColor, fade), 0.15f));
        out.effects.back().seeThrough = true;
        // The core fades with the square, so it is at a quarter of its strength when the fire is
        // at half.
        out.effects.push_back(sphere(blastAt_, 0.55f * r, faded(lk::blastCoreColor, fade * fade), 3.0f));
        out.effects.back().seeThrough = true;
        // Shakes are not added up: each effect offers its own and the strongest is used, so
        // several at once cannot throw the view further than the largest would.
        shake = std::max(shake, lk::blastShake * std::pow(1.0f - progress(blastAge, lk::blastShakeSeconds), 2.0f));
        out.veil = faded(lk::blastFlash, 1.0f - progress(blastAge, lk::blastFlashSeconds));
    }
    const float deadFor = clock_ - diedAt_;
    if (deadFor >= 0.0f && diedAt_ >= 0.0f) {
        // Smoke keeps rising through the wait, so it reads as a moment, not a frozen picture.
        for (int i = 0; i < lk::smokePuffs; ++i) {
            // Puffs are spaced evenly through one rise and start again at the bottom: four puffs
            // begin at 0, 0.25, 0.5 and 0.75 of the way up.
            const float phase = std::fmod(deadFor / lk::smokeRiseSeconds + float(i) / float(lk::smokePuffs), 1.0f);
            const glm::vec3 at =
                blastAt_ + glm::vec3(0.6f * std::sin(3.0f * float(i)), 1.0f + lk::smokeRise * phase, 0.0f);
            // The first factor fades the smoke in over 0.3 s, since some puffs start halfway up.
            // The second reaches zero at the top, which hides the jump back to the bottom.
            const float show = std::min(1.0f, deadFor / 0.3f) * (1.0f - phase);
            out.effects.push_back(sphere(at, 1.2f + 2.2f * phase, faded(lk::smokeColor, show), 0.0f));
        }
        const glm::vec4 dread = faded(lk::dreadVeil, progress(deadFor, lk::dreadSeconds));
        // The more opaque veil wins, so the blast's flash is not cut short while the dread is
        // still building up.
        if (dread.a > out.veil.a) out.veil = dread;
    }

    if (shadowShown_ && standing_) {
        // Measured from one unit below the character's position. Slightly negative heights are
        // allowed and give a full shadow; more than half a unit below the ground, none is drawn.
        const float height = player_.y - 1.0f - groundY_;
        if (height > -0.5f) {
            const float keep = 1.0f - progress(height, lk::shadowFadeHeight);
            // Raised by 0.03 so the disc does not flicker against the surface it lies on.
            out.effects.push_back(disc({player_.x, groundY_ + 0.03f, player_.z},
                                       lk::shadowRadius * (0.7f + 0.3f * keep), faded(lk::shadowColor, keep), 0.0f));
        }
    }
    for (const Pulse& p : pulses_) {
        const float t = progress(clock_ - p.start, lk::smashSeconds);
        // Runs to 1 at the top streak, so a longer streak gives a hotter ring as well as a wider
        // one and a stronger shake.
        const float hot = float(p.streak) / float(lk::smashTopStreak);
        const float r =
            lk::smashStartRadius + (lk::smashRadius + lk::smashRadiusPerStreak * float(p.streak)) * std::sqrt(t);
        out.effects.push_back(disc(p.at, r, faded(glm::mix(lk::smashColor, lk::smashHotColor, hot), 1.0f - t), 1.5f));
        shake = std::max(shake, (lk::smashShake + lk::smashShakePerStreak * float(p.streak)) * (1.0f - t));
    }
    if (blastAge >= 0.0f && blastAge < lk::blastSeconds) {
        const float t = progress(blastAge, lk::blastSeconds);
        out.effects.push_back(disc(blastAt_ - glm::vec3(0.0f, 1.0f, 0.0f), lk::blastShockRadius * std::sqrt(t),
                                   faded(lk::blastFireColor, 1.0f - t), 2.0f));
    }
    const float finishAge = clock_ - finishStart_;
    const float shockAge = clock_ - shockStart_;
    if (shockStart_ >= 0.0f) {
        // Two waves from the same spot, the second after a delay. A negative age means a wave has
        // yet to start.
        for (float delay : {0.0f, lk::finishSecondShockDelay}) {
            const float age = shockAge - delay;
            if (age < 0.0f || age > lk::finishShockSeconds) continue;
            const float t = progress(age, lk::finishShockSeconds);
            const float r = lk::finishShockRadius * std::sqrt(t);
            glm::mat4 m = glm::translate(glm::mat4(1.0f), shockAt_);
            // The extra 1 in y gives the dome some height from the start, when its radius is still
            // 0.
            m = glm::scale(m, glm::vec3(2.0f * r, 2.0f * r * lk::finishShockHeight + 1.0f, 2.0f * r));
            out.effects.push_back(
                {bd::MeshKind::sphere, m, faded(lk::finishShockColor, (1.0f - t) * (1.0f - t)), 1.5f});
        }
        // Timed by the first wave alone; progress() clamps, so this adds nothing once that wave is
        // over.
        shake = std::max(shake, lk::finishShake * std::pow(1.0f - progress(shockAge, lk::finishShockSeconds), 2.0f));
    }
    if (finishStart_ >= 0.0f) {
        const float flash = 1.0f - progress(finishAge, lk::finishFlashSeconds);
        // Written only while the flash lasts, so that afterwards a veil set earlier in this frame
        // is kept.
        if (flash > 0.0f) out.veil = faded(lk::finishFlash, flash);
    }
    const float confettiAge = clock_ - confettiStart_;
    for (const Confetti& c : confetti_) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), c.at);
        // The turn is worked out from the age, not stored per piece. Scaling comes last in code
        // and so applies first, which keeps each piece's proportions as it tumbles.
        m = glm::rotate(m, c.spin * confettiAge, c.spinAxis);
        m = glm::scale(m, lk::confettiSize * confettiSize_);
        // Full strength until the last 0.6 s: if confetti lasted 3 s, it would start to fade at
        // 2.4 s and be half gone at 2.7 s.
        const float keep = 1.0f - progress(confettiAge - (lk::confettiSeconds - 0.6f), 0.6f);
        out.effects.push_back({bd::MeshKind::quad, m, faded(lk::confettiColors[std::size_t(c.color)], keep), 0.6f});
    }
    if (shake > 0.0f) {
        // The three axes swing at unrelated rates, so the view jitters instead of sliding back and
        // forth along one line; depth moves half as far.
        const float w = twoPi * lk::shakeHertz * clock_;
        out.viewOffset = shake * glm::vec3(std::sin(w), std::sin(1.37f * w + 1.7f), 0.5f * std::sin(0.71f * w + 0.4f));
    }
}
