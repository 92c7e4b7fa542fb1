/*
 * Watches the scene's player, camera, level loader and HUD from outside and reports what it finds
 * in two forms. observe pushes an event for what changed since its last call and refreshes the
 * view, fill writes the present values into a trace line, and eventJson later turns a pushed event
 * into JSON. observe and fill both go through lookUp first, so they share component pointers that
 * are searched again after a scene load. Changes are found by comparing counters and flags with
 * remembered ones, so the watched classes need not know of the probe.
 */
#include "probe/traceProbe.h"

#include "camera/cameraController.h"
#include "camera/cameraTrace.h"
#include "game/Fader.h"
#include "game/GlobalGameManager.h"
#include "hazards/dynamiteScript.h"
#include "hazards/myBoxScript.h"
#include "hazards/myBoxScriptEOL.h"
#include "hud/ScoreManager.h"
#include "hud/commentsScript.h"
#include "hud/levelProgresionScript.h"
#include "hud/powerSliderScript.h"
#include "level/levelLoader.h"
#include "platform/anim/animator.h"
#include "platform/core/frame_events.h"
#include "platform/core/trace_fields.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "player/mainSphere.h"
#include "probe/gameEvent.h"
#include "probe/playerTrace.h"
#include "runner/playerManager.h"
#include "scenes/runnerTuning.h"
#include "world/worldGenerator.h"

namespace {
// The fields this probe adds to a line (events come after), and those of its hud.
constexpr std::size_t lineFields = 9;
constexpr std::size_t hudFields = 8;

// Six decimals: 0.1234567 scales to 123456.7, rounds to 123457 and comes back as 0.123457.
double rounded(double v) { return std::round(v * 1e6) / 1e6; }

// A missing label gives JSON null, which a reader can tell from a label whose text is empty.
nlohmann::ordered_json textOf(const bd::Label* label) {
    return label ? nlohmann::ordered_json(label->text()) : nlohmann::ordered_json();
}

// The end panel's button on show; null while neither is shown.
const bd::SceneObject* shownPanelButton(const ScoreManager& score) {
    // The order decides when both buttons are active: the next-level button wins.
    for (const bd::SceneObject* button : {score.nextLevelBtn, score.goHomeBtn})
        if (button && button->activeInHierarchy()) return button;
    return nullptr;
}

// The bubble's text while it is up: shown and not yet played out by its hide animation.
nlohmann::ordered_json shownComment(const commentsScript* comments) {
    if (!comments || !comments->sceneObject().activeInHierarchy() || !comments->commentText) return nullptr;
    // Hashed once, on the first call that gets this far, then compared as a number. The bubble
    // counts as gone from the moment its hide trigger is the last one fired, even though its
    // object is still active.
    static const int hideHash = bd::Animator::stringToHash("hideComment");
    if (comments->commentAnimator && comments->commentAnimator->lastTrigger() == hideHash) return nullptr;
    return comments->commentText->text();
}

// A missing slider reads 0, the same as one standing at zero.
double sliderValue(const bd::Slider* slider) { return slider ? rounded(slider->value()) : 0.0; }

// The side-view runner of its own scene, while it is active; grounded: resting on the ground's top.
nlohmann::ordered_json runnerLine(const playerManager* runner) {
    if (!runner || !runner->sceneObject().activeInHierarchy() || !runner->rigidBody2D) return nullptr;
    // Indexed below by the numeric value of playerManager's state, so the names must keep the
    // order of that enum and a state added there needs a name here.
    static constexpr const char* stateNames[] = {"running", "jumping", "falling"};
    const glm::vec3 p = runner->transform().position();
    const glm::vec2 v = runner->rigidBody2D->velocity();
    // Both tests are needed: at the top of a jump the vertical speed is near zero but the height
    // is off, and just before touchdown the height fits but the speed does not.
    const bool grounded =
        std::abs(p.y - (scenes::runner::groundTop + scenes::runner::radius)) < 0.02f && std::abs(v.y) < 0.05f;
    using bd::traceFields::append;
    nlohmann::ordered_json out = bd::traceFields::object(5);
    append(out, "state", stateNames[static_cast<int>(playerManager::playerState)]);
    append(out, "pos", nlohmann::ordered_json::array({rounded(p.x), rounded(p.y)}));
    append(out, "velocity", nlohmann::ordered_json::array({rounded(v.x), rounded(v.y)}));
    append(out, "grounded", grounded);
    append(out, "jumps", runner->numberOfJumps);
    return out;
}
}  // namespace

