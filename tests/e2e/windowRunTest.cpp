// The real game binary in a window on a virtual X display (xvfb-run), and headless pictures.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <thread>

#include "support/runGame.h"
#include "support/tempFolder.h"

namespace {

// Asks the shell, which exits with 0 if it finds the command on the PATH.
bool haveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Every test its own display number, so parallel test runs do not race for one. Under
// AddressSanitizer the window's runs do without the leak check at exit: its thread that stops
// the others crashes ("Tracer caught signal 11") on Mesa's and SDL's threads in some builds of
// the same code and not in others, which says nothing of the game. The runs in the test
// process, the renderer's included, keep the check.
std::string xvfb() {
    static int next = 0;
    // Each process has a block of eight numbers and takes the next with every call. Process 1234
    // gets 100 + 34 * 8 = 372 up to 379, and the ninth call starts the block again. Should a
    // number be taken, -a lets xvfb-run search on from there.
    const int display = 100 + (static_cast<int>(::getpid()) % 400) * 8 + next++ % 8;
    return "env LSAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + std::to_string(display) +
           " -s '-screen 0 1280x1024x24' ";
}

// Runs a shell command to its end and collects its output, errors included, its exit status and
// its trace. An empty trace path opens nothing and leaves the trace empty.
gameRun runCommand(const std::string& command, const std::string& traceFile) {
    gameRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    // pclose waits for the command to end, so the trace file is complete before it is parsed
    // below.
    const int raw = pclose(pipe);
    // A command killed by a signal has no exit status and gives -1, so it cannot pass for a clean
    // exit with 0.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(traceFile);
    for (std::string line; std::getline(in, line);) run.trace.push_back(nlohmann::json::parse(line));
    return run;
}

struct pngSize {
    std::uint32_t width = 0, height = 0;
    bool operator==(const pngSize&) const = default;
};

// Lets a failed comparison print as 540x960 instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const pngSize& s) { return out << s.width << "x" << s.height; }

// The size from the header; 0x0 when the file is not a PNG.
pngSize readPngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // These 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length,
    // "IHDR" at 12, the width at 16 and the height at 20.
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {};
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, header) || std::string(header + 12, header + 16) != "IHDR") return {};
    // PNG stores numbers with the high byte first: 00 00 02 1c is 2 * 256 + 28 = 540.
    auto big = [&](int at) {
        return std::uint32_t(header[at]) << 24 | std::uint32_t(header[at + 1]) << 16 |
               std::uint32_t(header[at + 2]) << 8 | std::uint32_t(header[at + 3]);
    };
    return {big(16), big(20)};
}

std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// True if the player has a state other than "idle" in at least one frame. Lines without a player
// object, or without a state in it, count as idle.
bool leftIdle(const gameRun& run) {
    return std::any_of(run.trace.begin(), run.trace.end(), [](const nlohmann::json& line) {
        return line.contains("player") && line["player"].is_object() && line["player"].value("state", "idle") != "idle";
    });
}

