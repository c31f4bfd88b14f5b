// A*, breadth-first search, shortest-solution counting and the dead-end exploration.
#include "Solver.h"

#include <algorithm>
#include <queue>

#include "StateStore.h"

namespace vulmek::solver {

namespace {

// Marks a board whose estimate reached Heuristic::kInfinite. It fills the whole 16-bit slot, so it
// has to be tested before h is used in a sum.
constexpr std::uint16_t kDead = 0xFFFF;
constexpr std::uint32_t kNoParent = 0xFFFFFFFFu;

// Packs boards into one reused buffer. The returned pointer shows the latest board only, since the
// next call overwrites the same bytes, so each result goes to the store before another board is
// packed.
struct Packer {
    const Level& level;
    std::vector<std::uint8_t> buf;
    explicit Packer(const Level& l) : level(l), buf(BoardState::packedSize(l)) {}
    const std::uint8_t* operator()(const BoardState& s) {
        s.pack(level, buf.data());
        return buf.data();
    }
};

}  // namespace

Solver::Solver(const Level& level) : level_(level), rules_(level), heuristic_(rules_) {}

// Checks the erase order for followRanks. s is the board before the move, so the circle being
// erased is still present there and does not raise the highest rank itself. With ranks 1 and 3
// already erased, a circle of rank 2 is refused, while rank 3 or rank 0 passes. Taking a calcul
// circle leaves erased at 0 and passes at once.
bool Solver::rankAllows(const BoardState& s, std::uint64_t erased) const {
    if (erased == 0) return true;
    int highest = 0, rank = 0;
    for (int c = 0; c < static_cast<int>(level_.circles().size()); ++c) {
        const int r = level_.circles()[c].rank;
        if (!s.circlePresent(c) && !level_.circles()[c].calcul) highest = std::max(highest, r);
        if (erased >> c & 1) rank = r;
    }
    return rank == 0 || rank >= highest;
}

// Turns move codes back into a report by replaying them from start, which must be the board the
// codes were found from. A code is tile * 4 + direction, so 13 is tile 3 with direction 1; one
// byte has room for tile indexes up to 63.
void Solver::fillSolution(SolveReport& report, const BoardState& start,
                          const std::vector<std::uint8_t>& codes) const {
    BoardState s = start;
    for (std::uint8_t code : codes) {
        const int tile = code / 4;
        const auto dir = static_cast<Direction>(code % 4);
        // The cell is read before the move is applied, because a Move names the place where the
        // player presses.
        report.moves.push_back(Move{s.tiles[tile].cell, dir});
        MoveResult r = rules_.moveTile(s, tile, dir);
        report.teleports.push_back(r.teleported);
        for (int c = 0; c < static_cast<int>(level_.circles().size()); ++c)
            if (r.erased >> c & 1) report.eraseOrder.push_back(c);
        s = r.next;
    }
}

SolveReport Solver::solve(const SolveOptions& options) {
    return solveFrom(level_.initialState(), options);
}

// A* over packed boards. The store gives each distinct board an index, and g, h, parent, code and
// closed are parallel arrays on that index, so every new insertion must be followed by one
// push_back to each of them.
SolveReport Solver::solveFrom(const BoardState& start, const SolveOptions& options) {
    SolveReport report;
    Packer pack(level_);
    StateStore store(static_cast<int>(pack.buf.size()));
    std::vector<std::uint16_t> g, h;
    std::vector<std::uint32_t> parent;
    std::vector<std::uint8_t> code;
    std::vector<bool> closed;
    using Entry = std::pair<std::uint64_t, std::uint32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    // The queue pops the smallest key: the total f in the high bits, then the deeper board on a
    // tie. For equal f, depth 12 gives 65523 in the low bits and depth 5 gives 65530, so depth 12
    // comes first.
    auto key = [](int f, int depth) { return std::uint64_t(f) << 16 | std::uint64_t(0xFFFF - depth); };

    const int h0 = heuristic_.estimate(start);
    store.insert(pack(start));
    g.push_back(0);
    h.push_back(h0 >= Heuristic::kInfinite ? kDead : static_cast<std::uint16_t>(h0));
    parent.push_back(kNoParent);
    code.push_back(0);
    closed.push_back(false);
    if (h0 >= Heuristic::kInfinite) {
        report.outcome = SolveOutcome::Unsolvable;
        report.stored = 1;
        return report;
    }
    open.push({key(h0, 0), 0});
    bool prunedByLength = false;
    std::size_t moves = 0;
    while (!open.empty()) {
        const auto [k, index] = open.top();
        open.pop();
        // Entries are not removed from the queue when a shorter way to their board turns up. An
        // old one is recognised here because the depth in its key no longer equals g, or because
        // the board is already closed.
        if (closed[index] || 0xFFFF - int(k & 0xFFFF) != g[index]) continue;
        closed[index] = true;
        const BoardState s = BoardState::unpack(level_, store.at(index));
        // A win counts when the board is popped, not when it is generated: by then no queued entry
        // has a smaller f, so the solution is a shortest one provided the estimate never exceeds
        // the real distance.
        if (s.won(level_)) {
            std::vector<std::uint8_t> codes;
            // Parent links lead from the goal back to the start, hence the reversal. The code
            // stored for the start is a placeholder that this loop does not read.
            for (std::uint32_t i = index; parent[i] != kNoParent; i = parent[i]) codes.push_back(code[i]);
            std::reverse(codes.begin(), codes.end());
            report.outcome = SolveOutcome::Solved;
            fillSolution(report, start, codes);
            break;
        }
        ++report.expanded;
        const int depth = g[index];
        for (int t = 0; t < s.tileCount; ++t) {
            if (!rules_.pickable(s, t)) continue;
            for (Direction d : kDirections) {
                const MoveResult r = rules_.moveTile(s, t, d);
                if (!r.moved()) continue;
                // Counted before the rank filter and the duplicate test, so branching is the
                // average number of accepted moves per expanded board.
                ++moves;
                if (options.followRanks && !rankAllows(s, r.erased)) continue;
                const auto [child, inserted] = store.insert(pack(r.next));
                const int ng = depth + 1;
                if (inserted) {
                    const int hc = heuristic_.estimate(r.next);
                    g.push_back(static_cast<std::uint16_t>(ng));
                    h.push_back(hc >= Heuristic::kInfinite ? kDead : static_cast<std::uint16_t>(hc));
                    parent.push_back(index);
                    code.push_back(static_cast<std::uint8_t>(t * 4 + int(d)));
                    closed.push_back(false);
                } else if (ng < g[child]) {
                    // A shorter way to a known board: depth, parent and move are replaced and the
                    // board is reopened, even if it was expanded before. h stays, as it was
                    // estimated from the board alone.
                    g[child] = static_cast<std::uint16_t>(ng);
                    parent[child] = index;
                    code[child] = static_cast<std::uint8_t>(t * 4 + int(d));
                    closed[child] = false;
                } else {
                    continue;
                }
                // Dead boards stay in the store, so they are estimated once, but they are not
                // queued. Testing this before the length check also keeps the marker from counting
                // as a length cut.
                if (h[child] == kDead) continue;
                // With maxLength 30, a child at depth 18 with estimate 13 would need 31 moves and
                // is dropped. The flag records that the search was cut, so an empty queue no
                // longer proves the level unsolvable.
                if (ng + h[child] > options.maxLength) {
                    prunedByLength = true;
                    continue;
                }
                open.push({key(ng + h[child], ng), child});
            }
        }
        // Tested after a board is fully expanded, so the store can pass maxStates by the children
        // of one board.
        if (store.size() >= options.maxStates) {
            report.outcome = SolveOutcome::StateCapReached;
            break;
        }
    }
    // An empty queue means nothing was left to explore, so this verdict also replaces
    // StateCapReached when the cap was hit on the very last board.
    if (!report.solved() && open.empty())
        report.outcome = prunedByLength ? SolveOutcome::NoSolutionWithinLength : SolveOutcome::Unsolvable;
    report.stored = store.size();
    report.branching = report.expanded ? double(moves) / double(report.expanded) : 0;
    // The count walks from the level's initial board and applies no rank filter, so it fits only a
    // search made under the same conditions.
    if (report.solved() && options.countSolutions && !options.followRanks && start == level_.initialState()) {
        report.solutionCount = countShortest(static_cast<int>(report.moves.size()), options,
                                             report.solutionCountCapped, &report.moves);
    }
    return report;
}

SolveReport Solver::breadthFirst(const SolveOptions& options) {
    return breadthFirstFrom(level_.initialState(), options);
}

// Searches layer by layer. Boards of one depth occupy the index range layerBegin to layerEnd, and
// their new children are appended behind it. count holds the number of move sequences of least
// length leading to each board.
SolveReport Solver::breadthFirstFrom(const BoardState& start, const SolveOptions& options) {
    SolveReport report;
    Packer pack(level_);
    StateStore store(static_cast<int>(pack.buf.size()));
    std::vector<std::uint32_t> parent;
    std::vector<std::uint8_t> code;
    std::vector<std::uint64_t> count;
    const std::uint64_t cap = options.countCap;
    store.insert(pack(start));
    parent.push_back(kNoParent);
    code.push_back(0);
    count.push_back(1);
    if (start.won(level_)) {
        report.outcome = SolveOutcome::Solved;
        report.solutionCount = 1;
        return report;
    }
    std::size_t layerBegin = 0, layerEnd = 1, moves = 0;
    std::vector<std::uint32_t> goals;
    for (int depth = 0; layerBegin < layerEnd && depth < options.maxLength; ++depth) {
        for (std::size_t index = layerBegin; index < layerEnd; ++index) {
            const BoardState s = BoardState::unpack(level_, store.at(static_cast<std::uint32_t>(index)));
            ++report.expanded;
            for (int t = 0; t < s.tileCount; ++t) {
                if (!rules_.pickable(s, t)) continue;
                for (Direction d : kDirections) {
                    const MoveResult r = rules_.moveTile(s, t, d);
                    if (!r.moved()) continue;
                    ++moves;
                    if (options.followRanks && !rankAllows(s, r.erased)) continue;
                    const auto [child, inserted] = store.insert(pack(r.next));
                    if (inserted) {
                        parent.push_back(static_cast<std::uint32_t>(index));
                        code.push_back(static_cast<std::uint8_t>(t * 4 + int(d)));
                        count.push_back(count[index]);
                        if (r.next.won(level_)) goals.push_back(child);
                    } else if (child >= layerEnd) {
                        // An index at or past layerEnd lies in the next layer, so this is another
                        // equally short way: a child with count 2 reached from a board with count
                        // 1 now has 3. Children below layerEnd were reached in fewer moves or as
                        // many as this board, and add nothing.
                        count[child] = std::min(cap, count[child] + count[index]);
                    }
                }
            }
        }
        // Goals are looked at only once the whole layer is done, so that all ways of the same
        // length are in their counts. The reported moves lead to the goal found first.
        if (!goals.empty()) {
            std::vector<std::uint8_t> codes;
            for (std::uint32_t i = goals.front(); parent[i] != kNoParent; i = parent[i])
                codes.push_back(code[i]);
            std::reverse(codes.begin(), codes.end());
            report.outcome = SolveOutcome::Solved;
            fillSolution(report, start, codes);
            std::uint64_t total = 0;
            for (std::uint32_t goal : goals) total = std::min(cap, total + count[goal]);
            report.solutionCount = total;
            // Also set when the total equals the cap exactly, since a clipped sum looks the same.
            report.solutionCountCapped = total >= cap;
            break;
        }
        layerBegin = layerEnd;
        layerEnd = store.size();
        if (store.size() >= options.maxStates) {
            report.outcome = SolveOutcome::StateCapReached;
            break;
        }
    }
    // A layer still waiting means the loop ended on maxLength; an empty one means no new board
    // could be reached.
    if (!report.solved() && report.outcome != SolveOutcome::StateCapReached)
        report.outcome =
            layerBegin < layerEnd ? SolveOutcome::NoSolutionWithinLength : SolveOutcome::Unsolvable;
    report.stored = store.size();
    report.branching = report.expanded ? double(moves) / double(report.expanded) : 0;
    return report;
}

// The walk runs entirely inside the ShortestSolutions constructor. capped is set when either the
// count cap or the state cap ended it, and the number is then a lower bound.
std::size_t Solver::countShortest(int length, const SolveOptions& options, bool& capped,
                                  const std::vector<Move>* first) {
    // At least 1, because ShortestSolutions takes a count cap of 0 as no limit.
    const std::uint64_t cap = std::max<std::uint64_t>(1, options.countCap);
    ShortestSolutions walk(*this, length, options.countStateCap, first, cap);
    capped = !walk.complete() || walk.count() >= cap;
    return static_cast<std::size_t>(std::min(walk.count(), cap));
}

// Memory of the walk: depth and ways are parallel to the indexes of boards, and buf is scratch
// space for packing that each walk step and each onShortest query overwrites.
struct ShortestSolutions::Store {
    explicit Store(int width) : boards(width) {}
    StateStore boards;
    std::vector<std::uint16_t> depth;
    std::vector<std::uint64_t> ways;  // ways to finish; kOpen while the board is being walked
    std::vector<std::uint8_t> buf;
};

namespace {
constexpr std::uint64_t kOpen = ~std::uint64_t{0};
// Two values at this limit add up to 2^63, which still fits in 64 bits, and no clipped count can
// be mistaken for kOpen.
constexpr std::uint64_t kWaysCap = std::uint64_t{1} << 62;
}  // namespace

ShortestSolutions::ShortestSolutions(Solver& solver, int length, std::size_t stateCap,
                                     const std::vector<Move>* first, std::uint64_t countCap)
    : solver_(solver),
      level_(solver.rules().level()),
      length_(length),
      stateCap_(stateCap),
      store_(std::make_shared<Store>(BoardState::packedSize(solver.rules().level()))),
      countCap_(countCap) {
    store_->buf.resize(BoardState::packedSize(level_));
    const BoardState start = level_.initialState();
    if (first) {
        BoardState s = start;
        // Replays the known solution to turn its cells into tile codes, because tiles keep their
        // index while their cells change. The replay ends at the first move that does not fit the
        // board, and the codes gathered so far still serve as a guide.
        for (const Move& m : *first) {
            const int tile = s.tileAt(m.cell);
            if (tile < 0) break;
            firstCodes_.push_back(static_cast<std::uint8_t>(tile * 4 + int(m.direction)));
            const MoveResult r = solver_.rules().moveTile(s, tile, m.direction);
            if (!r.moved()) break;
            s = r.next;
        }
    }
    start.pack(level_, store_->buf.data());
    store_->boards.insert(store_->buf.data());
    store_->depth.push_back(0);
    store_->ways.push_back(kOpen);
    if (start.won(level_)) {
        // A won start has exactly one solution, the empty one, and only when the requested length
        // is 0.
        count_ = length == 0 ? 1 : 0;
        store_->ways[0] = count_;
        return;
    }
    count_ = walk(start, 0);
    // After a stop on the count cap, found_ holds what the whole walk had gathered, which may
    // exceed what the returning calls passed up.
    if (capped_) count_ = std::max(count_, found_);
    store_->ways[0] = complete_ ? count_ : 0;
}

std::size_t ShortestSolutions::boards() const {
    return store_->boards.size();
}

// Returns the number of ways to finish from s in exactly length_ - depth moves. Results are kept
// per board and depth, so a board met again at the same depth is not walked twice. Once complete_
// turns false, the result is only a partial sum and all callers return early.
std::uint64_t ShortestSolutions::walk(const BoardState& s, int depth) {
    Store& st = *store_;
    const MoveRules& rules = solver_.rules();
    std::uint64_t total = 0;
    // total belongs to this board, while found_ runs over the whole recursion, so the count cap
    // can stop the walk deep down before the sums have reached the start.
    auto add = [&](std::uint64_t ways) {
        total = std::min(kWaysCap, total + ways);
        found_ = std::min(kWaysCap, found_ + ways);
    };
    auto stop = [&] {
        if (countCap_ == 0 || found_ < countCap_) return false;
        capped_ = true;
        complete_ = false;
        return true;
    };
    // The known solution's move first, then the others.
    int firstCode = -1;
    if (onFirst_ && depth < static_cast<int>(firstCodes_.size())) firstCode = firstCodes_[depth];
    // Step -1 tries the known move, and the later steps skip it. With 3 tiles and known code 6 the
    // order is 6, then 0 to 5, then 7 to 11.
    for (int k = -1; k < s.tileCount * 4; ++k) {
        const int code = k < 0 ? firstCode : k;
        if (code < 0 || (k >= 0 && code == firstCode)) continue;
        const int t = code / 4;
        const auto d = static_cast<Direction>(code % 4);
        if (!rules.pickable(s, t)) continue;
        const MoveResult r = rules.moveTile(s, t, d);
        if (!r.moved()) continue;
        const bool onPath = k < 0;
        // Leaving the known solution switches the guide off for everything below, where its codes
        // would belong to other boards.
        if (!onPath && firstCode >= 0) onFirst_ = false;
        if (r.next.won(level_)) {
            // A win before the last move adds nothing, and the walk does not continue past it
            // either way.
            if (depth + 1 == length_) add(1);
            if (stop()) return total;
            continue;
        }
        if (depth + 1 >= length_) continue;
        r.next.pack(level_, st.buf.data());
        const auto [index, inserted] = st.boards.insert(st.buf.data());
        if (inserted) {
            st.depth.push_back(static_cast<std::uint16_t>(depth + 1));
            st.ways.push_back(kOpen);
        } else if (st.depth[index] < depth + 1) {
            continue;  // reached earlier by a shorter way: on no shortest solution from here
        } else if (st.depth[index] == depth + 1) {
            // Same board at the same depth: its finished count applies unchanged.
            if (st.ways[index] != kOpen) add(st.ways[index]);
            if (stop()) return total;
            continue;
        } else {
            // Reached now with more moves left, so the old count does not apply. With length 20, a
            // board stored at depth 9 was counted for 11 remaining moves; at depth 7 it has 13 and
            // must be walked again.
            st.depth[index] = static_cast<std::uint16_t>(depth + 1);
            st.ways[index] = kOpen;
        }
        std::uint64_t ways = 0;
        const int h = solver_.heuristic().estimate(r.next);
        // When the estimate does not fit into the remaining moves, ways stays 0, and the 0 is
        // stored so that later visits at this depth are settled at once.
        if (h < Heuristic::kInfinite && depth + 1 + h <= length_) {
            if (onPath) onFirst_ = true;
            ways = walk(r.next, depth + 1);
            // The child has already added its ways to found_. Without the subtraction, 3 solutions
            // found below would count as 6 after the add.
            found_ -= std::min(found_, ways);  // the child's share moves into this board's
            add(ways);
            // Returning before the count is stored leaves the child at kOpen, so onShortest does
            // not take a partial sum for a final one.
            if (!complete_ || capped_) return total;
        }
        // A deeper copy of this board may have been walked again meanwhile at a smaller
        // depth; its count is the one that stays.
        if (st.depth[index] == depth + 1) st.ways[index] = ways;
        if (st.boards.size() > stateCap_) {
            complete_ = false;
            return total;
        }
    }
    return total;
}

// True when s at exactly this depth can still be finished in length_ moves, according to the
// stored counts. Won boards are tested first because the walk does not store those it reaches. A
// board still at kOpen has no final count and gives false.
bool ShortestSolutions::onShortest(const BoardState& s, int depth) const {
    if (s.won(level_)) return depth == length_;
    if (depth >= length_) return false;
    s.pack(level_, store_->buf.data());
    const std::int64_t index = store_->boards.find(store_->buf.data());
    return index >= 0 && store_->depth[index] == depth && store_->ways[index] != 0 &&
           store_->ways[index] != kOpen;
}

// Decides only whether a win is reachable within maxLength; no parents are kept, so no moves come
// back. used is raised once per expanded board, letting the caller charge the work to its budget.
SolveOutcome Solver::probe(const BoardState& start, std::size_t cap, std::size_t& used, int maxLength) {
    // Small A* from one board, used to decide boards the exploration left open.
    Packer pack(level_);
    StateStore store(static_cast<int>(pack.buf.size()));
    std::vector<std::uint16_t> g;
    using Entry = std::pair<std::uint64_t, std::uint32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const int h0 = heuristic_.estimate(start);
    if (h0 >= Heuristic::kInfinite) return SolveOutcome::Unsolvable;
    if (h0 > maxLength) return SolveOutcome::NoSolutionWithinLength;
    store.insert(pack(start));
    g.push_back(0);
    open.push({std::uint64_t(h0) << 16, 0});
    bool pruned = false;
    while (!open.empty()) {
        const auto [k, index] = open.top();
        open.pop();
        (void)k;
        const BoardState s = BoardState::unpack(level_, store.at(index));
        if (s.won(level_)) return SolveOutcome::Solved;
        if (++used > cap || store.size() > cap) return SolveOutcome::StateCapReached;
        for (int t = 0; t < s.tileCount; ++t) {
            if (!rules_.pickable(s, t)) continue;
            for (Direction d : kDirections) {
                const MoveResult r = rules_.moveTile(s, t, d);
                if (!r.moved()) continue;
                const auto [child, inserted] = store.insert(pack(r.next));
                if (!inserted) continue;
                // Pushed before the estimate is examined, so that g stays in step with the store
                // even for children that are not queued.
                g.push_back(static_cast<std::uint16_t>(g[index] + 1));
                const int hc = heuristic_.estimate(r.next);
                if (hc >= Heuristic::kInfinite) continue;
                if (g[child] + hc > maxLength) {
                    pruned = true;
                    continue;
                }
                // Same order as in solveFrom: smallest total first, deeper board on a tie.
                open.push({std::uint64_t(g[child] + hc) << 16 | (0xFFFF - g[child]), child});
            }
        }
    }
    return pruned ? SolveOutcome::NoSolutionWithinLength : SolveOutcome::Unsolvable;
}

// Sorts the boards reachable from the start into alive, dead and unknown in three stages: a
// breadth-first exploration up to stateCap, verdicts passed from children to parents, and small
// searches from boards that were not expanded. Dead means no win within horizon moves counted from
// the start, not only in principle.
DeadEndReport Solver::deadEnds(std::size_t stateCap, std::size_t probeBudget, int horizon) {
    DeadEndReport report;
    Packer pack(level_);
    StateStore store(static_cast<int>(pack.buf.size()));
    std::vector<std::uint32_t> childStart{0},
        children;  // children of board i: [childStart[i], childStart[i + 1])
    std::vector<std::uint16_t> depth;
    std::vector<std::uint8_t> status;  // 0 open, 1 alive, 2 dead
    std::vector<bool> expanded;
    const BoardState start = level_.initialState();
    store.insert(pack(start));
    depth.push_back(0);
    // The store itself is the queue: new boards are appended and reached later by this index, so
    // each depth is the smallest number of moves to that board.
    for (std::size_t index = 0; index < store.size(); ++index) {
        const BoardState s = BoardState::unpack(level_, store.at(static_cast<std::uint32_t>(index)));
        expanded.push_back(false);
        status.push_back(0);
        const int d = depth[index];
        if (s.won(level_)) {
            status[index] = 1;
        } else if (const int h = heuristic_.estimate(s); h >= Heuristic::kInfinite || d + h > horizon) {
            // With horizon 40, a board at depth 30 with estimate 12 would need 42 moves and is
            // dead.
            status[index] = 2;
        } else if (store.size() >= stateCap) {
            // The board stays open without children. The loop goes on, because the boards already
            // stored still need their status and their childStart entry.
            report.capped = true;
        } else {
            expanded[index] = true;
            for (int t = 0; t < s.tileCount; ++t) {
                if (!rules_.pickable(s, t)) continue;
                for (Direction dir : kDirections) {
                    const MoveResult r = rules_.moveTile(s, t, dir);
                    if (!r.moved()) continue;
                    const auto [child, inserted] = store.insert(pack(r.next));
                    if (inserted) depth.push_back(static_cast<std::uint16_t>(d + 1));
                    // Two moves leading to the same child give two entries. The parent lists
                    // repeat them too, so the count of dead children still matches the length of
                    // the child range.
                    children.push_back(child);
                }
            }
        }
        // Written for unexpanded boards as well, giving them an empty range and keeping childStart
        // one entry longer than the number of boards.
        childStart.push_back(static_cast<std::uint32_t>(children.size()));
    }
    const std::size_t n = store.size();
    // Parents, for propagating decisions upwards.
    std::vector<std::uint32_t> parentStart(n + 1, 0), parents(children.size());
    // Reverses the child lists with a counting sort. For 3 boards and children 1, 2, 2 the counts
    // become 0, 0, 1, 3 after summing, so the parents of board 2 lie at positions 1 and 2. fill
    // then holds the next free position for each board.
    for (std::uint32_t c : children) ++parentStart[c + 1];
    for (std::size_t i = 0; i < n; ++i) parentStart[i + 1] += parentStart[i];
    {
        std::vector<std::uint32_t> fill(parentStart.begin(), parentStart.end() - 1);
        for (std::size_t i = 0; i < n; ++i)
            for (std::uint32_t k = childStart[i]; k < childStart[i + 1]; ++k)
                parents[fill[children[k]]++] = static_cast<std::uint32_t>(i);
    }
    // A board is alive when a child is; dead when it was expanded and every child is dead.
    std::vector<std::uint32_t> deadChildren(n, 0), work;
    for (std::size_t i = 0; i < n; ++i)
        if (status[i] != 0) work.push_back(static_cast<std::uint32_t>(i));
    // Spreads verdicts upwards until none is left to pass on. A board is given its status before
    // it enters work and keeps it, so it is queued once. One live child is enough, while dead ones
    // are counted in deadChildren, which carries over between calls.
    auto propagate = [&] {
        while (!work.empty()) {
            const std::uint32_t i = work.back();
            work.pop_back();
            for (std::uint32_t k = parentStart[i]; k < parentStart[i + 1]; ++k) {
                const std::uint32_t p = parents[k];
                if (status[p] != 0) continue;
                if (status[i] == 1) {
                    status[p] = 1;
                    work.push_back(p);
                } else if (++deadChildren[p] == childStart[p + 1] - childStart[p] && expanded[p]) {
                    status[p] = 2;
                    work.push_back(p);
                }
            }
        }
    };
    propagate();
    // Boards left open (beyond the cap): a small search from each, deepest first, within the budget.
    std::vector<std::uint32_t> open;
    for (std::size_t i = 0; i < n; ++i)
        if (status[i] == 0 && !expanded[i]) open.push_back(static_cast<std::uint32_t>(i));
    // Deeper boards have fewer moves left within the horizon, which bounds their searches more
    // tightly.
    std::sort(open.begin(), open.end(),
              [&](std::uint32_t a, std::uint32_t b) { return depth[a] > depth[b]; });
    for (std::uint32_t i : open) {
        if (probeBudget == 0) break;
        if (status[i] != 0) continue;
        std::size_t used = 0;
        // One search gets at most 2000 expansions or what is left of the budget, and only the
        // moves remaining after the board's own depth.
        const SolveOutcome o = probe(BoardState::unpack(level_, store.at(i)),
                                     std::min<std::size_t>(probeBudget, 2000), used, horizon - depth[i]);
        // probe can report one more than its cap, so the comparison comes first; with 500 left and
        // 501 used, the unsigned difference would wrap around.
        probeBudget = used >= probeBudget ? 0 : probeBudget - used;
        // Running out of length counts as dead only for a horizon below 250; otherwise the board
        // stays open, as it does when the search hits its cap.
        if (o == SolveOutcome::Solved || o == SolveOutcome::Unsolvable ||
            (o == SolveOutcome::NoSolutionWithinLength && horizon < 250)) {
            status[i] = o == SolveOutcome::Solved ? 1 : 2;
            work.push_back(i);
            propagate();
        }
    }
    report.explored = n;
    for (std::uint8_t st : status) {
        if (st == 1)
            ++report.alive;
        else if (st == 2)
            ++report.dead;
        else
            ++report.unknown;
    }
    return report;
}

}  // namespace vulmek::solver
