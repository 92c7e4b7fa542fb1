/*
 * The pool's slower paths: new blocks are carved in order from a chunk, while empty or oversized
 * requests go to the general allocator.
 */
#include "platform/core/block_pool.h"

#include <new>

namespace bd {

void* BlockPool::allocateFresh(std::size_t size) {
    if (size == 0 || size > largestBlock) return ::operator new(size);
    const std::size_t k = classOf(size);
    const std::size_t blockBytes = (k + 1) * granule;
    if (fresh_[k] == freshEnd_[k]) {
        // Whole blocks only, so the test above meets the end exactly: 48-byte blocks make 1365 *
        // 48 = 65520 bytes.
        const std::size_t bytes = chunkBytes / blockBytes * blockBytes;
        fresh_[k] = chunks_.emplace_back(new std::byte[bytes]).get();
        freshEnd_[k] = fresh_[k] + bytes;
    }
    void* block = fresh_[k];
    fresh_[k] += blockBytes;
    return block;
}

void BlockPool::releaseLarge(void* block, std::size_t size) noexcept {
    if (block) ::operator delete(block, size);
}

}  // namespace bd