const std::vector<std::string>& traceProbe::eventTypes() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. The names come in the order of the event kinds.
    static const std::vector<std::string> types(gameEventNames.begin(), gameEventNames.end());
    return types;
}

void traceProbe::lookUp(bd::World& world) {
    // The searches below run once per scene load; until the count changes, the pointers found last
    // time are reused.
    if (world.loadCount() == loaderLoadCount_) return;
    loaderLoadCount_ = world.loadCount();
    player_ = world.findComponent<mainSphere>(true);
    camera_ = world.findComponent<cameraController>(true);
    runner_ = world.sceneName() == "runner" ? world.findComponent<playerManager>(true) : nullptr;
    // Forgets what was seen of the previous character, so its counters are not compared with those
    // of the new one.
    playerEvents_.watch(player_);
    loader_ = world.findComponent<levelLoader>(true);
    // Starting from zero lets a loader that has already read its file, or a generator that has
    // already built sets, still be reported. The last-seen counts of sticks and boxes are left
    // alone, since they follow static counters and not a component of the scene.
    lastReadCount_ = 0;
    lastSetIndex_ = 0;
    comments_ = world.findComponent<commentsScript>(true);
    powerSlider_ = world.findComponent<powerSliderScript>(true);
    levelProgress_ = world.findComponent<levelProgresionScript>(true);
}

void traceProbe::observe(bd::World& world) {
    lookUp(world);
    bd::FrameEvents& events = world.events();
    const GlobalGameManager* manager = GlobalGameManager::instance;
    const ScoreManager* score = ScoreManager::instance;
    const bool panelOpen = score && score->scorePanel && score->scorePanel->activeInHierarchy();
    // Pushed on the change from closed to open, so a panel that stays up is reported once. The
    // manager is needed for the best score, and its currentLevel must be a valid index into
    // highScores.
    if (panelOpen && !panelWasOpen_ && manager) {
        const bd::SceneObject* button = shownPanelButton(*score);
        events.push({.kind = eventKind(gameEvent::endPanel),
                     .first = score->currentScore,
                     .second = manager->highScores[static_cast<std::size_t>(manager->currentLevel)],
                     .text = button ? events.keep(button->name()) : bd::FrameEvent::noText});
    }
    // Updated on each call, open or not, so that closing the panel arms the event again.
    panelWasOpen_ = panelOpen;

    // One event however far the count moved, describing the loader as it is now. An empty
    // levelError is what marks the read as a success.
    if (levelLoader* loader = loader_; loader && loader->readCount != lastReadCount_) {
        lastReadCount_ = loader->readCount;
        if (loader->levelError.empty())
            events.push({.kind = eventKind(gameEvent::levelLoaded),
                         .first = loader->totalNumberOfSets,
                         .text = events.keep(loader->levelDataFileName)});
        else
            events.push({.kind = eventKind(gameEvent::levelError),
                         .text = events.keep(loader->levelDataFileName),
                         .otherText = events.keep(loader->levelError)});
    }
    // Catches up one set at a time: with 2 remembered and setIndex at 5, it pushes sets 2, 3 and 4
    // and ends level with the generator.
    if (const worldGenerator* generator = worldGenerator::instance)
        for (; lastSetIndex_ < generator->setIndex; ++lastSetIndex_)
            events.push({.kind = eventKind(gameEvent::setBuilt), .first = lastSetIndex_});
    // These four loops push one event per count, so three boxes broken since the last call give
    // three events. Events come out grouped by kind, not in the order in which things happened.
    for (; lastTntExploded_ < dynamiteScript::explodedCount; ++lastTntExploded_)
        events.push({.kind = eventKind(gameEvent::tntExploded)});
    for (; lastTntRemoved_ < dynamiteScript::removedCount; ++lastTntRemoved_)
        events.push({.kind = eventKind(gameEvent::tntRemoved)});
    for (; lastBoxBroken_ < myBoxScript::brokenCount; ++lastBoxBroken_)
        events.push({.kind = eventKind(gameEvent::boxBroken)});
    for (; lastEolBoxBroken_ < myBoxScriptEOL::brokenCount; ++lastEolBoxBroken_)
        events.push({.kind = eventKind(gameEvent::eolBoxBroken)});
    playerEvents_.recordEvents(events);

    // Cleared first because see sets it to true and is skipped without a character. The other
    // player fields then keep their old values, so a reader must check this flag before using
    // them.
    view_.player = false;
    if (player_) playerTrace::see(*player_, view_);
    view_.camera = camera_ != nullptr;
    if (camera_) {
        // The view takes its numbers from the camera's trace numbers, narrowed to float.
        const cameraTraceNumbers n = cameraTraceNumbersOf(*camera_);
        view_.cameraPos = glm::vec3(n.pos);
        view_.pitch = static_cast<float>(n.pitch);
        view_.yaw = static_cast<float>(n.yaw);
    }
}

