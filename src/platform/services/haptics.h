#pragma once
// Short vibrations. Every request is kept and traced; a device, when there is one, plays it.
#include <functional>
#include <vector>

namespace bd {

class FrameEvents;

enum class HapticKind { soft, medium, win, lose };

class Haptics {
public:
    explicit Haptics(FrameEvents* events = nullptr);

    void play(HapticKind kind);
    const std::vector<HapticKind>& requests() const;
    void setDevice(std::function<void(HapticKind)> device);

    static const char* name(HapticKind kind);

private:
    FrameEvents* events_;
    std::vector<HapticKind> requests_;
    std::function<void(HapticKind)> device_;
};

}  // namespace bd
