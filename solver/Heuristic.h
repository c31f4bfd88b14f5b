// Admissible lower bound on the number of moves still needed to win, for A*.
//
// Each remaining circle must be erased by a different tile, and every move moves one
// tile, so the moves left are at least the cost of the cheapest assignment of circles
// to distinct tiles, where the cost of (tile, circle) is a lower bound on the moves that
// tile alone needs to erase that circle. That cost comes from a one-tile relaxation: the
// tile moves on a board without the other tiles, every special tile of the level is
// there unless the board has used it up, and optional (another tile may use it up
// first, so its cell may also be entered as an empty cell; the relaxed tile may even
// use it more than once), circles other than the target are passable.
// The relaxation is run through the real move function, so it follows the same rules.
// Per set of used-up special tiles, circle and circle number, a backward search over (cell, number, counter
// mode, colour) gives the cost of every relaxed tile state; an infinite cost proves the state dead.
//
// Number bound: the relaxed state keeps numbers inside [lo, hi], the range of every
// number the level shows (tile, circle, imposed values, calcul-circle sums) widened by
// a margin. A relaxed move that leaves the range is not followed; instead it is
// charged the distance bound below from the cell it reaches, which never exceeds the
// true relaxed cost, so the bound stays admissible while the relaxed space is finite.
// In a level where nothing lowers a number (no minus, equal-calcul, negative calcul,
// multiplication or black tile), a number above the range never comes back, so such
// an exit is not charged at all and overshooting tiles are proven dead. More
// generally, outside decrement mode a number comes down only through the minus,
// equal-calcul and negative calcul tiles left (each calcul tile once), so a tile whose
// number exceeds a circle's by more than that can never erase it.
// The real search space is bounded by the search's length cap (see Solver.h).
//
// Shared specials. A consumable special tile is used up by the first tile that merges
// with it, yet each tile's relaxation may use every special left. In any solution each
// remaining special is used up by at most one tile, and every other tile sees its cell
// as empty (the relaxation with that special marked used). So the moves left are at
// least the cheapest split of the remaining specials between the tiles, each tile
// paying its relaxed cost with the specials it does not own marked used. The split is
// a min-plus subset convolution over the tiles (3^k for k specials, so at most
// kSharedSpecials of them take part; the others stay available to every tile, which
// only lowers the bound), and of those only the ones that at least two tiles would
// each pay for losing. Circles may be shared in this bound, so it is combined with
// the assignment bound by taking the larger. A tile's costs for every subset depend
// only on its own relaxed state, the used specials and the circles left (in levels
// without calcul circles), so they are cached per tile state: after a move only the
// moved tile's row is new.
//
// The other kinds in the relaxation:
// - White colour tile: a tile merging with it becomes a colour tile there (the
//   relaxed tile stops being a tile), and later tiles merging into that colour tile
//   take its colour; so entering that cell may also give the relaxed tile any colour a
//   basic tile of the level may have (its own or a colour tile's).
// - Calcul circle: entering its cell keeps the tile's number, and while calcul circles
//   are left a circle may be erased at any number it can still show: its number now
//   changed by any set of the calcul circles left (on 6 x 6 the first one hit sets the
//   number). The cost of (tile, circle) is the cheapest over those numbers.
// - Multiplication: besides the tile's own merge, another tile's merge may multiply
//   this tile's number at no move of this tile, while the multiplication tile is
//   unused and another present tile may have this tile's colour. Multiplication tiles
//   are never split off in the shared-specials bound, since they change tiles that do
//   not own them.
// - Black tiles: a tile may merge into a black tile that stays where it is (its number
//   plus the black tile's), or into one that has moved, on any cell, with any number.
//   The moved black tile's own moves are charged to the tile that merges with it: at
//   least one, at least its way to that cell, and at least the change of its number
//   beyond what the calcul tiles left can add (unlimited while an equal-calcul or
//   multiplication tile is left). Each black tile is merged into by one tile at most,
//   so no move is charged twice. Tables with black tiles are kept per black tiles'
//   cells and numbers; up to kKeyBlacks of them.
// With calcul circles or black tiles left only the assignment bound is used (not the
// shared-specials split). A black tile built from a symbol (no level has one) and more
// than kCalculCircles calcul circles left fall back to the cell distance: the moves a
// tile needs to enter the circle's cell on an empty board, teleports included.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "MoveRules.h"

namespace vulmek::solver {

class Heuristic {
  public:
    static constexpr int kInfinite = std::numeric_limits<int>::max() / 4;

    explicit Heuristic(const MoveRules& rules);

    // Lower bound on the moves left to win from s; kInfinite when s cannot be won.
    int estimate(const BoardState& s);

    // Lower bound for one tile to erase one circle, as used in the assignment.
    int tileCost(const BoardState& s, int tile, int circle);

    // True when the number-aware relaxation applies to s (no black symbol tile, at most
    // kCalculCircles calcul circles left).
    bool strong(const BoardState& s) const;

    // Moves a tile needs to enter `circleCell` from `cell` on an empty board.
    int cellDistance(int circleCell, int cell) const { return dist_[circleCell][cell]; }

    // The shared-specials bound alone (0 when it does not apply).
    int sharedSpecialsBound(const BoardState& s);

    static constexpr int kSharedSpecials = 8;
    static constexpr int kCalculCircles = 6;  // calcul circles left beyond which the bound falls back

