#include "probe/traceProbe.h"

#include "game/Fader.h"
#include "game/GlobalGameManager.h"
#include "level/levelLoader.h"
#include "platform/core/world.h"
#include "platform/ui/label.h"

namespace {
double rounded(double v) { return std::round(v * 1e6) / 1e6; }
}  // namespace

void traceProbe::fill(bd::World& world, nlohmann::ordered_json& line) {
    const GlobalGameManager* manager = GlobalGameManager::instance;
    line["level"] = manager ? nlohmann::ordered_json(manager->currentLevel) : nlohmann::ordered_json();
    line["coins"] = manager ? manager->coins : 0;

    if (world.loadCount() != loaderLoadCount_) {
        loaderLoadCount_ = world.loadCount();
        loader_ = world.findComponent<levelLoader>(true);
        lastReadCount_ = 0;
    }
    levelLoader* loader = loader_;
    nlohmann::ordered_json hud = nlohmann::ordered_json::object();
    hud["level"] = loader && loader->levelNumberText ? nlohmann::ordered_json(loader->levelNumberText->text())
                                                     : nlohmann::ordered_json();
    line["hud"] = std::move(hud);

    const Fader* fader = world.findComponent<Fader>();
    line["fade"] = fader && fader->start ? nlohmann::ordered_json(rounded(fader->alpha)) : nlohmann::ordered_json();

    if (loader && loader->readCount != lastReadCount_) {
        lastReadCount_ = loader->readCount;
        if (loader->levelError.empty())
            world.events().record(bd::TraceEvents::Event{
                {"type", "level_loaded"}, {"file", loader->levelDataFileName}, {"sets", loader->totalNumberOfSets}});
        else
            world.events().record(bd::TraceEvents::Event{
                {"type", "level_error"}, {"file", loader->levelDataFileName}, {"message", loader->levelError}});
    }
}
