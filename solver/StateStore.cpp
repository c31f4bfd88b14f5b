// Open-addressing set of fixed-width packed states.
#include "StateStore.h"

#include <cstring>

#include "BoardState.h"

namespace vulmek::solver {

// The table starts at a power of two and grow() doubles it, which lets size - 1 serve as the probe
// mask.
StateStore::StateStore(int width) : width_(width), slots_(1024, 0) {}

// Linear probing ends at the first empty slot. insert() keeps at least half the slots empty, so
// the loop terminates even for an absent key.
std::int64_t StateStore::find(const std::uint8_t* key) const {
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t h = hashBytes(key, width_);
    const std::uint64_t tag = h & 0xFFFFFFFF00000000ull;
    for (std::size_t at = h & mask;; at = (at + 1) & mask) {
        const std::uint64_t s = slots_[at];
        if (s == 0) return -1;
        const std::uint32_t index = static_cast<std::uint32_t>(s) - 1;
        if ((s & 0xFFFFFFFF00000000ull) == tag && std::memcmp(this->at(index), key, width_) == 0)
            return index;
    }
}

// A new record may reallocate the arena, so pointers obtained from at() must not be kept across an
// insertion; indices stay valid.
std::pair<std::uint32_t, bool> StateStore::insert(const std::uint8_t* key) {
    // Growing comes before probing because it moves the slots. With 1024 slots, the insert made at
    // 512 stored states doubles the table.
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t h = hashBytes(key, width_);
    const std::uint64_t tag = h & 0xFFFFFFFF00000000ull;
    for (std::size_t at = h & mask;; at = (at + 1) & mask) {
        const std::uint64_t s = slots_[at];
        if (s == 0) {
            const auto index = static_cast<std::uint32_t>(count_++);
            data_.insert(data_.end(), key, key + width_);
            // Storing index + 1 keeps a used slot nonzero even for index 0 with an all-zero tag.
            slots_[at] = tag | (std::uint64_t{index} + 1);
            return {index, true};
        }
        const std::uint32_t index = static_cast<std::uint32_t>(s) - 1;
        if ((s & 0xFFFFFFFF00000000ull) == tag && std::memcmp(this->at(index), key, width_) == 0)
            return {index, false};
    }
}

void StateStore::grow() {
    std::vector<std::uint64_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint64_t s : old) {
        if (s == 0) continue;
        // The slot keeps the upper hash bits only; the lower ones come from the bytes.
        std::size_t at = hashBytes(this->at(static_cast<std::uint32_t>(s) - 1), width_) & mask;
        while (slots_[at] != 0) at = (at + 1) & mask;
        // The slot is copied whole, so indices survive, and stored records are distinct, so no
        // bytes need comparing.
        slots_[at] = s;
    }
}

}  // namespace vulmek::solver