// A command run through sh in the background, in a process group of its own (the virtual
// display and the game with it), ended when the test ends.
class backgroundRun {
public:
    backgroundRun(const std::string& command, const std::filesystem::path& output) {
        const std::string line = command + " > " + quoted(output.string()) + " 2>&1";
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // Group 0 makes the child the leader of a new group whose number is its own process id.
        // That is what lets the destructor signal the whole group through -pid_.
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        const char* argv[] = {"/bin/sh", "-c", line.c_str(), nullptr};
        // After a failed spawn pid_ is -1: running() is then false and wait() returns -1 at once.
        if (posix_spawn(&pid_, "/bin/sh", nullptr, &attributes, const_cast<char* const*>(argv), environ) != 0)
            pid_ = -1;
        posix_spawnattr_destroy(&attributes);
    }
    ~backgroundRun() {
        // Also guards the kill below: with pid_ at -1, -pid_ would be 1, another process
        // altogether. After the kill, wait() collects the child so that no zombie stays behind.
        if (!running()) return;
        ::kill(-pid_, SIGKILL);
        wait();
    }
    // Looks without blocking. The call that finds the child ended also collects it, and a status
    // can be collected only once, so it is stored here for a later wait().
    bool running() {
        if (pid_ <= 0 || finished_) return false;
        int raw = 0;
        if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
            finished_ = true;
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        }
        return !finished_;
    }
    // Blocks until the child ends, unless running() has already collected it; then it just returns
    // the stored status.
    int wait() {
        if (pid_ > 0 && !finished_) {
            int raw = 0;
            if (::waitpid(pid_, &raw, 0) == pid_) status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            finished_ = true;
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    // Once this is set the system may give the process id to another process, so pid_ must no
    // longer be waited for or signalled.
    bool finished_ = false;
    int status_ = -1;
};

// The trace of a running game, read as far as its complete lines go.
class traceFollower {
public:
    explicit traceFollower(std::string file) : file_(std::move(file)) {}
    // Reopens the file each time and goes on from the last complete line. A line the game is still
    // writing has no newline yet, so it is not parsed and the offset stays at its start; the next
    // call reads it again from there. If the file does not exist yet, nothing is added.
    void read() {
        std::ifstream in(file_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(offset_));
        std::string more{std::istreambuf_iterator<char>(in), {}};
        for (std::size_t end; (end = more.find('\n')) != std::string::npos; more.erase(0, end + 1)) {
            offset_ += end + 1;
            run.trace.push_back(nlohmann::json::parse(more.substr(0, end)));
        }
    }
    // -1 until the first line has been read, which is below frame 0, so callers can compare
    // without a special case.
    long lastFrame() const { return run.trace.empty() ? -1 : run.trace.back()["frame"].get<long>(); }
    // Counts only frames later than `frame`, so a finger seen before the current press is not
    // mistaken for it.
    bool fingerSeenAfter(long frame) const {
        return std::any_of(run.trace.begin(), run.trace.end(), [&](const nlohmann::json& line) {
            return line["frame"].get<long>() > frame && line.contains("player") && line["player"].is_object() &&
                   line["player"].value("finger", false);
        });
    }
    gameRun run;

private:
    std::string file_;
    // Bytes already parsed, newlines included, so it points at the start of a line.
    std::size_t offset_ = 0;
};

// Output without trailing newlines and spaces, fit to be pasted into another command. It is empty
// if the command printed nothing or could not be started.
std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running.
        if (!haveTool("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps brings it)";
    }
    std::string game(const std::string& args) const {
        return std::string(BOXDIVE_BINARY) + " --save " + quoted((tmp / "p.db").string()) + " --trace " +
               quoted(trace()) + " " + args;
    }
    std::string trace() const { return (tmp / "trace.jsonl").string(); }

    tempFolder tmp;
};

TEST_F(WindowRun, AScriptedPressPlaysInTheWindowAndThePictureIsTheWindowsSize) {
    // "@20" means frame 20, where a bare number such as 0.5 means seconds.
    tmp.write("s.txt", "@20 press 270 480\n@50 move 300 480\n@70 release\n");
    const gameRun run = runCommand(xvfb() + game("--script " + quoted((tmp / "s.txt").string()) + " --screenshot " +
                                                 quoted((tmp / "shot.png").string()) + " --at-frame 60 --stats"),
                                   trace());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readPngSize(tmp / "shot.png"), (pngSize{540, 960})) << run.output;
    // Frames 0 to 60 make 61 lines. No --frames is given, so the picture at frame 60 ends the run.
    ASSERT_EQ(run.trace.size(), 61u) << "the run ends with the picture";
    EXPECT_EQ(run.trace[19]["player"]["finger"], false);
    EXPECT_EQ(run.trace[20]["player"]["finger"], true) << "the press of frame 20";
    EXPECT_TRUE(leftIdle(run));
    EXPECT_NE(run.output.find("frames 61,"), std::string::npos) << run.output;
}

