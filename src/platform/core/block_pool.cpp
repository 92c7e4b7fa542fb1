/*
 * Carves blocks from the size's newest chunk when its free list is empty, adding a chunk once that
 * one is used up. Chunks of all sizes share one chain, which the destructor frees.
 */
#include "platform/core/block_pool.h"

#include <algorithm>
#include <new>

namespace bd {

BlockPool::~BlockPool() {
    while (Chunk* chunk = chunks_) {
        // The link lies inside the chunk, so it is read before the delete.
        chunks_ = chunk->previous;
        delete[] reinterpret_cast<std::byte*>(chunk);
    }
}

void* BlockPool::allocateFresh(std::size_t size) {
    if (size == 0 || size > largestBlock) return ::operator new(size);
    const std::size_t k = classOf(size);
    const std::size_t blockBytes = (k + 1) * granule;
    if (fresh_[k] == freshEnd_[k]) {
        std::size_t& chunkBytes = nextChunkBytes_[k];
        chunkBytes = chunkBytes == 0 ? firstChunkBytes : std::min(2 * chunkBytes, largestChunkBytes);
        // Whole blocks only, so fresh_ lands exactly on freshEnd_: with 48-byte blocks, 1024 gives
        // 21 blocks, 1008 bytes.
        const std::size_t bytes = std::max<std::size_t>(1, chunkBytes / blockBytes) * blockBytes;
        std::byte* chunk = new std::byte[granule + bytes];
        chunks_ = new (chunk) Chunk{chunks_};
        fresh_[k] = chunk + granule;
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
