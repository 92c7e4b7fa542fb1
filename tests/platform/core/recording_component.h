#pragma once
// A component that writes "<tag>.<hook>" into a shared log for every hook it gets, so a test
// can compare the whole order of a life with the expected one.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace bd::test {

class RecordingComponent : public Component {
public:
    RecordingComponent(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}

    // Runs after a hook is logged, with the hook's name: lets a test act inside a hook.
    std::function<void(std::string_view hook)> react;

    const std::string& tag() const { return tag_; }

    void onCreated() override { note("created"); }
    void onActivated() override { note("activated"); }
    void onDeactivated() override { note("deactivated"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDestroyed() override { note("destroyed"); }

protected:
    void note(std::string_view hook) {
        log_.push_back(tag_ + "." + std::string(hook));
        if (react) react(hook);
    }

private:
    std::vector<std::string>& log_;
    std::string tag_;
};

}  // namespace bd::test
