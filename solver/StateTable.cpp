/*
 * Keys, hashes and slots work together: a key's hash picks a slot, the slot leads to an id, and
 * the id indexes both the stored hash and the key words. FindOrAdd and Find follow the same probe
 * path, which must stay identical for stored keys to be found again. Key storage grows before an
 * insertion and the slot array after it, each by building new arrays and swapping them in.
 */
#include "solver/StateTable.h"

#include <algorithm>
#include <limits>
#include <new>

#include "core/Errors.h"

namespace Brimwell::Solver {

namespace {
// Ids are ints and the slot array is twice the key count, so the table stops well before int overflow.
constexpr size_t MaxKeys = size_t{1} << 29;
}  // namespace

StateTable::StateTable(int words, int initialCapacity) : words_(words) {
    if (words < 1) throw ArgumentOutOfRangeError("words");
    size_t capacity = 16;
    // A negative request counts as 0 and a huge one is capped. A request for 5000 gives room for
    // 8192 keys and 16384 slots.
    const size_t wanted = std::min(static_cast<size_t>(std::max(initialCapacity, 0)), MaxKeys);
    while (capacity < wanted) capacity *= 2;
    keys_.resize(capacity * static_cast<size_t>(words));
    hashes_.resize(capacity);
    buckets_.resize(capacity * 2);
    // The slot count is a power of two, so masking with size - 1 replaces a division and wraps the
    // probe at the end.
    mask_ = buckets_.size() - 1;
}

uint32_t StateTable::Hash(std::span<const uint64_t> key) noexcept {
    uint64_t a = 0x9E3779B97F4A7C15ull;
    for (const uint64_t w : key) {
        a = (a ^ w) * 0xBF58476D1CE4E5B9ull;
        a ^= a >> 31;
    }
    uint64_t b = a * 0x94D049BB133111EBull;
    b ^= b >> 29;
    return static_cast<uint32_t>(b ^ (b >> 32));
}

bool StateTable::KeyEquals(int index, std::span<const uint64_t> key) const noexcept {
    const uint64_t* stored = keys_.data() + KeyOffset(index);
    for (int w = 0; w < words_; ++w) {
        if (stored[w] != key[static_cast<size_t>(w)]) return false;
    }
    return true;
}

int StateTable::FindOrAdd(std::span<const uint64_t> key, bool& added) {
    // The key must hold at least words_ words; any beyond that are ignored.
    const uint32_t h = Hash(key.first(static_cast<size_t>(words_)));
    size_t i = h & mask_;
    while (true) {
        const int slot = buckets_[i];
        // Keys are never removed singly, so an empty slot proves that the key is absent, and it is
        // also the place to insert it.
        if (slot == 0) {
            const int id = count_;
            // Room first: if it fails the table is untouched.
            EnsureKeyCapacity(static_cast<size_t>(id) + 1);
            std::copy_n(key.begin(), words_, keys_.begin() + static_cast<std::ptrdiff_t>(KeyOffset(id)));
            hashes_[static_cast<size_t>(id)] = h;
            // The slot is filled only after the key and hash are in place. Storing id + 1 keeps id
            // 0 distinct from an empty slot.
            buckets_[i] = id + 1;
            ++count_;
            // A failed growth here leaves a valid, only fuller, table.
            if (buckets_.size() < 2 * static_cast<size_t>(count_)) GrowBuckets();
            added = true;
            return id;
        }
        const int id = slot - 1;
        if (hashes_[static_cast<size_t>(id)] == h && KeyEquals(id, key)) {
            added = false;
            return id;
        }
        i = (i + 1) & mask_;
    }
}

int StateTable::Find(std::span<const uint64_t> key) const noexcept {
    const uint32_t h = Hash(key.first(static_cast<size_t>(words_)));
    size_t i = h & mask_;
    while (true) {
        const int slot = buckets_[i];
        if (slot == 0) return -1;
        const int id = slot - 1;
        if (hashes_[static_cast<size_t>(id)] == h && KeyEquals(id, key)) return id;
        i = (i + 1) & mask_;
    }
}

void StateTable::CopyKey(int index, std::span<uint64_t> destination) const noexcept {
    std::copy_n(keys_.begin() + static_cast<std::ptrdiff_t>(KeyOffset(index)), words_, destination.begin());
}

void StateTable::Clear() noexcept {
    // Emptying the slots is enough: old keys and hashes can no longer be reached and are
    // overwritten as ids start again from 0.
    std::fill(buckets_.begin(), buckets_.end(), 0);
    count_ = 0;
}

int64_t StateTable::ApproximateBytes() const noexcept {
    return 4 * static_cast<int64_t>(hashes_.size() + buckets_.size()) + 8 * static_cast<int64_t>(keys_.size());
}

void StateTable::EnsureKeyCapacity(size_t required) {
    size_t capacity = hashes_.size();
    if (capacity >= required) return;
    // Passing the key limit raises the same exception as a real shortage, so callers need only one
    // handler.
    if (required > MaxKeys) throw std::bad_alloc();
    while (capacity < required) capacity *= 2;
    // Grow into fresh arrays and swap them in only when both exist, so a failure changes nothing.
    std::vector<uint64_t> keys(capacity * static_cast<size_t>(words_));
    std::vector<uint32_t> hashes(capacity);
    std::copy(keys_.begin(), keys_.end(), keys.begin());
    std::copy(hashes_.begin(), hashes_.end(), hashes.begin());
    keys_.swap(keys);
    hashes_.swap(hashes);
}

void StateTable::GrowBuckets() {
    std::vector<int> buckets(buckets_.size() * 2);
    const size_t mask = buckets.size() - 1;
    // The stored ids are known to be distinct, so only a free slot is sought and no keys are
    // compared. The wider mask can move an entry: hash 37 starts at slot 5 of 32 but at slot 37 of
    // 64.
    for (int id = 0; id < count_; ++id) {
        size_t i = hashes_[static_cast<size_t>(id)] & mask;
        while (buckets[i] != 0) i = (i + 1) & mask;
        buckets[i] = id + 1;
    }
    buckets_.swap(buckets);
    mask_ = mask;
}

}  // namespace Brimwell::Solver