void traceProbe::fill(bd::World& world, nlohmann::ordered_json& line) {
    using bd::traceFields::append;
    // Repeated here so that fill works whether or not observe has run since the scene was loaded.
    lookUp(world);
    // The line holds none of these fields yet: each is appended, with room made up front (an
    // ordered object is a vector, and growing it moves every field already in it).
    if (line.is_null()) line = nlohmann::ordered_json::object();
    // get_ref throws when the value is not an object, which is why a null line is turned into one
    // just above.
    line.get_ref<nlohmann::ordered_json::object_t&>().reserve(line.size() + lineFields);
    const GlobalGameManager* manager = GlobalGameManager::instance;
    append(line, "level", manager ? nlohmann::ordered_json(manager->currentLevel) : nlohmann::ordered_json());
    append(line, "player", player_ ? playerTrace::line(*player_) : nlohmann::ordered_json());
    append(line, "camera", camera_ ? cameraTrace(*camera_) : nlohmann::ordered_json());
    const ScoreManager* score = ScoreManager::instance;
    // Without a score manager the score is 0, and coins do the same without a game manager, while
    // the level above becomes null.
    append(line, "score", score ? score->currentScore : 0);
    append(line, "coins", manager ? manager->coins : 0);

    const levelLoader* loader = loader_;
    nlohmann::ordered_json hud = bd::traceFields::object(hudFields);
    append(hud, "level",
           loader && loader->levelNumberText ? nlohmann::ordered_json(loader->levelNumberText->text())
                                             : nlohmann::ordered_json());
    const bool panelOpen = score && score->scorePanel && score->scorePanel->activeInHierarchy();
    append(hud, "coins", textOf(score ? score->coinLabelText : nullptr));
    append(hud, "score", textOf(score ? score->scoreLabelText : nullptr));
    append(hud, "best", textOf(score ? score->bestScoreLabelText : nullptr));
    append(hud, "panel", panelOpen);
    // Looked up whether or not the panel is open, so this field depends on the buttons' own active
    // state.
    const bd::SceneObject* button = score ? shownPanelButton(*score) : nullptr;
    append(hud, "button", button ? nlohmann::ordered_json(button->name()) : nlohmann::ordered_json());
    append(hud, "comment", shownComment(comments_));
    append(hud, "power", sliderValue(powerSlider_ ? powerSlider_->slider : nullptr));
    append(hud, "progress", sliderValue(levelProgress_ ? levelProgress_->slider : nullptr));
    append(line, "hud", std::move(hud));

    // The last entry of the live list speaks for all: if that fader has not started, the field is
    // null even when an earlier one has.
    const Fader* fader = Fader::live.empty() ? nullptr : Fader::live.back();
    append(line, "fade",
           fader && fader->start ? nlohmann::ordered_json(rounded(fader->alpha)) : nlohmann::ordered_json());
    // In other scenes the line has no such field at all; in the runner scene it is there, but null
    // while the runner is missing or inactive.
    if (world.sceneName() == "runner") append(line, "runner", runnerLine(runner_));
}

