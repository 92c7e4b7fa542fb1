#pragma once
// Short vibrations. Every request is kept and traced; a device, when there is one, plays it.
#include <functional>
#include <vector>

namespace bd {

class TraceEvents;

enum class HapticKind { soft, medium, win, lose };

class Haptics {
public:
    explicit Haptics(TraceEvents* events = nullptr);

    void play(HapticKind kind);
    const std::vector<HapticKind>& requests() const;
    void setDevice(std::function<void(HapticKind)> device);

    static const char* name(HapticKind kind);

private:
    TraceEvents* events_;
    std::vector<HapticKind> requests_;
    std::function<void(HapticKind)> device_;
};

}  // namespace bd
