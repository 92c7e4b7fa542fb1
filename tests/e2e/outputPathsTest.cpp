// The real game refusing, before it writes a byte, any output that would land on one of its
// inputs or on another output; and telling, with status 1, of a write the disk did not take.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "support/runGame.h"
#include "support/tempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string replaced(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
    return text;
}

// The game run by the shell, whose words come first.
gameRun runShell(const std::string& before, const std::string& args) {
    return runProgram(before + " " + std::string(BOXDIVE_BINARY), args);
}

// A save, a script, a level file and a copy of the data folder, each worth keeping.
struct inputs {
    tempFolder tmp;
    inputs() {
        const gameRun made = runGame("--headless --level 0 --frames 5 --save " + quoted((tmp / "p.db").string()));
        EXPECT_EQ(made.status, 0) << made.output;
        tmp.write("s.txt", "0.5 press 10 20\n");
        fs::copy(BOXDIVE_TEST_DATA_DIR, tmp / "data", fs::copy_options::recursive);
        fs::copy_file(tmp / "data/levels/level002.json", tmp / "lv.json");
        fs::create_symlink(tmp / "p.db", tmp / "link.db");
        fs::create_hard_link(tmp / "p.db", tmp / "hard.db");
        ::mkfifo((tmp / "fifo").c_str(), 0600);
    }
    std::map<std::string, std::string> contents() const {
        std::map<std::string, std::string> all;
        for (const auto& entry : fs::recursive_directory_iterator(tmp.path()))
            if (entry.is_regular_file()) all[entry.path().string()] = bytesOf(entry.path());
        return all;
    }
};

TEST(OutputPaths, AnOutputThatIsAnInputOrAnotherOutputOrNoPlainFileIsRefusedByName) {
    struct row {
        const char* args;  // T is the temporary folder
        const char* says;
    };
    const row rows[] = {
        {"--save T/p.db --audio T/p.db", "--save T/p.db and --audio T/p.db are the same file"},
        {"--save T/p.db --trace T/p.db", "--save T/p.db and --trace T/p.db are the same file"},
        {"--save T/p.db --audio T/link.db", "--save T/p.db and --audio T/link.db are the same file"},
        {"--save T/p.db --trace T/hard.db", "--save T/p.db and --trace T/hard.db are the same file"},
        {"--save T/p.db --trace T/p.db-wal", "--trace T/p.db-wal are the same file"},
        {"--save T/s.txt --script T/s.txt", "--script T/s.txt and --save T/s.txt are the same file"},
        {"--save T/new.db --trace T/out --audio T/./out", "--trace T/out and --audio T/./out are the same file"},
        {"--save T/new.db --data T/data --audio T/data/levels/level002.json",
         "--audio T/data/levels/level002.json: is one of the game's data files"},
        {"--save T/new.db --audio T/fifo", "--audio T/fifo: is a pipe, not a file"},
        {"--save T/new.db --trace T", "--trace T: is a folder, not a file"},
        {"--save T/new.db --audio /dev/null", "--audio /dev/null: is a device, not a file"},
        {"--save T/p.db --screenshot T/p.db --at-frame 2", "--save T/p.db and --screenshot T/p.db are the same file"},
        {"--level-map T/lv.json --out T/lv.json", "--level-map T/lv.json and --out T/lv.json are the same file"},
        {"--level-map 1 --data T/data --out T/data/levels/level001.json",
         "--out T/data/levels/level001.json are the same file"},
        {"--level-map 1 --data T/data --out T/data/levels/level002.json", "is one of the game's data files"},
        {"--level-map 1 --out /dev/full", "--out /dev/full: is a device, not a file"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.args);
        inputs in;
        const std::string folder = in.tmp.path().string();
        const auto before = in.contents();
        // A game that opened the pipe would wait for a reader for ever: the timeout ends it.
        const gameRun run =
            runShell("timeout 60", "--headless --level 0 --frames 5 --mute " + replaced(r.args, "T", folder));
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(replaced(r.says, "T", folder)), std::string::npos) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_TRUE(in.contents() == before) << "an input changed";
    }
}

TEST(OutputPaths, AWriteTheDiskDoesNotTakeIsOneLineAndStatusOne) {
    struct row {
        const char* args;
        const char* says;
    };
    // The map, the sound and the trace all pass 100 KB; the save stays under it.
    const row rows[] = {
        {"--level-map 12 --out T/map.png", "T/map.png: writing the picture failed"},
        {"--headless --level 0 --frames 120 --mute --save T/p.db --audio T/a.wav", "--audio T/a.wav: writing failed"},
        {"--headless --level 0 --frames 400 --mute --save T/p.db --trace T/t.jsonl",
         "--trace T/t.jsonl: writing failed"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.args);
        tempFolder tmp;
        const std::string folder = tmp.path().string();
        // Past the limit a write fails as on a full disk (the signal it would send is ignored).
        const gameRun run = runShell("trap '' XFSZ; prlimit --fsize=102400", replaced(r.args, "T", folder));
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(replaced(r.says, "T", folder)), std::string::npos) << run.output;
    }
}

}  // namespace
