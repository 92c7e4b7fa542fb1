/*
 * Builds the game part of a trace line once per call and records the events that happened since
 * the call before. Objects of the scene are looked up again only when the world's load count
 * changes; managers and break counters are read from static members. Events come from comparing
 * current values with the last ones seen, which are then updated, so each change is reported once.
 * The character's own fields and events are delegated to playerTrace, which is pointed at the new
 * character before it is read.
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
#include "platform/core/trace_fields.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "player/mainSphere.h"
#include "player/playerTrace.h"
#include "runner/playerManager.h"
#include "scenes/runnerTuning.h"
#include "world/worldGenerator.h"

namespace {
// The fields this probe adds to a line (events come after), and those of its hud.
constexpr std::size_t lineFields = 9;
constexpr std::size_t hudFields = 8;

double rounded(double v) { return std::round(v * 1e6) / 1e6; }

// A missing label gives JSON null, which keeps it apart from a label whose text is empty.
nlohmann::ordered_json textOf(const bd::Label* label) {
    return label ? nlohmann::ordered_json(label->text()) : nlohmann::ordered_json();
}

// The end panel's button on show, by its object's name; null while neither is shown.
nlohmann::ordered_json shownPanelButton(const ScoreManager& score) {
    // The next-level button is tried first, so it wins if both are active.
    for (const bd::SceneObject* button : {score.nextLevelBtn, score.goHomeBtn})
        if (button && button->activeInHierarchy()) return button->name();
    return nullptr;
}

// The bubble's text while it is up: shown and not yet played out by its hide animation.
nlohmann::ordered_json shownComment(const commentsScript* comments) {
    if (!comments || !comments->sceneObject().activeInHierarchy() || !comments->commentText) return nullptr;
    // Hashed on the first call that gets this far and then kept, since this runs for every line.
    static const int hideHash = bd::Animator::stringToHash("hideComment");
    // The object can still be active after the hide trigger was fired, so the last trigger decides
    // whether the bubble counts as up.
    if (comments->commentAnimator && comments->commentAnimator->lastTrigger() == hideHash) return nullptr;
    return comments->commentText->text();
}

// A missing slider reads as 0, the same as one standing at 0.
double sliderValue(const bd::Slider* slider) { return slider ? rounded(slider->value()) : 0.0; }

// The side-view runner of its own scene, while it is active; grounded: resting on the ground's top.
nlohmann::ordered_json runnerLine(const playerManager* runner) {
    // The body is required because the velocity is read from it below; without it the whole entry
    // is null.
    if (!runner || !runner->sceneObject().activeInHierarchy() || !runner->rigidBody2D) return nullptr;
    // Indexed by the value of PlayerState, so the names must stay in the order of that enum: 0
    // running, 1 jumping, 2 falling.
    static constexpr const char* stateNames[] = {"running", "jumping", "falling"};
    const glm::vec3 p = runner->transform().position();
    const glm::vec2 v = runner->rigidBody2D->velocity();
    // Height alone is not enough: in the first moments of a jump the runner is still within 0.02
    // of its rest height but already moves up faster than 0.05.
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

// The list is kept by hand. A new event type recorded here or in playerTrace must be added to it
// as well.
const std::vector<std::string>& traceProbe::eventTypes() {
    static const std::vector<std::string> types = {"level_loaded", "level_error", "set_built",      "tnt_exploded",
                                                   "tnt_removed",  "box_broken",  "eol_box_broken", "end_panel",
                                                   "landed",       "coin",        "fever",          "player_level",
                                                   "died",         "finish",      "dive_goal"};
    return types;
}

void traceProbe::fill(bd::World& world, nlohmann::ordered_json& line) {
    using bd::traceFields::append;
    // The line holds none of these fields yet: each is appended, with room made up front (an
    // ordered object is a vector, and growing it moves every field already in it).
    if (line.is_null()) line = nlohmann::ordered_json::object();
    // get_ref throws if the line is neither null nor an object. The current size is added because
    // the caller may have put fields in already.
    line.get_ref<nlohmann::ordered_json::object_t&>().reserve(line.size() + lineFields);
    const GlobalGameManager* manager = GlobalGameManager::instance;
    append(line, "level", manager ? nlohmann::ordered_json(manager->currentLevel) : nlohmann::ordered_json());
    // The load count is compared here but not stored yet: the second block below makes the same
    // test and must still see the change. Storing it here would leave the loader and HUD pointers
    // on the previous scene's objects.
    if (world.loadCount() != loaderLoadCount_) {
        player_ = world.findComponent<mainSphere>(true);
        camera_ = world.findComponent<cameraController>(true);
        // Other scenes skip the search and clear the pointer, so no runner of an earlier scene is
        // kept.
        runner_ = world.sceneName() == "runner" ? world.findComponent<playerManager>(true) : nullptr;
        playerEvents_.watch(player_);
    }
    append(line, "player", player_ ? playerTrace::line(*player_) : nlohmann::ordered_json());
    append(line, "camera", camera_ ? cameraTrace(*camera_) : nlohmann::ordered_json());
    const ScoreManager* score = ScoreManager::instance;
    append(line, "score", score ? score->currentScore : 0);
    append(line, "coins", manager ? manager->coins : 0);

    if (world.loadCount() != loaderLoadCount_) {
        // Stored only now that both blocks have seen the new load.
        loaderLoadCount_ = world.loadCount();
        loader_ = world.findComponent<levelLoader>(true);
        // Zeroed with the new loader, so a level it has already read by this call is still
        // reported.
        lastReadCount_ = 0;
        lastSetIndex_ = 0;
        comments_ = world.findComponent<commentsScript>(true);
        powerSlider_ = world.findComponent<powerSliderScript>(true);
        levelProgress_ = world.findComponent<levelProgresionScript>(true);
    }
    levelLoader* loader = loader_;
    nlohmann::ordered_json hud = bd::traceFields::object(hudFields);
    append(hud, "level",
           loader && loader->levelNumberText ? nlohmann::ordered_json(loader->levelNumberText->text())
                                             : nlohmann::ordered_json());
    // The panel counts as open only if its parents are active too.
    const bool panelOpen = score && score->scorePanel && score->scorePanel->activeInHierarchy();
    append(hud, "coins", textOf(score ? score->coinLabelText : nullptr));
    append(hud, "score", textOf(score ? score->scoreLabelText : nullptr));
    append(hud, "best", textOf(score ? score->bestScoreLabelText : nullptr));
    append(hud, "panel", panelOpen);
    append(hud, "button", score ? shownPanelButton(*score) : nlohmann::ordered_json());
    // Only the step from closed to open records the event. It takes the button from the hud
    // object, so it has to stand after that field is appended and before hud is moved into the
    // line.
    if (panelOpen && !panelWasOpen_ && manager)
        world.events().record(
            bd::TraceEvents::Event{{"type", "end_panel"},
                                   {"score", score->currentScore},
                                   {"best", manager->highScores[static_cast<std::size_t>(manager->currentLevel)]},
                                   {"button", hud["button"]}});
    panelWasOpen_ = panelOpen;
    append(hud, "comment", shownComment(comments_));
    append(hud, "power", sliderValue(powerSlider_ ? powerSlider_->slider : nullptr));
    append(hud, "progress", sliderValue(levelProgress_ ? levelProgress_->slider : nullptr));
    append(line, "hud", std::move(hud));

    // When several faders are live, the last in the list is the one reported; one that has not
    // started gives null.
    const Fader* fader = Fader::live.empty() ? nullptr : Fader::live.back();
    append(line, "fade",
           fader && fader->start ? nlohmann::ordered_json(rounded(fader->alpha)) : nlohmann::ordered_json());
    // Outside the runner scene the key is left out altogether; inside it, an inactive or missing
    // runner gives the key with null.
    if (world.sceneName() == "runner") append(line, "runner", runnerLine(runner_));

    // Any change of the count means a read took place. Several reads between two calls give one
    // event, describing the loader's latest result.
    if (loader && loader->readCount != lastReadCount_) {
        lastReadCount_ = loader->readCount;
        if (loader->levelError.empty())
            world.events().record(bd::TraceEvents::Event{
                {"type", "level_loaded"}, {"file", loader->levelDataFileName}, {"sets", loader->totalNumberOfSets}});
        else
            world.events().record(bd::TraceEvents::Event{
                {"type", "level_error"}, {"file", loader->levelDataFileName}, {"message", loader->levelError}});
    }

    // Sets are numbered from 0. If the last index was 2 and the generator now stands at 4, events
    // for 2 and 3 are recorded and the index ends at 4.
    if (const worldGenerator* generator = worldGenerator::instance)
        for (; lastSetIndex_ < generator->setIndex; ++lastSetIndex_)
            world.events().record(bd::TraceEvents::Event{{"type", "set_built"}, {"index", lastSetIndex_}});
    // These four counters are static and run on across scene loads, so the last values seen are
    // not reset with the scene. Each break gets its own event, even when several fall in one
    // frame.
    for (; lastTntExploded_ < dynamiteScript::explodedCount; ++lastTntExploded_)
        world.events().record(bd::traceFields::event("tnt_exploded"));
    for (; lastTntRemoved_ < dynamiteScript::removedCount; ++lastTntRemoved_)
        world.events().record(bd::traceFields::event("tnt_removed"));
    for (; lastBoxBroken_ < myBoxScript::brokenCount; ++lastBoxBroken_)
        world.events().record(bd::traceFields::event("box_broken"));
    for (; lastEolBoxBroken_ < myBoxScriptEOL::brokenCount; ++lastEolBoxBroken_)
        world.events().record(bd::traceFields::event("eol_box_broken"));
    // Comes last, so the character's events follow the level and box events recorded by this call.
    playerEvents_.recordEvents(world.events());
}

// These four supply the starting values of the probe's counters, so breaks from before the probe
// was made are not reported. Defined here, they spare the header the hazard includes.
int traceProbe::tntExplodedSoFar() { return dynamiteScript::explodedCount; }
int traceProbe::tntRemovedSoFar() { return dynamiteScript::removedCount; }
int traceProbe::boxesBrokenSoFar() { return myBoxScript::brokenCount; }
int traceProbe::endOfLevelBoxesBrokenSoFar() { return myBoxScriptEOL::brokenCount; }
