#include "platform/core/block_pool.h"

#include <algorithm>
#include <new>

namespace bd {

void* BlockPool::allocateFresh(std::size_t size) {
    if (size == 0 || size > largestBlock) return ::operator new(size);
    const std::size_t k = classOf(size);
    const std::size_t blockBytes = (k + 1) * granule;
    if (fresh_[k] == freshEnd_[k]) {
        std::size_t& chunk = nextChunkBytes_[k];
        chunk = chunk == 0 ? firstChunkBytes : std::min(2 * chunk, largestChunkBytes);
        const std::size_t bytes = std::max<std::size_t>(1, chunk / blockBytes) * blockBytes;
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
