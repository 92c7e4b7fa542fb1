// boxdive: the command line -> the app.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <system_error>

#include "game/GlobalGameManager.h"
#include "level/levelChecker.h"
#include "leveltools/levelMapCommand.h"
#include "leveltools/levelPlaytest.h"
#include "leveltools/levelWatch.h"
#include "platform/app/app.h"
#include "platform/app/engine.h"
#include "platform/services/data_folder.h"
#include "player/autoPlayer.h"
#include "run/runObservers.h"
#include "scenes/autoplayTuning.h"
#include "scenes/gameScenes.h"
#include "scenes/playerTuning.h"
#include "scenes/sceneNames.h"

// Each early branch ends the program before an engine exists: a command line that does not parse
// returns 2, help returns 0, and the level tools return their own status. What is left sets up the
// hooks and hands them to runApp, whose result is the exit status.
int main(int argc, char** argv) {
    const bd::CommandLineResult parsed = bd::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "boxdive: %s\n", parsed.error.c_str());
        return 2;
    }
    const bd::CommandLine& options = parsed.options;
    if (options.help) {
        std::fputs(bd::usageText(), stdout);
        return 0;
    }
    if (!options.levelMap.empty()) return runLevelMapCommand(options, std::cout, std::cerr);
    if (options.checkLevels) {
        // The shipped levels are read as the game reads them, inside their data folder.
        const characterReach& reach = scenes::player::reach;
        const std::filesystem::path path = options.checkLevelsDir;
        const long frames = options.frames.value_or(defaultPlayFrames);
        std::error_code ec;
        // An existing path that is not a folder is taken as a single level file. A path that does
        // not exist goes on to the folder check below. The error_code overloads make a failed
        // lookup answer false instead of throwing.
        if (!path.empty() && !std::filesystem::is_directory(path, ec) && std::filesystem::exists(path, ec)) {
            const int checked = checkLevelFile(path, reach, std::cout);
            // The worse status wins: a check of 1 and a play of 0 give 1. The file is played even
            // when its check failed.
            return options.play ? std::max(checked, playLevelFile(path, frames, std::cout)) : checked;
        }
        std::filesystem::path dir = path;
        int checked = 0;
        if (!dir.empty()) {
            checked = checkLevelFolder(dir, reach, std::cout);
        } else {
            const bd::DataFolder data(options.dataDir.empty() ? bd::DataFolder::defaultRoot()
                                                              : std::filesystem::path(options.dataDir));
            dir = data.root() / "levels";
            checked = checkLevelFolder(data, "levels", reach, std::cout);
        }
        // Unlike the single file, a folder whose check returned 2 is not played; a status of 1
        // still is.
        if (!options.play || checked == 2) return checked;
        return std::max(checked, playLevelFolder(dir, frames, std::cout));
    }

    bd::GameHooks hooks;
    hooks.launchScene = scenes::launch;
    hooks.registerScenes = scenes::registerAll;
    hooks.afterLaunch = [](bd::Engine&, const bd::CommandLine& o) -> std::string {
        if (!o.level) return {};
        // Needs the launch scene to have set the instance already, as the pointer is used
        // unchecked; runApp calls this hook after that scene has booted.
        GlobalGameManager* manager = GlobalGameManager::instance;
        if (const std::string why = manager->levels.refusal(*o.level); !why.empty())
            return "--level " + std::to_string(*o.level) + ": " + why;
        manager->currentLevel = *o.level;
        return {};
    };
    runObservers observers(options.mute);
    observers.wire(hooks);
    hooks.autoplay = [](bd::Engine& engine) -> std::function<void()> {
        // The returned function shares ownership, so the player lives as long as the loop keeps
        // its input source.
        auto player = std::make_shared<autoPlayer>(engine.world(), engine.input(), scenes::autoplayTuning);
        return [player] { player->feed(); };
    };
    hooks.watch = [](bd::Engine& engine) -> std::function<std::vector<std::string>()> {
        auto watch = std::make_shared<levelWatch>(engine.world());
        return [watch] { return watch->poll(); };
    };
    return bd::runApp(options, hooks);
}
