#pragma once
// The pieces of one shattered version, or their bodies: a handful at most, kept inside the
// version rather than in a list of the heap of its own. Thousands of versions are made ahead
// of the end-of-level blast and all go with their scene.
#include <array>
#include <cstddef>
#include <cstdint>

template <class T, std::size_t Capacity>
class pieceList {
public:
    // A piece past the capacity is not kept.
    void push_back(T* item) {
        if (size_ < Capacity) items_[size_++] = item;
    }
    void reserve(std::size_t /*count*/) {}

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* operator[](std::size_t i) const { return items_[i]; }
    T* back() const { return items_[size_ - 1]; }
    T* const* begin() const { return items_.data(); }
    T* const* end() const { return items_.data() + size_; }

private:
    std::array<T*, Capacity> items_{};
    std::uint8_t size_ = 0;
};
