#pragma once
// SDL's audio device for the game's sound: the frames' samples are queued as they are mixed,
// a little ahead of the device, so what plays is what --audio would write.
#include <cstdint>
#include <string>

namespace bd {

class DesktopAudio {
public:
    DesktopAudio() = default;
    ~DesktopAudio();
    DesktopAudio(const DesktopAudio&) = delete;
    DesktopAudio& operator=(const DesktopAudio&) = delete;

    // Returns why no device could be opened, or "" when one plays.
    std::string open(int sampleRate);
    void queue(const std::int16_t* samples, std::size_t count);

private:
    std::uint32_t device_ = 0;
    int sampleRate_ = 0;
    bool subsystem_ = false;
};

}  // namespace bd
