// Route-planned candidate levels, their measures and the search towards a target.
#include "LevelDesigner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <queue>
#include <random>
#include <set>
#include <unordered_set>

#include "Heuristic.h"
#include "LevelAnalysis.h"
#include "MoveRules.h"
#include "Solver.h"

namespace vulmek::solver {

namespace {

constexpr int kEqual = 101, kDifferent = 102, kPlus = 103, kMinus = 104, kColourTile = 105,
              kWhiteColour = 106;

using Rng = std::mt19937_64;

// Distance per unit of T outside the level's band (a score 10 points off counts 1).
constexpr double kTOutsideBand = 30.0;

// Briefs whose T band tops out here (the finales) get routes that fix the tiles' order.
constexpr double kForcedOrderT = 0.25;

int uniform(Rng& rng, int lo, int hi) {
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}
bool chance(Rng& rng, double p) {
    return std::uniform_real_distribution<double>(0, 1)(rng) < p;
}

std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
    std::uint64_t x = a * 0x9E3779B97F4A7C15ull ^ (b + 0x7F4A7C159E3779B9ull + (a << 6) + (a >> 2));
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    return x;
}

bool isCircleCode(int code) {
    return code >= 10 && code <= 15;
}

// Replays moves given as (cell pressed, direction); false when one is not a move.
bool replay(const MoveRules& rules, const std::vector<Move>& moves, BoardState& s,
            std::vector<int>* tiles = nullptr) {
    for (const Move& m : moves) {
        const MoveResult r = rules.swipe(s, m.cell, m.direction);
        if (!r.moved()) return false;
        if (tiles) tiles->push_back(r.tile);
        s = r.next;
    }
    return true;
}

// Strategies of the shortest solutions: every solution of exactly `length` moves is
// walked depth-first (boards proven to need more are cut by the heuristic), moves of
// two tiles that commute are taken in one order only, and each solution is reduced to
// what every tile meets on its way (special tiles, circles, black tiles, colour tiles),
// so interleavings and equivalent paths count once.
class StrategyCounter {
  public:
    StrategyCounter(const Level& level, const MoveRules& rules, Heuristic& heuristic, int length,
                    std::size_t nodeCap, int cap)
        : level_(level),
          rules_(rules),
          heuristic_(heuristic),
          length_(length),
          nodeCap_(nodeCap),
          cap_(cap),
          width_(BoardState::packedSize(level)),
          events_(level.movers().size()) {}

    std::size_t nodes() const { return nodes_; }

    int count(bool& capped) {
        const BoardState start = level_.initialState();
        walk(start, nullptr, -1, Direction::Left, 0);
        capped = capped_;
        return static_cast<int>(signatures_.size());
    }

  private:
    // True when the subtree held a solution.
    bool walk(const BoardState& s, const BoardState* parent, int lastTile, Direction lastDir, int depth) {
        if (capped_) return true;
        if (s.won(level_)) {
            std::string sig;
            for (const auto& e : events_) {
                for (int c : e) sig += std::to_string(c) + ',';
                sig += '|';
            }
            signatures_.insert(sig);
            if (static_cast<int>(signatures_.size()) >= cap_) capped_ = true;
            return true;
        }
        if (++nodes_ > nodeCap_) {
            capped_ = true;
            return true;
        }
        const int left = length_ - depth;
        const int h = heuristic_.estimate(s);
        if (h >= Heuristic::kInfinite || h > left) return false;
        std::string key(width_ + 3, '\0');
        s.pack(level_, reinterpret_cast<std::uint8_t*>(key.data()));
        key[width_] = static_cast<char>(left);
        key[width_ + 1] = static_cast<char>(lastTile + 1);
        key[width_ + 2] = static_cast<char>(lastDir);
        if (dead_.count(key)) return false;
        bool any = false;
        for (int t = 0; t < s.tileCount; ++t) {
            if (!rules_.pickable(s, t)) continue;
            for (Direction d : kDirections) {
                const MoveResult r = rules_.moveTile(s, t, d);
                if (!r.moved()) continue;
                if (parent && t < lastTile && commutes(*parent, lastTile, lastDir, t, d, r.next)) continue;
                const int target = neighbour(level_.size(), s.tiles[t].cell, d);
                const bool event = meets(s, target);
                if (event) events_[t].push_back(target);
                any |= walk(r.next, &s, t, d, depth + 1);
                if (event) events_[t].pop_back();
                if (capped_) return true;
            }
        }
        if (!any) dead_.insert(key);
        return any;
    }

    // Moving tile b (direction db) first, then a, gives the same board as a then b.
    bool commutes(const BoardState& parent, int a, Direction da, int b, Direction db,
                  const BoardState& after) const {
        const MoveResult x = rules_.moveTile(parent, b, db);
        if (!x.moved()) return false;
        const MoveResult y = rules_.moveTile(x.next, a, da);
        return y.moved() && y.next == after;
    }

    bool meets(const BoardState& s, int cell) const {
        if (cell < 0) return false;
        const int sp = level_.specialAt(cell);
        if (sp >= 0 && s.specialPresent(sp)) return true;
        const int c = level_.circleAt(cell);
        if (c >= 0 && s.circlePresent(c)) return true;
        return s.tileAt(cell) >= 0;
    }

    const Level& level_;
    const MoveRules& rules_;
    Heuristic& heuristic_;
    int length_;
    std::size_t nodeCap_, nodes_ = 0;
    int cap_;
    int width_;
    bool capped_ = false;
    std::vector<std::vector<int>> events_;
    std::set<std::string> signatures_;
    std::unordered_set<std::string> dead_;
};

// The shortest length of a board, or -1 when it has no solution within maxLength
// (or the state cap stopped the search: `capped`).
int shortestLength(const DesignBoard& board, int maxLength, std::size_t maxStates, bool& capped,
                   std::size_t& work) {
    const Level level = board.level();
    capped = false;
    if (!level.valid()) return -1;
    if (level.goalCircles() == 0) return 0;
    Solver solver(level);
    SolveOptions o;
    o.countSolutions = false;
    o.maxStates = maxStates;
    o.maxLength = maxLength;
    const SolveReport r = solver.solve(o);
    work += r.stored;
    if (r.outcome == SolveOutcome::StateCapReached) capped = true;
    return r.solved() ? static_cast<int>(r.moves.size()) : -1;
}

}  // namespace

// --- Boards ------------------------------------------------------------------------

DesignBoard DesignBoard::empty(BoardSize size) {
    DesignBoard b;
    b.size = size;
    const int n = cellCount(size);
    b.codes.assign(n, 0);
    b.values.assign(n, 0);
    b.textColours.assign(n, 0);
    b.clues.assign(n, 0);
    return b;
}

std::optional<ElementKind> kindAt(const DesignBoard& b, int cell) {
    const int code = b.codes[cell], v = b.values[cell];
    const bool labelled = isPlayColour(b.textColours[cell]);
    switch (code) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            if (v == kColourTile) return ElementKind::ColourTile;
            return std::nullopt;
        case 6:
            if (v == kWhiteColour && b.size == BoardSize::Large7x9) return ElementKind::WhiteColour;
            if (labelled) return ElementKind::ColourCalcul;
            if (v == kEqual) return ElementKind::Equal;
            if (v == kDifferent) return ElementKind::Different;
            if (v == kPlus) return ElementKind::Plus;
            if (v == kMinus) return ElementKind::Minus;
            return ElementKind::Calcul;
        case 7:
            if (labelled && b.size == BoardSize::Small6x6) return ElementKind::ColourCalcul;
            return ElementKind::EqualCalcul;
        case 8:
            return ElementKind::Black;
        case 9:
            return ElementKind::Multiplication;
        case 10:
            return ElementKind::WhiteCircle;
        case 16:
            return ElementKind::CalculCircle;
        case 20:
            return ElementKind::Teleport;
        case 21:
            return ElementKind::Universal;
        default:
            return std::nullopt;
    }
}

std::vector<ElementKind> kindsOf(const DesignBoard& b) {
    std::set<int> kinds;
    for (int c = 0; c < static_cast<int>(b.codes.size()); ++c)
        if (auto k = kindAt(b, c)) kinds.insert(static_cast<int>(*k));
    std::vector<ElementKind> out;
    for (int k : kinds) out.push_back(static_cast<ElementKind>(k));
    return out;
}

DesignBoard withoutElement(const DesignBoard& board, int cell) {
    DesignBoard b = board;
    auto clear = [&](int c) { b.codes[c] = b.values[c] = b.textColours[c] = b.clues[c] = 0; };
    if (b.codes[cell] == 20) {
        const int pair = b.values[cell];
        for (int c = 0; c < static_cast<int>(b.codes.size()); ++c)
            if (b.codes[c] == 20 && b.values[c] == pair) clear(c);
    } else {
        clear(cell);
    }
    return b;
}

DesignBoard withoutKind(const DesignBoard& board, ElementKind kind) {
    DesignBoard b = board;
    for (int c = 0; c < static_cast<int>(b.codes.size()); ++c)
        if (kindAt(board, c) == kind) b.codes[c] = b.values[c] = b.textColours[c] = b.clues[c] = 0;
    return b;
}

std::vector<int> specialCells(const DesignBoard& b) {
    std::vector<int> out;
    std::set<int> pairs;
    for (int c = 0; c < static_cast<int>(b.codes.size()); ++c) {
        const auto k = kindAt(b, c);
        if (!k || *k == ElementKind::WhiteCircle) continue;
        if (*k == ElementKind::Teleport && !pairs.insert(b.values[c]).second) continue;
        out.push_back(c);
    }
    return out;
}

