#pragma once
// Memory for the engine's many small objects (scene objects, components): blocks of a few
// sizes, carved from large chunks and kept on a free list per size when let go (object pool),
// so a scene build and a reload pay a few instructions per object instead of the general
// allocator's search and bookkeeping. A pool keeps its chunks until it goes; the next scene
// reuses the blocks of the last. One thread.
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

    // Sizes above largestBlock go to the general allocator.
    void* allocate(std::size_t size);
    void release(void* block, std::size_t size) noexcept;

    // The pool scene objects and components come from. Under AddressSanitizer they take the
    // general allocator instead, so that a use after a destroy is still caught.
    static void* allocateShared(std::size_t size);
    static void releaseShared(void* block, std::size_t size) noexcept;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t classCount = largestBlock / granule;
    static constexpr std::size_t chunkBytes = 64 * 1024;

    // Per block size: the blocks let go, then the untouched rest of the newest chunk.
    FreeBlock* free_[classCount] = {};
    std::byte* fresh_[classCount] = {};
    std::byte* freshEnd_[classCount] = {};
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
};

}  // namespace bd
