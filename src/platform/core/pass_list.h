#pragma once
// A dense list of the components one pass visits, in creation order. Adding appends (a pass
// under way does not see it); removing leaves a hole (a pass under way skips it); tidy()
// closes the holes and merges the late arrivals in before the next pass.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bd {

class Component;

class PassList {
public:
    // Which of a component's list slots this list keeps its place in.
    explicit PassList(std::size_t slotIndex) : slotIndex_(slotIndex) {}

    void add(Component& component);
    void remove(Component& component);
    void tidy();

    std::size_t size() const { return entries_.size(); }
    // Null where a component left since the last tidy().
    Component* operator[](std::size_t i) const { return entries_[i]; }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<Component*> entries_;
    std::size_t slotIndex_;
    std::size_t sorted_ = 0;  // entries_[0, sorted_) are in creation order, holes aside
    std::uint64_t lastSortedSerial_ = 0;
    std::size_t firstHole_ = static_cast<std::size_t>(-1);
};

}  // namespace bd
