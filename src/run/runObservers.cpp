/*
 * Fills the given hooks with lambdas that hold `this`, so the observers must outlive them; on each
 * observe the probe updates its view before the look director reads it.
 */
#include "run/runObservers.h"

#include "platform/app/engine.h"
#include "scenes/towerTemplates.h"

void runObservers::wire(bd::GameHooks& hooks, std::function<void(const bd::FrameEvents&)> alsoHear) {
    hooks.eventTypes = traceProbe::eventTypes();
    hooks.observe = [this](bd::Engine& engine) {
        probe_.observe(engine.world());
        look_.see(probe_.view());
    };
    hooks.probe = [this](bd::Engine& engine, nlohmann::ordered_json& line) { probe_.fill(engine.world(), line); };
    hooks.eventJson = &traceProbe::eventJson;
    hooks.listen = [this, alsoHear = std::move(alsoHear)](bd::Engine& engine, const bd::FrameEvents& events) {
        sound_.hear(engine, events);
        bd::RenderSettings& drawn = engine.renderSettings();
        // A null skybox counts as day, even if the night material were null too.
        const bool night = drawn.skybox && drawn.skybox == scenes::nightSkyMaterial();
        look_.hear(events, engine.world().time().unscaledDeltaTime, night, drawn);
        if (alsoHear) alsoHear(events);
    };
}
