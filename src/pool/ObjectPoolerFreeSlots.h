#pragma once
// The free copies of one layer, by their order of creation: a bitset with two summary levels
// above it (a bit per non-empty word below), so the lowest free slot is three word scans away
// and marking a slot touches one word, two more only when a word empties or fills. Holds up
// to 64^3 slots; a slot beyond is never free. The lowest word that may hold a free slot is
// kept, so a take reads that word alone until it empties.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class ObjectPoolerFreeSlots {
public:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    static constexpr std::size_t capacity = std::size_t{64} * 64 * 64;

    std::size_t size() const { return size_; }
    void append(bool isFree);
    void set(std::size_t slot, bool isFree) {
        if (slot >= size_ || slot >= capacity) return;
        std::uint64_t& word = slots_[slot / 64];
        const std::uint64_t mask = std::uint64_t{1} << (slot % 64);
        const bool wasEmpty = word == 0;
        word = isFree ? (word | mask) : (word & ~mask);
        if (wasEmpty != (word == 0)) summarise(slot / 64, word != 0);
    }
    bool isFree(std::size_t slot) const {
        return slot < size_ && slot < capacity && (slots_[slot / 64] >> (slot % 64) & 1u) != 0;
    }
    // The lowest free slot, or `none`.
    std::size_t first() const {
        if (top_ == 0) return none;
        const std::size_t group = static_cast<std::size_t>(std::countr_zero(top_));
        const std::size_t word = group * 64 + static_cast<std::size_t>(std::countr_zero(words_[group]));
        return word * 64 + static_cast<std::size_t>(std::countr_zero(slots_[word]));
    }
    // The lowest free slot, taken off the set; or `none`.
    std::size_t takeFirst() { return lowestWordHasFree() ? takeFromLowestWord() : takeFirstAbove(); }
    // Requests take from the bottom in runs, so the lowest free slot is nearly always in the
    // word it was last found in: that word alone, for an inline request.
    bool lowestWordHasFree() const { return slots_[low_] != 0; }
    std::size_t takeFromLowestWord() {
        std::uint64_t& bits = slots_[low_];
        const std::size_t slot = low_ * 64 + lowestBit(bits);
        bits &= bits - 1;
        if (bits == 0) summarise(low_, false);
        return slot;
    }
    void clear();

private:
    static std::size_t lowestBit(std::uint64_t nonZero) {
        return static_cast<std::size_t>(static_cast<unsigned>(__builtin_ctzll(nonZero)));
    }
    // takeFirst() once the word at low_ is empty: one look down the levels, which moves low_.
    std::size_t takeFirstAbove();
    // Word `word` of the slots became empty or not: its bit one level up, and the top's.
    void summarise(std::size_t word, bool nonEmpty) {
        // A word below low_ is empty, so one there gaining a slot comes through here.
        if (nonEmpty && word < low_) low_ = word;
        std::uint64_t& group = words_[word / 64];
        const bool wasEmpty = group == 0;
        const std::uint64_t mask = std::uint64_t{1} << (word % 64);
        group = nonEmpty ? (group | mask) : (group & ~mask);
        if (wasEmpty != (group == 0)) {
            const std::uint64_t topMask = std::uint64_t{1} << (word / 64);
            top_ = group != 0 ? (top_ | topMask) : (top_ & ~topMask);
        }
    }

    std::size_t size_ = 0;
    std::vector<std::uint64_t> slots_ = std::vector<std::uint64_t>(1);  // a bit per slot; a word even when empty
    std::vector<std::uint64_t> words_;  // a bit per non-empty word of slots_ that holds slots
    std::uint64_t top_ = 0;             // a bit per non-empty word of words_
    std::size_t low_ = 0;               // every word of slots_ below it is empty
};
