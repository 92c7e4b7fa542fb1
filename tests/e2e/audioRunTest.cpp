// The real game binary writing what it would have played (--audio), read back sample by sample
// against the frames of its trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/services/settings_store.h"
#include "support/runGame.h"
#include "support/tempFolder.h"

namespace {

// 150 frames at 60 a second are 2.5 s, enough for a press at 0.5 s and a break about a second
// later.
constexpr long frames = 150;
// The division is exact, 735 samples, so frame n starts at sample n * 735 and a whole run holds
// 150 * 735 = 110250 samples.
constexpr long samplesPerFrame = 44100 / 60;

// Expects the plain layout with a 44-byte header and the "data" chunk name at byte 36. A missing,
// short or differently laid out file gives an empty vector, which the callers catch by checking
// the sample count.
std::vector<std::int16_t> readWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> samples;
    if (bytes.size() < 44 || bytes.substr(36, 4) != "data") return samples;
    // Samples are little-endian 16-bit. The casts to unsigned char stop a byte of 0x80 or more
    // from being sign-extended and spoiling the other half: bytes 34 12 give 0x1234 = 4660, and ff
    // ff give -1.
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2)
        samples.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                                    static_cast<unsigned char>(bytes[at + 1]) << 8));
    return samples;
}

// Peak over the frames from `fromFrame` up to but not including `toFrame`. The end is clamped to
// the samples there are, so a range past the end returns 0 just as silence does; check the sample
// count first.
int loudest(const std::vector<std::int16_t>& samples, long fromFrame, long toFrame) {
    int peak = 0;
    for (long i = fromFrame * samplesPerFrame; i < std::min<long>(toFrame * samplesPerFrame, long(samples.size())); ++i)
        peak = std::max(peak, std::abs(int(samples[static_cast<std::size_t>(i)])));
    return peak;
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Level 1, the finger down at 0.5 s and held: the first box breaks about a second later.
gameRun fall(const tempFolder& tmp, const std::string& extra, const std::string& scriptLines = "") {
    // The save, script and trace names are fixed, so a second call with the same folder starts
    // from the save the first one left and replaces its trace. Extra script lines go before the
    // press.
    tmp.write("hold.txt", scriptLines + "0.5 press 540 960\n");
    return runGame("--headless --level 1 --frames " + std::to_string(frames) + " --save " +
                       quoted((tmp / "p.db").string()) + " --script " + quoted((tmp / "hold.txt").string()) +
                       " --trace " + quoted((tmp / "trace.jsonl").string()) + " " + extra,
                   (tmp / "trace.jsonl").string());
}

// Trace lines are searched in order, so this is the earliest frame with the event, or -1 if it is
// absent.
long firstFrameWith(const gameRun& run, const std::string& type) {
    for (const auto& line : run.trace)
        for (const auto& e : line["events"])
            if (e["type"] == type) return line["frame"].get<long>();
    return -1;
}

}  // namespace

TEST(AudioRun, ASmashSoundsInTheFrameTheFirstBoxBreaksAndTheTraceIsUnchanged) {
    tempFolder tmp;
    const gameRun run = fall(tmp, "--audio " + quoted((tmp / "run.wav").string()));
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::int16_t> samples = readWav(tmp / "run.wav");
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(frames * samplesPerFrame)) << "every frame's share, exactly";
    const long smash = firstFrameWith(run, "box_broken");
    // Rules out the -1 of a missing event and leaves a real stretch of frames for the silence
    // check below.
    ASSERT_GT(smash, 10);
    EXPECT_EQ(loudest(samples, 0, smash), 0) << "nothing sounds before the box breaks";
    EXPECT_GT(loudest(samples, smash, smash + 1), 8000) << "the smash starts with its frame";

    // Read now, because the next call writes its trace to the same path.
    const std::string heard = readText(tmp / "trace.jsonl");
    const gameRun silent = fall(tmp, "");
    ASSERT_EQ(silent.status, 0) << silent.output;
    EXPECT_EQ(readText(tmp / "trace.jsonl"), heard) << "sound is an observer of the game";
    const gameRun again = fall(tmp, "--audio " + quoted((tmp / "again.wav").string()));
    EXPECT_EQ(readWav(tmp / "again.wav"), samples) << "the same run writes the same sound";
}

// One way of setting the sound on or off before or during a run, with what should be heard and
// saved.
struct muteCase {
    const char* what;
    const char* options;
    bool savedMuted;
    const char* script;  // before the press
    bool heard;
    int savedAfter;  // the isMuted the run writes, -1: none
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const muteCase& c, std::ostream* out) { *out << c.what; }

class AudioMute : public ::testing::TestWithParam<muteCase> {};

TEST_P(AudioMute, TheSmashIsHeardOnlyWithTheSoundOn) {
    const muteCase& c = GetParam();
    tempFolder tmp;
    // The store is a temporary, gone at the end of this statement, so the setting is written and
    // the file released before the game opens it.
    if (c.savedMuted) bd::SettingsStore(tmp / "p.db").setInt("isMuted", 1);
    const gameRun run = fall(tmp, std::string(c.options) + " --audio " + quoted((tmp / "run.wav").string()), c.script);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::int16_t> samples = readWav(tmp / "run.wav");
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(frames * samplesPerFrame)) << "a muted run writes silence";
    const long smash = firstFrameWith(run, "box_broken");
    // The box has to break in the muted cases too; otherwise their silence would prove nothing.
    ASSERT_GT(smash, 0);
    if (c.heard)
        EXPECT_GT(loudest(samples, smash, smash + 1), 8000);
    else
        EXPECT_EQ(loudest(samples, 0, frames), 0);
    const auto saved = run.events("saved");
    // Mute given on the command line or read from the save is not written back; only a tap on the
    // button produces a "saved" event, and then exactly one.
    if (c.savedAfter < 0) {
        EXPECT_TRUE(saved.empty());
    } else {
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved[0]["key"], "isMuted");
        EXPECT_EQ(saved[0]["value"], c.savedAfter);
    }
}

// In the last case the save says muted and the tap turns that to 0, which is saved, yet --mute
// still keeps the run silent.
INSTANTIATE_TEST_SUITE_P(Cases, AudioMute,
                         ::testing::Values(muteCase{"commandLine", "--mute", false, "", false, -1},
                                           muteCase{"savedSetting", "", true, "", false, -1},
                                           muteCase{"switchOff", "", false, "@10 tap muteBtn\n", false, 1},
                                           muteCase{"switchOn", "", true, "@10 tap muteBtn\n", true, 0},
                                           muteCase{"commandLineOverSwitchOn", "--mute", true, "@10 tap muteBtn\n",
                                                    false, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.what); });

// The parent folder does not exist, so the file cannot be created. The run must exit with status 2
// and name both the option and the path.
TEST(AudioRun, AnAudioFileThatCannotBeWrittenIsRefusedByName) {
    tempFolder tmp;
    const std::string file = (tmp / "no-such-folder" / "x.wav").string();
    const gameRun run =
        runGame("--headless --frames 5 --save " + quoted((tmp / "p.db").string()) + " --audio " + quoted(file));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("--audio " + file), std::string::npos) << run.output;
}
