#include "platform/core/block_pool.h"

#include <new>

namespace bd {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sharedPoolOn = false;
#else
constexpr bool sharedPoolOn = true;
#endif

std::size_t classOf(std::size_t size) { return (size + BlockPool::granule - 1) / BlockPool::granule - 1; }

}  // namespace

void* BlockPool::allocate(std::size_t size) {
    if (size == 0 || size > largestBlock) return ::operator new(size);
    const std::size_t k = classOf(size);
    if (FreeBlock* block = free_[k]) {
        free_[k] = block->next;
        return block;
    }
    const std::size_t blockBytes = (k + 1) * granule;
    if (fresh_[k] == freshEnd_[k]) {
        const std::size_t bytes = chunkBytes / blockBytes * blockBytes;
        fresh_[k] = chunks_.emplace_back(new std::byte[bytes]).get();
        freshEnd_[k] = fresh_[k] + bytes;
    }
    void* block = fresh_[k];
    fresh_[k] += blockBytes;
    return block;
}

void BlockPool::release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0 || size > largestBlock) {
        ::operator delete(block, size);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    const std::size_t k = classOf(size);
    freed->next = free_[k];
    free_[k] = freed;
}

namespace {
// Never destroyed: an object that outlives static destruction may still let go of its block.
BlockPool& shared() {
    static BlockPool* pool = new BlockPool;
    return *pool;
}
}  // namespace

void* BlockPool::allocateShared(std::size_t size) {
    if constexpr (!sharedPoolOn) return ::operator new(size);
    return shared().allocate(size);
}

void BlockPool::releaseShared(void* block, std::size_t size) noexcept {
    if constexpr (!sharedPoolOn) {
        ::operator delete(block, size);
        return;
    }
    shared().release(block, size);
}

}  // namespace bd
