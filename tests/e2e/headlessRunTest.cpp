// The real game binary, run headless, read through its trace.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>

#include "support/runGame.h"
#include "support/tempFolder.h"

namespace {

// Gives -1 when the file cannot be opened or has no settings table, so a result of 0 means that
// the table is there and empty. Opening read-only keeps the check from creating the file it looks
// for.
int settingsRows(const std::filesystem::path& db) {
    sqlite3* handle = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT COUNT(*) FROM settings", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            rows = sqlite3_column_int(statement, 0);
        // Finalizing a null statement does nothing, so this also holds when the prepare failed.
        sqlite3_finalize(statement);
    }
    // SQLite can hand out a handle even when the open fails, so the close stands outside the
    // success branch.
    sqlite3_close(handle);
    return rows;
}

// Sets no end to the run: each caller adds --frames or --until. The save and trace names are fixed
// here, and the callers use the same names when they read those files back.
std::string common(const tempFolder& tmp) {
    return "--headless --save " + quoted((tmp / "progress.db").string()) + " --trace " +
           quoted((tmp / "trace.jsonl").string());
}

}  // namespace

TEST(HeadlessRun, AFreshStartLoadsLevelOneAndWritesNothing) {
    tempFolder tmp;
    const gameRun run = runGame(common(tmp) + " --frames 30", (tmp / "trace.jsonl").string());
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(run.trace.size(), 30u);
    const auto& first = run.trace.front();
    EXPECT_EQ(first["frame"], 0);
    EXPECT_EQ(first["scene"], "gameScene");
    EXPECT_EQ(first["loads"], 1);
    EXPECT_EQ(first["level"], 1);
    EXPECT_EQ(first["hud"]["level"], "LV 1");
    EXPECT_EQ(run.trace.back()["frame"], 29);
    // Frames count from 0, so the thirtieth is frame 29 and its clock reads 29 / 60, about 0.483
    // s. With no --dt given, this also fixes the default step at a sixtieth of a second.
    EXPECT_NEAR(run.trace.back()["t"].get<double>(), 29.0 / 60.0, 1e-6);

    const auto loaded = run.events("level_loaded");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]["file"], "level001.json");
    const auto reports = run.events("analytics");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["report"], "started");
    EXPECT_EQ(reports[0]["level"], "LV_1");
    EXPECT_TRUE(run.events("saved").empty());
    // Read after the process has ended, so it counts what is on disk. It backs up the check for
    // saved events with a second, independent look.
    EXPECT_EQ(settingsRows(tmp / "progress.db"), 0) << "loading writes nothing";
}

TEST(HeadlessRun, TheTutorialHasAnEmptyLabel) {
    tempFolder tmp;
    const gameRun run = runGame(common(tmp) + " --level 0 --frames 2", (tmp / "trace.jsonl").string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.trace[0]["hud"]["level"], "");
    EXPECT_EQ(run.trace[0]["level"], 0);
    ASSERT_EQ(run.events("level_loaded").size(), 1u);
    EXPECT_EQ(run.events("level_loaded")[0]["file"], "level000.json");
}

TEST(HeadlessRun, SameArgumentsGiveAByteIdenticalTrace) {
    // Two folders, so that the second run does not start from the first one's save. The paths are
    // then the only difference between the runs, and they must not show up in the trace.
    tempFolder a, b;
    ASSERT_EQ(runGame("--headless --save " + quoted((a / "p.db").string()) + " --frames 40 --trace " +
                      quoted((a / "t.jsonl").string()))
                  .status,
              0);
    ASSERT_EQ(runGame("--headless --save " + quoted((b / "p.db").string()) + " --frames 40 --trace " +
                      quoted((b / "t.jsonl").string()))
                  .status,
              0);
    std::ifstream fa(a / "t.jsonl"), fb(b / "t.jsonl");
    const std::string ta((std::istreambuf_iterator<char>(fa)), {}), tb((std::istreambuf_iterator<char>(fb)), {});
    // Two missing traces would both read as empty and compare equal, so emptiness is ruled out
    // first.
    EXPECT_FALSE(ta.empty());
    EXPECT_EQ(ta, tb);
}