std::string canonicalKey(const DesignBoard& b) {
    const int w = columns(b.size), h = rows(b.size);
    struct Item {
        int r, c, code, value, colour;
        auto operator<=>(const Item&) const = default;
    };
    std::vector<Item> items;
    for (int i = 0; i < static_cast<int>(b.codes.size()); ++i)
        if (b.codes[i] != 0) items.push_back({i / w, i % w, b.codes[i], b.values[i], b.textColours[i]});
    const int symmetries = w == h ? 8 : 4;
    std::string best;
    for (int t = 0; t < symmetries; ++t) {
        std::vector<Item> m = items;
        for (Item& it : m) {
            int r = it.r, c = it.c;
            if (t & 1) c = w - 1 - c;
            if (t & 2) r = h - 1 - r;
            if (t & 4) std::swap(r, c);
            it.r = r, it.c = c;
        }
        int r0 = 1 << 20, c0 = 1 << 20;
        for (const Item& it : m) r0 = std::min(r0, it.r), c0 = std::min(c0, it.c);
        for (Item& it : m) it.r -= r0, it.c -= c0;
        std::sort(m.begin(), m.end());
        std::string s;
        for (const Item& it : m)
            s += std::to_string(it.r) + ',' + std::to_string(it.c) + ':' + std::to_string(it.code) + '/' +
                 std::to_string(it.value) + '/' + std::to_string(it.colour) + ';';
        if (t == 0 || s < best) best = s;
    }
    return best;
}

void setHintRanks(DesignBoard& board, const std::vector<int>& eraseOrder) {
    std::fill(board.clues.begin(), board.clues.end(), 0);
    const Level level = board.level();
    int rank = 0;
    for (int c : eraseOrder) board.clues[level.circles()[c].cell] = ++rank;
}

// --- Measures ----------------------------------------------------------------------

const DesignKindUse* DesignMeasures::kind(ElementKind k) const {
    for (const DesignKindUse& u : kinds)
        if (u.kind == k) return &u;
    return nullptr;
}

DesignMeasures measureDesign(const DesignBoard& board, const MeasureOptions& options) {
    DesignMeasures m;
    const Level level = board.level();
    if (!level.valid() || level.goalCircles() == 0) return m;
    m.tiles = static_cast<int>(level.movers().size());
    for (const CircleInfo& c : level.circles()) m.circles += c.calcul ? 0 : 1;
    Solver solver(level);
    SolveOptions so;
    so.countSolutions = false;
    so.maxStates = options.maxStates;
    so.maxLength = options.maxLength;
    const SolveReport r = solver.solve(so);
    m.work += r.stored;
    if (!r.solved()) return m;
    m.solved = m.proven = true;
    m.length = static_cast<int>(r.moves.size());
    m.solution = r.moves;
    m.eraseOrder = r.eraseOrder;

    // What the shortest solution moves and meets.
    const MoveRules& rules = solver.rules();
    std::vector<int> moverTiles;
    std::vector<bool> moved(level.movers().size(), false), met(level.cells(), false);
    {
        BoardState s = level.initialState();
        for (const Move& mv : r.moves) {
            const int target = neighbour(level.size(), mv.cell, mv.direction);
            if (target >= 0) {
                const int sp = level.specialAt(target);
                if ((sp >= 0 && s.specialPresent(sp)) || level.circleAt(target) >= 0) met[target] = true;
                const int other = s.tileAt(target);
                if (other >= 0) met[level.movers()[other].origin] = true;
                if (sp >= 0 && level.specials()[sp].kind == SpecialKind::Teleport &&
                    level.specials()[sp].partnerCell >= 0)
                    met[level.specials()[sp].partnerCell] = true;
            }
            const MoveResult mr = rules.swipe(s, mv.cell, mv.direction);
            if (!mr.moved()) return DesignMeasures{};
            moved[mr.tile] = true;
            met[level.movers()[mr.tile].origin] = true;
            moverTiles.push_back(mr.tile);
            s = mr.next;
        }
    }
    for (int t = 0; t < static_cast<int>(level.movers().size()); ++t)
        if (!moved[t]) m.idleTiles.push_back(t);
    for (int c : specialCells(board))
        if (!met[c] && kindAt(board, c) != ElementKind::CalculCircle) m.unusedSpecials.push_back(c);
    for (const CircleInfo& c : level.circles())
        if (c.calcul && !met[c.cell]) m.unusedSpecials.push_back(c.cell);

    // Each special element alone, then each kind, taken away.
    for (int c : specialCells(board)) {
        bool capped = false;
        const int l = shortestLength(withoutElement(board, c), m.length, options.maxStates, capped, m.work);
        if (l == m.length) m.removable.push_back(c);
    }
    for (ElementKind k : kindsOf(board)) {
        DesignKindUse use;
        use.kind = k;
        for (int c = 0; c < level.cells(); ++c)
            if (kindAt(board, c) == k) {
                ++use.count;
                use.usedByShortest |= met[c];
            }
        if (k == ElementKind::Teleport) use.count /= 2;
        if (k == ElementKind::WhiteCircle) {
            // Removing a circle only makes a level easier: the white circles are needed
            // when no play colour of the tiles can stand in for all of them.
            std::set<int> colours;
            for (const MoverInfo& mv : level.movers())
                if (!mv.black) colours.insert(mv.colour);
            for (const SpecialInfo& sp : level.specials())
                if (sp.kind == SpecialKind::ColourTile) colours.insert(sp.colour);
            use.necessary = true;
            for (int colour : colours) {
                DesignBoard variant = board;
                for (int c = 0; c < level.cells(); ++c)
                    if (variant.codes[c] == 10) variant.codes[c] = 10 + colour;
                bool capped = false;
                const int l = shortestLength(variant, m.length, options.maxStates, capped, m.work);
                if (l >= 0 || capped) {
                    use.necessary = false;
                    break;
                }
            }
        } else {
            bool capped = false;
            const DesignBoard without = withoutKind(board, k);
            const Level wl = without.level();
            use.necessary = wl.goalCircles() != 0 && !capped &&
                            shortestLength(without, m.length, options.maxStates, capped, m.work) < 0 &&
                            !capped;
        }
        m.kinds.push_back(use);
    }

    // Tile orders: each tile plays its own moves of the shortest solution, the tiles one
    // after the other in every order.
    {
        std::vector<int> order;
        for (int t = 0; t < static_cast<int>(level.movers().size()); ++t)
            if (moved[t]) order.push_back(t);
        std::sort(order.begin(), order.end());
        do {
            ++m.tileOrders;
            BoardState s = level.initialState();
            bool ok = true;
            for (int t : order) {
                for (std::size_t i = 0; i < r.moves.size() && ok; ++i) {
                    if (moverTiles[i] != t) continue;
                    const MoveResult mr = rules.moveTile(s, t, r.moves[i].direction);
                    ok = mr.moved();
                    if (ok) s = mr.next;
                }
            }
            if (!ok || !s.won(level)) ++m.failingTileOrders;
        } while (std::next_permutation(order.begin(), order.end()) && m.tileOrders < 720);
        m.interacts = m.failingTileOrders > 0;
    }

    if (options.firstMoves) {
        // As the level analysis counts T: board-changing first moves, a win within the
        // horizon L + max(6, L / 2) from the start; a search the caps stop counts as
        // winning here (the safe side for T).
        const BoardState start = level.initialState();
        const int horizon = m.length + std::max(6, m.length / 2);
        for (int t = 0; t < start.tileCount; ++t) {
            if (!rules.pickable(start, t)) continue;
            for (Direction d : kDirections) {
                const MoveResult mr = rules.moveTile(start, t, d);
                if (!mr.moved() || mr.next == start) continue;
                ++m.firstMoves;
                if (mr.next.won(level)) {
                    ++m.winningFirstMoves;
                    continue;
                }
                SolveOptions from;
                from.countSolutions = false;
                from.maxLength = horizon - 1;
                from.maxStates = options.maxStates / 4;
                const SolveReport fr = solver.solveFrom(mr.next, from);
                m.work += fr.stored;
                const SolveOutcome o = fr.outcome;
                if (o == SolveOutcome::Solved || o == SolveOutcome::StateCapReached) ++m.winningFirstMoves;
            }
        }
        m.t = m.firstMoves ? double(m.winningFirstMoves) / m.firstMoves : 0;
    }
    m.lowerBound = solver.heuristic().estimate(level.initialState());
    if (options.deadEnds > 0) {
        const DeadEndReport d = solver.deadEnds(options.deadEnds, options.deadEnds * 10);
        m.deadEndShare = d.ratio();
        m.work += d.explored;
    }
    if (options.strategies) {
        StrategyCounter counter(level, rules, solver.heuristic(), m.length, options.strategyNodes,
                                options.strategyCap);
        m.strategies = counter.count(m.strategiesCapped);
        m.work += counter.nodes();
    }
    m.packing = boardPacking(level);
    m.straight = straightWalks(level, m.solution);
    if (options.player) {
        PlayerParams params;
        params.attempts = options.playerAttempts;
        const PlayerReport p = playLevel(level, m.length, params);
        m.played = true;
        m.carefulWins = p.careful.winShare;
        m.playerEffort = p.slipping.movesToWin;
        m.playerUpper = p.upperEstimate;
    }
    m.score = designScore(m);
    return m;
}

