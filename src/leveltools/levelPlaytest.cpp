/*
 * Plays levels with the built-in player at a fixed time step and turns each result into a line of
 * text and a pass or fail status. Both entry points copy the levels they play into a scratch data
 * folder, then go through reportPlay to playLevelApart, which forks a child to run playLevel and
 * gets the result back over a pipe. playLevel drives the engine frame by frame and works out the
 * result from the events each frame leaves in the world. A failed level does not stop the ones
 * after it.
 */
#include "leveltools/levelPlaytest.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <glm/geometric.hpp>
#include <system_error>

#include "game/GlobalGameManager.h"
#include "game/levelCatalogue.h"
#include "level/levelFileReader.h"
#include "platform/app/app.h"
#include "platform/app/engine.h"
#include "platform/app/frame_loop.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/services/data_folder.h"
#include "player/autoPlayer.h"
#include "pool/objectLayers.h"
#include "probe/gameEvent.h"
#include "probe/traceProbe.h"
#include "scenes/autoplayTuning.h"
#include "scenes/gameScenes.h"
#include "scenes/playerTuning.h"
#include "scenes/sceneNames.h"
#include "scenes/towerLayout.h"

namespace fs = std::filesystem;

namespace {

// Passed to each frame in place of measured time, so the result does not depend on how fast the
// machine runs.
constexpr float frameTime = 1.0f / 60.0f;
// Sticks further than this from the character are no close call.
constexpr float lookAround = 10.0f;

// A folder of its own for the try's save (and the levels it plays), gone afterwards.
class scratchFolder {
public:
    scratchFolder() {
        static int made = 0;
        // The process id separates forked tries, which inherit the same counter, and the counter
        // separates folders made within one process. remove_all clears what an earlier process
        // with the same id may have left.
        path_ =
            fs::temp_directory_path() / ("boxdive-play-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~scratchFolder() {
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The gap between the character's body and the nearest stick's collider around it.
std::optional<float> nearestStick(bd::World& world, const glm::vec3& body) {
    bd::PhysicsWorld* physics = world.service<bd::PhysicsWorld>();
    if (!physics) return std::nullopt;
    std::optional<float> nearest;
    for (bd::Collider* c : physics->overlapSphere(body, lookAround, layers::bit(layers::tntStick))) {
        const bd::Aabb box = c->bounds();
        const glm::vec3 centre = (box.min + box.max) * 0.5f;
        // The stick is treated as a ball as wide as its bounds in x, so the gap is approximate.
        // With centres 3 apart, a body radius of 1 and a box 0.5 wide, it is 3 - 1 - 0.25 = 1.75.
        // Overlap gives a negative gap.
        const float gap = glm::length(centre - body) - scenes::player::bodyRadius - (box.max.x - box.min.x) * 0.5f;
        nearest = nearest ? std::min(*nearest, gap) : gap;
    }
    return nearest;
}

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

std::string plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

levelPlayResult playLevel(const fs::path& dataRoot, int level, long maxFrames) {
    // Declared before the engine, so it is destroyed after it and the folder outlives whatever the
    // engine holds open there.
    scratchFolder scratch;
    bd::EngineConfig config;
    config.saveFile = scratch.path() / "progress.db";
    config.dataDir = dataRoot;
    // As a plain headless run: the same screen and seed give the same play.
    const bd::CommandLine defaults;
    config.seed = defaults.seed;
    config.screenSize = {float(defaults.screenWidth), float(defaults.screenHeight)};
    bd::Engine engine(config);
    bd::World& world = engine.world();
    scenes::registerAll(world);
    bd::bootLaunchScene(world, scenes::launch);
    // Set between booting the launch scene and the first frame; the manager's instance has to
    // exist by this point.
    GlobalGameManager::instance->currentLevel = level;

    bd::FrameLoop loop(engine);
    autoPlayer player(world, engine.input(), scenes::autoplayTuning);
    loop.setInputSource([&player] { player.feed(); });
    traceProbe probe;

    levelPlayResult result;
    double attemptStart = 0.0;
    bool finished = false;
    std::optional<float> closest;
    for (long frame = 0; frame < maxFrames; ++frame) {
        // Taken before the frame runs, so it is the time at which the frame starts; the end of the
        // attempt adds one frameTime to it.
        const double t = world.time().time;
        loop.runFrame(frameTime);
        probe.observe(world);
        // Measured before this frame's events are read: a gap from the frame of a death is then
        // thrown away with the rest of that attempt. After the finish the value is frozen.
        if (!finished && probe.view().player)
            if (const auto gap = nearestStick(world, probe.view().playerPos))
                closest = closest ? std::min(*closest, *gap) : *gap;
        for (const bd::FrameEvent& e : world.events()) {
            // A death drops the closest call but leaves the clock alone. The attempt restarts when
            // the scene loads again, so the wait after a death is not part of the winning time.
            if (e.kind == eventKind(gameEvent::died)) {
                ++result.deaths;
                closest.reset();
            } else if (e.kind == eventKind(bd::EngineEvent::sceneLoaded) && !finished) {
                attemptStart = t;
                closest.reset();
            } else if (e.kind == eventKind(gameEvent::finish) && !finished) {
                finished = true;
                // An attempt whose scene loaded in the frame starting at 2.0 s and which finishes
                // in the one starting at 12.0 s took 12.0 + 1/60 - 2.0, about 10.02 s.
                result.secondsToTheEnd = t + frameTime - attemptStart;
            } else if (e.kind == eventKind(gameEvent::endPanel)) {
                // The end panel makes the win, not the finish event. If the frames run out between
                // the two, the level counts as not won although secondsToTheEnd is set.
                result.won = true;
                result.score = static_cast<int>(e.first);
            }
        }
        // Emptied once read, so that a death or a finish is counted in a single frame.
        world.events().clear();
        result.playedSeconds = world.time().time;
        if (result.won) break;
    }
    if (result.won) result.closestCall = closest;
    return result;
}

// Plays in a forked child and reads seven doubles back through a pipe. `crashed` is set when the
// child fails to deliver them. If the pipe or the fork cannot be made, the level is played in this
// process instead.
static levelPlayResult playLevelApart(const fs::path& dataRoot, int level, long maxFrames, bool& crashed) {
    // The game keeps class-wide state (the player's state, the shared instances) that a second
    // engine in the same process would inherit: each try runs in a process of its own.
    crashed = false;
    levelPlayResult result;
    int channel[2];
    if (::pipe(channel) != 0) return playLevel(dataRoot, level, maxFrames);
    // Output still waiting in stdio buffers would be copied into the child and could then appear
    // twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return playLevel(dataRoot, level, maxFrames);
    }
    if (child == 0) {
        ::close(channel[0]);
        const levelPlayResult played = playLevel(dataRoot, level, maxFrames);
        // The filler value is not meant to be read: the sixth field says whether there was a
        // closest call at all.
        const float gap = played.closestCall.value_or(-1e9f);
        // The order here must match the indexes the parent reads below, and the count must match
        // its array of seven. Doubles hold the int values exactly.
        const double fields[] = {
            played.won ? 1.0 : 0.0, double(played.deaths),          played.playedSeconds, played.secondsToTheEnd,
            double(played.score),   played.closestCall ? 1.0 : 0.0, double(gap)};
        // The record is small enough for a pipe to take in one piece, so a short write is a
        // failure. _exit then skips the exit handlers and stream flushes inherited from the
        // parent.
        const bool sent = ::write(channel[1], fields, sizeof fields) == ssize_t(sizeof fields);
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    double fields[7] = {};
    std::size_t got = 0;
    // A read may return part of the record, so it is gathered until complete. The parent has
    // closed its own writing end; otherwise a child that died early would leave this read blocked
    // instead of returning 0.
    while (got < sizeof fields) {
        const ssize_t n = ::read(channel[0], reinterpret_cast<char*>(fields) + got, sizeof fields - got);
        if (n <= 0) break;
        got += std::size_t(n);
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A short record, death by a signal and a non-zero status all count as a crash, and the caller
    // gets an untouched default result.
    if (got != sizeof fields || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        crashed = true;
        return result;
    }
    result.won = fields[0] != 0.0;
    result.deaths = int(fields[1]);
    result.playedSeconds = fields[2];
    result.secondsToTheEnd = fields[3];
    result.score = int(fields[4]);
    if (fields[5] != 0.0) result.closestCall = float(fields[6]);
    return result;
}

namespace {

// One line a level for what the built-in player made of it; 0 when it was won.
int reportPlay(const std::string& shown, const fs::path& dataRoot, int level, long maxFrames, std::ostream& out) {
    bool crashed = false;
    const levelPlayResult r = playLevelApart(dataRoot, level, maxFrames, crashed);
    out << shown << ": ";
    if (crashed) {
        out << "the game stopped while playing it\n";
        return 1;
    }
    if (!r.won) {
        out << "not won after " << seconds(r.playedSeconds) << " of play, " << plural(r.deaths, "death", "deaths")
            << "\n";
        return 1;
    }
    out << "won in " << seconds(r.secondsToTheEnd) << ", " << plural(r.deaths, "death", "deaths") << ", score "
        << r.score;
    if (r.closestCall) {
        char gap[32];
        std::snprintf(gap, sizeof gap, "%.2f", double(*r.closestCall));
        out << ", closest call " << gap << " from a TNT stick";
    } else {
        out << ", no TNT stick came near";
    }
    out << "\n";
    return 0;
}

// The file's text when it reads as a level, read as the game reads it (confined to its folder).
std::optional<std::string> levelText(const fs::path& file) {
    // A bare file name has no parent path, so the current folder stands in for it.
    const bd::DataFolder folder(file.has_parent_path() ? file.parent_path() : fs::path("."));
    const bd::ReadResult read = folder.readText(file.filename().string(), levelFileReader::maxFileBytes);
    // The parsed level is dropped and the text handed back as read, so the copy that is played has
    // the file's own content.
    if (!read.ok || !levelFileReader::readLevelText(read.text).data) return std::nullopt;
    return read.text;
}

bool write(const fs::path& file, const std::string& text) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
    return bool(stream);
}

// The two counts are kept apart but both fail the run. Five levels with one lost and one unplayed
// give "2 of 5 levels not won by the built-in player (1 not played)" and status 1.
int summary(int levels, int notWon, int notPlayed, std::ostream& out) {
    if (notWon + notPlayed == 0) {
        out << plural(levels, "level", "levels") << " won by the built-in player\n";
        return 0;
    }
    out << notWon + notPlayed << " of " << plural(levels, "level", "levels") << " not won by the built-in player";
    if (notPlayed > 0) out << " (" << notPlayed << " not played)";
    out << "\n";
    return 1;
}

}  // namespace

int playLevelFolder(const fs::path& dir, long maxFrames, std::ostream& out) {
    // The game reads levels/ under its data folder: the levels are played from a copy there,
    // the levels of the folder as the game counts them. One that does not read is told, and
    // an empty file stands in its place, so the copy has the same levels.
    scratchFolder data;
    fs::create_directories(data.path() / "levels");
    const levelCatalogue levels = levelCatalogue::ofFolder(dir);
    std::vector<int> readable;
    for (int level = 0; level <= levels.lastLevel(); ++level) {
        const std::string name = levelCatalogue::fileName(level);
        const std::optional<std::string> text = levelText(dir / name);
        if (write(data.path() / "levels" / name, text.value_or("")) && text) readable.push_back(level);
    }
    int notWon = 0, notPlayed = 0;
    for (int level = 0; level <= levels.lastLevel(); ++level) {
        const fs::path file = dir / levelCatalogue::fileName(level);
        if (std::find(readable.begin(), readable.end(), level) == readable.end()) {
            ++notPlayed;
            std::error_code ec;
            // symlink_status looks at the link itself, so a link to a file that is gone is
            // reported as unreadable rather than missing.
            const bool there = fs::exists(fs::symlink_status(file, ec));
            out << file.string()
                << ": not played: " << (there ? "it does not read as a level (its problems are above)" : "missing")
                << "\n";
            continue;
        }
        // The name shown is the designer's file, while the level played is its copy; a crash adds
        // 1 just as a loss does.
        notWon += reportPlay(file.string(), data.path(), level, maxFrames, out);
    }
    return summary(levels.lastLevel() + 1, notWon, notPlayed, out);
}

// Copies the file into a scratch folder under the name of the level it will stand for, so a file
// of whatever name can be played. That folder holds this one level and no others.
int playLevelFile(const fs::path& file, long maxFrames, std::ostream& out) {
    // The tutorial plays as the tutorial; any other file as level 1, the first regular level.
    const int level = levelCatalogue::levelOf(file.filename().string()) == 0 ? 0 : 1;
    const std::optional<std::string> text = levelText(file);
    if (!text) {
        out << file.string() << ": not played: it does not read as a level (its problems are above)\n";
        return summary(1, 0, 1, out);
    }
    scratchFolder data;
    fs::create_directories(data.path() / "levels");
    if (!write(data.path() / "levels" / levelCatalogue::fileName(level), *text)) {
        out << file.string() << ": not played: the copy to play it from cannot be written\n";
        return summary(1, 0, 1, out);
    }
    return summary(1, reportPlay(file.string(), data.path(), level, maxFrames, out), 0, out);
}
