#pragma once
// The free copies of one layer, by their order of creation: a bitset with a summary level per
// 64 words, so the lowest free slot is found in a few word scans however long the pool grows.
#include <cstddef>
#include <cstdint>
#include <vector>

class ObjectPoolerFreeSlots {
public:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    std::size_t size() const { return size_; }
    void append(bool isFree);
    void set(std::size_t slot, bool isFree);
    bool isFree(std::size_t slot) const;
    // The lowest free slot, or `none`.
    std::size_t first() const;
    void clear();

private:
    void grow();

    std::size_t size_ = 0;
    // levels_[0] holds a bit per slot; each level above a bit per non-empty word below it.
    // The top level is a single word.
    std::vector<std::vector<std::uint64_t>> levels_;
};