// The level analysis's own score, from the same measures, so the designer aims at
// the figures the report shows.
double designScore(const DesignMeasures& m) {
    if (!m.solved) return 0;
    LevelAnalysis a;
    a.solved = m.solved;
    a.proven = m.proven;
    a.length = m.length;
    a.firstMoves = m.firstMoves;
    a.winningFirstMoves = m.winningFirstMoves;
    a.t = m.t;
    a.lowerBound = m.lowerBound;
    a.deadEndShare = m.deadEndShare;
    a.tileOrders = m.tileOrders;
    a.failingTileOrders = m.failingTileOrders;
    a.interacts = m.interacts;
    a.strategies = m.strategies;
    for (const DesignKindUse& k : m.kinds) {
        KindUse u{k.kind};
        u.count = k.count;
        u.necessary = k.necessary;
        u.usedByShortest = k.usedByShortest;
        a.kinds.push_back(u);
    }
    a.played = m.played;
    a.player.careful.winShare = m.carefulWins;
    a.player.slipping.movesToWin = m.playerEffort;
    a.player.upperEstimate = m.playerUpper;
    return difficultyScore(a);
}

// --- Planning ----------------------------------------------------------------------

namespace {

// Kinds that let a tile set its count right again after a wrong step: the mode tiles
// (a plus and a minus turn the count round, an equal tile stops it) and the tiles that
// set or scale the number (equal-calcul, multiplication by 0 or -1).
bool repairsCount(ElementKind k) {
    return k == ElementKind::Plus || k == ElementKind::Minus || k == ElementKind::Equal ||
           k == ElementKind::Different || k == ElementKind::EqualCalcul || k == ElementKind::Multiplication ||
           k == ElementKind::WhiteColour;
}

// One plan being built: the board so far, the moves of the plan, and the cells some
// route has entered (no element may be put there any more).
class Planner {
  public:
    Planner(const DesignBrief& brief, Rng& rng)
        : brief_(brief),
          rng_(rng),
          board_(DesignBoard::empty(brief.size)),
          touched_(cellCount(brief.size), false),
          earlier_(cellCount(brief.size), false),
          earlierStarts_(cellCount(brief.size), false),
          straight_(brief.maxT <= 0.5),
          forceOrder_(brief.maxT <= kForcedOrderT || brief.fixedCounts || brief.puzzle) {}

    std::optional<DesignBoard> run();

  private:
    struct Sim {
        Level level;
        MoveRules rules;
        BoardState state;
        explicit Sim(const DesignBoard& b) : level(b.level()), rules(level), state(level.initialState()) {}
    };

    bool rebuild() {
        sim_ = std::make_unique<Sim>(board_);
        if (!sim_->level.valid()) return false;
        return replay(sim_->rules, plan_, sim_->state);
    }
    const MoverState* tileAt(int cell) const {
        const int t = sim_->state.tileAt(cell);
        return t >= 0 ? &sim_->state.tiles[t] : nullptr;
    }
    bool fresh(int cell) const {
        return cell >= 0 && !touched_[cell] && board_.codes[cell] == 0 && sim_->state.tileAt(cell) < 0;
    }
    // A cell a tile may walk into without meeting anything.
    bool plainCell(int cell) const {
        if (cell < 0 || sim_->state.tileAt(cell) >= 0) return false;
        const int sp = sim_->level.specialAt(cell);
        if (sp >= 0 && sim_->state.specialPresent(sp)) return false;
        const int c = sim_->level.circleAt(cell);
        return c < 0 || !sim_->state.circlePresent(c);
    }
    bool move(int cell, Direction d) {
        const MoveResult r = sim_->rules.swipe(sim_->state, cell, d);
        if (!r.moved()) return false;
        plan_.push_back(Move{static_cast<std::uint8_t>(cell), d});
        last_ = d;
        const int target = neighbour(brief_.size, cell, d);
        touched_[target] = true;
        sim_->state = r.next;
        if (r.tile >= 0 && r.next.tiles[r.tile].present()) touched_[r.next.tiles[r.tile].cell] = true;
        return true;
    }
    std::vector<Direction> shuffledDirections() {
        std::vector<Direction> d(std::begin(kDirections), std::end(kDirections));
        std::shuffle(d.begin(), d.end(), rng_);
        // On straight routes the tile goes on the way it came, when it can.
        if (straight_ && last_)
            std::stable_partition(d.begin(), d.end(), [&](Direction x) { return x == *last_; });
        return d;
    }
    static Direction reverse(Direction d) {
        switch (d) {
            case Direction::Left:
                return Direction::Right;
            case Direction::Right:
                return Direction::Left;
            case Direction::Up:
                return Direction::Down;
            case Direction::Down:
                return Direction::Up;
        }
        return d;
    }
    // A straight run of up to `count` plain steps in one direction (never back).
    void run(int& cell, int count) {
        if (count <= 0) return;
        std::vector<Direction> dirs(std::begin(kDirections), std::end(kDirections));
        std::shuffle(dirs.begin(), dirs.end(), rng_);
        preferEarlierRoutes(cell, dirs);
        for (Direction d : dirs) {
            if (last_ && d == reverse(*last_)) continue;
            if (!plainCell(neighbour(brief_.size, cell, d))) continue;
            for (int i = 0; i < count; ++i) {
                const int t = neighbour(brief_.size, cell, d);
                if (!plainCell(t) || !move(cell, d)) break;
                cell = t;
            }
            return;
        }
    }
    // Where few first moves may win, a later tile's route runs into the cells an
    // earlier tile's route took: standing there first blocks that tile, so the tiles
    // have one order and a wrong first move loses.
    // Best of all through the cell an earlier tile started on: then the two cannot
    // even pass each other, and a straight route has no other way.
    void preferEarlierRoutes(int cell, std::vector<Direction>& dirs) const {
        if (!forceOrder_) return;
        auto into = [&](const std::vector<bool>& cells) {
            return [&, cell](Direction d) {
                const int t = neighbour(brief_.size, cell, d);
                return t >= 0 && cells[t];
            };
        };
        std::stable_partition(dirs.begin(), dirs.end(), into(earlier_));
        std::stable_partition(dirs.begin(), dirs.end(), into(earlierStarts_));
    }
    // The tile's turn begins: every cell the routes so far have entered counts as an
    // earlier route's. Where few first moves may win, the tile is moved (before any
    // move of it is planned) next to an earlier route, so that it can run into it.
    void beginTurn(int& cell, const std::vector<int>& earlierStarts, bool boxIn);
    // Empty cells beside `cell`: the first moves a tile standing there has.
    int openNeighbours(int cell) const {
        int open = 0;
        for (Direction d : kDirections) {
            const int t = neighbour(brief_.size, cell, d);
            if (t >= 0 && board_.codes[t] == 0 && sim_->state.tileAt(t) < 0) ++open;
        }
        return open;
    }
    // Elements and tiles on the cells beside `cell`.
    int around(int cell) const {
        int n = 0;
        for (Direction d : kDirections) {
            const int t = neighbour(brief_.size, cell, d);
            n += t >= 0 && (board_.codes[t] != 0 || sim_->state.tileAt(t) >= 0);
        }
        return n;
    }
    // On puzzle boards, most of the time, the ways into the most crowded cells first:
    // routes hug what is on the board and new elements land beside old ones, so that
    // the board packs and a tile's straight way is blocked by a neighbour.
    void packFirst(int from, std::vector<Direction>& dirs) {
        if (!brief_.puzzle || !chance(rng_, kPackChance)) return;
        std::stable_sort(dirs.begin(), dirs.end(), [&](Direction a, Direction b) {
            const int ta = neighbour(brief_.size, from, a), tb = neighbour(brief_.size, from, b);
            return (ta >= 0 ? around(ta) : -1) > (tb >= 0 ? around(tb) : -1);
        });
    }
    static constexpr double kPackChance = 0.75;
    bool plainStep(int& cell, Direction h1, Direction h2);
    bool placeAndEnter(int& cell, ElementKind kind, int tileColour);
    bool placeCircle(int cell, bool white, int colour);
    bool takeColour(int& cell, int target);
    void put(int cell, int code, int value, int colour = 0) {
        board_.codes[cell] = code;
        board_.values[cell] = value;
        board_.textColours[cell] = colour;
    }
    void clear(int cell) { put(cell, 0, 0, 0); }

