/*
 * Checks that the pool reuses released blocks within one block size, keeps live blocks aligned and
 * apart, and still serves requests above its largest block. Blocks are released with the size they
 * were requested with.
 */
#include "platform/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace bd {
namespace {

TEST(CoreBlockPool, ALetGoBlockIsHandedOutAgainForItsSizeOnly) {
    BlockPool pool;
    void* a = pool.allocate(40);
    pool.release(a, 40);
    void* other = pool.allocate(100);  // another size: not that block
    EXPECT_NE(other, a);
    // The block was released as 40 bytes and comes back for 48, so what counts is the rounded
    // block size and not the exact request.
    EXPECT_EQ(pool.allocate(48), a) << "40 and 48 bytes share a block size";
    pool.release(other, 100);
}

TEST(CoreBlockPool, LiveBlocksAreAlignedAndApartAcrossChunks) {
    BlockPool pool;
    // More than one chunk of the smallest blocks, each written over in full.
    std::vector<void*> blocks;
    std::set<std::uintptr_t> starts;
    // 5000 * 16 = 80,000 bytes, all held at once so that no block can be a reused one.
    for (int i = 0; i < 5000; ++i) {
        void* block = pool.allocate(16);
        std::memset(block, 0xab, 16);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % BlockPool::granule, 0u);
        starts.insert(reinterpret_cast<std::uintptr_t>(block));
        blocks.push_back(block);
    }
    EXPECT_EQ(starts.size(), blocks.size());
    // The set is sorted, so comparing neighbours is enough to show that no two blocks overlap.
    for (auto it = starts.begin(); std::next(it) != starts.end(); ++it) ASSERT_GE(*std::next(it) - *it, 16u);
    for (void* block : blocks) pool.release(block, 16);
}

TEST(CoreBlockPool, LargeRequestsGoToTheGeneralAllocator) {
    BlockPool pool;
    void* big = pool.allocate(BlockPool::largestBlock + 1);
    std::memset(big, 0, BlockPool::largestBlock + 1);
    pool.release(big, BlockPool::largestBlock + 1);  // a sanitizer build checks the pairing
    // Exactly largestBlock is the other side of the limit, one byte below the request above.
    void* small = pool.allocate(BlockPool::largestBlock);
    EXPECT_NE(small, nullptr);
    pool.release(small, BlockPool::largestBlock);
}

}  // namespace
}  // namespace bd
