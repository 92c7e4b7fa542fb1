#include "platform/anim/animator.h"

#include <cstdint>

#include "platform/core/world.h"

namespace bd {

int Animator::stringToHash(std::string_view name) {
    // FNV-1a, folded to a non-zero int.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h == 0 ? 1u : h);
}

void Animator::setTrigger(int id) {
    triggers_[id] = true;
    // The history is for the look and the tests; keep it short on a long run.
    if (fired_.size() >= 256) fired_.erase(fired_.begin(), fired_.begin() + 128);
    fired_.push_back(id);
    ++fireCount_;
    sinceLast_ = 0.0f;
}

void Animator::resetTrigger(int id) { triggers_[id] = false; }

bool Animator::triggerSet(int id) const {
    auto it = triggers_.find(id);
    return it != triggers_.end() && it->second;
}

bool Animator::consumeTrigger(int id) {
    auto it = triggers_.find(id);
    if (it == triggers_.end() || !it->second) return false;
    it->second = false;
    return true;
}

float Animator::getFloat(int id) const {
    auto it = floats_.find(id);
    return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::getBool(int id) const {
    auto it = bools_.find(id);
    return it != bools_.end() && it->second;
}

void Animator::update() { sinceLast_ += world().time().deltaTime; }

}  // namespace bd