    const DesignBrief& brief_;
    Rng& rng_;
    DesignBoard board_;
    std::vector<bool> touched_;
    std::vector<bool> earlier_;        // cells the routes of the tiles before this one entered
    std::vector<bool> earlierStarts_;  // cells the tiles before this one started on
    std::vector<Move> plan_;
    std::unique_ptr<Sim> sim_;
    int teleportPairs_ = 0;
    // Straight routes (where few first moves may win): a tile runs in one direction
    // until it meets what it must meet, and turns only there, so there is one way
    // to each of its targets with the right number.
    bool straight_ = false;
    bool forceOrder_ = false;        // routes that fix the order of the tiles (see preferEarlierRoutes)
    std::optional<Direction> last_;  // the current tile's last move
    int boxedOpen_ = 0;              // first moves left to the tile beginTurn boxed in last
};

// A tile that could set its count right again may keep one first move of its own: each
// one more is a first move that still wins.
constexpr int kMostOpenAroundRepairer = 1;

void Planner::beginTurn(int& cell, const std::vector<int>& earlierStarts, bool boxIn) {
    for (int c = 0; c < cellCount(brief_.size); ++c)
        if (touched_[c] && sim_->state.tileAt(c) < 0) earlier_[c] = true;
    for (int c : earlierStarts) earlierStarts_[c] = true;
    if (!forceOrder_ || earlierStarts.empty()) return;
    auto beside = [&](int at, const std::vector<bool>& cells) {
        for (Direction d : kDirections) {
            const int t = neighbour(brief_.size, at, d);
            if (t >= 0 && cells[t] && plainCell(t)) return true;
        }
        return false;
    };
    std::vector<int> spots;
    if (boxIn) {
        // A tile that could set its count right again after a wrong step: of the cells
        // beside an earlier tile's start (its own among them), one with the fewest empty
        // cells around it. Its step into that start is blocked until the earlier tile
        // has gone, and every other first move it has is one it may repair.
        int fewest = 5;
        for (int c = 0; c < cellCount(brief_.size); ++c) {
            if ((c != cell && !fresh(c)) || !beside(c, earlierStarts_)) continue;
            // The cell the tile leaves is empty once it has moved.
            int open = openNeighbours(c);
            for (Direction d : kDirections)
                if (c != cell && neighbour(brief_.size, c, d) == cell) ++open;
            if (open < fewest) spots.clear(), fewest = open;
            if (open == fewest) spots.push_back(c);
        }
        boxedOpen_ = spots.empty() ? 5 : fewest;
    }
    if (spots.empty()) {
        // Beside an earlier tile's start already: stay. Else next to one (or, when no
        // cell there is free, next to an earlier route) unless the tile is beside a route.
        if (beside(cell, earlierStarts_)) return;
        for (const std::vector<bool>* cells : {&earlierStarts_, &earlier_}) {
            if (cells == &earlier_ && beside(cell, earlier_)) return;
            for (int c = 0; c < cellCount(brief_.size); ++c)
                if (fresh(c) && beside(c, *cells)) spots.push_back(c);
            if (!spots.empty()) break;
        }
    }
    if (spots.empty()) return;
    const int to = spots[uniform(rng_, 0, static_cast<int>(spots.size()) - 1)];
    if (to == cell) return;
    const DesignBoard before = board_;
    put(to, board_.codes[cell], board_.values[cell], board_.textColours[cell]);
    clear(cell);
    if (!rebuild()) {
        board_ = before;
        rebuild();
        return;
    }
    touched_[cell] = false;
    touched_[to] = true;
    cell = to;
}

bool Planner::plainStep(int& cell, Direction h1, Direction h2) {
    std::vector<Direction> dirs = shuffledDirections();
    packFirst(cell, dirs);
    if (chance(rng_, brief_.maxT <= 0.5 ? 1.0 : 0.8)) {
        // Keep to the route's heading (always where few first moves may win): numbers
        // with no slack, so a step the other way cannot be made good later.
        std::stable_partition(dirs.begin(), dirs.end(), [&](Direction d) { return d == h1 || d == h2; });
    }
    preferEarlierRoutes(cell, dirs);
    for (Direction d : dirs) {
        const int t = neighbour(brief_.size, cell, d);
        if (!plainCell(t)) continue;
        if (move(cell, d)) {
            cell = t;
            return true;
        }
    }
    return false;
}

bool Planner::placeAndEnter(int& cell, ElementKind kind, int tileColour) {
    const bool large = brief_.size == BoardSize::Large7x9;
    std::vector<Direction> ways = shuffledDirections();
    packFirst(cell, ways);
    for (Direction d : ways) {
        const int q = neighbour(brief_.size, cell, d);
        if (!fresh(q)) continue;
        const MoverState* me = tileAt(cell);
        if (!me) return false;
        int other = -1;
        switch (kind) {
            case ElementKind::Calcul: {
                int v = 0;
                while (v == 0) v = uniform(rng_, -3, 4);
                put(q, 6, v);
                break;
            }
            case ElementKind::Equal:
                put(q, 6, kEqual);
                break;
            case ElementKind::Different:
                put(q, 6, kDifferent);
                break;
            case ElementKind::Plus:
                put(q, 6, kPlus);
                break;
            case ElementKind::Minus:
                put(q, 6, kMinus);
                break;
            case ElementKind::EqualCalcul:
                put(q, 7, uniform(rng_, 0, 7));
                break;
            case ElementKind::ColourTile: {
                int c = tileColour;
                while (c == tileColour) c = uniform(rng_, 1, 5);
                put(q, c, kColourTile);
                break;
            }
            case ElementKind::ColourCalcul: {
                if (!isPlayColour(me->colour)) return false;
                int v = 0;
                while (v == 0) v = uniform(rng_, -2, 3);
                put(q, 6, v, me->colour);
                break;
            }
            case ElementKind::Multiplication: {
                static const int factors[] = {2, 2, 3, -1, 2, 0};
                put(q, 9, factors[uniform(rng_, 0, 5)]);
                break;
            }
            case ElementKind::WhiteColour:
                if (!large) return false;
                put(q, 6, kWhiteColour);
                break;
            case ElementKind::Universal:
                if (!large) return false;
                put(q, 21, 0);
                break;
            case ElementKind::CalculCircle: {
                int v = 0;
                while (v == 0) v = uniform(rng_, -3, 3);
                put(q, 16, v);
                break;
            }
            case ElementKind::Teleport: {
                std::vector<int> far;
                for (int p = 0; p < cellCount(brief_.size); ++p) {
                    const int dr = std::abs(p / columns(brief_.size) - q / columns(brief_.size));
                    const int dc = std::abs(p % columns(brief_.size) - q % columns(brief_.size));
                    if (p != q && fresh(p) && dr + dc >= 3 && dr + dc <= 7) far.push_back(p);
                }
                if (far.empty()) return false;
                other = far[uniform(rng_, 0, static_cast<int>(far.size()) - 1)];
                const int pair = ++teleportPairs_;
                put(q, 20, pair);
                put(other, 20, pair);
                break;
            }
            case ElementKind::Black: {
                // The black tile waits one cell further on, steps in front of the tile, then
                // the tile merges with it.
                std::vector<int> behind;
                for (Direction e : kDirections) {
                    const int p = neighbour(brief_.size, q, e);
                    if (p != cell && fresh(p)) behind.push_back(p);
                }
                if (behind.empty()) continue;
                const int p = behind[uniform(rng_, 0, static_cast<int>(behind.size()) - 1)];
                int v = 0;
                while (v == 0) v = uniform(rng_, -3, 3);
                put(p, 8, v);
                if (!rebuild()) {
                    clear(p);
                    rebuild();
                    continue;
                }
                Direction toQ = Direction::Left;
                for (Direction e : kDirections)
                    if (neighbour(brief_.size, p, e) == q) toQ = e;
                touched_[p] = true;
                if (!move(p, toQ) || !move(cell, d)) return false;
                cell = q;
                return true;
            }
            default:
                return false;
        }
        if (!rebuild()) {
            clear(q);
            if (other >= 0) clear(other);
            if (!rebuild()) return false;
            continue;
        }
        if (!move(cell, d)) {
            clear(q);
            if (other >= 0) clear(other);
            if (!rebuild()) return false;
            continue;
        }
        if (other >= 0) touched_[other] = true;
        const int now = sim_->state.tileAt(q) >= 0 ? q : other;
        // Find where the tile stands now (teleported, or on q).
        cell = -1;
        for (int t = 0; t < sim_->state.tileCount; ++t)
            if (sim_->state.tiles[t].present() &&
                (sim_->state.tiles[t].cell == q || sim_->state.tiles[t].cell == other))
                cell = sim_->state.tiles[t].cell;
        if (cell < 0) cell = now;
        return true;
    }
    return false;
}

bool Planner::placeCircle(int cell, bool white, int colour) {
    for (Direction d : shuffledDirections()) {
        const int q = neighbour(brief_.size, cell, d);
        if (!fresh(q)) continue;
        const MoverState* me = tileAt(cell);
        if (!me) return false;
        const int number = me->number;
        put(q, white ? 10 : 10 + colour, number);
        if (!rebuild()) {
            clear(q);
            rebuild();
            continue;
        }
        // Calcul circles may have moved the circles' numbers: set the stored number so
        // the circle shows the tile's number now.
        const int index = sim_->level.circleAt(q);
        const int shown = sim_->state.circleValue(sim_->level, index);
        if (shown != number) {
            board_.values[q] += number - shown;
            if (!rebuild()) {
                clear(q);
                rebuild();
                continue;
            }
        }
        const MoveResult r = sim_->rules.swipe(sim_->state, cell, d);
        if (!r.moved() || r.erased == 0) {
            clear(q);
            rebuild();
            continue;
        }
        return move(cell, d);
    }
    return false;
}

bool Planner::takeColour(int& cell, int target) {
    // Breadth-first over cells a tile can walk through to a neighbour of the colour tile.
    const int n = cellCount(brief_.size);
    std::vector<int> from(n, -2);
    std::queue<int> q;
    from[cell] = -1;
    q.push(cell);
    int reached = -1;
    while (!q.empty() && reached < 0) {
        const int c = q.front();
        q.pop();
        for (Direction d : shuffledDirections()) {
            const int t = neighbour(brief_.size, c, d);
            if (t < 0) continue;
            if (t == target) {
                reached = c;
                break;
            }
            if (from[t] != -2 || !plainCell(t)) continue;
            from[t] = c;
            q.push(t);
        }
    }
    if (reached < 0) return false;
    std::vector<int> path;
    for (int c = reached; c != cell; c = from[c]) path.push_back(c);
    std::reverse(path.begin(), path.end());
    path.push_back(target);
    for (int next : path) {
        Direction dir = Direction::Left;
        for (Direction d : kDirections)
            if (neighbour(brief_.size, cell, d) == next) dir = d;
        if (!move(cell, dir)) return false;
        cell = next;
    }
    return true;
}

std::optional<DesignBoard> Planner::run() {
    const int w = columns(brief_.size), h = rows(brief_.size), n = cellCount(brief_.size);
    const bool large = brief_.size == BoardSize::Large7x9;
    auto allowed = [&](ElementKind k) {
        return std::find(brief_.allow.begin(), brief_.allow.end(), k) != brief_.allow.end() ||
               std::find(brief_.require.begin(), brief_.require.end(), k) != brief_.require.end();
    };
    auto required = [&](ElementKind k) {
        return std::find(brief_.require.begin(), brief_.require.end(), k) != brief_.require.end();
    };

    int tiles = uniform(rng_, brief_.minTiles, brief_.maxTiles);
    if (required(ElementKind::WhiteColour)) tiles = std::max(tiles, 2);
    if (tiles > brief_.maxTiles || tiles < 1) return std::nullopt;

    // The kinds this plan uses: every required one, sometimes an allowed one more.
    std::vector<ElementKind> kinds = brief_.require;
    std::vector<ElementKind> extras;
    for (ElementKind k : brief_.allow)
        if (!required(k)) extras.push_back(k);
    // A plus or minus tile lets a tile turn its count round, which makes up for a wrong
    // step: where few first moves may win they come only when required.
    if (forceOrder_)
        extras.erase(
            std::remove_if(extras.begin(), extras.end(),
                           [](ElementKind k) { return k == ElementKind::Plus || k == ElementKind::Minus; }),
            extras.end());
    // Where no count may be set right again, nothing that could do it comes unasked.
    if (brief_.fixedCounts)
        extras.erase(std::remove_if(extras.begin(), extras.end(), repairsCount), extras.end());
    std::shuffle(extras.begin(), extras.end(), rng_);
    const int extraCount =
        extras.empty() ? 0 : uniform(rng_, 0, std::min<int>(2, static_cast<int>(extras.size())));
    for (int i = 0; i < extraCount; ++i)
        if (chance(rng_, 0.5)) kinds.push_back(extras[i]);
    if (!large) {
        kinds.erase(std::remove_if(kinds.begin(), kinds.end(),
                                   [](ElementKind k) {
                                       return k == ElementKind::WhiteColour || k == ElementKind::Universal;
                                   }),
                    kinds.end());
    }

    // Colours: distinct mostly; a multiplication plan wants two tiles of one colour.
    std::vector<int> colours;
    for (int i = 0; i < tiles; ++i) colours.push_back(uniform(rng_, 1, 5));
    const bool multiplication = std::count(kinds.begin(), kinds.end(), ElementKind::Multiplication) > 0;
    // Where the tiles have one order, two tiles of one colour could take each other's
    // turn: each its own colour.
    if (brief_.fixedCounts && tiles <= 5) {
        std::vector<int> palette{1, 2, 3, 4, 5};
        std::shuffle(palette.begin(), palette.end(), rng_);
        colours.assign(palette.begin(), palette.begin() + tiles);
    }
    if (multiplication && tiles >= 2) colours[1] = colours[0];

    // Start cells close together, away from the edges at first.
    std::vector<int> starts;
    for (int i = 0; i < tiles; ++i) {
        int cell = -1;
        for (int tries = 0; tries < 100 && cell < 0; ++tries) {
            int r, c;
            if (starts.empty()) {
                r = uniform(rng_, 1, h - 2), c = uniform(rng_, 1, w - 2);
            } else {
                const int base = starts[uniform(rng_, 0, static_cast<int>(starts.size()) - 1)];
                // Puzzle boards start their tiles side by side, so they must leave in turn.
                const int spread = brief_.puzzle ? 1 : large ? 3 : 2;
                r = base / w + uniform(rng_, -spread, spread), c = base % w + uniform(rng_, -spread, spread);
            }
            if (r < 0 || r >= h || c < 0 || c >= w) continue;
            const int at = r * w + c;
            if (board_.codes[at] == 0) cell = at;
        }
        if (cell < 0) return std::nullopt;
        starts.push_back(cell);
        put(cell, colours[i], chance(rng_, 0.75) ? 0 : uniform(rng_, 1, 3));
        touched_[cell] = true;
    }

    // Goals per tile, in the order the tile meets them.
    std::vector<std::vector<ElementKind>> goals(tiles);
    std::vector<bool> whiteCircle(tiles, false);
    int donor = -1, receiver = -1;
    std::vector<int> order(tiles);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng_);
    for (ElementKind k : kinds) {
        const int t = uniform(rng_, 0, tiles - 1);
        switch (k) {
            case ElementKind::WhiteCircle: {
                // Two tiles of different colours end on white circles, so no one colour
                // could stand in for them.
                whiteCircle[t] = true;
                if (tiles >= 2) {
                    int u = (t + 1 + uniform(rng_, 0, tiles - 2)) % tiles;
                    if (colours[u] == colours[t]) {
                        colours[u] = colours[t] % 5 + 1;
                        board_.codes[starts[u]] = colours[u];
                    }
                    whiteCircle[u] = true;
                }
                break;
            }
            case ElementKind::WhiteColour:
                if (tiles < 2) return std::nullopt;
                donor = order[0];
                receiver = order[uniform(rng_, 1, tiles - 1)];
                if (colours[receiver] == colours[donor]) {
                    colours[receiver] = colours[donor] % 5 + 1;
                    board_.codes[starts[receiver]] = colours[receiver];
                }
                break;
            case ElementKind::Different:
                if (std::find(goals[t].begin(), goals[t].end(), ElementKind::Equal) == goals[t].end()) {
                    if (!allowed(ElementKind::Equal)) return std::nullopt;
                    goals[t].push_back(ElementKind::Equal);
                }
                goals[t].push_back(k);
                break;
            case ElementKind::Plus:
                if (std::find(goals[t].begin(), goals[t].end(), ElementKind::Minus) == goals[t].end()) {
                    if (!allowed(ElementKind::Minus)) return std::nullopt;
                    goals[t].push_back(ElementKind::Minus);
                }
                goals[t].push_back(k);
                break;
            default:
                goals[t].insert(goals[t].begin() + uniform(rng_, 0, static_cast<int>(goals[t].size())), k);
                break;
        }
    }
    // Keep symbol tiles in an order that works: equal before different, minus before plus.
    for (auto& g : goals) {
        auto pos = [&](ElementKind k) { return std::find(g.begin(), g.end(), k) - g.begin(); };
        if (pos(ElementKind::Different) < static_cast<long>(g.size()) &&
            pos(ElementKind::Equal) > pos(ElementKind::Different))
            std::iter_swap(g.begin() + pos(ElementKind::Different), g.begin() + pos(ElementKind::Equal));
        if (pos(ElementKind::Plus) < static_cast<long>(g.size()) &&
            pos(ElementKind::Minus) > pos(ElementKind::Plus))
            std::iter_swap(g.begin() + pos(ElementKind::Plus), g.begin() + pos(ElementKind::Minus));
    }
    if (!rebuild()) return std::nullopt;
    // The tiles that could set their count right again move after the others (the
    // white colour tile's giver keeps its turn first: its taker comes after it).
    auto repairs = [&](int t) {
        return t == donor || std::any_of(goals[t].begin(), goals[t].end(), repairsCount);
    };
    if (brief_.fixedCounts)
        std::stable_partition(order.begin() + (donor >= 0 ? 1 : 0), order.end(),
                              [&](int t) { return !repairs(t); });

