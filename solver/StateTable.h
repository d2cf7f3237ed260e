#pragma once
// An insert-only hash set of fixed-width keys that hands out dense ids in insertion order. The ids are
// the solver's node indices and the explorer's state numbers, so they are never removed or renumbered.
//
// Every key is stored whole in one flat arena (a hash alone could merge two different positions); the
// 32-bit hash of each id is kept beside it, which rejects most unequal keys without touching the arena
// and lets the slot array grow without re-reading keys. Linear probing, load factor at most 0.5.
//
// Not safe for concurrent use: a table belongs to the one search that made it. Growth that runs out of
// memory throws std::bad_alloc and leaves every stored key and id intact.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Brimwell::Solver {

class StateTable {
public:
    // Key capacity starts at 16 and doubles until it reaches `initialCapacity`; twice as many slots.
    StateTable(int words, int initialCapacity);

    // The id of an equal stored key (added = false), or of the newly stored copy (added = true).
    int FindOrAdd(std::span<const uint64_t> key, bool& added);
    // The id of an equal stored key, or -1.
    int Find(std::span<const uint64_t> key) const noexcept;

    // The key arena for reading: key of id i at KeyOffset(i). Growth may move it.
    std::span<const uint64_t> KeyArena() const noexcept { return {keys_.data(), keys_.size()}; }
    size_t KeyOffset(int index) const noexcept { return static_cast<size_t>(index) * static_cast<size_t>(words_); }
    void CopyKey(int index, std::span<uint64_t> destination) const noexcept;

    int Words() const noexcept { return words_; }
    int Count() const noexcept { return count_; }
    // Room for keys before the arena next grows.
    size_t KeyCapacity() const noexcept { return hashes_.size(); }
    size_t SlotCount() const noexcept { return buckets_.size(); }

    // Forgets every key; the arrays keep their size for reuse.
    void Clear() noexcept;

    // Bytes held by the arena, the hashes and the slots.
    int64_t ApproximateBytes() const noexcept;

    // The key hash: a multiply-xorshift fold over the words, finished by a 64-bit mixer.
    static uint32_t Hash(std::span<const uint64_t> key) noexcept;

private:
    bool KeyEquals(int index, std::span<const uint64_t> key) const noexcept;
    void EnsureKeyCapacity(size_t required);
    void GrowBuckets();

    int words_;
    std::vector<uint64_t> keys_;
    std::vector<uint32_t> hashes_;
    std::vector<int> buckets_;  // 0 = empty, else id + 1
    size_t mask_;
    int count_ = 0;
};

}  // namespace Brimwell::Solver