nlohmann::ordered_json traceProbe::eventJson(const bd::FrameEvents& events, const bd::FrameEvent& e) {
    using bd::traceFields::append;
    using Json = nlohmann::ordered_json;
    // Game events are numbered after the engine's, so an engine event gives a negative index and a
    // null result, as does a number past the last name.
    const int index = e.kind - bd::firstGameEvent;
    if (index < 0 || index >= static_cast<int>(gameEventNames.size())) return Json();
    // Usable as a C string because each name is a view of a whole string literal, which ends in a
    // zero.
    const char* type = gameEventNames[static_cast<std::size_t>(index)].data();
    // An event carries its texts as indices into the FrameEvents it was pushed to, so events must
    // be that same object, still holding them.
    const auto text = [&](int i) { return std::string(events.text(i)); };
    Json out;
    switch (static_cast<gameEvent>(e.kind)) {
        case gameEvent::levelLoaded:
            out = bd::traceFields::object(3);
            append(out, "type", type);
            append(out, "file", text(e.text));
            append(out, "sets", static_cast<int>(e.first));
            return out;
        case gameEvent::levelError:
            out = bd::traceFields::object(3);
            append(out, "type", type);
            append(out, "file", text(e.text));
            append(out, "message", text(e.otherText));
            return out;
        case gameEvent::setBuilt:
            out = bd::traceFields::object(2);
            append(out, "type", type);
            append(out, "index", static_cast<int>(e.first));
            return out;
        case gameEvent::endPanel:
            out = bd::traceFields::object(4);
            append(out, "type", type);
            append(out, "score", static_cast<int>(e.first));
            append(out, "best", static_cast<int>(e.second));
            // noText has to be tested before the lookup, as it marks the absence of a text; the
            // field is then written as null and not left out.
            append(out, "button", e.text == bd::FrameEvent::noText ? Json() : Json(text(e.text)));
            return out;
        case gameEvent::landed:
            out = bd::traceFields::object(2);
            append(out, "type", type);
            // Already rounded when playerTrace pushed it.
            append(out, "y", e.number);
            return out;
        case gameEvent::fever:
            out = bd::traceFields::object(2);
            append(out, "type", type);
            append(out, "on", e.flag);
            return out;
        case gameEvent::playerLevel:
            out = bd::traceFields::object(2);
            append(out, "type", type);
            append(out, "level", static_cast<int>(e.first));
            return out;
        case gameEvent::finish:
            out = bd::traceFields::object(2);
            append(out, "type", type);
            append(out, "kind", e.flag ? "bounce" : "dance");
            return out;
        // These kinds carry nothing beyond their name, so they share one result.
        case gameEvent::tntExploded:
        case gameEvent::tntRemoved:
        case gameEvent::boxBroken:
        case gameEvent::eolBoxBroken:
        case gameEvent::coin:
        case gameEvent::died:
        case gameEvent::diveGoal: return bd::traceFields::event(type);
    }
    // Not reached for the kinds named in gameEventNames, since each has a case above. A new kind
    // needs both a name and a case, or it ends here as null.
    return Json();
}

// These four read the running static counters directly and not the last-seen values, so after a
// smash they can be ahead of the pushed events until observe runs again.
int traceProbe::tntExplodedSoFar() { return dynamiteScript::explodedCount; }
int traceProbe::tntRemovedSoFar() { return dynamiteScript::removedCount; }
int traceProbe::boxesBrokenSoFar() { return myBoxScript::brokenCount; }
int traceProbe::endOfLevelBoxesBrokenSoFar() { return myBoxScriptEOL::brokenCount; }
