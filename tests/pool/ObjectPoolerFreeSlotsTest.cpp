/*
 * Checks the bookkeeping that finds a pool's lowest free slot. Small cases pin down the empty,
 * full and cleared states, while a long random run applies the same appends, flips and takes to
 * the slots and to a std::set. The set's first element is then the expected answer after each
 * step.
 */
#include "pool/ObjectPoolerFreeSlots.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

TEST(ObjectPoolerFreeSlots, EmptyHasNoFreeSlot) {
    ObjectPoolerFreeSlots slots;
    EXPECT_EQ(slots.first(), ObjectPoolerFreeSlots::none);
    slots.append(false);
    EXPECT_EQ(slots.first(), ObjectPoolerFreeSlots::none);
    slots.set(5, true);  // past the end: ignored
    EXPECT_EQ(slots.first(), ObjectPoolerFreeSlots::none);
}

// Grows through three summary levels (past 64 and 4096 slots) while slots flip at random and
// the lowest is taken, against an ordered set of the free ones.
TEST(ObjectPoolerFreeSlots, LowestFreeSlotMatchesAnOrderedSetAcrossLevels) {
    ObjectPoolerFreeSlots slots;
    std::set<std::size_t> reference;
    std::mt19937 random(77u);
    for (int step = 0; step < 60000; ++step) {
        const unsigned pick = random() % 8;
        if (pick < 2 || slots.size() == 0) {
            const bool isFree = random() % 4 == 0;
            if (isFree) reference.insert(slots.size());
            slots.append(isFree);
        } else if (pick == 7) {
            // With nothing free, takeFirst must return none, and erasing none from the set below
            // changes nothing.
            const std::size_t expected = reference.empty() ? ObjectPoolerFreeSlots::none : *reference.begin();
            ASSERT_EQ(slots.takeFirst(), expected) << "step " << step;
            reference.erase(expected);
        } else {
            // Mostly near the lowest free slot, where requests and returns happen.
            const std::size_t lowest = reference.empty() ? 0 : *reference.begin();
            std::size_t slot = pick < 5 ? lowest + random() % 130 : random() % slots.size();
            // The near pick can reach 129 past the lowest free slot. Since set ignores an index
            // past the end but the std::set would store it, an unclamped slot would make the two
            // disagree.
            if (slot >= slots.size()) slot = slots.size() - 1;
            const bool isFree = random() % 2 == 0;
            slots.set(slot, isFree);
            if (isFree)
                reference.insert(slot);
            else
                reference.erase(slot);
        }
        const std::size_t expected = reference.empty() ? ObjectPoolerFreeSlots::none : *reference.begin();
        ASSERT_EQ(slots.first(), expected) << "step " << step << " size " << slots.size();
    }
    EXPECT_GT(slots.size(), 4096u);
    for (std::size_t slot = 0; slot < slots.size(); ++slot) ASSERT_EQ(slots.isFree(slot), reference.count(slot) == 1);
}

TEST(ObjectPoolerFreeSlots, ClearForgetsEverything) {
    ObjectPoolerFreeSlots slots;
    for (int i = 0; i < 200; ++i) slots.append(i == 150);
    slots.clear();
    EXPECT_EQ(slots.size(), 0u);
    EXPECT_EQ(slots.first(), ObjectPoolerFreeSlots::none);
    // A free mark left over from slot 150 would show up here, as the new slot must be number 0.
    slots.append(true);
    EXPECT_EQ(slots.first(), 0u);
}

}  // namespace
