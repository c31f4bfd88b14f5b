// One-tile relaxation tables, the cell-distance fallback and the circle-to-tile
// assignment behind the A* lower bound.
#include "Heuristic.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace vulmek::solver {

namespace {

constexpr int kModes = 3, kColours = 6, kMargin = 12, kMostNumbers = 4096;

constexpr std::uint8_t kNoCost = 255;

int modeIndex(const MoverState& t) {
    if (t.onEqual()) return 1;
    return t.onIncreasing() ? 0 : 2;
}

// Minimum-cost assignment of every row to a distinct column (rows <= columns).
int assignment(const std::vector<int>& cost, int n, int m) {
    const int inf = std::numeric_limits<int>::max() / 4;
    // Small fixed scratch: rows and columns are at most Level::kMaxCircles and kMaxMovers.
    int u[Level::kMaxCircles + 1] = {}, v[Level::kMaxMovers + 1] = {}, p[Level::kMaxMovers + 1] = {},
                               way[Level::kMaxMovers + 1] = {}, minv[Level::kMaxMovers + 1];
    char used[Level::kMaxMovers + 1];
    for (int i = 1; i <= n; ++i) {
        p[0] = i;
        int j0 = 0;
        std::fill(minv, minv + m + 1, inf);
        std::fill(used, used + m + 1, 0);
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
    // Cell distances to enter each cell; a move into a teleportation tile may land on
    // its partner.
    const BoardSize size = level_.size();
    dist_.assign(cells_, std::vector<int>(cells_, kInfinite));
    // Every cell, not only the circles': black tiles travel to the cell where a tile
    // merges into them.
    // Breadth-first from each cell backwards: x is one move from y when y is its
    // neighbour, or when a neighbour of x is a teleportation tile whose partner is y.
    std::vector<std::vector<int>> teleportsTo(cells_);
    for (const SpecialInfo& sp : level_.specials())
        if (sp.kind == SpecialKind::Teleport && sp.partnerCell >= 0)
            teleportsTo[sp.partnerCell].push_back(sp.cell);
    std::vector<int> queue(cells_);
    for (int goal = 0; goal < cells_; ++goal) {
        std::vector<int>& d = dist_[goal];
        d[goal] = 0;
        int head = 0, tail = 0;
        queue[tail++] = goal;
        auto reach = [&](int via, int next) {
            for (Direction dir : kDirections) {
                const int x = neighbour(size, via, dir);
                if (x >= 0 && d[x] == kInfinite) {
                    d[x] = next;
                    queue[tail++] = x;
                }
            }
        };
        while (head < tail) {
            const int y = queue[head++];
            reach(y, d[y] + 1);
            for (int teleport : teleportsTo[y]) reach(teleport, d[y] + 1);
        }
    }

    // Number range of the relaxation, in 64 bits: level numbers may lie anywhere in the
    // 32-bit range, and their spread would overflow.
    std::int64_t lo = 0, hi = 0, calculSpread = 0;
    for (const MoverInfo& m : level_.movers())
        lo = std::min<std::int64_t>(lo, m.number), hi = std::max<std::int64_t>(hi, m.number);
    for (const SpecialInfo& s : level_.specials())
        if (s.kind == SpecialKind::EqualCalcul)
            lo = std::min<std::int64_t>(lo, s.value), hi = std::max<std::int64_t>(hi, s.value);
    for (const CircleInfo& c : level_.circles()) {
        if (c.calcul)
            calculSpread += std::abs(std::int64_t{c.amount});
        else
            lo = std::min<std::int64_t>(lo, c.value), hi = std::max<std::int64_t>(hi, c.value);
    }
    const std::int64_t low = lo - calculSpread - kMargin, high = hi + calculSpread + kMargin;
    // The tables hold one entry per cell, number, mode and colour: past a few thousand
    // numbers they would not fit in memory, and the bound falls back to cell distances.
    // Numbers near the 32-bit ends do too, so that index arithmetic stays inside int.
    const bool relaxable = high - low + 1 <= kMostNumbers && low >= -(1 << 30) && high <= (1 << 30);
    lo_ = relaxable ? static_cast<int>(low) : 1;
    hi_ = relaxable ? static_cast<int>(high) : 0;  // an empty range: no number is relaxed
    numbers_ = relaxable ? hi_ - lo_ + 1 : 0;

    // Whether anything can lower a tile's number: otherwise a number above the range
    // stays above it for ever.
    canDecrease_ = false;
    for (const MoverInfo& m : level_.movers()) canDecrease_ |= m.black;
    for (const SpecialInfo& sp : level_.specials())
        canDecrease_ |= sp.kind == SpecialKind::Minus || sp.kind == SpecialKind::EqualCalcul ||
                        sp.kind == SpecialKind::Multiplication ||
                        (sp.kind == SpecialKind::Calcul && sp.value < 0);
    for (int i = 0; relaxable && i < static_cast<int>(level_.movers().size()); ++i)
        if (!level_.movers()[i].black) {
            relaxedTile_ = i;
            break;
        }
    for (int i = 0; i < static_cast<int>(level_.specials().size()); ++i) {
        const SpecialInfo& sp = level_.specials()[i];
        if (sp.consumable()) consumables_ |= std::uint64_t{1} << i;
        if (sp.kind == SpecialKind::Multiplication) {
            multiplications_ |= std::uint64_t{1} << i;
            if (sp.value != 1) factors_.push_back({i, sp.value});
        }
        if (sp.kind == SpecialKind::ColourTile) colours_.push_back(sp.colour);
        coloursChange_ |= sp.kind == SpecialKind::ColourTile || sp.kind == SpecialKind::WhiteColour ||
                          sp.kind == SpecialKind::Universal;
    }
    for (const MoverInfo& m : level_.movers())
        if (!m.black) colours_.push_back(m.colour);
    std::sort(colours_.begin(), colours_.end());
    colours_.erase(std::unique(colours_.begin(), colours_.end()), colours_.end());
    for (int i = 0; i < static_cast<int>(level_.movers().size()); ++i)
        if (level_.movers()[i].black) blacks_.push_back(i);
}

void Heuristic::trimCache() {
    // Keep the cache within a memory budget; tables are cheap to build again. Only
    // called where no table reference is held.
    if (tableBytes_ > (std::size_t{160} << 20)) {
        tables_.clear();
        groups_.clear();
        blackTables_.clear();
        tableBytes_ = 0;
    }
    if (rowArena_.size() > (std::size_t{64} << 20)) {
        rowKeys_.clear();
        rowSlots_.clear();
        rowCount_ = 0;
        rowArena_.clear();
    }
}

int Heuristic::relaxedIndex(const MoverState& t) const {
    if (t.number < lo_ || t.number > hi_) return -1;
    const int colour = t.colour == Lerp ? 5 : t.colour - Blue;
    if (colour < 0 || colour >= kColours) return -1;
    return ((t.cell * numbers_ + (t.number - lo_)) * kModes + modeIndex(t)) * kColours + colour;
}

void Heuristic::buildGraph() {
    graphBuilt_ = true;
    if (relaxedTile_ < 0) return;
    const int states = cells_ * numbers_ * kModes * kColours;
    // Edge slots per relaxed state: per direction the move as is, the move with the
    // special used up, the calcul circle's move and one per colour a colour tile left by
    // a white colour tile may have.
    bool whiteColour = false;
    for (const SpecialInfo& sp : level_.specials()) whiteColour |= sp.kind == SpecialKind::WhiteColour;
    slots_ =
        4 * (2 + (level_.hasCalculCircle() ? 1 : 0) + (whiteColour ? static_cast<int>(colours_.size()) : 0));
    succ_.assign(static_cast<std::size_t>(states) * slots_, -1);
    need_.assign(succ_.size(), -1);
    BoardState base = level_.initialState();
    for (int i = 0; i < base.tileCount; ++i) base.tiles[i].set(MoverState::kPresent, false);
    base.circlesGone = ~std::uint64_t{0};
    base.specialsUsed = 0;
    const int k = relaxedTile_;
    for (int cell = 0; cell < cells_; ++cell)
        for (int n = 0; n < numbers_; ++n)
            for (int mode = 0; mode < kModes; ++mode)
                for (int colour = 0; colour < kColours; ++colour) {
                    MoverState t;
                    t.cell = static_cast<std::uint8_t>(cell);
                    t.number = lo_ + n;
                    t.colour = static_cast<std::uint8_t>(colour == 5 ? Lerp : Blue + colour);
                    t.flags = MoverState::kPresent;
                    if (mode == 0) t.flags |= MoverState::kOnIncreasing;
                    if (mode == 1) t.flags |= MoverState::kOnIncreasing | MoverState::kOnEqual;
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
                            const MoverState& after = r.next.tiles[k];
                            if (!after.present() || after.colourTile()) return;
                            const int to = relaxedIndex(after);
                            if (slot >= slots_) return;
                            const std::size_t e = static_cast<std::size_t>(from) * slots_ + slot++;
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
                        // A calcul circle's cell: the tile steps on it and keeps its number.
                        const int c = level_.circleAt(target);
                        if (c >= 0 && level_.circles()[c].calcul) {
                            BoardState onCircle = s;
                            onCircle.circlesGone &= ~(std::uint64_t{1} << c);
                            add(rules_.moveTile(onCircle, k, d), -1);
                        }
                        // A white colour tile's cell: once a tile has become a colour tile
                        // there, a tile merging into it takes its colour.
                        if (sp >= 0 && level_.specials()[sp].kind == SpecialKind::WhiteColour &&
                            !t.invincible())
                            for (int paint : colours_) {
                                MoveResult r;
                                r.status = MoveStatus::Moved;
                                r.next = s;
                                r.next.tiles[k].cell = static_cast<std::uint8_t>(target);
                                r.next.tiles[k].colour = static_cast<std::uint8_t>(paint);
                                add(r, -1);
                            }
                    }
                }
    for (std::size_t e = 0; e < succ_.size(); ++e)
        if (succ_[e] <= -2) exits_.push_back(static_cast<std::int64_t>(e));
    predStart_.assign(states + 1, 0);
    for (std::int32_t y : succ_)
        if (y >= 0) ++predStart_[y + 1];
    for (int i = 0; i < states; ++i) predStart_[i + 1] += predStart_[i];
    pred_.assign(predStart_[states], 0);
    predNeed_.assign(predStart_[states], -1);
    predCell_.assign(predStart_[states], 0);
    std::vector<std::int32_t> fill(predStart_.begin(), predStart_.end() - 1);
    for (std::size_t e = 0; e < succ_.size(); ++e)
        if (succ_[e] >= 0) {
            predNeed_[fill[succ_[e]]] = need_[e];
            predCell_[fill[succ_[e]]] =
                static_cast<std::uint8_t>(e / slots_ / (numbers_ * kModes * kColours));
            pred_[fill[succ_[e]]++] = static_cast<std::int32_t>(e / slots_);
        }
}

const std::vector<std::uint8_t>& Heuristic::table(std::uint64_t usedMask, int circle, int value,
                                                  bool blackAware, bool othersMultiply) {
    othersMultiply &= !factors_.empty();
    const TableKey key{usedMask, std::int64_t(circle) << 32 | std::uint32_t(value) |
                                     std::int64_t(blackAware) << 48 | std::int64_t(othersMultiply) << 49};
    auto it = tables_.find(key);
    if (it != tables_.end()) return it->second;
    auto usable = [usedMask](int need) { return need < 0 || !(usedMask >> need & 1); };
    if (!graphBuilt_) buildGraph();
    const int states = cells_ * numbers_ * kModes * kColours;
    std::vector<std::uint8_t> cost(relaxedTile_ < 0 ? 0 : states, kNoCost);
    if (relaxedTile_ >= 0) {
        const CircleInfo& c = level_.circles()[circle];
        const bool large = level_.size() == BoardSize::Large7x9;
        const std::vector<int>& d = dist_[c.cell];
        std::vector<std::vector<std::int32_t>>& buckets = buckets_;  // reused: no allocation per table
        buckets.resize(kNoCost);
        for (auto& b : buckets) b.clear();
        auto stateCell = [&](int x) { return x / (numbers_ * kModes * kColours); };
        auto seed = [&](int x, int v) {
            if (v < kNoCost && v < cost[x]) {
                cost[x] = static_cast<std::uint8_t>(v);
                buckets[v].push_back(x);
            }
        };
        // Entering the circle's cell erases it when number and colour allow.
        if (value >= lo_ && value <= hi_)
            for (Direction dir : kDirections) {
                const int cell = neighbour(level_.size(), c.cell, dir);
                if (cell < 0) continue;
                for (int mode = 0; mode < kModes; ++mode)
                    for (int colour = 0; colour < kColours; ++colour)
                        if (c.colour == White || colour == c.colour - Blue || (large && colour == 5))
                            seed(((cell * numbers_ + (value - lo_)) * kModes + mode) * kColours + colour, 1);
            }
        // Leaving the number range: charged the distance bound.
        for (const std::int64_t xe : exits_) {
            const std::size_t e = static_cast<std::size_t>(xe);
            const int x = static_cast<int>(e / slots_);
            if (stateCell(x) == c.cell || !usable(need_[e])) continue;
            const std::int32_t y = succ_[e];
            const int exitCell = (-y - 2) % 64;
            if (-y - 2 >= 64 && !canDecrease_) continue;  // such a number never comes back
            // Above the range, outside decrement mode: the number only comes down by the
            // negative calcul tiles left, once each; when they cannot bring it back to
            // the circle's number, the exit leads nowhere.
            if (!blackAware && -y - 2 >= 64 && x / kColours % kModes != 2 &&
                hi_ + 1 - maxDrop(usedMask) > value)
                continue;
            if (exitCell != c.cell && d[exitCell] < kInfinite) seed(x, 1 + d[exitCell]);
        }
        // Another tile's multiplication may send this tile's number out of the range
        // without a move of its own.
        const int line = numbers_ * kModes * kColours;
        for (const auto& [special, factor] : factors_) {
            if (!othersMultiply || !usable(special) || factor == 0) continue;
            for (int x = 0; x < states; ++x) {
                const int cell = x / line;
                const std::int64_t n = lo_ + x / (kModes * kColours) % numbers_;
                const std::int64_t to = n * factor;
                if (cell != c.cell && (to < lo_ || to > hi_) && d[cell] < kInfinite) seed(x, d[cell]);
            }
        }
        propagate(cost, c.cell, usedMask, false, othersMultiply);
    }
    tableBytes_ += cost.size() + 64;
    return tables_.emplace(key, std::move(cost)).first->second;
}

void Heuristic::propagate(std::vector<std::uint8_t>& cost, int circleCell, std::uint64_t usedMask,
                          bool reseed, bool othersMultiply) {
    // Backward search from the costs already set: one move per edge of the relaxed
    // graph, none for another tile's multiplication.
    auto usable = [usedMask](int need) { return need < 0 || !(usedMask >> need & 1); };
    std::vector<std::vector<std::int32_t>>& buckets = buckets_;
    if (reseed) {
        buckets.resize(kNoCost);
        for (auto& b : buckets) b.clear();
        for (std::size_t x = 0; x < cost.size(); ++x)
            if (cost[x] < kNoCost) buckets[cost[x]].push_back(static_cast<std::int32_t>(x));
    }
    const int line = numbers_ * kModes * kColours;
    for (int b = 0; b < kNoCost; ++b)
        for (std::size_t q = 0; q < buckets[b].size(); ++q) {
            const std::int32_t y = buckets[b][q];
            if (cost[y] != b) continue;
            for (std::int32_t p = predStart_[y]; p < predStart_[y + 1]; ++p) {
                const std::int32_t x = pred_[p];
                if (predCell_[p] == circleCell || !usable(predNeed_[p])) continue;
                if (b + 1 < cost[x] && b + 1 < kNoCost) {
                    cost[x] = static_cast<std::uint8_t>(b + 1);
                    buckets[b + 1].push_back(x);
                }
            }
            if (!othersMultiply || y / line == circleCell) continue;
            const int ny = y / (kModes * kColours) % numbers_;
            const int rest = y - ny * kModes * kColours;  // cell, mode and colour
            const int vy = lo_ + ny;
            auto relax = [&](int vx) {
                const std::int32_t x = rest + (vx - lo_) * kModes * kColours;
                if (b < cost[x]) {
                    cost[x] = static_cast<std::uint8_t>(b);
                    buckets[b].push_back(x);
                }
            };
            for (const auto& [special, factor] : factors_) {
                if (!usable(special)) continue;
                if (factor == 0) {
                    if (vy == 0)
                        for (int vx = lo_; vx <= hi_; ++vx) relax(vx);
                } else if (vy % factor == 0 && vy / factor >= lo_ && vy / factor <= hi_) {
                    relax(vy / factor);
                }
            }
        }
}

const std::vector<std::uint8_t>& Heuristic::blackTable(const BoardState& s, std::uint64_t usedMask,
                                                       int circle, int value, bool othersMultiply) {
    othersMultiply &= !factors_.empty();
    // Key: the table's own key and every black tile left (cell, number).
    BlackKey key{};
    key.used = usedMask;
    key.circle = circle;
    key.value = value;
    key.others = othersMultiply;
    struct BlackTile {
        int cell, number;
    };
    BlackTile blacks[kKeyBlacks];
    int nb = 0;
    for (int j : blacks_)
        if (s.tiles[j].present()) {
            blacks[nb] = BlackTile{s.tiles[j].cell, s.tiles[j].number};
            key.cells[nb] = s.tiles[j].cell + 1;
            key.numbers[nb] = s.tiles[j].number;
            ++nb;
        }
    auto it = blackTables_.find(key);
    if (it != blackTables_.end()) return it->second;
    std::vector<std::uint8_t> cost = table(usedMask, circle, value, true, othersMultiply);
    if (relaxedTile_ >= 0 && nb > 0) {
        // How far a black tile's number can move in k moves of its own: one per move,
        // plus the calcul tiles it may merge with (each once); an equal-calcul or
        // multiplication tile left sets it to anything.
        int spread = 0;
        bool free = false;
        for (int i = 0; i < static_cast<int>(level_.specials().size()); ++i) {
            const SpecialInfo& sp = level_.specials()[i];
            if (!sp.consumable() || (usedMask >> i & 1) || sp.labelColour != NoColour) continue;
            if (sp.kind == SpecialKind::Calcul) spread += std::abs(sp.value);
            free |= sp.kind == SpecialKind::EqualCalcul || sp.kind == SpecialKind::Multiplication;
        }
        const CircleInfo& c = level_.circles()[circle];
        const std::vector<int>& d = dist_[c.cell];
        const int lineStride = kModes * kColours, cellStride = numbers_ * lineStride;
        std::vector<int> g(numbers_), dt(numbers_), f(numbers_);
        for (int round = 0; round < nb; ++round) {
            std::vector<std::uint8_t> next = cost;
            auto offer = [&](int x, int v) {
                if (v < next[x]) next[x] = static_cast<std::uint8_t>(std::min(v, int(kNoCost) - 1));
            };
            // The tile merges into a black tile that stays where it is: number plus its number.
            for (int j = 0; j < nb; ++j) {
                const int cb = blacks[j].cell;
                for (Direction dir : kDirections) {
                    const int from = neighbour(level_.size(), cb, dir);
                    if (from < 0 || from == c.cell) continue;
                    for (int n = 0; n < numbers_; ++n) {
                        const std::int64_t to = std::int64_t(lo_) + n + blacks[j].number;
                        for (int mc = 0; mc < lineStride; ++mc) {
                            const int x = from * cellStride + n * lineStride + mc;
                            if (to < lo_ || to > hi_) {
                                if (d[cb] < kInfinite) offer(x, 1 + d[cb]);
                            } else {
                                const int y = cb * cellStride + int(to - lo_) * lineStride + mc;
                                if (cost[y] < kNoCost) offer(x, 1 + cost[y]);
                            }
                        }
                    }
                }
            }
            // The tile merges into a black tile that has moved (one move at least, and
            // as many as its number changed beyond the calcul tiles' amounts), on any cell.
            for (int target = 0; target < cells_; ++target) {
                if (target == c.cell || d[target] >= kInfinite) continue;
                // The black tile's own moves: one at least, and it has to get to that cell.
                int travel = kInfinite;
                for (int j = 0; j < nb; ++j) travel = std::min(travel, dist_[target][blacks[j].cell]);
                if (travel >= kInfinite) continue;
                for (int mc = 0; mc < lineStride; ++mc) {
                    int gmin = kNoCost;
                    for (int m = 0; m < numbers_; ++m) {
                        g[m] = cost[target * cellStride + m * lineStride + mc];
                        gmin = std::min(gmin, g[m]);
                    }
                    const int best = std::min(gmin, d[target]);  // out of the range: at least the distance
                    // dt[p] = min over m of g[m] + |m - p|.
                    for (int m = 0; m < numbers_; ++m)
                        dt[m] = std::min(g[m], m ? dt[m - 1] + 1 : int(kNoCost));
                    for (int m = numbers_ - 2; m >= 0; --m) dt[m] = std::min(dt[m], dt[m + 1] + 1);
                    for (int j = 0; j < nb; ++j) {
                        for (int n = 0; n < numbers_; ++n) {
                            int v;
                            const int base = std::max(1, dist_[target][blacks[j].cell]);
                            if (dist_[target][blacks[j].cell] >= kInfinite) {
                                v = kNoCost;
                            } else if (free) {
                                v = base + best;
                            } else {
                                const std::int64_t p = std::int64_t(n) + blacks[j].number;  // index aimed at
                                std::int64_t reach;  // dt at p, p possibly outside the range
                                if (p < 0)
                                    reach = dt[0] - p;
                                else if (p >= numbers_)
                                    reach = dt[numbers_ - 1] + (p - numbers_ + 1);
                                else
                                    reach = dt[p];
                                const std::int64_t inside =
                                    std::max<std::int64_t>(base + gmin, reach - spread);
                                const std::int64_t out =
                                    p < 0 || p >= numbers_ ? 0 : std::min(p + 1, numbers_ - p);
                                const std::int64_t outside =
                                    d[target] + std::max<std::int64_t>(base, out - spread);
                                v = static_cast<int>(std::min<std::int64_t>({inside, outside, kNoCost}));
                            }
                            f[n] = v;
                        }
                        for (Direction dir : kDirections) {
                            const int from = neighbour(level_.size(), target, dir);
                            if (from < 0 || from == c.cell) continue;
                            for (int n = 0; n < numbers_; ++n)
                                if (f[n] < kNoCost) offer(from * cellStride + n * lineStride + mc, 1 + f[n]);
                        }
                    }
                }
            }
            propagate(next, c.cell, usedMask, true, othersMultiply);
            if (next == cost) break;
            cost.swap(next);
        }
    }
    tableBytes_ += cost.size() + sizeof key + 64;
    return blackTables_.emplace(key, std::move(cost)).first->second;
}

bool Heuristic::strong(const BoardState& s) const {
    // A black tile built from a symbol changes counter modes instead of numbers, which
    // the black tiles' part of the relaxation does not model; and past a few calcul
    // circles the circle numbers to try grow too many.
    for (int j : blacks_)
        if (s.tiles[j].present() && level_.movers()[j].symbol != 0) return false;
    int calculCircles = 0;
    for (int i = 0; i < static_cast<int>(level_.circles().size()); ++i)
        calculCircles += level_.circles()[i].calcul && s.circlePresent(i);
    return calculCircles <= kCalculCircles;
}

bool Heuristic::othersMultiply(const BoardState& s, int tile) const {
    // Another tile's multiplication changes this tile's number only when that tile has
    // this tile's colour when it merges.
    if (factors_.empty()) return false;
    for (int j = 0; j < s.tileCount; ++j) {
        if (j == tile || !s.tiles[j].present() || s.tiles[j].colourTile() || level_.movers()[j].black)
            continue;
        if (coloursChange_ || s.tiles[j].colour == s.tiles[tile].colour) return true;
    }
    return false;
}

std::size_t Heuristic::BlackKeyHash::operator()(const BlackKey& k) const {
    std::uint64_t h = k.used * 0x9E3779B97F4A7C15ull ^ (std::uint64_t(std::uint32_t(k.circle)) << 40) ^
                      std::uint64_t(std::uint32_t(k.value)) * 0xC2B2AE3D27D4EB4Full ^ std::uint64_t(k.others);
    for (int i = 0; i < kKeyBlacks; ++i) {
        h ^= (std::uint64_t(std::uint32_t(k.cells[i])) << 32 | std::uint32_t(k.numbers[i])) +
             0x165667B19E3779F9ull;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 31;
    }
    return std::size_t(h);
}

int Heuristic::blacksLeft(const BoardState& s) const {
    int n = 0;
    for (int j : blacks_) n += s.tiles[j].present();
    return n;
}

bool Heuristic::calculCircleLeft(const BoardState& s) const {
    if (!level_.hasCalculCircle()) return false;
    for (int i = 0; i < static_cast<int>(level_.circles().size()); ++i)
        if (level_.circles()[i].calcul && s.circlePresent(i)) return true;
    return false;
}

int Heuristic::circleValues(const BoardState& s, int circle, int* out) const {
    const CircleInfo& c = level_.circles()[circle];
    const int now = s.circleValue(level_, circle);
    int amounts[kCalculCircles], m = 0;
    if (isPlayColour(c.colour))
        for (int i = 0; i < static_cast<int>(level_.circles().size()) && m < kCalculCircles; ++i)
            if (level_.circles()[i].calcul && s.circlePresent(i)) amounts[m++] = level_.circles()[i].amount;
    // On 7 x 9 every calcul circle a tile of the circle's colour enters adds its amount;
    // on 6 x 6 the first one sets the number to its amount and later ones add.
    const bool replaces =
        level_.size() == BoardSize::Small6x6 && !(s.circleShiftSet >> (c.colour - Blue) & 1);
    int n = 0;
    for (int subset = 0; subset < (1 << m); ++subset) {
        std::int64_t sum = 0;
        for (int i = 0; i < m; ++i)
            if (subset >> i & 1) sum += amounts[i];
        const std::int64_t v = subset == 0 ? now : (replaces ? sum : now + sum);
        const int value = static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
        if (std::find(out, out + n, value) == out + n) out[n++] = value;
    }
    return n;
}

std::int64_t Heuristic::findRow(const RowKey& key) const {
    if (rowSlots_.empty()) return -1;
    const std::size_t mask = rowSlots_.size() - 1;
    for (std::size_t i = RowKeyHash()(key) & mask;; i = (i + 1) & mask) {
        if (rowSlots_[i] == 0) return -1;
        if (rowKeys_[i] == key) return std::int64_t(rowSlots_[i]) - 1;
    }
}

void Heuristic::addRow(const RowKey& key, std::size_t at) {
    if ((rowCount_ + 1) * 2 > rowSlots_.size()) {
        std::vector<RowKey> keys(std::max<std::size_t>(1024, rowSlots_.size() * 2));
        std::vector<std::uint32_t> slots(keys.size(), 0);
        const std::size_t mask = slots.size() - 1;
        for (std::size_t j = 0; j < rowSlots_.size(); ++j) {
            if (rowSlots_[j] == 0) continue;
            std::size_t i = RowKeyHash()(rowKeys_[j]) & mask;
            while (slots[i] != 0) i = (i + 1) & mask;
            slots[i] = rowSlots_[j];
            keys[i] = rowKeys_[j];
        }
        rowKeys_.swap(keys);
        rowSlots_.swap(slots);
    }
    const std::size_t mask = rowSlots_.size() - 1;
    std::size_t i = RowKeyHash()(key) & mask;
    while (rowSlots_[i] != 0) i = (i + 1) & mask;
    rowSlots_[i] = static_cast<std::uint32_t>(at + 1);
    rowKeys_[i] = key;
    ++rowCount_;
}

int Heuristic::tileCost(const BoardState& s, int tile, int circle) {
    return tileCost(s, tile, circle, strong(s));
}

int Heuristic::tileCost(const BoardState& s, int tile, int circle, bool strongBoard) {
    const MoverState& t = s.tiles[tile];
    const CircleInfo& c = level_.circles()[circle];
    const int d = dist_[c.cell][t.cell];
    if (!strongBoard || d >= kInfinite) return d;
    const int x = relaxedIndex(t);
    if (x < 0) return d;
    int values[1 << kCalculCircles];
    const int nv = circleValues(s, circle, values);
    const int blackCount = blacksLeft(s);
    if (blackCount > kKeyBlacks) return d;
    const bool blacks = blackCount > 0;
    const bool others = othersMultiply(s, tile);
    const std::uint64_t used = s.specialsUsed & consumables_;
    int best = kInfinite;
    for (int k = 0; k < nv; ++k) {
        const int value = values[k];
        if (value < lo_ || value > hi_) return d;
        if (!blacks && cannotComeBack(t, s.specialsUsed, value)) continue;
        const std::uint8_t v = (blacks ? blackTable(s, used, circle, value, others)
                                       : table(used, circle, value, false, others))[x];
        if (v != kNoCost) best = std::min<int>(best, v);
    }
    return best >= kInfinite ? kInfinite : std::max(best, d);
}

int Heuristic::maxDrop(std::uint64_t used) const {
    // On a board the number relaxation applies to (no black tile, multiplication tile
    // or calcul circle left), only minus, equal-calcul and negative calcul tiles lower
    // a number; the first two without limit, each calcul tile once.
    constexpr std::int64_t unlimited = std::numeric_limits<int>::max() / 4;
    std::int64_t drop = 0;
    for (int i = 0; i < static_cast<int>(level_.specials().size()); ++i) {
        const SpecialInfo& sp = level_.specials()[i];
        if (sp.consumable() && (used >> i & 1)) continue;
        const bool lowers = sp.kind == SpecialKind::Minus || sp.kind == SpecialKind::EqualCalcul ||
                            sp.kind == SpecialKind::Multiplication ||
                            (sp.kind == SpecialKind::Calcul && sp.value < 0);
        if (!lowers) continue;
        if (!sp.consumable() || sp.kind != SpecialKind::Calcul) return static_cast<int>(unlimited);
        drop = std::min(unlimited, drop - sp.value);
    }
    return static_cast<int>(drop);
}

bool Heuristic::cannotComeBack(const MoverState& t, std::uint64_t used, int value) const {
    // A tile outside decrement mode whose number is above `value` by more than every
    // drop left can never show `value` again.
    if (!t.onEqual() && !t.onIncreasing()) return false;
    return std::int64_t{t.number} - maxDrop(used) > value;
}

int Heuristic::sharedSpecialsBound(const BoardState& s) {
    if (s.won(level_) || !strong(s) || blacksLeft(s) > 0 || calculCircleLeft(s)) return 0;
    trimCache();
    int tiles[Level::kMaxMovers], nt = 0;
    int circles[Level::kMaxCircles], nc = 0;
    collect(s, tiles, nt, circles, nc);
    return sharedSpecialsBound(s, tiles, nt, circles, nc, nullptr);
}

void Heuristic::collect(const BoardState& s, int* tiles, int& nt, int* circles, int& nc) const {
    nt = nc = 0;
    for (int i = 0; i < s.tileCount; ++i)
        if (s.tiles[i].present() && !s.tiles[i].colourTile() && !level_.movers()[i].black) tiles[nt++] = i;
    for (int c = 0; c < static_cast<int>(level_.circles().size()); ++c)
        if (!level_.circles()[c].calcul && s.circlePresent(c)) circles[nc++] = c;
}

int Heuristic::sharedSpecialsBound(const BoardState& s, const int* tiles, int nt, const int* circles, int nc,
                                   int* pairs) {
    if (nc == 0 || nc > nt) return 0;
    const std::uint64_t used = s.specialsUsed & consumables_;
    std::uint64_t shared = 0;
    int k = 0;
    // A multiplication tile changes the numbers of tiles that do not merge with it, so
    // it is never split off: every tile keeps it.
    for (std::uint64_t rest = consumables_ & ~used & ~multiplications_; rest && k < kSharedSpecials;
         rest &= rest - 1, ++k)
        shared |= rest & (~rest + 1);
    if (k == 0) return 0;
    const int subsets = 1 << k;
    // Expands a subset index of the shared specials into special bits.
    auto expand = [shared](int sub) {
        std::uint64_t bits = 0;
        int j = 0;
        for (std::uint64_t rest = shared; rest; rest &= rest - 1, ++j)
            if (sub >> j & 1) bits |= rest & (~rest + 1);
        return bits;
    };
    const int big = 1 << 20;
    Group* groups[Level::kMaxCircles];
    int values[Level::kMaxCircles];
    for (int a = 0; a < nc; ++a) {
        const int circle = circles[a];
        values[a] = s.circleValue(level_, circle);
        groups[a] = nullptr;
        if (values[a] < lo_ || values[a] > hi_ || relaxedTile_ < 0) continue;
        const TableKey key{used, std::int64_t(circle) << 32 | std::uint32_t(values[a])};
        auto it = groups_.find(key);
        if (it == groups_.end() || it->second.shared != shared) {
            Group g;
            g.shared = shared;
            g.tables.assign(subsets, nullptr);  // built on first use
            it = groups_.insert_or_assign(key, std::move(g)).first;
        }
        groups[a] = &it->second;
    }
    // Per tile, the circles it can still erase with every special left (more specials
    // used up never makes a circle cheaper, so the others stay out of reach).
    int xs[Level::kMaxMovers];
    int candidates[Level::kMaxMovers][Level::kMaxCircles];
    int candidateCount[Level::kMaxMovers];
    auto pairCost = [&](int b, int a, int U) {
        const int d = dist_[level_.circles()[circles[a]].cell][s.tiles[tiles[b]].cell];
        if (d >= kInfinite) return big;
        if (cannotComeBack(s.tiles[tiles[b]], used, values[a])) return big;
        if (!groups[a] || xs[b] < 0) return d;
        const std::vector<std::uint8_t>*& tab = groups[a]->tables[U];
        if (!tab) tab = &table(used | expand(U), circles[a], values[a], false, true);
        const std::uint8_t r = (*tab)[xs[b]];
        return r == kNoCost ? big : std::max<int>(r, d);
    };
    // Tile b's cheapest circle with the shared subset U marked used.
    auto directCost = [&](int b, int U) {
        int best = big;
        for (int q = 0; q < candidateCount[b]; ++q) best = std::min(best, pairCost(b, candidates[b][q], U));
        return best;
    };
    int alone[Level::kMaxMovers];
    std::uint8_t* rows[Level::kMaxMovers];
    // Without calcul circles a tile's costs depend only on its own relaxed state, the
    // used specials and the circles left, so they are kept per tile state: a move
    // changes one tile and the other rows come from the cache. A row holds the cost of
    // each circle left with every special left, then the cheapest circle for each
    // subset of the shared specials marked used, filled in when first asked for.
    constexpr std::uint8_t kUnknown = kNoCost - 1;
    auto clamp = [&](int v) {
        return static_cast<std::uint8_t>(v >= big ? kNoCost : std::min<int>(v, kUnknown - 1));
    };
    const bool memo = !level_.hasCalculCircle();
    std::size_t rowAt[Level::kMaxMovers];
    for (int b = 0; b < nt; ++b) {
        xs[b] = relaxedIndex(s.tiles[tiles[b]]);
        rows[b] = nullptr;
        rowAt[b] = SIZE_MAX;
        candidateCount[b] = 0;
        alone[b] = big;
        const RowKey key{used, s.circlesGone, xs[b]};
        if (memo && xs[b] >= 0) {
            const std::int64_t found = findRow(key);
            if (found >= 0) {
                rowAt[b] = static_cast<std::size_t>(found);
                const std::uint8_t* row = rowArena_.data() + rowAt[b];
                alone[b] = row[nc] == kNoCost ? big : row[nc];
                for (int a = 0; a < nc; ++a) {
                    if (pairs) pairs[a * nt + b] = row[a] == kNoCost ? big : row[a];
                    if (row[a] != kNoCost) candidates[b][candidateCount[b]++] = a;
                }
                continue;
            }
        }
        int single[Level::kMaxCircles];
        for (int a = 0; a < nc; ++a) {
            const int v = pairCost(b, a, 0);
            single[a] = v;
            if (pairs) pairs[a * nt + b] = v;
            if (v >= big) continue;
            candidates[b][candidateCount[b]++] = a;
            alone[b] = std::min(alone[b], v);
        }
        if (memo && xs[b] >= 0) {
            const std::size_t at = rowArena_.size();
            rowArena_.resize(at + nc + subsets, kUnknown);
            for (int a = 0; a < nc; ++a) rowArena_[at + a] = clamp(single[a]);
            rowArena_[at + nc] = clamp(alone[b]);
            if (alone[b] >= big)
                for (int U = 1; U < subsets; ++U) rowArena_[at + nc + U] = kNoCost;
            addRow(key, at);
            rowAt[b] = at;
        }
    }
    for (int b = 0; b < nt; ++b)
        if (rowAt[b] != SIZE_MAX) rows[b] = rowArena_.data() + rowAt[b] + nc;
    auto costOf = [&](int b, int U) {
        if (!rows[b]) return directCost(b, U);
        if (rows[b][U] == kUnknown) rows[b][U] = clamp(directCost(b, U));
        return rows[b][U] == kNoCost ? big : int(rows[b][U]);
    };
    // Only the specials that two tiles or more would each pay for losing are
    // contested; the others are left to every tile (a lower bound all the same).
    int contested = 0, kc = 0;
    for (int j = 0; j < k; ++j) {
        int caring = 0;
        for (int b = 0; b < nt && caring < 2; ++b) caring += alone[b] < big && costOf(b, 1 << j) > alone[b];
        if (caring >= 2) contested |= 1 << j, ++kc;
    }
    if (kc == 0) return 0;
    const int cs = 1 << kc;
    int spread[1 << kSharedSpecials] = {};  // contested subset index -> shared subset index
    for (int A = 0; A < cs; ++A)
        for (int bit = 0, j = 0; bit < k; ++bit)
            if (contested >> bit & 1) {
                if (A >> j & 1) spread[A] |= 1 << bit;
                ++j;
            }
    // own_[b * cs + A]: tile b's cost when it owns the contested subset A (the rest
    // of the contested specials marked used).
    own_.assign(std::size_t(nt) * cs, big);
    for (int b = 0; b < nt; ++b)
        for (int A = 0; A < cs; ++A)
            own_[std::size_t(b) * cs + A] = alone[b] >= big ? big : costOf(b, contested & ~spread[A]);
    // Split the contested specials over the tiles; nt - nc tiles may erase nothing.
    const int idleMax = nt - nc, layers = idleMax + 1;
    const int full = cs - 1;
    dp_.assign(std::size_t(cs) * layers, big);
    dp_[0] = 0;
    for (int b = 0; b < nt; ++b) {
        next_.assign(dp_.size(), big);
        const int* row = &own_[std::size_t(b) * cs];
        for (int M = 0; M < cs; ++M)
            for (int idle = 0; idle < layers; ++idle) {
                const int base = dp_[std::size_t(M) * layers + idle];
                if (base >= big) continue;
                if (idle < idleMax) {
                    int& slot = next_[std::size_t(M) * layers + idle + 1];
                    slot = std::min(slot, base);
                }
                const int free = full & ~M;
                for (int B = free;; B = (B - 1) & free) {
                    int& slot = next_[std::size_t(M | B) * layers + idle];
                    slot = std::min(slot, base + row[B]);
                    if (B == 0) break;
                }
            }
        dp_.swap(next_);
    }
    int best = big;
    for (int v : dp_) best = std::min(best, v);
    return best >= big ? kInfinite : best;
}

int Heuristic::estimate(const BoardState& s) {
    if (s.won(level_)) return 0;
    trimCache();
    int tiles[Level::kMaxMovers], nt = 0;
    int circles[Level::kMaxCircles], nc = 0;
    collect(s, tiles, nt, circles, nc);
    if (nc > nt) return kInfinite;
    const bool strongBoard = strong(s);
    const int big = 1 << 20;
    costs_.assign(std::size_t(nc) * nt, -1);
    // The shared-specials bound also gives every tile's cost for every circle. Black
    // tiles and calcul circles are left to the assignment alone.
    const int shared = strongBoard && blacksLeft(s) == 0 && !calculCircleLeft(s)
                           ? sharedSpecialsBound(s, tiles, nt, circles, nc, costs_.data())
                           : 0;
    const bool filled = nc == 0 || costs_[0] >= 0;
    for (int a = 0; a < nc; ++a) {
        bool any = false;
        for (int b = 0; b < nt; ++b) {
            int& v = costs_[std::size_t(a) * nt + b];
            if (!filled) v = std::min(tileCost(s, tiles[b], circles[a], strongBoard), big);
            any |= v < big;
        }
        if (!any) return kInfinite;
    }
    const int total = assignment(costs_, nc, nt);
    if (total >= big) return kInfinite;
    return std::max(total, shared);
}

}  // namespace vulmek::solver
