#pragma once
// What the page can ask the game (window.boxdive on the page): the last frame's trace line, the
// events of the recent frames, the frame times and the run's figures, each as JSON text; and,
// when kept, every trace line of the run. Browser builds only.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace bd {

class RunStats;

class WebPageApi {
public:
    WebPageApi();
    ~WebPageApi();
    WebPageApi(const WebPageApi&) = delete;
    WebPageApi& operator=(const WebPageApi&) = delete;

    // The trace line of the frame that just ended, as the trace file would hold it.
    void publishFrame(long frame, std::string line);
    // Every line from here on is kept until the page takes it; while keptLines wait, the run
    // waits (linesFull), so that none is lost however slowly the page reads.
    void keepEveryLine() { keepLines_ = true; }
    bool linesFull() const { return keepLines_ && linesWaiting_ >= keptLines; }
    // The lines kept so far, each with its newline, as a --trace file holds them; none are kept after.
    std::string takeLines();
    // One frame's own cost and the time since the previous frame started, in milliseconds.
    void addFrameTimes(double workMs, double intervalMs);
    void setStartupMs(double ms) { startupMs_ = ms; }
    void setRunStats(const RunStats* stats, std::size_t liveObjects);
    // The run ended by itself (--frames, --until) with this exit status.
    void setEnded(int status);
    // How finely the view is drawn now (JSON text), for window.boxdive.resolution().
    void setResolutionText(std::string text) { resolution_ = std::move(text); }
    std::string resolutionText() const { return resolution_; }

    // A test's hook: frame times the page hands in (window.boxdive.feedFrameTimes) in place of
    // the measured ones, so that the resolution steps as the times say, on any machine. Once any
    // were handed in, only these count.
    void feedFrameTime(double ms, bool asHardware);
    bool fed() const { return fed_; }
    bool fedAsHardware() const { return fedAsHardware_; }
    std::vector<double> takeFedFrameTimes();

    std::string stateText() const { return line_; }
    std::string eventsText() const;
    std::string statsText() const;
    std::string frameTimesText() const;

    // The one the page's accessor reads; null before the run starts.
    static WebPageApi* current();

private:
    static constexpr std::size_t keptEvents = 5000;
    static constexpr std::size_t keptFrames = 20000;
    static constexpr std::size_t keptLines = 600;

    std::string line_ = "null";
    std::deque<std::string> events_;
    std::deque<std::pair<float, float>> frameTimes_;
    double startupMs_ = -1.0;
    double worstIntervalMs_ = 0.0;
    double totalIntervalMs_ = 0.0;
    long intervals_ = 0;
    const RunStats* stats_ = nullptr;
    std::size_t liveObjects_ = 0;
    bool ended_ = false;
    int status_ = 0;
    bool keepLines_ = false;
    std::string lines_;
    std::size_t linesWaiting_ = 0;
    std::string resolution_ = "null";
    std::vector<double> fedTimes_;
    bool fed_ = false;
    bool fedAsHardware_ = false;
};

}  // namespace bd