TEST(HeadlessRun, AMalformedLevelIsReportedAndTheGameGoesOn) {
    tempFolder tmp;
    // The whole data folder is copied and one file replaced, so the broken level is the only thing
    // that differs from the normal data.
    std::filesystem::copy(BOXDIVE_TEST_DATA_DIR, tmp / "data", std::filesystem::copy_options::recursive);
    tmp.write("data/levels/level001.json", "{\n  \"setNumber\": 3,\n  \"allSetObjects\": [\n");
    const gameRun run = runGame(common(tmp) + " --data " + quoted((tmp / "data").string()) + " --frames 20",
                                (tmp / "trace.jsonl").string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.trace.size(), 20u);
    const auto errors = run.events("level_error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["file"], "level001.json");
    EXPECT_NE(errors[0]["message"].get<std::string>().find("line 4"), std::string::npos) << errors[0];
    EXPECT_TRUE(run.events("level_loaded").empty());
    EXPECT_TRUE(run.events("analytics").empty());
    EXPECT_FALSE(run.events("log").empty());
}

TEST(HeadlessRun, AGarbageSaveFileIsMovedAsideAndTheGameStartsFresh) {
    tempFolder tmp;
    // An SQLite file starts with a fixed text header, which a run of one repeated byte lacks. The
    // size, 4096, is used below to recognise the file once it has been renamed.
    tmp.write("progress.db", std::string(4096, '\x5a'));
    const gameRun run = runGame(common(tmp) + " --frames 5", (tmp / "trace.jsonl").string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.trace.size(), 5u);
    EXPECT_EQ(run.trace[0]["level"], 1);
    bool reported = false;
    for (const auto& e : run.events("log"))
        reported |= e["error"] == true && e["text"].get<std::string>().find("progress.db") != std::string::npos;
    EXPECT_TRUE(reported) << run.output;
    bool keptAside = false;
    // rfind with position 0 tests for a prefix, so whatever follows "unreadable" in the name is
    // accepted. The size has to match too, so an empty or shortened copy does not count as kept.
    for (const auto& entry : std::filesystem::directory_iterator(tmp.path()))
        keptAside |= entry.path().filename().string().rfind("progress.db.unreadable", 0) == 0 &&
                     std::filesystem::file_size(entry.path()) == 4096;
    EXPECT_TRUE(keptAside) << "the unreadable file is kept, not deleted";
}

TEST(HeadlessRun, UntilStopsAtTheCountedEvent) {
    tempFolder tmp;
    // Nothing but the event ends this run. The level is loaded in the first frame, so exactly one
    // trace line is written.
    const gameRun run = runGame(common(tmp) + " --until level_loaded", (tmp / "trace.jsonl").string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.trace.size(), 1u);
}

TEST(HeadlessRun, ATapOnAHiddenButtonIsReportedNotFatal) {
    tempFolder tmp;
    // A fresh player has not completed a level: the day/night button is hidden.
    tmp.write("script.txt", "# a tap on a hidden button is an error, not a crash\n@3 tap dayNightBtn\n");
    // Ten frames take the run past frame 3, where the tap is due, and show that it goes on
    // afterwards.
    const gameRun run = runGame(common(tmp) + " --script " + quoted((tmp / "script.txt").string()) + " --frames 10",
                                (tmp / "trace.jsonl").string());
    ASSERT_EQ(run.status, 0) << run.output;
    bool reported = false;
    for (const auto& e : run.events("log"))
        reported |= e["text"].get<std::string>().find("dayNightBtn") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST(HeadlessRun, TapNamesReachTheTerminalPrintableCutShortAndCounted) {
    tempFolder tmp;
    // One name carries terminal control sequences and the other is 5000 characters long, both on
    // frame 2. With the 200 taps added for frame 3, the script makes 202 taps that find no button.
    std::string script = "@2 tap \x1b[2J\x1b]0;owned\x07name\n@2 tap " + std::string(5000, 'n') + "\n";
    for (int i = 0; i < 200; ++i) script += "@3 tap noSuchButton\n";
    tmp.write("script.txt", script);
    const gameRun run = runGame(common(tmp) + " --script " + quoted((tmp / "script.txt").string()) + " --frames 10");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find_first_of("\x1b\x07"), std::string::npos) << "raw control bytes reached the terminal";
    std::size_t told = 0, longest = 0, start = 0;
    // Walks the output newline by newline, noting the longest line and counting those that name a
    // missing button. Text after the last newline is not looked at.
    for (std::size_t end; (end = run.output.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = run.output.substr(start, end - start);
        longest = std::max(longest, line.size());
        told += line.find("no active button named") != std::string::npos;
    }
    // Three of the 202 taps are told one by one and the other 199 are summed up in a single line.
    // That summary does not contain "no active button named", so it is not counted here.
    EXPECT_EQ(told, 3u) << run.output;
    EXPECT_LT(longest, 200u) << run.output;
    EXPECT_NE(run.output.find("199 more taps found no active button"), std::string::npos) << run.output;
}

TEST(HeadlessRun, BadCommandLinesAndScriptsExitWithStatusTwoAndThePlace) {
    tempFolder tmp;
    tmp.write("bad.txt", "0.5 press 10 20\n\n1.0 jump 3 4\n");
    // 1e300 is a valid number as a double but far beyond the range of a float, so a reader that
    // only checks the syntax would let it through.
    tmp.write("far.txt", "0.5 press 1e300 20\n");
    // Written only so that a folder exists at the path which one of the rows gives as a script.
    tmp.write("folder/inside.txt", "");
    struct row {
        std::string args;
        std::string expected;
    };
    // Each row pairs the arguments with text the message must hold: the option, the file, or file
    // and line. /dev/zero has no end, so a reader without a size limit would never come back from
    // it.
    const std::vector<row> rows = {
        {"--headless --frobnicate", "--frobnicate"},
        {"--headless --level", "--level"},
        {"--headless --level 13 --save " + quoted((tmp / "p.db").string()), "--level 13"},
        {"--headless --frames -3", "--frames"},
        {"--headless --dt 0", "--dt"},
        {"--headless --screen 10by20", "--screen"},
        {"--headless --script " + quoted((tmp / "nothere.txt").string()), "nothere.txt"},
        {"--headless --script " + quoted((tmp / "bad.txt").string()), "bad.txt:3:"},
        {"--headless --data " + quoted((tmp / "nodata").string()), "nodata"},
        {"--headless --scene nowhere --save " + quoted((tmp / "p.db").string()), "nowhere"},
        {"--headless --autoplay --script " + quoted((tmp / "bad.txt").string()), "--autoplay"},
        {"--headless --script " + quoted((tmp / "far.txt").string()), "far.txt:1:"},
        {"--headless --script " + quoted((tmp / "folder").string()), "is a folder"},
        {"--headless --script /dev/zero", "/dev/zero: larger than"},
        {"--headless --until nosuchevent", "--until nosuchevent: no such event"},
    };
    for (const row& r : rows) {
        const gameRun run = runGame(r.args);
        EXPECT_EQ(run.status, 2) << r.args << "\n" << run.output;
        EXPECT_NE(run.output.find(r.expected), std::string::npos) << r.args << "\n" << run.output;
        // Counting newlines shows that the run stops at its first complaint, with no usage text or
        // second message after it.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << "one line: " << run.output;
    }
}

TEST(HeadlessRun, CheckLevelsPassesTheShippedFolderAndNamesTheBrokenPlace) {
    // The untouched folder has to pass first; otherwise the failure further down would say nothing
    // about the broken level.
    EXPECT_EQ(runGame(std::string("--check-levels ") + quoted(BOXDIVE_TEST_DATA_DIR "/levels")).status, 0);
    tempFolder tmp;
    std::filesystem::copy(BOXDIVE_TEST_DATA_DIR "/levels", tmp / "levels", std::filesystem::copy_options::recursive);
    // This is well-formed JSON, so the fault lies in the content and not the syntax. The checker
    // therefore has to name it by its path inside the document, down to the TNTs of the first
    // platform of the first set.
    tmp.write(
        "levels/level004.json",
        R"({"setNumber":1,"aEOL":1,"bEOL":1,"cEOL":1,"allSetObjects":[{"platforms":[{"colorStart":0,"colorStep":1,"y0":54,"TNTs":[12]}]}]})");
    const gameRun run = runGame("--check-levels " + quoted((tmp / "levels").string()));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("level004.json"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("allSetObjects[0].platforms[0].TNTs"), std::string::npos) << run.output;
}
