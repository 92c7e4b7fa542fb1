// Kills the game with SIGKILL while the built-in player plays, many times over one save file,
// and checks after each kill that the file is whole and that no saved value went back.
//
//   boxdive_crash_test GAME [--kills N] [--seed N] [--work DIR] [--max-delay-ms N] [--level N]
//
// Half the kills land at a random moment of the run; the other half are aimed at a write: the
// game is killed as soon as its write-ahead log (or its database) changes for the K-th time
// since it started, K drawn from the writes a run makes (learned from the runs that fell short),
// which lands among the start's and the end panel's saves and the reports around them. A run
// that falls short of its K is no kill: it is counted and run again, so the half stays true. Without --level each run
// plays on from the saved level; with it, each run replays that level (the tutorial, 0, is the shortest: for slow
// builds). Every value the game saves only grows (levels unlocked, coins, times played, best scores), so a value lower
// than after the previous kill is a lost save. Exit status 1 on any fault.
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string game;
    int kills = 100;
    unsigned seed = 1;
    fs::path work;
    int maxDelayMs = 600;
    std::string level;
};

std::vector<std::string> watchedKeys() {
    std::vector<std::string> keys = {"unlockedLevelNumber", "coinsNumber", "timesPlayed"};
    for (int n = 0; n <= 12; ++n) keys.push_back("highScore_" + std::to_string(n));
    return keys;
}

pid_t startGame(const Options& options, const fs::path& save) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    std::FILE* quiet = std::fopen("/dev/null", "w");
    if (quiet) {
        ::dup2(::fileno(quiet), 1);
        ::dup2(::fileno(quiet), 2);
    }
    const std::string saveArg = save.string();
    std::vector<const char*> args = {options.game.c_str(), "--headless", "--autoplay",   "--frames",
                                     "100000000",          "--save",     saveArg.c_str()};
    if (!options.level.empty()) {
        args.push_back("--level");
        args.push_back(options.level.c_str());
    }
    args.push_back(nullptr);
    ::execv(options.game.c_str(), const_cast<char* const*>(args.data()));
    _exit(127);
}

// Nanoseconds of the last change of the file, or 0 when there is none.
long long changedAt(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return 0;
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

long long lastWrite(const fs::path& save) { return std::max(changedAt(save.string() + "-wal"), changedAt(save)); }

// Waits for the `count`-th write after now; the writes seen, fewer when the game ended or the
// time ran out.
int waitForWrites(pid_t game, const fs::path& save, int count, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    long long last = lastWrite(save);
    int seen = 0;
    while (seen < count) {
        if (std::chrono::steady_clock::now() > deadline) break;
        int status = 0;
        if (::waitpid(game, &status, WNOHANG) == game) break;
        const long long now = lastWrite(save);
        if (now != last) {
            last = now;
            ++seen;
        }
    }
    return seen;
}

struct Check {
    bool whole = false;
    std::string problem;
    std::map<std::string, long long> values;
};

Check checkStore(const fs::path& save) {
    Check check;
    if (!fs::exists(save)) {
        check.whole = true;
        return check;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        check.problem = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return check;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        check.whole = text && std::strcmp(reinterpret_cast<const char*>(text), "ok") == 0;
        if (!check.whole) check.problem = text ? reinterpret_cast<const char*>(text) : "integrity_check said nothing";
    } else {
        check.problem = std::string("integrity_check failed: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    if (check.whole && sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            check.values[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] = sqlite3_column_int64(stmt, 1);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return check;
}

bool parse(int argc, char** argv, Options& options) {
    if (argc < 2) return false;
    options.game = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--kills")
            options.kills = std::atoi(value);
        else if (name == "--seed")
            options.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        else if (name == "--work")
            options.work = value;
        else if (name == "--max-delay-ms")
            options.maxDelayMs = std::atoi(value);
        else if (name == "--level")
            options.level = value;
        else
            return false;
    }
    return (argc % 2) == 0 && options.kills > 0 && options.maxDelayMs > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: boxdive_crash_test GAME [--kills N] [--seed N] [--work DIR] [--max-delay-ms N] [--level N]\n");
        return 2;
    }
    const bool ownWork = options.work.empty();
    if (ownWork) {
        std::string pattern = (fs::temp_directory_path() / "boxdive-crash-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("boxdive_crash_test: mkdtemp");
            return 2;
        }
        options.work = pattern;
    }
    fs::create_directories(options.work);
    const fs::path save = options.work / "progress.db";

    std::mt19937 random(options.seed);
    std::uniform_int_distribution<int> delayMs(0, options.maxDelayMs);
    // A fresh save's run writes at every level's end; one with every level won, about eight times.
    int writesPerRun = 8;
    std::map<std::string, long long> highest;
    int randomKills = 0, aimedKills = 0, aimedMissed = 0, ended = 0, broken = 0, wentBack = 0;

    // Runs that end before their kill, or aimed ones that see no write, are run again, within
    // reason: a game that never writes or always ends at once ends the test.
    const int mostMisses = 20 * options.kills + 100;
    for (int kill = 0; randomKills + aimedKills < options.kills;) {
        if (aimedMissed + ended > mostMisses) {
            std::printf("crash test: %d aimed runs saw no write and %d runs ended before their kill; giving up\n",
                        aimedMissed, ended);
            break;
        }
        const bool aimed = aimedKills < randomKills;
        const pid_t game = startGame(options, save);
        if (game < 0) {
            std::perror("boxdive_crash_test: fork");
            return 2;
        }
        bool hit = true;
        if (aimed) {
            const int aim = std::uniform_int_distribution<int>(1, writesPerRun)(random);
            const int seen = waitForWrites(game, save, aim, std::chrono::milliseconds(2 * options.maxDelayMs));
            hit = seen == aim;
            if (!hit) {
                ++aimedMissed;
                writesPerRun = std::max(1, seen);
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        }
        int status = 0;
        if (::waitpid(game, &status, WNOHANG) == game) {
            ++ended;  // it ended on its own: not a kill
        } else {
            ::kill(game, SIGKILL);
            ::waitpid(game, &status, 0);
            if (!aimed || hit) {
                (aimed ? aimedKills : randomKills) += 1;
                ++kill;
            }
        }

        const Check check = checkStore(save);
        if (!check.whole) {
            ++broken;
            std::printf("kill %d: the store is damaged: %s\n", kill, check.problem.c_str());
            continue;
        }
        for (const std::string& key : watchedKeys()) {
            auto it = check.values.find(key);
            const long long now = it == check.values.end() ? 0 : it->second;
            long long& before = highest[key];
            if (now < before) {
                ++wentBack;
                std::printf("kill %d: %s went back from %lld to %lld\n", kill, key.c_str(), before, now);
            }
            before = std::max(before, now);
        }
    }

    std::printf(
        "crash test: %d kills (%d at random moments, %d aimed at a write), %d runs ended on their own, "
        "%d aimed runs saw no write and were run again; %d damaged stores, %d values went back; at the end: level %lld "
        "unlocked, played %lld times, %lld coins\n",
        randomKills + aimedKills, randomKills, aimedKills, ended, aimedMissed, broken, wentBack,
        highest["unlockedLevelNumber"], highest["timesPlayed"], highest["coinsNumber"]);
    if (ownWork) fs::remove_all(options.work);
    bool progressed = false;
    for (const auto& [key, value] : highest) progressed = progressed || value > 0;
    if (!progressed) std::printf("crash test: nothing was ever saved: the kills came too early to test anything\n");
    const bool aimedHalf = aimedKills == options.kills / 2;
    return broken == 0 && wentBack == 0 && progressed && aimedHalf ? 0 : 1;
}
