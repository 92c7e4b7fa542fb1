#include "leveltools/levelWatch.h"

#include <system_error>

#include "game/Fader.h"
#include "game/GlobalGameManager.h"
#include "level/levelFileReader.h"
#include "level/levelLoader.h"
#include "platform/core/world.h"
#include "platform/services/data_folder.h"
#include "scenes/sceneNames.h"

namespace {
// Enough of a broken file's problems to point at the edit; the checker lists them all.
constexpr std::size_t problemsShown = 4;
}  // namespace

levelWatch::levelWatch(bd::World& world) : world_(world) { levelLoader::keepsLastGoodLevel = true; }

levelWatch::~levelWatch() { levelLoader::keepsLastGoodLevel = false; }

levelWatch::stamp levelWatch::stampOf(const std::filesystem::path& file) {
    std::error_code ec;
    stamp s;
    s.written = std::filesystem::last_write_time(file, ec);
    if (ec) return {};
    s.size = std::filesystem::file_size(file, ec);
    s.exists = !ec;
    return s;
}

const std::vector<std::string>& levelWatch::poll() {
    if (frames_++ % framesBetweenLooks == 0) look();
    // A reload waits for a transition under way to end, as a second retry would.
    if (reloadDue_ && Fader::live.empty() && GlobalGameManager::instance) {
        reloadDue_ = false;
        GlobalGameManager::instance->reloadScene();
    }
    return problems_;
}

void levelWatch::look() {
    const bd::DataFolder* data = world_.service<bd::DataFolder>();
    const GlobalGameManager* manager = GlobalGameManager::instance;
    if (!data || !manager) return;
    const std::filesystem::path file = data->pathOf("levels/" + levelFileReader::levelFileName(manager->currentLevel));
    const stamp now = stampOf(file);
    if (file != file_) {
        // Another level is up (the next one, or one picked): watch it from here on.
        file_ = file;
        seen_ = now;
        report(levelFileReader::readLevelFile(file));
        return;
    }
    if (now == seen_) return;
    seen_ = now;
    const levelReadResult read = levelFileReader::readLevelFile(file);
    report(read);
    if (read.data && world_.sceneName() == scenes::game) reloadDue_ = true;
}

void levelWatch::report(const levelReadResult& read) {
    problems_.clear();
    if (read.data) return;
    // The file on a line of its own, each problem under it: short enough for a phone's width.
    const std::string file = file_.string();
    problems_.push_back(file + ":");
    for (std::size_t i = 0; i < read.problems.size() && i < problemsShown; ++i) {
        const levelProblem& p = read.problems[i];
        problems_.push_back("  " + (p.where == file ? "" : p.where + ": ") + p.message);
    }
    if (read.problems.size() > problemsShown)
        problems_.push_back("  ... " + std::to_string(read.problems.size() - problemsShown) +
                            " more (boxdive --check-levels)");
    problems_.push_back("the last good tower stays until the file reads cleanly");
}
