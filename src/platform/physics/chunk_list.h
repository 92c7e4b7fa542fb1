#pragma once
// A list that only grows, `perChunk` items at a time, each chunk its own allocation: an item
// never moves once made, and growing never copies the items nor holds an old and a new copy of
// them side by side, as a vector's doubling does. Items are made with their chunk.
#include <cstddef>
#include <memory>
#include <vector>

namespace bd {

template <class T, std::size_t perChunk>
class ChunkList {
public:
    static_assert(perChunk > 0 && (perChunk & (perChunk - 1)) == 0, "a power of two: an index splits in two cheaply");

    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return chunks_[i / perChunk][i % perChunk]; }
    const T& operator[](std::size_t i) const { return chunks_[i / perChunk][i % perChunk]; }

    // The next item, as its chunk made it.
    T& emplace_back() {
        // Made by T's own constructor, not zeroed first as make_unique would.
        if (size_ == chunks_.size() * perChunk) chunks_.push_back(std::unique_ptr<T[]>(new T[perChunk]));
        return (*this)[size_++];
    }

private:
    std::vector<std::unique_ptr<T[]>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace bd