    // Plain steps: the length budget spread over the tiles' route segments.
    const int target = uniform(rng_, brief_.minLength, brief_.maxLength);
    int goalMoves = 0;
    for (auto& g : goals) goalMoves += static_cast<int>(g.size()) + 1;
    const int plainBudget = std::max(0, target - goalMoves);

    int donorCell = -1;
    for (int idx = 0; idx < tiles; ++idx) {
        const int t = order[idx];
        int cell = starts[t];
        // Where this tile stands now: tiles do not move before their turn.
        std::vector<int> before;
        for (int k = 0; k < idx; ++k) before.push_back(starts[order[k]]);
        boxedOpen_ = 0;
        beginTurn(cell, before, brief_.fixedCounts && repairs(t));
        if (boxedOpen_ > kMostOpenAroundRepairer) return std::nullopt;
        starts[t] = cell;
        const Direction h1 = kDirections[uniform(rng_, 0, 1)], h2 = kDirections[uniform(rng_, 2, 3)];
        const int share = plainBudget / tiles + (idx < plainBudget % tiles ? 1 : 0);
        const int segments = static_cast<int>(goals[t].size()) + 1 + (t == receiver ? 1 : 0);
        std::vector<int> steps(segments, 0);
        for (int s = 0; s < share; ++s) steps[uniform(rng_, 0, segments - 1)]++;
        // A route that fixes the order starts with a step into the earlier route.
        if (forceOrder_ && idx > 0 && steps[0] == 0)
            for (int& x : steps)
                if (x > 0) {
                    --x, ++steps[0];
                    break;
                }
        int segment = 0;
        last_.reset();
        auto walk = [&](int count) {
            if (straight_) return run(cell, count);
            for (int s = 0; s < count; ++s)
                if (!plainStep(cell, h1, h2)) break;
        };
        if (t == receiver) {
            if (donorCell < 0) return std::nullopt;
            walk(steps[segment++]);
            if (!takeColour(cell, donorCell)) return std::nullopt;
        }
        for (ElementKind k : goals[t]) {
            walk(steps[segment++]);
            if (!placeAndEnter(cell, k, tileAt(cell) ? tileAt(cell)->colour : colours[t]))
                return std::nullopt;
        }
        walk(steps[segment]);
        if (t == donor) {
            if (!placeAndEnter(cell, ElementKind::WhiteColour, colours[t])) return std::nullopt;
            donorCell = cell;
            continue;
        }
        const MoverState* me = tileAt(cell);
        if (!me) return std::nullopt;
        int colour = me->colour;
        if (colour == Lerp) {
            colour = colours[t];
            while (colour == colours[t]) colour = uniform(rng_, 1, 5);
        }
        if (!isPlayColour(colour)) return std::nullopt;
        if (!placeCircle(cell, whiteCircle[t], colour)) return std::nullopt;
    }
    if (!rebuild()) return std::nullopt;
    if (!sim_->state.won(sim_->level)) return std::nullopt;
    (void)n;
    return board_;
}

}  // namespace

