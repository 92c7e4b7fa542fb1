/*
 * Turns the events of a frame into sounds. hear() is meant to run once a frame: it counts the
 * frame, leaves early if nothing listens, loads the bank on first need and sets the mute before
 * playing. Most events are answered inside the loop, while broken boxes are only noted there and
 * answered once after it. The smash step, the frame count and the crumble count carry over from
 * one frame to the next.
 */
#include "sound/soundDirector.h"

#include <algorithm>
#include <cmath>

#include "game/GlobalGameManager.h"
#include "platform/app/engine.h"
#include "platform/core/frame_events.h"
#include "platform/ui/button.h"
#include "probe/gameEvent.h"
#include "scenes/soundBank.h"

namespace snd = scenes::sound;

// Starts from the clicks already counted, so that earlier ones are not played on the first frame.
soundDirector::soundDirector(bool mutedByCommandLine)
    : mutedByCommandLine_(mutedByCommandLine), clicksHeard_(bd::Button::clicksSoFar()) {}

void soundDirector::hear(bd::Engine& engine, const bd::FrameEvents& events) {
    bd::Audio& audio = engine.audio();
    // Counted before the early return, so that the crumble spacing below is measured in real
    // frames.
    ++frame_;
    // Nothing listens (a headless run without --audio): nothing is synthesized either.
    if (!audio.heard()) return;
    if (!bankLoaded_) {
        audio.setBank(snd::bank());
        bankLoaded_ = true;
    }
    const GlobalGameManager* manager = GlobalGameManager::instance;
    audio.setMuted(mutedByCommandLine_ || (manager && manager->isMuted));

    // A click is heard while the sound is on: unmuting clicks, muting is silent at once.
    const long clicks = bd::Button::clicksSoFar();
    // Compares totals, so several clicks within one frame make a single sound.
    if (clicks != clicksHeard_) audio.play(snd::click, snd::clickGain);
    clicksHeard_ = clicks;

    // One smash a frame however many boxes broke in it; louder for more.
    int broken = 0;
    bool endOfLevelBroken = false;
    for (const bd::FrameEvent& e : events) {
        switch (e.kind) {
            case eventKind(gameEvent::boxBroken): ++broken; break;
            case eventKind(gameEvent::eolBoxBroken): endOfLevelBroken = true; break;
            case eventKind(gameEvent::coin): audio.play(snd::coin, snd::coinGain); break;
            case eventKind(gameEvent::fever):
                // The event also comes with its flag unset, which stays silent.
                if (e.flag) audio.play(snd::feverStart);
                break;
            case eventKind(gameEvent::playerLevel): {
                const int level = static_cast<int>(e.first);
                if (level > 0)
                    audio.play(snd::feverLevel, 1.0f, std::pow(snd::feverLevelRatePerLevel, float(level - 1) / 2.0f));
                break;
            }
            case eventKind(gameEvent::tntExploded): audio.play(snd::tnt); break;
            case eventKind(gameEvent::died):
                audio.play(snd::died);
                smashStep_ = 0;
                break;
            case eventKind(gameEvent::landed):
                audio.play(snd::landing, snd::landingGain);
                smashStep_ = 0;
                break;
            case eventKind(gameEvent::finish):
                audio.play(snd::win);
                smashStep_ = 0;
                break;
            case eventKind(gameEvent::endPanel): audio.play(snd::endPanel); break;
            case eventKind(bd::EngineEvent::sceneLoaded): smashStep_ = 0; break;
            default: break;
        }
    }
    if (broken > 0) {
        // Twelve semitones double the rate: step 0 plays at 1, step 12 at 2, and the top step 18
        // at about 2.83.
        const float rate = std::exp2(static_cast<float>(smashStep_) * snd::smashSemitonesPerStep / 12.0f);
        // One box gives a gain of 0.8, two give 0.9, three or more the full 1.
        audio.play(snd::smash, std::min(1.0f, 0.7f + 0.1f * static_cast<float>(broken)), rate);
        // Raised after playing, so the first smash after a reset sounds at the plain pitch. A
        // landing in the same frame has already reset the step, whatever the order of the events.
        smashStep_ = std::min(smashStep_ + 1, snd::smashTopStep);
    }
    // After a crumble in frame 100 the next can come in frame 104. The starting value of -1000
    // lets the first one through at once.
    if (endOfLevelBroken && frame_ - lastCrumbleFrame_ >= snd::crumbleEveryFrames) {
        lastCrumbleFrame_ = frame_;
        constexpr int cycle = sizeof(snd::crumbleRates) / sizeof(snd::crumbleRates[0]);
        audio.play(snd::crumble, 0.8f, snd::crumbleRates[crumbles_++ % cycle]);
    }
}