  private:
    void buildGraph();
    void trimCache();
    // The most a number can still fall with these specials used up (large = no limit).
    int maxDrop(std::uint64_t used) const;
    bool cannotComeBack(const MoverState& t, std::uint64_t used, int value) const;
    void collect(const BoardState& s, int* tiles, int& nt, int* circles, int& nc) const;
    int tileCost(const BoardState& s, int tile, int circle, bool strongBoard);
    // Also fills pairs[a * nt + b] with the cost of tile b for circle a when it gets
    // that far (pairs[0] stays -1 otherwise).
    int sharedSpecialsBound(const BoardState& s, const int* tiles, int nt, const int* circles, int nc,
                            int* pairs);
    // othersMultiply: another tile's multiplication may change the tile's number.
    const std::vector<std::uint8_t>& table(std::uint64_t usedMask, int circle, int value, bool blackAware,
                                           bool othersMultiply);
    // The table with the black tiles left on s as adders (see the top of this file).
    const std::vector<std::uint8_t>& blackTable(const BoardState& s, std::uint64_t usedMask, int circle,
                                                int value, bool othersMultiply);
    void propagate(std::vector<std::uint8_t>& cost, int circleCell, std::uint64_t usedMask, bool reseed,
                   bool othersMultiply);
    bool othersMultiply(const BoardState& s, int tile) const;
    int blacksLeft(const BoardState& s) const;
    bool calculCircleLeft(const BoardState& s) const;
    // The numbers circle may still show: its number now, changed by any set of the
    // calcul circles left. Returns how many were written to out (1 << kCalculCircles at most).
    int circleValues(const BoardState& s, int circle, int* out) const;
    int relaxedIndex(const MoverState& t) const;

    const MoveRules& rules_;
    const Level& level_;
    int cells_;
    std::vector<std::vector<int>> dist_;  // [circle cell][cell]
    int lo_ = 0, hi_ = 0, numbers_ = 0;
    int relaxedTile_ = -1;  // a basic tile of the level used to drive the relaxation
    bool graphBuilt_ = false;
    int slots_ = 8;  // edges per relaxed state in succ_
    bool canDecrease_ = true;
    // Forward relaxed graph: per state, up to slots_ successors (index >= 0), or an exit to a
    // number outside the range (-(cell + 2)), or -1 for none.
    std::vector<std::int32_t> succ_;
    std::vector<std::int8_t> need_;               // per edge: the consumable special a merge needs, or -1
    std::vector<std::int32_t> predStart_, pred_;  // reverse edges (CSR)
    std::vector<std::int8_t> predNeed_;
    std::vector<std::uint8_t> predCell_;  // per reverse edge: the cell of its source
    std::vector<std::int64_t> exits_;     // edges that leave the number range
    struct TableKey {
        std::uint64_t used;
        std::int64_t circleAndValue;
        bool operator==(const TableKey&) const = default;
    };
    struct TableKeyHash {
        std::size_t operator()(const TableKey& k) const {
            return std::hash<std::uint64_t>()(k.used * 0x9E3779B97F4A7C15ull ^
                                              std::uint64_t(k.circleAndValue));
        }
    };
    std::unordered_map<TableKey, std::vector<std::uint8_t>, TableKeyHash> tables_;
    std::size_t tableBytes_ = 0;
    std::uint64_t consumables_ = 0;
    std::uint64_t multiplications_ = 0;
    std::vector<std::pair<int, int>> factors_;  // multiplication tiles (special, factor), factor 1 left out
    std::vector<int> colours_;                  // every body colour a basic tile may take from a colour tile
    std::vector<int> blacks_;                   // movers that are black tiles
    bool coloursChange_ = false;  // a colour, white colour or universal tile may change a tile's colour
    static constexpr int kKeyBlacks = 4;  // black tiles left beyond which the bound falls back
    struct BlackKey {
        std::uint64_t used = 0;
        std::int32_t circle = 0, value = 0, others = 0;
        std::array<std::int32_t, kKeyBlacks> cells{}, numbers{};  // cell + 1 (0: none) and number
        bool operator==(const BlackKey&) const = default;
    };
    struct BlackKeyHash {
        std::size_t operator()(const BlackKey& k) const;
    };
    std::unordered_map<BlackKey, std::vector<std::uint8_t>, BlackKeyHash> blackTables_;
    // Per (used specials, circle, number): the tables of every subset of the shared
    // specials marked used, indexed by that subset.
    struct Group {
        std::uint64_t shared = 0;
        std::vector<const std::vector<std::uint8_t>*> tables;
    };
    std::unordered_map<TableKey, Group, TableKeyHash> groups_;
    std::vector<int> own_, dp_, next_;  // scratch for the split
    struct RowKey {
        std::uint64_t used, circlesGone;
        int relaxed;
        bool operator==(const RowKey&) const = default;
    };
    struct RowKeyHash {
        std::size_t operator()(const RowKey& k) const {
            std::uint64_t h = k.used * 0x9E3779B97F4A7C15ull ^ k.circlesGone * 0xC2B2AE3D27D4EB4Full;
            h ^= std::uint64_t(std::uint32_t(k.relaxed)) * 0x165667B19E3779F9ull;
            h ^= h >> 29;
            h *= 0xff51afd7ed558ccdull;
            return std::size_t(h ^ h >> 32);
        }
    };
    // Per tile state: its costs for every subset of the shared specials marked used,
    // in rowArena_; rowSlots_ is an open-addressing index of the rows (offset + 1, 0 =
    // empty slot), with the keys beside it.
    std::int64_t findRow(const RowKey& key) const;
    void addRow(const RowKey& key, std::size_t at);
    std::vector<RowKey> rowKeys_;
    std::vector<std::uint32_t> rowSlots_;
    std::size_t rowCount_ = 0;
    std::vector<std::uint8_t> rowArena_;
    std::vector<int> costs_;                          // scratch for the assignment
    std::vector<std::vector<std::int32_t>> buckets_;  // scratch for the table searches
};

}  // namespace vulmek::solver