// --- The designer ------------------------------------------------------------------

LevelDesigner::LevelDesigner(DesignBrief brief, Accept accept)
    : brief_(std::move(brief)), accept_(std::move(accept)) {
    // A different tile works only after an equal tile, a plus tile only after a minus
    // tile: those come with them (every set meets equal before different and minus
    // before plus).
    auto has = [&](ElementKind k) {
        return std::count(brief_.allow.begin(), brief_.allow.end(), k) +
                   std::count(brief_.require.begin(), brief_.require.end(), k) >
               0;
    };
    if (has(ElementKind::Different) && !has(ElementKind::Equal)) brief_.allow.push_back(ElementKind::Equal);
    if (has(ElementKind::Plus) && !has(ElementKind::Minus)) brief_.allow.push_back(ElementKind::Minus);
    measure_.maxLength = std::max(brief_.maxLength + 10, 40);
}

std::optional<DesignBoard> LevelDesigner::plan(std::uint64_t seed, int& stage) const {
    Rng rng(seed);
    Planner planner(brief_, rng);
    stage = 0;
    return planner.run();
}

bool LevelDesigner::acceptable(const DesignBoard& board, const DesignMeasures& m, int* decoyCell) const {
    if (!m.solved || !m.proven) return false;
    if (m.tiles < brief_.minTiles || m.tiles > brief_.maxTiles) return false;
    if (m.circles < brief_.minCircles || m.circles > brief_.maxCircles) return false;
    if (m.length < brief_.minLength || m.length > brief_.maxLength) return false;
    if (!m.idleTiles.empty() || !m.unusedSpecials.empty()) return false;
    for (ElementKind k : brief_.require) {
        const DesignKindUse* use = m.kind(k);
        if (!use || !use->necessary || !use->usedByShortest) return false;
    }
    for (const DesignKindUse& use : m.kinds) {
        if (brief_.everyKindNecessary && !use.necessary) return false;
        const bool ok =
            std::find(brief_.allow.begin(), brief_.allow.end(), use.kind) != brief_.allow.end() ||
            std::find(brief_.require.begin(), brief_.require.end(), use.kind) != brief_.require.end();
        if (!ok) return false;
    }
    // A puzzle whose circle-erasing tiles mostly walk straight onto their circles
    // shows its solution at a glance.
    if (brief_.puzzle && 2 * m.straight.straight > m.straight.erasingTiles) return false;
    if (!m.removable.empty()) {
        if (!brief_.decoy || m.removable.size() > 1) return false;
        if (decoyCell) *decoyCell = m.removable[0];
    } else if (decoyCell) {
        *decoyCell = -1;
    }
    (void)board;
    return true;
}

double LevelDesigner::distance(const DesignMeasures& m) const {
    // A score 10 points off counts 1; T outside its band counts kTOutsideBand per unit
    // it is off (0.05 too high weighs as 15 points of score).
    double d = std::abs(m.score - brief_.score) / 10.0;
    if (m.t < brief_.minT) d += (brief_.minT - m.t) * kTOutsideBand;
    if (m.t > brief_.maxT) d += (m.t - brief_.maxT) * kTOutsideBand;
    if (brief_.wantInteraction && !m.interacts) d += 1.5;
    if (m.strategies > 1) d += 0.3 + 0.05 * std::min(m.strategies, 20);
    if (brief_.puzzle) d += puzzlePenalty(m);
    return d;
}

double puzzlePenalty(const DesignMeasures& m) {
    // In units of the distance (1 = 10 points of score): a level the one-move-ahead
    // player always wins is a walk whatever its score; straight walks give the way
    // away; a scattered board lets every tile walk alone.
    double d = 0;
    if (m.played && m.carefulWins >= kAlwaysWon) d += 1.0;
    if (m.straight.erasingTiles > 0) d += double(m.straight.straight) / m.straight.erasingTiles;
    d += 2.0 * std::max(0.0, m.packing.isolatedShare - kMostIsolated);
    d += 0.5 * std::max(0.0, kLeastNeighbours - m.packing.neighboursPerElement);
    return d;
}

std::optional<DesignResult> LevelDesigner::adopt(const DesignResult& design) const {
    if (accept_ && !accept_(design.board)) return std::nullopt;
    DesignResult r = design;
    if (!acceptable(r.board, r.measures, &r.decoyCell)) return std::nullopt;
    r.distance = distance(r.measures);
    return r;
}

DesignMeasures reportedMeasures(const DesignMeasures& own, const LevelAnalysis& a) {
    DesignMeasures m = own;
    m.solved = a.solved;
    m.proven = a.proven;
    m.length = a.length;
    m.firstMoves = a.firstMoves;
    m.winningFirstMoves = a.winningFirstMoves;
    m.t = a.t;
    m.tileOrders = a.tileOrders;
    m.failingTileOrders = a.failingTileOrders;
    m.interacts = a.interacts;
    m.strategies = a.strategies;
    m.strategiesCapped = a.strategiesCapped;
    m.lowerBound = a.lowerBound;
    m.deadEndShare = a.deadEndShare;
    m.kinds.clear();
    for (const KindUse& k : a.kinds) {
        DesignKindUse u;
        u.kind = k.kind;
        u.count = k.kind == ElementKind::Teleport ? k.count / 2 : k.count;
        u.necessary = k.necessary && k.decided;
        u.usedByShortest = k.usedByShortest;
        m.kinds.push_back(u);
    }
    m.idleTiles = a.idleTiles;
    m.removable = a.removable;
    m.played = a.played;
    m.carefulWins = a.player.careful.winShare;
    m.playerEffort = a.player.slipping.movesToWin;
    m.playerUpper = a.player.upperEstimate;
    m.packing = a.packing;
    m.straight = a.straight;
    m.score = a.score;
    return m;
}

std::optional<DesignResult> LevelDesigner::admit(const DesignResult& design, const LevelAnalysis& a) const {
    // The designer's own length is proven shortest; an analysis that finds another
    // length measured some other board.
    if (!a.solved || !a.proven || a.length != design.measures.length) return std::nullopt;
    // The one decoy a level may keep is not necessary, and so may its kind not be.
    std::optional<ElementKind> decoy;
    if (brief_.decoy && a.removable.size() == 1) decoy = kindAt(design.board, a.removable[0]);
    for (const KindUse& k : a.kinds)
        if (!k.usedByShortest || (k.kind != decoy && (!k.decided || !k.necessary))) return std::nullopt;
    DesignResult r = design;
    r.measures = reportedMeasures(design.measures, a);
    return adopt(r);
}

namespace {
// The effort an analysis score stands for (difficultyScore: an effort of 30 scores 50).
double effortOf(double score) {
    score = std::clamp(score, 0.5, 99.5);
    return 30.0 * std::sqrt(score / (100.0 - score));
}
}  // namespace

DesignBrief aimedAtScore(const DesignBrief& brief, const std::vector<DesignMeasures>& designs) {
    auto required = [&](ElementKind k) {
        return std::find(brief.require.begin(), brief.require.end(), k) != brief.require.end();
    };
    const int kinds = static_cast<int>(brief.require.size()) +
                      (required(ElementKind::Different) && !required(ElementKind::Equal)) +
                      (required(ElementKind::Plus) && !required(ElementKind::Minus));
    std::vector<double> perMove;
    for (const DesignMeasures& m : designs) {
        if (!m.solved || m.length <= 0) continue;
        double effort = effortOf(m.score);
        if (m.strategies > 1) effort *= 1.0 + 0.15 * std::log2(static_cast<double>(m.strategies));
        int present = 0;
        for (const DesignKindUse& k : m.kinds) present += k.count > 0;
        perMove.push_back(effort / m.length - 0.3 * std::min(present, 4));
    }
    DesignBrief aim = brief;
    aim.allow = brief.require;
    if (perMove.empty()) return aim;
    std::sort(perMove.begin(), perMove.end());
    const double cost = perMove[perMove.size() / 2] + 0.3 * std::min(kinds, 4);
    const double length = effortOf(brief.score) / std::max(cost, 0.5);
    const int hi = std::max(
        brief.minLength,
        std::min(brief.maxLength, std::max(static_cast<int>(std::ceil(length)) + 1, brief.minLength + 1)));
    const int lo = std::min(hi, std::max(brief.minLength, static_cast<int>(std::floor(length)) - 2));
    aim.minLength = lo;
    aim.maxLength = hi;
    return aim;
}

