#pragma once
// A standard allocator over the shared block pool, for the short lists that every scene object
// or component keeps (a transform's children and watchers, a renderer's materials): a scene
// build and its teardown then make and let go of them for a few instructions each.
#include <cstddef>
#include <new>

#include "platform/core/block_pool.h"

namespace bd {

template <class T>
class BlockAllocator {
public:
    using value_type = T;
    static_assert(alignof(T) <= BlockPool::granule, "the block pool does not over-align");

    BlockAllocator() noexcept = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>& /*other*/) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::allocateShared(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { BlockPool::releaseShared(block, n * sizeof(T)); }

    template <class U>
    bool operator==(const BlockAllocator<U>& /*other*/) const noexcept {
        return true;
    }
};

}  // namespace bd
