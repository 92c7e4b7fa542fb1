/*
 * Answers one frame's events with sounds. It expects one call of hear a frame, since it counts
 * frames by those calls and spaces the crumble by that count. Breaks are only noted in the event
 * loop and played after it, so smash and crumble each sound at most once a frame, while the other
 * events play inside the loop. The pitch step and the counters carry over between calls.
 */
#include "sound/soundDirector.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/GlobalGameManager.h"
#include "platform/app/engine.h"
#include "platform/ui/button.h"
#include "scenes/soundBank.h"

namespace snd = scenes::sound;

// Starting from the present count keeps clicks made before this object existed from being played.
soundDirector::soundDirector(bool mutedByCommandLine)
    : mutedByCommandLine_(mutedByCommandLine), clicksHeard_(bd::Button::clicksSoFar()) {}

void soundDirector::hear(bd::Engine& engine, const std::vector<nlohmann::ordered_json>& events) {
    bd::Audio& audio = engine.audio();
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
    // Several clicks since the last count give one sound.
    if (clicks != clicksHeard_) audio.play(snd::click, snd::clickGain);
    clicksHeard_ = clicks;

    // One smash a frame however many boxes broke in it; louder for more.
    int broken = 0;
    bool endOfLevelBroken = false;
    for (const nlohmann::ordered_json& e : events) {
        const std::string type = e.value("type", "");
        if (type == "box_broken") {
            ++broken;
        } else if (type == "eol_box_broken") {
            endOfLevelBroken = true;
        } else if (type == "coin") {
            audio.play(snd::coin, snd::coinGain);
        } else if (type == "fever") {
            if (e.value("on", false)) audio.play(snd::feverStart);
        } else if (type == "player_level") {
            const int level = e.value("level", 0);
            // Level 1 plays at rate 1 and level 3 at exactly feverLevelRatePerLevel; a missing
            // level counts as 0 and stays silent.
            if (level > 0)
                audio.play(snd::feverLevel, 1.0f, std::pow(snd::feverLevelRatePerLevel, float(level - 1) / 2.0f));
        } else if (type == "tnt_exploded") {
            audio.play(snd::tnt);
        } else if (type == "died") {
            audio.play(snd::died);
            smashStep_ = 0;
        } else if (type == "landed") {
            audio.play(snd::landing, snd::landingGain);
            smashStep_ = 0;
        } else if (type == "finish") {
            audio.play(snd::win);
            smashStep_ = 0;
        } else if (type == "end_panel") {
            audio.play(snd::endPanel);
        } else if (type == "scene_loaded") {
            smashStep_ = 0;
        }
    }
    if (broken > 0) {
        // Twelve semitones double the rate, and step 0 gives 1. A landing or death in the same
        // frame has already reset the step, whatever the order of the events, so this smash then
        // plays at the base rate.
        const float rate = std::exp2(static_cast<float>(smashStep_) * snd::smashSemitonesPerStep / 12.0f);
        // One box gives a gain of 0.8, three or more give 1.
        audio.play(snd::smash, std::min(1.0f, 0.7f + 0.1f * static_cast<float>(broken)), rate);
        smashStep_ = std::min(smashStep_ + 1, snd::smashTopStep);
    }
    // A break that comes too soon after the last crumble is dropped, not saved for later.
    if (endOfLevelBroken && frame_ - lastCrumbleFrame_ >= snd::crumbleEveryFrames) {
        lastCrumbleFrame_ = frame_;
        constexpr int cycle = sizeof(snd::crumbleRates) / sizeof(snd::crumbleRates[0]);
        audio.play(snd::crumble, 0.8f, snd::crumbleRates[crumbles_++ % cycle]);
    }
}