int orderByScore(const std::vector<const LevelDesigner*>& slots, std::vector<DesignResult>& designs) {
    const int n = static_cast<int>(std::min(slots.size(), designs.size()));
    int swaps = 0;
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                if (designs[i].measures.score <= designs[j].measures.score) continue;
                auto atI = slots[i]->adopt(designs[j]);
                auto atJ = slots[j]->adopt(designs[i]);
                if (!atI || !atJ) continue;
                const int before =
                    slots[i]->tInBand(designs[i].measures.t) + slots[j]->tInBand(designs[j].measures.t);
                const int after = slots[i]->tInBand(atI->measures.t) + slots[j]->tInBand(atJ->measures.t);
                if (after < before) continue;
                const int nearBefore = slots[i]->scoreNear(designs[i].measures.score) +
                                       slots[j]->scoreNear(designs[j].measures.score);
                const int nearAfter =
                    slots[i]->scoreNear(atI->measures.score) + slots[j]->scoreNear(atJ->measures.score);
                if (nearAfter < nearBefore) continue;
                designs[i] = std::move(*atI);
                designs[j] = std::move(*atJ);
                ++swaps;
                changed = true;
            }
    }
    return swaps;
}

namespace {
bool rises(const DesignResult& a, const DesignResult& b) {
    return a.measures.score <= b.measures.score + 1e-9;
}
}  // namespace

std::vector<int> chooseRising(const std::vector<std::vector<DesignResult>>& options, double slack) {
    // A small dynamic programme along the block: for each design of level i, the best
    // choice of the levels before it that ends with that design.
    struct Best {
        int rising = -1;
        double distance = 0;
        int from = -1;
    };
    auto better = [](const Best& a, const Best& b) {
        if (a.rising != b.rising) return a.rising > b.rising;
        return a.distance < b.distance - 1e-9;
    };
    const int n = static_cast<int>(options.size());
    std::vector<std::vector<Best>> best(n);
    std::vector<std::vector<bool>> offered(n);
    for (int i = 0; i < n; ++i) {
        double least = 0;
        for (std::size_t j = 0; j < options[i].size(); ++j)
            least = j == 0 ? options[i][j].distance : std::min(least, options[i][j].distance);
        offered[i].resize(options[i].size());
        best[i].resize(options[i].size());
        for (std::size_t j = 0; j < options[i].size(); ++j) {
            offered[i][j] = options[i][j].distance <= least + slack + 1e-9;
            if (!offered[i][j]) continue;
            Best b{0, options[i][j].distance, -1};
            if (i > 0)
                for (std::size_t k = 0; k < options[i - 1].size(); ++k) {
                    if (!offered[i - 1][k]) continue;
                    const Best& p = best[i - 1][k];
                    const Best via{p.rising + (rises(options[i - 1][k], options[i][j]) ? 1 : 0),
                                   p.distance + options[i][j].distance, static_cast<int>(k)};
                    if (b.from < 0 || better(via, b)) b = via;
                }
            best[i][j] = b;
        }
    }
    std::vector<int> choice(n, -1);
    // From the end back; a level without options breaks the block in two.
    for (int end = n - 1; end >= 0;) {
        int pick = -1;
        for (std::size_t j = 0; j < options[end].size(); ++j)
            if (offered[end][j] && (pick < 0 || better(best[end][j], best[end][pick])))
                pick = static_cast<int>(j);
        if (pick < 0) {
            --end;
            continue;
        }
        int i = end;
        for (int j = pick; i >= 0 && j >= 0; --i) {
            choice[i] = j;
            j = best[i][j].from;
            if (j < 0) break;
        }
        end = i - 1;
    }
    return choice;
}

namespace {
// What a choice is worth: the levels that have a design, the rising pairs, and the sum
// of distances (the smaller the better), in that order.
struct ChoiceValue {
    int levels = 0, rising = 0;
    double distance = 0;
    bool atLeast(const ChoiceValue& o) const {
        if (levels != o.levels) return levels > o.levels;
        if (rising != o.rising) return rising > o.rising;
        return distance <= o.distance + 1e-9;
    }
};
ChoiceValue valueOf(const std::vector<std::vector<DesignResult>>& options, const std::vector<int>& choice) {
    ChoiceValue v;
    for (std::size_t i = 0; i < options.size(); ++i)
        if (choice[i] >= 0) ++v.levels, v.distance += options[i][choice[i]].distance;
    v.rising = risingPairs(options, choice);
    return v;
}
}  // namespace

std::vector<int> chooseRisingDistinct(const std::vector<std::vector<DesignResult>>& options,
                                      const std::vector<std::vector<int>>& ids, double slack) {
    // The slack is measured from each level's best design as first offered, so a level
    // that gives a design up is not offered designs farther off in exchange.
    std::vector<std::vector<bool>> banned(options.size());
    for (std::size_t i = 0; i < options.size(); ++i) {
        banned[i].assign(options[i].size(), false);
        double least = 0;
        for (std::size_t j = 0; j < options[i].size(); ++j)
            least = j == 0 ? options[i][j].distance : std::min(least, options[i][j].distance);
        for (std::size_t j = 0; j < options[i].size(); ++j)
            if (options[i][j].distance > least + slack + 1e-9) banned[i][j] = true;
    }
    // The choice among the designs not banned, as indices into `options`.
    auto choose = [&](const std::vector<std::vector<bool>>& ban) {
        std::vector<std::vector<DesignResult>> offered(options.size());
        std::vector<std::vector<int>> index(options.size());
        for (std::size_t i = 0; i < options.size(); ++i)
            for (std::size_t j = 0; j < options[i].size(); ++j)
                if (!ban[i][j]) {
                    offered[i].push_back(options[i][j]);
                    index[i].push_back(static_cast<int>(j));
                }
        std::vector<int> c = chooseRising(offered, slack);
        for (std::size_t i = 0; i < c.size(); ++i)
            if (c[i] >= 0) c[i] = index[i][c[i]];
        return c;
    };
    std::vector<int> choice = choose(banned);
    for (;;) {
        // The first design taken twice, in play order.
        std::map<int, std::vector<std::size_t>> holders;
        for (std::size_t i = 0; i < choice.size(); ++i)
            if (choice[i] >= 0) holders[ids[i][choice[i]]].push_back(i);
        const std::vector<std::size_t>* twice = nullptr;
        std::size_t firstLevel = options.size();
        for (const auto& [id, levels] : holders)
            if (levels.size() > 1 && levels.front() < firstLevel)
                twice = &levels, firstLevel = levels.front();
        if (!twice) return choice;
        // Each holder in turn gives it up; the cheapest loss is kept (a tie: the later level).
        std::optional<ChoiceValue> bestValue;
        std::size_t giver = 0;
        std::vector<int> bestChoice;
        for (std::size_t level : *twice) {
            std::vector<std::vector<bool>> ban = banned;
            ban[level][choice[level]] = true;
            const std::vector<int> c = choose(ban);
            const ChoiceValue v = valueOf(options, c);
            if (!bestValue || v.atLeast(*bestValue)) {
                bestValue = v;
                giver = level;
                bestChoice = c;
            }
        }
        banned[giver][choice[giver]] = true;
        choice = std::move(bestChoice);
    }
}

namespace {
bool holdsRecovering(const DesignMeasures& m) {
    return m.kind(ElementKind::Plus) || m.kind(ElementKind::Minus);
}
}  // namespace

std::vector<std::optional<DesignResult>> chooseBlock(const std::vector<const LevelDesigner*>& slots,
                                                     const std::vector<std::vector<DesignResult>>& own,
                                                     double slack,
                                                     std::vector<std::vector<DesignResult>>* offeredOut) {
    const std::size_t n = std::min(slots.size(), own.size());
    // One id per distinct board of the block (a board two levels found counts once).
    std::map<std::string, int> idOf;
    for (std::size_t k = 0; k < n; ++k)
        for (const DesignResult& r : own[k])
            idOf.emplace(canonicalKey(r.board), static_cast<int>(idOf.size()));
    std::vector<std::vector<DesignResult>> offered(n);
    std::vector<std::vector<int>> ids(n);
    for (std::size_t i = 0; i < n; ++i) {
        const LevelDesigner& slot = *slots[i];
        std::vector<DesignResult> mine;
        std::set<int> seen;
        auto offer = [&](const DesignResult& r) {
            if (seen.insert(idOf[canonicalKey(r.board)]).second) mine.push_back(r);
        };
        auto fromLevel = [&](std::size_t k) {
            for (const DesignResult& r : own[k])
                if (auto taken = slot.adopt(r)) offer(*taken);
        };
        fromLevel(i);
        for (std::size_t k = 0; k < n; ++k)
            if (k != i) fromLevel(k);
        auto keepIf = [&](auto&& keep) {
            if (std::none_of(mine.begin(), mine.end(), keep)) return;
            mine.erase(
                std::remove_if(mine.begin(), mine.end(), [&](const DesignResult& r) { return !keep(r); }),
                mine.end());
        };
        keepIf([&](const DesignResult& r) { return slot.tInBand(r.measures.t); });
        const DesignBrief& b = slot.brief();
        if (b.maxT <= kForcedOrderT + 1e-9) {
            if (!mine.empty() && std::none_of(mine.begin(), mine.end(), [&](const DesignResult& r) {
                    return slot.tInBand(r.measures.t);
                })) {
                double lowest = mine.front().measures.t;
                for (const DesignResult& r : mine) lowest = std::min(lowest, r.measures.t);
                keepIf([&](const DesignResult& r) { return r.measures.t <= lowest + 1e-9; });
            }
            auto required = [&](ElementKind k) {
                return std::find(b.require.begin(), b.require.end(), k) != b.require.end();
            };
            if (!required(ElementKind::Plus) && !required(ElementKind::Minus))
                keepIf([&](const DesignResult& r) { return !holdsRecovering(r.measures); });
        }
        keepIf([&](const DesignResult& r) { return slot.scoreNear(r.measures.score); });
        for (const DesignResult& r : mine) ids[i].push_back(idOf[canonicalKey(r.board)]);
        offered[i] = std::move(mine);
    }
    const std::vector<int> choice = chooseRisingDistinct(offered, ids, slack);
    std::vector<std::optional<DesignResult>> out(n);
    for (std::size_t i = 0; i < n; ++i)
        if (choice[i] >= 0) out[i] = offered[i][choice[i]];
    if (offeredOut) *offeredOut = std::move(offered);
    return out;
}

