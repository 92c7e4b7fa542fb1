#pragma once
// Memory for the engine's many small objects (scene objects, components, their short lists):
// blocks of a few sizes, carved from large chunks and kept on a free list per size when let go
// (object pool), so a scene build and a reload pay a few instructions per object instead of
// the general allocator's search and bookkeeping. A pool keeps its chunks until it goes; the
// next scene reuses the blocks of the last. A size's chunks start small and double up to a
// cap: of the sizes a scene asks for, many are asked for a handful of times, and a full-sized
// first chunk each would leave most of the pool untouched. One thread.
#include <cstddef>

namespace bd {

class BlockPool {
public:
    static constexpr std::size_t granule = alignof(std::max_align_t);
    static constexpr std::size_t largestBlock = 512;

    constexpr BlockPool() = default;
    ~BlockPool();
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
        // Unsized: clang before 19 (the browser build's) knows sized delete only when asked.
        if constexpr (!sharedPoolOn) {
            ::operator delete(block);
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
    static constexpr std::size_t largestChunkBytes = 16 * 1024;

    static std::size_t classOf(std::size_t size) { return (size - 1) / granule; }
    static BlockPool& shared();
    void* allocateFresh(std::size_t size);
    void releaseLarge(void* block, std::size_t size) noexcept;

    // Per block size: the blocks let go, then the untouched rest of the newest chunk.
    FreeBlock* free_[classCount] = {};
    std::byte* fresh_[classCount] = {};
    std::byte* freshEnd_[classCount] = {};
    std::size_t nextChunkBytes_[classCount] = {};  // 0: none carved yet
    // Every chunk starts with a link to the one made before it; its blocks follow a granule on.
    struct Chunk {
        Chunk* previous;
    };
    Chunk* chunks_ = nullptr;
};

namespace detail {
// The shared pool, made before any code runs (constant initialisation, so no object's
// construction can come first) and never destroyed: an object that outlives static
// destruction may still let go of its block. Reached without the check a function's own
// static costs at every call.
union SharedBlockPool {
    BlockPool pool;
    constexpr SharedBlockPool() : pool() {}
    ~SharedBlockPool() {}
};
inline constinit SharedBlockPool sharedBlockPool;
}  // namespace detail

inline BlockPool& BlockPool::shared() { return detail::sharedBlockPool.pool; }

}  // namespace bd
