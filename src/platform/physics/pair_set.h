#pragma once
// A set of pair keys (0 is never one) that keeps its memory from step to step: open addressing,
// linear probing, cleared by wiping the slots taken (or the whole table, when most are).
#include <cstdint>
#include <vector>

namespace bd {

class PairSet {
public:
    // True when the key is new; 0 is refused.
    bool insert(std::uint64_t key);
    bool contains(std::uint64_t key) const;
    void clear();
    std::size_t size() const { return size_; }
    void swap(PairSet& other) noexcept;

private:
    std::size_t slotOf(std::uint64_t key) const;
    void grow();

    std::vector<std::uint64_t> slots_;  // 0: empty; the size is a power of two
    std::vector<std::uint32_t> used_;   // the slots taken since the last clear
    std::size_t size_ = 0;
};

}  // namespace bd
