// Open-addressing set of fixed-width packed states.
#include "StateStore.h"

#include <cstring>

#include "BoardState.h"

namespace vulmek::solver {

StateStore::StateStore(int width) : width_(width), slots_(1024, 0) {}

std::int64_t StateStore::find(const std::uint8_t* key) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t h = hashBytes(key, width_) & mask;; h = (h + 1) & mask) {
        const std::uint32_t s = slots_[h];
        if (s == 0) return -1;
        if (std::memcmp(at(s - 1), key, width_) == 0) return s - 1;
    }
}

std::pair<std::uint32_t, bool> StateStore::insert(const std::uint8_t* key) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t h = hashBytes(key, width_) & mask;; h = (h + 1) & mask) {
        const std::uint32_t s = slots_[h];
        if (s == 0) {
            const auto index = static_cast<std::uint32_t>(count_++);
            data_.insert(data_.end(), key, key + width_);
            slots_[h] = index + 1;
            return {index, true};
        }
        if (std::memcmp(at(s - 1), key, width_) == 0) return {s - 1, false};
    }
}

void StateStore::grow() {
    std::vector<std::uint32_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint32_t s : old) {
        if (s == 0) continue;
        std::size_t h = hashBytes(at(s - 1), width_) & mask;
        while (slots_[h] != 0) h = (h + 1) & mask;
        slots_[h] = s;
    }
}

}  // namespace vulmek::solver
