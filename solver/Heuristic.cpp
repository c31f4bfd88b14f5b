// One-tile relaxation tables, the cell-distance fallback and the circle-to-tile
// assignment behind the A* lower bound.
#include "Heuristic.h"

#include <algorithm>
#include <cstdlib>

namespace vulmek::solver {

namespace {

constexpr int kModes = 3, kColours = 6, kMargin = 24;
constexpr std::uint8_t kNoCost = 255;

int modeIndex(const TileState& t) {
    if (t.onEqual()) return 1;
    return t.onIncreasing() ? 0 : 2;
}

// Minimum-cost assignment of every row to a distinct column (rows <= columns).
int assignment(const std::vector<int>& cost, int n, int m) {
    const int inf = std::numeric_limits<int>::max() / 4;
    std::vector<int> u(n + 1, 0), v(m + 1, 0), p(m + 1, 0), way(m + 1, 0);
    for (int i = 1; i <= n; ++i) {
        p[0] = i;
        int j0 = 0;
        std::vector<int> minv(m + 1, inf);
        std::vector<char> used(m + 1, 0);
        do {
            used[j0] = 1;
            const int i0 = p[j0];
            int delta = inf, j1 = 0;
            for (int j = 1; j <= m; ++j) {
                if (used[j]) continue;
                const int cur = cost[(i0 - 1) * m + (j - 1)] - u[i0] - v[j];
                if (cur < minv[j]) {
                    minv[j] = cur;
                    way[j] = j0;
                }
                if (minv[j] < delta) {
                    delta = minv[j];
                    j1 = j;
                }
            }
            for (int j = 0; j <= m; ++j) {
                if (used[j]) {
                    u[p[j]] += delta;
                    v[j] -= delta;
                } else {
                    minv[j] -= delta;
                }
            }
            j0 = j1;
        } while (p[j0] != 0);
        do {
            const int j1 = way[j0];
            p[j0] = p[j1];
            j0 = j1;
        } while (j0);
    }
    return -v[0];
}

}  // namespace

Heuristic::Heuristic(const MoveRules& rules)
    : rules_(rules), level_(rules.level()), cells_(rules.level().cells()) {
    // Cell distances to enter each circle's cell; a move into a teleportation tile
    // may land on its partner.
    const BoardSize size = level_.size();
    dist_.assign(cells_, std::vector<int>(cells_, kInfinite));
    for (const CircleInfo& c : level_.circles()) {
        std::vector<int>& d = dist_[c.cell];
        d[c.cell] = 0;
        for (bool changed = true; changed;) {
            changed = false;
            for (int x = 0; x < cells_; ++x) {
                if (x == c.cell) continue;
                int best = d[x];
                for (Direction dir : kDirections) {
                    const int y = neighbour(size, x, dir);
                    if (y < 0) continue;
                    best = std::min(best, d[y] == kInfinite ? kInfinite : d[y] + 1);
                    const int sp = level_.specialAt(y);
                    if (sp >= 0 && level_.specials()[sp].kind == SpecialKind::Teleport) {
                        const int partner = level_.specials()[sp].partnerCell;
                        if (partner >= 0 && d[partner] != kInfinite) best = std::min(best, d[partner] + 1);
                    }
                }
                if (best < d[x]) {
                    d[x] = best;
                    changed = true;
                }
            }
        }
    }

    // Number range of the relaxation.
    int lo = 0, hi = 0, calculSpread = 0;
    for (const MoverInfo& m : level_.movers()) lo = std::min(lo, m.number), hi = std::max(hi, m.number);
    for (const SpecialInfo& s : level_.specials())
        if (s.kind == SpecialKind::EqualCalcul) lo = std::min(lo, s.value), hi = std::max(hi, s.value);
    for (const CircleInfo& c : level_.circles()) {
        if (c.calcul) calculSpread += std::abs(c.amount);
        else lo = std::min(lo, c.value), hi = std::max(hi, c.value);
    }
    lo_ = lo - calculSpread - kMargin;
    hi_ = hi + calculSpread + kMargin;
    numbers_ = hi_ - lo_ + 1;

    // Whether anything can lower a tile's number: otherwise a number above the range
    // stays above it for ever.
    canDecrease_ = false;
    for (const MoverInfo& m : level_.movers()) canDecrease_ |= m.black;
    for (const SpecialInfo& sp : level_.specials())
        canDecrease_ |= sp.kind == SpecialKind::Minus || sp.kind == SpecialKind::EqualCalcul ||
                        sp.kind == SpecialKind::Multiplication || (sp.kind == SpecialKind::Calcul && sp.value < 0);
    for (int i = 0; i < static_cast<int>(level_.movers().size()); ++i)
        if (!level_.movers()[i].black) {
            relaxedTile_ = i;
            break;
        }
}

int Heuristic::relaxedIndex(const TileState& t) const {
    if (t.number < lo_ || t.number > hi_) return -1;
    const int colour = t.colour == Lerp ? 5 : t.colour - Blue;
    if (colour < 0 || colour >= kColours) return -1;
    return ((t.cell * numbers_ + (t.number - lo_)) * kModes + modeIndex(t)) * kColours + colour;
}

void Heuristic::buildGraph() {
    graphBuilt_ = true;
    if (relaxedTile_ < 0) return;
    const int states = cells_ * numbers_ * kModes * kColours;
    succ_.assign(static_cast<std::size_t>(states) * 8, -1);
    need_.assign(succ_.size(), -1);
    BoardState base = level_.initialState();
    for (int i = 0; i < base.tileCount; ++i) base.tiles[i].set(TileState::kPresent, false);
    base.circlesGone = ~std::uint64_t{0};
    base.specialsUsed = 0;
    const int k = relaxedTile_;
    for (int cell = 0; cell < cells_; ++cell)
        for (int n = 0; n < numbers_; ++n)
            for (int mode = 0; mode < kModes; ++mode)
                for (int colour = 0; colour < kColours; ++colour) {
                    TileState t;
                    t.cell = static_cast<std::uint8_t>(cell);
                    t.number = lo_ + n;
                    t.colour = static_cast<std::uint8_t>(colour == 5 ? Lerp : Blue + colour);
                    t.flags = TileState::kPresent;
                    if (mode == 0) t.flags |= TileState::kOnIncreasing;
                    if (mode == 1) t.flags |= TileState::kOnIncreasing | TileState::kOnEqual;
                    const int from = relaxedIndex(t);
                    BoardState s = base;
                    s.tiles[k] = t;
                    int slot = 0;
                    for (Direction d : kDirections) {
                        const int target = neighbour(level_.size(), cell, d);
                        if (target < 0) continue;
                        const int sp = level_.specialAt(target);
                        const bool consumable = sp >= 0 && level_.specials()[sp].consumable();
                        auto add = [&](const MoveResult& r, int need) {
                            if (!r.moved()) return;
                            const TileState& after = r.next.tiles[k];
                            if (!after.present() || after.colourTile()) return;
                            const int to = relaxedIndex(after);
                            const std::size_t e = static_cast<std::size_t>(from) * 8 + slot++;
                            const bool above = after.number > hi_;
                            succ_[e] = to >= 0 ? to : -(after.cell + 2 + (above ? 64 : 0));
                            need_[e] = static_cast<std::int8_t>(need);
                        };
                        add(rules_.moveTile(s, k, d), consumable ? sp : -1);
                        if (consumable) {
                            BoardState used = s;
                            used.specialsUsed |= std::uint64_t{1} << sp;
                            add(rules_.moveTile(used, k, d), -1);
                        }
                    }
                }
    predStart_.assign(states + 1, 0);
    for (std::int32_t y : succ_)
        if (y >= 0) ++predStart_[y + 1];
    for (int i = 0; i < states; ++i) predStart_[i + 1] += predStart_[i];
    pred_.assign(predStart_[states], 0);
    predNeed_.assign(predStart_[states], -1);
    std::vector<std::int32_t> fill(predStart_.begin(), predStart_.end() - 1);
    for (std::size_t e = 0; e < succ_.size(); ++e)
        if (succ_[e] >= 0) {
            predNeed_[fill[succ_[e]]] = need_[e];
            pred_[fill[succ_[e]]++] = static_cast<std::int32_t>(e / 8);
        }
}

const std::vector<std::uint8_t>& Heuristic::table(std::uint64_t usedMask, int circle, int value) {
    const TableKey key{usedMask, std::int64_t(circle) << 32 | std::uint32_t(value)};
    auto it = tables_.find(key);
    if (it != tables_.end()) return it->second;
    // Keep the cache within a memory budget; tables are cheap to build again.
    if (tableBytes_ > (std::size_t{160} << 20)) {
        tables_.clear();
        tableBytes_ = 0;
    }
    auto usable = [usedMask](int need) { return need < 0 || !(usedMask >> need & 1); };
    if (!graphBuilt_) buildGraph();
    const int states = cells_ * numbers_ * kModes * kColours;
    std::vector<std::uint8_t> cost(relaxedTile_ < 0 ? 0 : states, kNoCost);
    if (relaxedTile_ >= 0) {
        const CircleInfo& c = level_.circles()[circle];
        const bool large = level_.size() == BoardSize::Large7x9;
        const std::vector<int>& d = dist_[c.cell];
        std::vector<std::vector<std::int32_t>> buckets(kNoCost);
        auto stateCell = [&](int x) { return x / (numbers_ * kModes * kColours); };
        auto seed = [&](int x, int v) {
            if (v < kNoCost && v < cost[x]) {
                cost[x] = static_cast<std::uint8_t>(v);
                buckets[v].push_back(x);
            }
        };
        for (int x = 0; x < states; ++x) {
            const int cell = stateCell(x);
            if (cell == c.cell) continue;
            const int colour = x % kColours;
            const int mode = x / kColours % kModes;
            const int number = lo_ + x / (kColours * kModes) % numbers_;
            (void)mode;
            // Entering the circle's cell erases it when number and colour allow.
            bool adjacent = false;
            for (Direction dir : kDirections) adjacent |= neighbour(level_.size(), cell, dir) == c.cell;
            const bool colourOk = c.colour == White || colour == c.colour - Blue || (large && colour == 5);
            if (adjacent && colourOk && number == value) seed(x, 1);
            // Leaving the number range: charged the distance bound.
            for (int e = 0; e < 8; ++e) {
                const std::int32_t y = succ_[static_cast<std::size_t>(x) * 8 + e];
                if (y <= -2 && usable(need_[static_cast<std::size_t>(x) * 8 + e])) {
                    const int exitCell = (-y - 2) % 64;
                    if (-y - 2 >= 64 && !canDecrease_) continue;  // such a number never comes back
                    if (exitCell != c.cell && d[exitCell] < kInfinite) seed(x, 1 + d[exitCell]);
                }
            }
        }
        for (int b = 0; b < kNoCost; ++b)
            for (std::size_t q = 0; q < buckets[b].size(); ++q) {
                const std::int32_t y = buckets[b][q];
                if (cost[y] != b) continue;
                for (std::int32_t p = predStart_[y]; p < predStart_[y + 1]; ++p) {
                    const std::int32_t x = pred_[p];
                    if (stateCell(x) == c.cell || !usable(predNeed_[p])) continue;
                    if (b + 1 < cost[x] && b + 1 < kNoCost) {
                        cost[x] = static_cast<std::uint8_t>(b + 1);
                        buckets[b + 1].push_back(x);
                    }
                }
            }
    }
    tableBytes_ += cost.size() + 64;
    return tables_.emplace(key, std::move(cost)).first->second;
}

bool Heuristic::strong(const BoardState& s) const {
    // A tile turned into a colour tile repaints the tiles that merge into it; the
    // relaxation only knows the colour tiles of the level, so it is not used while a
    // white colour tile or such a tile is on the board.
    for (int i = 0; i < s.tileCount; ++i)
        if (s.tiles[i].present() && (level_.movers()[i].black || s.tiles[i].colourTile())) return false;
    for (int i = 0; i < static_cast<int>(level_.specials().size()); ++i) {
        const SpecialKind k = level_.specials()[i].kind;
        if ((k == SpecialKind::Multiplication || k == SpecialKind::WhiteColour) && s.specialPresent(i)) return false;
    }
    for (int i = 0; i < static_cast<int>(level_.circles().size()); ++i)
        if (level_.circles()[i].calcul && s.circlePresent(i)) return false;
    return true;
}

int Heuristic::tileCost(const BoardState& s, int tile, int circle) {
    const TileState& t = s.tiles[tile];
    const CircleInfo& c = level_.circles()[circle];
    const int d = dist_[c.cell][t.cell];
    if (!strong(s)) return d;
    const int value = s.circleValue(level_, circle);
    if (value < lo_ || value > hi_) return d;
    const int x = relaxedIndex(t);
    if (x < 0) return d;
    std::uint64_t consumables = 0;
    for (int i = 0; i < static_cast<int>(level_.specials().size()); ++i)
        if (level_.specials()[i].consumable()) consumables |= std::uint64_t{1} << i;
    const std::uint8_t v = table(s.specialsUsed & consumables, circle, value)[x];
    return v == kNoCost ? kInfinite : std::max<int>(v, d);
}

int Heuristic::estimate(const BoardState& s) {
    if (s.won(level_)) return 0;
    int tiles[Level::kMaxMovers], nt = 0;
    for (int i = 0; i < s.tileCount; ++i)
        if (s.tiles[i].present() && !s.tiles[i].colourTile() && !level_.movers()[i].black) tiles[nt++] = i;
    int circles[Level::kMaxCircles], nc = 0;
    for (int c = 0; c < static_cast<int>(level_.circles().size()); ++c)
        if (!level_.circles()[c].calcul && s.circlePresent(c)) circles[nc++] = c;
    if (nc > nt) return kInfinite;
    const int big = 1 << 20;
    costs_.assign(std::size_t(nc) * nt, 0);
    for (int a = 0; a < nc; ++a) {
        bool any = false;
        for (int b = 0; b < nt; ++b) {
            const int v = tileCost(s, tiles[b], circles[a]);
            costs_[std::size_t(a) * nt + b] = v >= kInfinite ? big : v;
            any |= v < kInfinite;
        }
        if (!any) return kInfinite;
    }
    const int total = assignment(costs_, nc, nt);
    return total >= big ? kInfinite : total;
}

}  // namespace vulmek::solver