int risingPairs(const std::vector<std::vector<DesignResult>>& options, const std::vector<int>& choice) {
    int pairs = 0;
    for (std::size_t i = 1; i < options.size() && i < choice.size(); ++i)
        if (choice[i - 1] >= 0 && choice[i] >= 0 &&
            rises(options[i - 1][choice[i - 1]], options[i][choice[i]]))
            ++pairs;
    return pairs;
}

std::optional<DesignResult> LevelDesigner::evaluate(const DesignBoard& board, std::size_t& work) const {
    // Cheap measures first: most candidates fail a rule before T and strategies matter.
    MeasureOptions quick = measure_;
    quick.firstMoves = quick.strategies = quick.player = false;
    quick.deadEnds = 0;
    {
        const Level level = board.level();
        if (!level.valid()) return std::nullopt;
        bool capped = false;
        const int l = shortestLength(board, brief_.maxLength, measure_.maxStates, capped, work);
        if (l < brief_.minLength) return std::nullopt;
    }
    DesignMeasures m = measureDesign(board, quick);
    work += m.work;
    int decoy = -1;
    if (!acceptable(board, m, &decoy)) return std::nullopt;
    m = measureDesign(board, measure_);
    work += m.work;
    DesignResult r;
    r.board = board;
    r.measures = std::move(m);
    r.distance = distance(r.measures);
    r.decoyCell = decoy;
    setHintRanks(r.board, r.measures.eraseOrder);
    return r;
}

std::optional<DesignBoard> LevelDesigner::mutate(const DesignBoard& board, std::uint64_t seed) const {
    Rng rng(seed);
    DesignBoard b = board;
    const int n = cellCount(b.size);
    std::vector<int> cells;
    for (int c = 0; c < n; ++c)
        if (b.codes[c] != 0) cells.push_back(c);
    if (cells.empty()) return std::nullopt;
    const int c = cells[uniform(rng, 0, static_cast<int>(cells.size()) - 1)];
    const int code = b.codes[c];
    const int op = uniform(rng, 0, 2);
    if (op == 0 || code == 20) {
        // Move the element one cell.
        const Direction d = kDirections[uniform(rng, 0, 3)];
        const int t = neighbour(b.size, c, d);
        if (t < 0 || b.codes[t] != 0) return std::nullopt;
        std::swap(b.codes[c], b.codes[t]);
        std::swap(b.values[c], b.values[t]);
        std::swap(b.textColours[c], b.textColours[t]);
    } else {
        // Change its number by one (circles, tile start numbers, operands).
        const int step = uniform(rng, 0, 1) ? 1 : -1;
        int& v = b.values[c];
        const bool numeric = isCircleCode(code) || code == 16 || code == 7 || code == 8 || code == 9 ||
                             (code >= 1 && code <= 5 && v != kColourTile) || (code == 6 && v < 100);
        if (!numeric) return std::nullopt;
        v += step;
        if (code == 6 && (v == 0 || v > 99)) return std::nullopt;
        if ((code == 16 || code == 8) && v == 0) return std::nullopt;
        if (code == 9 && (v < -2 || v > 4 || v == 1)) return std::nullopt;
        if (code >= 1 && code <= 5 && (v < 0 || v > 9)) return std::nullopt;
        if (code == 7 && (v < 0 || v > 9)) return std::nullopt;
        if (isCircleCode(code) && (v < -9 || v > 40)) return std::nullopt;
    }
    if (!b.level().valid()) return std::nullopt;
    return b;
}

DesignResult LevelDesigner::climb(DesignResult current, std::uint64_t seed, int& climbs,
                                  std::size_t& work) const {
    for (int step = 0; step < brief_.climbSteps && current.distance > 0.05; ++step) {
        const auto candidate = mutate(current.board, mix(seed, step));
        if (!candidate || (accept_ && !accept_(*candidate))) continue;
        ++climbs;
        DesignBoard clean = *candidate;
        std::fill(clean.clues.begin(), clean.clues.end(), 0);
        const auto r = evaluate(clean, work);
        if (r && r->distance < current.distance) current = *r;
    }
    return current;
}

namespace {
std::optional<DesignBoard> translated(const DesignBoard& board, int dr, int dc) {
    const int w = columns(board.size), h = rows(board.size);
    DesignBoard b = DesignBoard::empty(board.size);
    for (int c = 0; c < static_cast<int>(board.codes.size()); ++c) {
        if (board.codes[c] == 0) continue;
        const int r = c / w + dr, col = c % w + dc;
        if (r < 0 || r >= h || col < 0 || col >= w) return std::nullopt;
        const int t = r * w + col;
        b.codes[t] = board.codes[c], b.values[t] = board.values[c];
        b.textColours[t] = board.textColours[c], b.clues[t] = board.clues[c];
    }
    return b;
}
}  // namespace

DesignResult LevelDesigner::centred(const DesignResult& result, std::size_t& work) const {
    // Boards read best in the middle of the grid; the edges are part of the puzzle, so
    // the moved board must still pass and be as close to the target.
    const int w = columns(result.board.size), h = rows(result.board.size);
    int r0 = h, r1 = -1, c0 = w, c1 = -1;
    for (int c = 0; c < static_cast<int>(result.board.codes.size()); ++c)
        if (result.board.codes[c] != 0) {
            r0 = std::min(r0, c / w), r1 = std::max(r1, c / w);
            c0 = std::min(c0, c % w), c1 = std::max(c1, c % w);
        }
    if (r1 < 0) return result;
    const int dr = (h - 1 - r1 - r0) / 2, dc = (w - 1 - c1 - c0) / 2;
    if (dr == 0 && dc == 0) return result;
    auto moved = translated(result.board, dr, dc);
    if (!moved) return result;
    std::fill(moved->clues.begin(), moved->clues.end(), 0);
    const auto r = evaluate(*moved, work);
    if (!r || r->measures.length != result.measures.length || r->distance > result.distance + 0.25)
        return result;
    return *r;
}

namespace {
DesignReport finish(std::vector<DesignResult> pool, int keep, DesignReport report) {
    std::stable_sort(pool.begin(), pool.end(),
                     [](const DesignResult& a, const DesignResult& b) { return a.distance < b.distance; });
    std::set<std::string> keys;
    for (DesignResult& r : pool) {
        if (static_cast<int>(report.results.size()) >= keep) break;
        if (!keys.insert(canonicalKey(r.board)).second) continue;
        report.results.push_back(std::move(r));
    }
    return report;
}
}  // namespace

DesignReport LevelDesigner::design() {
    DesignReport report;
    std::vector<DesignResult> pool;
    for (int i = 0; i < brief_.candidates && report.survivors < brief_.survivors; ++i) {
        // Solver work bounds the search (not time, so the result is the same on any machine).
        if (report.work > brief_.workBudget && (report.survivors > 0 || report.work > 4 * brief_.workBudget))
            break;
        ++report.candidates;
        int stage = 0;
        const auto board = plan(mix(brief_.seed, static_cast<std::uint64_t>(i)), stage);
        if (!board) continue;
        ++report.planned;
        if (accept_ && !accept_(*board)) continue;
        auto r = evaluate(*board, report.work);
        if (!r) continue;
        ++report.survivors;
        pool.push_back(std::move(*r));
    }
    std::stable_sort(pool.begin(), pool.end(),
                     [](const DesignResult& a, const DesignResult& b) { return a.distance < b.distance; });
    const int climbers = std::min<int>(static_cast<int>(pool.size()), brief_.climbed);
    for (int i = 0; i < climbers; ++i)
        pool[i] = centred(climb(pool[i], mix(brief_.seed ^ 0xC1D, static_cast<std::uint64_t>(i)),
                                report.climbs, report.work),
                          report.work);
    return finish(std::move(pool), brief_.keep, report);
}

DesignReport LevelDesigner::vary(const DesignBoard& base, double baseScore) {
    DesignReport report;
    std::vector<DesignResult> pool;
    const std::string baseKey = canonicalKey(base);
    DesignBoard clean = base;
    std::fill(clean.clues.begin(), clean.clues.end(), 0);
    for (int i = 0; i < brief_.candidates && report.survivors < brief_.survivors; ++i) {
        if (report.work > brief_.workBudget && (report.survivors > 0 || report.work > 4 * brief_.workBudget))
            break;
        ++report.candidates;
        Rng rng(mix(brief_.seed, static_cast<std::uint64_t>(i)));
        DesignBoard b = clean;
        const int changes = uniform(rng, 1, 3);
        bool ok = true;
        for (int k = 0; k < changes && ok; ++k) {
            auto next = mutate(b, rng());
            ok = next.has_value();
            if (ok) b = *next;
        }
        if (!ok || canonicalKey(b) == baseKey) continue;
        ++report.planned;
        if (accept_ && !accept_(b)) continue;
        auto r = evaluate(b, report.work);
        if (!r) continue;
        r->distance += std::abs(r->measures.score - baseScore) / 5.0;
        ++report.survivors;
        pool.push_back(std::move(*r));
    }
    return finish(std::move(pool), brief_.keep, report);
}

}  // namespace vulmek::solver
