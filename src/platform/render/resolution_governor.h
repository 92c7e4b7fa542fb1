#pragma once
// How finely the 3D view is drawn, adapted to the frames it makes. Fed one measured frame time
// after another (the time between frame starts), it steps the drawing down when frames run late
// and back up when they have had room for long. The steps, finest first: the full buffer with
// multisampling, the full buffer without, then smaller and smaller buffers. Stepping down takes
// several late frames in a short window, so a lone spike changes nothing; stepping up takes a
// long run of frames with room, and a step it fell from stays out of reach for a cooldown that
// doubles each time it falls from it again, so it never flickers between two steps. A step down
// after which the frames come at a steady pace no faster than before (a display or a browser
// that paces them slower than the budget, the game's own work) is undone and not tried again for
// a while; among unsteady frames it is kept. It counts frames, never reads a clock: the same
// times give the same steps. The game never sees it.
#include <array>

namespace bd {

struct ResolutionStep {
    float scale = 1.0f;  // of the full drawing buffer, on each side
    int samples = 1;     // multisampling when above 1
    bool operator==(const ResolutionStep&) const = default;
};

class ResolutionGovernor {
public:
    struct Tuning {
        double budgetMs = 1000.0 / 60.0;  // the frame the game wants
        double lateShare = 1.25;          // a frame past budget x this is late
        double roomShare = 1.1;           // and one within budget x this had room
        int window = 20;                  // late frames are counted over the last this many
        int lateToFall = 6;               // of them, this many late step down
        int roomToRise = 300;             // frames with room in a row step up
        int settleFrames = 4;             // after a change, frames not counted (the buffer is remade)
        int cooldownFrames = 600;         // a step fallen from waits this long before it is tried again
        int longestCooldownFrames = 9600;
        // A step down after which steady frames (steadyShare of them within steadyBand of the
        // median) are less than leastGain faster is undone.
        double leastGain = 0.05;
        double steadyShare = 0.8;
        double steadyBand = 0.1;
    };

    static constexpr int multisampledSamples = 4;
    // The full buffer twice (with and without multisampling), then the smaller ones.
    static constexpr std::array<float, 6> scales{1.0f, 1.0f, 0.85f, 0.7f, 0.55f, 0.45f};
    static constexpr int steps = static_cast<int>(scales.size());
    static constexpr int longestWindow = 64;

    ResolutionGovernor() : ResolutionGovernor(Tuning{}) {}
    explicit ResolutionGovernor(const Tuning& tuning);

    // Starts over at the finest step allowed: a software driver (the GPU drawn by the CPU) and a
    // buffer that cannot be multisampled start, and stay, without multisampling.
    void start(bool multisampling);

    // One frame's time in milliseconds; none (0 or less: the first frame, one after a pause) is
    // let go. True when the step changed with it.
    bool addFrame(double ms);

    int step() const { return step_; }
    ResolutionStep current() const { return of(step_); }
    static ResolutionStep of(int step);
    int finestStep() const { return finest_; }
    long framesSeen() const { return frames_; }

private:
    void moveTo(int step);
    bool isLate(double ms) const { return ms > tuning_.budgetMs * tuning_.lateShare; }
    double windowMedian() const;
    bool windowSteady() const;

    Tuning tuning_;
    int step_ = 0;
    int finest_ = 0;
    long frames_ = 0;
    int settle_ = 0;
    // The last frames' times, a ring of tuning_.window.
    std::array<double, longestWindow> times_{};
    int next_ = 0;
    int filled_ = 0;
    int late_ = 0;
    int roomRun_ = 0;
    std::array<long, steps> blockedUntil_{};  // the frame a step may be risen into again
    std::array<long, steps> cooldown_{};
    // After a step down, judged once a whole window has been seen at the new step.
    bool judging_ = false;
    int judgedFrom_ = 0;
    double medianBefore_ = 0.0;
    long cooldownBefore_ = 0;
    // A step down found to bring nothing: no step down from holdStep_ before holdUntil_.
    int holdStep_ = -1;
    long holdUntil_ = 0;
    long holdCooldown_ = 0;
};

}  // namespace bd