TEST_F(WindowRun, TheMouseOnTheWindowPlaysTheFinger) {
    if (!haveTool("xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/install-deps brings it)";
    // The game in the background; the test acts on what its trace says, however slowly a busy
    // machine runs it: once frames run it presses, and presses again until a frame shows the
    // finger down; then it drags, lets go, and the run ends when the character lands. Only the
    // deadline is wall-clock time, and only a broken game reaches it.
    tmp.write("drive.sh", "#!/bin/sh\nprintf '%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" > " +
                              quoted((tmp / "display.txt").string()) + "\nexec " +
                              game("--until landed --frames 100000") + "\n");
    backgroundRun run(xvfb() + "sh " + quoted((tmp / "drive.sh").string()), tmp / "output.txt");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    // The qualified name is needed because the new local variable already hides the member
    // function of that name.
    traceFollower trace(WindowRun::trace());
    // Polls until `done` holds, reading new trace lines between looks. It returns false if the run
    // ends or the deadline passes first.
    auto waitFor = [&](const std::function<bool()>& done) {
        while (!done()) {
            if (!run.running() || std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // how often to look, not a wait for the game
            trace.read();
        }
        return true;
    };

    ASSERT_TRUE(waitFor([&] { return trace.lastFrame() >= 0 && std::filesystem::exists(tmp / "display.txt"); }))
        << "no frames ran: " << readWhole(tmp / "output.txt");
    std::string display, authority;
    {
        std::ifstream in(tmp / "display.txt");
        std::getline(in, display);
        std::getline(in, authority);
    }
    // The leading :: keeps argument lookup from choosing std::quoted for these std::string
    // arguments.
    const std::string xdotool = "env DISPLAY=" + ::quoted(display) + " XAUTHORITY=" + ::quoted(authority) + " xdotool ";
    std::string window;
    // The window may appear later than the first frames, so the search is repeated until it gives
    // an id. The pattern is anchored to match the exact title.
    ASSERT_TRUE(waitFor([&] {
        window = commandOutput(xdotool + "search --name '^boxdive$' 2>/dev/null | head -n 1");
        return !window.empty();
    })) << "the window never showed: "
        << readWhole(tmp / "output.txt");
    const std::string onWindow = "mousemove --window " + window + " ";

    bool fingerDown = false;
    while (!fingerDown && run.running() && std::chrono::steady_clock::now() < deadline) {
        // Remembers the last frame read before the press, so that only later frames can confirm
        // it. Each try gets about 30 frames to show the finger before the next one.
        const long pressedAt = trace.lastFrame();
        std::system((xdotool + onWindow + "270 400 mousedown 1").c_str());
        waitFor([&] { return trace.fingerSeenAfter(pressedAt) || trace.lastFrame() > pressedAt + 30; });
        fingerDown = trace.fingerSeenAfter(pressedAt);
        // The button has to come up again first, or the next mousedown would not be a new press.
        if (!fingerDown) std::system((xdotool + "mouseup 1").c_str());
    }
    ASSERT_TRUE(fingerDown) << "no press was ever seen: " << readWhole(tmp / "output.txt");
    const long heldAt = trace.lastFrame();
    std::system((xdotool + onWindow + "330 400").c_str());
    // Leaves a few frames between the drag and the release, so that the game runs with the finger
    // at its new place.
    waitFor([&] { return trace.lastFrame() > heldAt + 5; });
    std::system((xdotool + "mouseup 1").c_str());

    waitFor([] { return false; });  // until the run ends, by --until landed
    ASSERT_FALSE(run.running()) << "the run went on past the deadline";
    ASSERT_EQ(run.wait(), 0) << readWhole(tmp / "output.txt");
    // The game may have written its last lines, the landing among them, after the final read
    // inside waitFor.
    trace.read();
    EXPECT_TRUE(leftIdle(trace.run)) << readWhole(tmp / "output.txt");
    EXPECT_FALSE(trace.run.events("landed").empty());
}

TEST(HeadlessPicture, NeedsNoDisplayTakesTheScreenSizeAndLeavesTheTraceAlone) {
    tempFolder tmp;
    const std::string common = "--headless --screen 300x500 --frames 40 --save " + quoted((tmp / "p.db").string());
    // With both display variables removed, a picture can only come from drawing without a window
    // system.
    const gameRun plain = runCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(BOXDIVE_BINARY) + " " + common +
                                         " --trace " + quoted((tmp / "plain.jsonl").string()),
                                     (tmp / "plain.jsonl").string());
    ASSERT_EQ(plain.status, 0) << plain.output;
    const gameRun pictured = runCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(BOXDIVE_BINARY) + " " +
                                            common + " --screenshot " + quoted((tmp / "shot.png").string()) +
                                            " --at-frame 30 --trace " + quoted((tmp / "pictured.jsonl").string()),
                                        (tmp / "pictured.jsonl").string());
    ASSERT_EQ(pictured.status, 0) << pictured.output;
    EXPECT_EQ(readPngSize(tmp / "shot.png"), (pngSize{300, 500}));
    // Unlike the window run without --frames, this one goes on past the picture at frame 30 to its
    // own limit of 40.
    EXPECT_EQ(pictured.trace.size(), 40u) << "--frames still ends the run";
    EXPECT_EQ(readWhole(tmp / "plain.jsonl"), readWhole(tmp / "pictured.jsonl")) << "drawing changes nothing";
}

TEST(HeadlessPicture, AFolderThatIsNotThereIsRefusedBeforeTheRun) {
    tempFolder tmp;
    const gameRun run = runGame("--headless --screenshot " + quoted((tmp / "nowhere" / "a.png").string()) +
                                " --at-frame 3 --save " + quoted((tmp / "p.db").string()));
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("nowhere"), std::string::npos) << run.output;
    // The save would have been created by a run, so its absence shows that the refusal came first.
    EXPECT_FALSE(std::filesystem::exists(tmp / "p.db")) << "nothing ran";
}

TEST(HeadlessPicture, NoDisplayFallsBackToTheHeadlessRunOnOneLine) {
    tempFolder tmp;
    // SDL_VIDEODRIVER is removed as well, since it could name a driver that needs no display and
    // so hide the fallback.
    const gameRun run =
        runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(BOXDIVE_BINARY) +
                       " --frames 3 --save " + quoted((tmp / "p.db").string()),
                   "");
    ASSERT_EQ(run.status, 0) << run.output;
    // Searching backwards from position 0 matches only at the very start, so nothing may be
    // printed before this message.
    EXPECT_EQ(run.output.rfind("boxdive: no display", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("running headless\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ran 3 frames"), std::string::npos) << run.output;
}

}  // namespace
