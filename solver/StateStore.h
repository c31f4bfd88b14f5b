// A set of packed board states with stable indices: fixed-width byte records in one
// arena and an open-addressing table of indices. The searches keep their per-state
// data (parent, move, depth) in arrays indexed the same way.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace vulmek::solver {

class StateStore {
  public:
    explicit StateStore(int width);

    // Index of the state, inserting it when new; second is true when inserted.
    std::pair<std::uint32_t, bool> insert(const std::uint8_t* key);
    // Index of the state or -1.
    std::int64_t find(const std::uint8_t* key) const;

    const std::uint8_t* at(std::uint32_t index) const { return data_.data() + std::size_t{index} * width_; }
    std::size_t size() const { return count_; }
    int width() const { return width_; }
    std::size_t bytes() const { return data_.capacity() + slots_.capacity() * sizeof(std::uint64_t); }

  private:
    void grow();

    int width_;
    std::size_t count_ = 0;
    std::vector<std::uint8_t> data_;
    // Per slot: the upper 32 bits of the state's hash, then index + 1 (0 = empty). The
    // bytes are compared only when the hash bits agree.
    std::vector<std::uint64_t> slots_;
};

}  // namespace vulmek::solver
