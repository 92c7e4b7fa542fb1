#pragma once
// An animation controller: triggers, floats and bools by parameter id, switched on and off.
// Clips are small procedural poses of the object's look, driven by the window's renderer;
// headless, the parameters and the fired triggers are the state.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"

namespace bd {

class Animator : public Component {
public:
    // The id of a parameter name (a stable hash, the same on every machine).
    static int stringToHash(std::string_view name);

    void setTrigger(int id);
    void setTrigger(std::string_view name) { setTrigger(stringToHash(name)); }
    void resetTrigger(int id);
    void resetTrigger(std::string_view name) { resetTrigger(stringToHash(name)); }
    bool triggerSet(int id) const;
    // Takes a set trigger, as a transition would; false when it was not set.
    bool consumeTrigger(int id);

    void setFloat(int id, float value) { floats_[id] = value; }
    float getFloat(int id) const;
    void setBool(int id, bool value) { bools_[id] = value; }
    bool getBool(int id) const;

    // Every trigger fired, in order, and the last one: the clip that plays.
    const std::vector<int>& firedTriggers() const { return fired_; }
    int lastTrigger() const { return fired_.empty() ? 0 : fired_.back(); }
    float timeSinceLastTrigger() const { return sinceLast_; }
    // Triggers fired since creation; unlike the history it never shrinks, so a watcher can
    // tell what is new since it last looked.
    std::uint64_t fireCount() const { return fireCount_; }

protected:
    void update() override;

private:
    std::unordered_map<int, bool> triggers_;
    std::unordered_map<int, float> floats_;
    std::unordered_map<int, bool> bools_;
    std::vector<int> fired_;
    float sinceLast_ = 0.0f;
    std::uint64_t fireCount_ = 0;
};

}  // namespace bd
