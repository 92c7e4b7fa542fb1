#pragma once
// Memory for the engine's many small objects (scene objects, components, their short lists):
// blocks of a few sizes, carved from large chunks and kept on a free list per size when let go
// (object pool), so a scene build and a reload pay a few instructions per object instead of
// the general allocator's search and bookkeeping. A pool keeps its chunks until it goes; the
// next scene reuses the blocks of the last. A size's chunks start small and double up to a
// cap: of the sizes a scene asks for, many are asked for a handful of times, and a full-sized
// first chunk each would leave most of the pool untouched. One thread.
#include <cstddef>
#include <memory>
#include <vector>

namespace bd {

class BlockPool {
public:
    static constexpr std::size_t granule = alignof(std::max_align_t);
    static constexpr std::size_t largestBlock = 512;

    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // Sizes above largestBlock go to the general allocator. The common case, a block let go
    // before, is inline: a teardown lets go of thousands.
    void* allocate(std::size_t size) {
        if (size - 1 < largestBlock)
            if (FreeBlock* block = free_[classOf(size)]) {
                free_[classOf(size)] = block->next;
                return block;
            }
        return allocateFresh(size);
    }
    void release(void* block, std::size_t size) noexcept {
        if (block && size - 1 < largestBlock) {
            auto* freed = static_cast<FreeBlock*>(block);
            freed->next = free_[classOf(size)];
            free_[classOf(size)] = freed;
            return;
        }
        releaseLarge(block, size);
    }

    // The pool scene objects and components come from. Under AddressSanitizer they take the
    // general allocator instead, so that a use after a destroy is still caught.
    static void* allocateShared(std::size_t size) {
        if constexpr (!sharedPoolOn) return ::operator new(size);
        return shared().allocate(size);
    }
    static void releaseShared(void* block, std::size_t size) noexcept {
        if constexpr (!sharedPoolOn) {
            ::operator delete(block, size);
            return;
        }
        shared().release(block, size);
    }

private:
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool sharedPoolOn = false;
#else
    static constexpr bool sharedPoolOn = true;
#endif
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t classCount = largestBlock / granule;
    static constexpr std::size_t firstChunkBytes = 1024;
    static constexpr std::size_t largestChunkBytes = 64 * 1024;

    static std::size_t classOf(std::size_t size) { return (size - 1) / granule; }
    // Never destroyed: an object that outlives static destruction may still let go of its block.
    static BlockPool& shared() {
        static BlockPool* pool = new BlockPool;
        return *pool;
    }
    void* allocateFresh(std::size_t size);
    void releaseLarge(void* block, std::size_t size) noexcept;

    // Per block size: the blocks let go, then the untouched rest of the newest chunk.
    FreeBlock* free_[classCount] = {};
    std::byte* fresh_[classCount] = {};
    std::byte* freshEnd_[classCount] = {};
    std::size_t nextChunkBytes_[classCount] = {};  // 0: none carved yet
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
};

}  // namespace bd
