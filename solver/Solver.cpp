// A*, breadth-first search, shortest-solution counting and the dead-end exploration.
#include "Solver.h"

#include <algorithm>
#include <queue>

#include "StateStore.h"

namespace vulmek::solver {

namespace {

constexpr std::uint16_t kDead = 0xFFFF;
constexpr std::uint32_t kNoParent = 0xFFFFFFFFu;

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

void Solver::fillSolution(SolveReport& report, const BoardState& start, const std::vector<std::uint8_t>& codes) const {
    BoardState s = start;
    for (std::uint8_t code : codes) {
        const int tile = code / 4;
        const auto dir = static_cast<Direction>(code % 4);
        report.moves.push_back(Move{s.tiles[tile].cell, dir});
        MoveResult r = rules_.moveTile(s, tile, dir);
        report.teleports.push_back(r.teleported);
        for (int c = 0; c < static_cast<int>(level_.circles().size()); ++c)
            if (r.erased >> c & 1) report.eraseOrder.push_back(c);
        s = r.next;
    }
}

SolveReport Solver::solve(const SolveOptions& options) { return solveFrom(level_.initialState(), options); }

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
        if (closed[index] || 0xFFFF - int(k & 0xFFFF) != g[index]) continue;
        closed[index] = true;
        const BoardState s = BoardState::unpack(level_, store.at(index));
        if (s.won(level_)) {
            std::vector<std::uint8_t> codes;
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
                    g[child] = static_cast<std::uint16_t>(ng);
                    parent[child] = index;
                    code[child] = static_cast<std::uint8_t>(t * 4 + int(d));
                    closed[child] = false;
                } else {
                    continue;
                }
                if (h[child] == kDead) continue;
                if (ng + h[child] > options.maxLength) {
                    prunedByLength = true;
                    continue;
                }
                open.push({key(ng + h[child], ng), child});
            }
        }
        if (store.size() >= options.maxStates) {
            report.outcome = SolveOutcome::StateCapReached;
            break;
        }
    }
    if (!report.solved() && open.empty())
        report.outcome = prunedByLength ? SolveOutcome::NoSolutionWithinLength : SolveOutcome::Unsolvable;
    report.stored = store.size();
    report.branching = report.expanded ? double(moves) / double(report.expanded) : 0;
    if (report.solved() && options.countSolutions && !options.followRanks && start == level_.initialState()) {
        report.solutionCount =
            countShortest(static_cast<int>(report.moves.size()), options, report.solutionCountCapped);
    }
    return report;
}

SolveReport Solver::breadthFirst(const SolveOptions& options) {
    SolveReport report;
    Packer pack(level_);
    StateStore store(static_cast<int>(pack.buf.size()));
    std::vector<std::uint32_t> parent;
    std::vector<std::uint8_t> code;
    std::vector<std::uint64_t> count;
    const std::uint64_t cap = options.countCap;
    const BoardState start = level_.initialState();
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
                        count[child] = std::min(cap, count[child] + count[index]);
                    }
                }
            }
        }
        if (!goals.empty()) {
            std::vector<std::uint8_t> codes;
            for (std::uint32_t i = goals.front(); parent[i] != kNoParent; i = parent[i]) codes.push_back(code[i]);
            std::reverse(codes.begin(), codes.end());
            report.outcome = SolveOutcome::Solved;
            fillSolution(report, start, codes);
            std::uint64_t total = 0;
            for (std::uint32_t goal : goals) total = std::min(cap, total + count[goal]);
            report.solutionCount = total;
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
    if (!report.solved() && report.outcome != SolveOutcome::StateCapReached)
        report.outcome = layerBegin < layerEnd ? SolveOutcome::NoSolutionWithinLength : SolveOutcome::Unsolvable;
    report.stored = store.size();
    report.branching = report.expanded ? double(moves) / double(report.expanded) : 0;
    return report;
}

std::size_t Solver::countShortest(int length, const SolveOptions& options, bool& capped) {
    // Every shortest solution passes each board at its shortest distance, so a layered
    // walk restricted to depth + bound <= length counts each of them exactly once.
    capped = false;
    Packer pack(level_);
    std::vector<BoardState> layer{level_.initialState()};
    std::vector<std::uint64_t> counts{1};
    std::uint64_t total = 0, visited = 0;
    const std::uint64_t cap = options.countCap;
    for (int depth = 0; depth < length && !layer.empty(); ++depth) {
        StateStore next(static_cast<int>(pack.buf.size()));
        std::vector<BoardState> nextLayer;
        std::vector<std::uint64_t> nextCounts;
        for (std::size_t i = 0; i < layer.size(); ++i) {
            const BoardState& s = layer[i];
            for (int t = 0; t < s.tileCount; ++t) {
                if (!rules_.pickable(s, t)) continue;
                for (Direction d : kDirections) {
                    const MoveResult r = rules_.moveTile(s, t, d);
                    if (!r.moved()) continue;
                    if (r.next.won(level_)) {
                        if (depth + 1 == length) total = std::min(cap, total + counts[i]);
                        continue;
                    }
                    if (depth + 1 == length) continue;
                    const auto [child, inserted] = next.insert(pack(r.next));
                    if (inserted) {
                        const int hc = heuristic_.estimate(r.next);
                        if (hc >= Heuristic::kInfinite || depth + 1 + hc > length) {
                            nextLayer.push_back(BoardState{});  // placeholder, never expanded
                            nextCounts.push_back(0);
                            continue;
                        }
                        nextLayer.push_back(r.next);
                        nextCounts.push_back(counts[i]);
                    } else if (nextCounts[child] > 0) {
                        nextCounts[child] = std::min(cap, nextCounts[child] + counts[i]);
                    }
                }
            }
        }
        visited += next.size();
        if (visited > options.countStateCap) {
            capped = true;
            return total;
        }
        // Drop the placeholders of pruned boards.
        std::size_t w = 0;
        for (std::size_t i = 0; i < nextLayer.size(); ++i)
            if (nextCounts[i] > 0) {
                nextLayer[w] = nextLayer[i];
                nextCounts[w++] = nextCounts[i];
            }
        nextLayer.resize(w);
        nextCounts.resize(w);
        layer.swap(nextLayer);
        counts.swap(nextCounts);
    }
    capped = total >= cap;
    return total;
}

SolveOutcome Solver::probe(const BoardState& start, std::size_t cap, std::size_t& used) {
    // Small A* from one board, used to decide boards the exploration left open.
    Packer pack(level_);
    StateStore store(static_cast<int>(pack.buf.size()));
    std::vector<std::uint16_t> g;
    using Entry = std::pair<std::uint64_t, std::uint32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const int h0 = heuristic_.estimate(start);
    if (h0 >= Heuristic::kInfinite) return SolveOutcome::Unsolvable;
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
                g.push_back(static_cast<std::uint16_t>(g[index] + 1));
                const int hc = heuristic_.estimate(r.next);
                if (hc >= Heuristic::kInfinite) continue;
                if (g[child] + hc > 250) {
                    pruned = true;
                    continue;
                }
                open.push({std::uint64_t(g[child] + hc) << 16 | (0xFFFF - g[child]), child});
            }
        }
    }
    return pruned ? SolveOutcome::NoSolutionWithinLength : SolveOutcome::Unsolvable;
}

DeadEndReport Solver::deadEnds(std::size_t stateCap, std::size_t probeBudget) {
    DeadEndReport report;
    Packer pack(level_);
    StateStore store(static_cast<int>(pack.buf.size()));
    std::vector<std::vector<std::uint32_t>> children;
    std::vector<std::uint8_t> status;  // 0 unknown, 1 alive, 2 dead
    std::vector<bool> expanded, probed;
    const BoardState start = level_.initialState();
    store.insert(pack(start));
    for (std::size_t index = 0; index < store.size(); ++index) {
        const BoardState s = BoardState::unpack(level_, store.at(static_cast<std::uint32_t>(index)));
        children.emplace_back();
        expanded.push_back(false);
        status.push_back(0);
        if (s.won(level_)) {
            status[index] = 1;
            continue;
        }
        if (heuristic_.estimate(s) >= Heuristic::kInfinite) {
            status[index] = 2;
            continue;
        }
        if (store.size() >= stateCap) {
            report.capped = true;
            continue;
        }
        expanded[index] = true;
        for (int t = 0; t < s.tileCount; ++t) {
            if (!rules_.pickable(s, t)) continue;
            for (Direction d : kDirections) {
                const MoveResult r = rules_.moveTile(s, t, d);
                if (!r.moved()) continue;
                children[index].push_back(store.insert(pack(r.next)).first);
            }
        }
    }
    const std::size_t n = store.size();
    probed.assign(n, false);
    // Fixed point: alive if a child is alive; dead if expanded and every child is dead.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = n; i-- > 0;) {
            if (status[i] != 0) continue;
            bool anyAlive = false, allDead = expanded[i];
            for (std::uint32_t c : children[i]) {
                anyAlive |= status[c] == 1;
                allDead &= status[c] == 2;
            }
            if (anyAlive || allDead) {
                status[i] = anyAlive ? 1 : 2;
                changed = true;
            }
        }
        if (!changed) {
            // Decide one open board with a small search, then propagate again.
            std::size_t used = 0;
            for (std::size_t i = 0; i < n && probeBudget > 0; ++i) {
                if (status[i] != 0 || probed[i]) continue;
                probed[i] = true;
                const SolveOutcome o = probe(BoardState::unpack(level_, store.at(static_cast<std::uint32_t>(i))),
                                             std::min<std::size_t>(probeBudget, 5000), used);
                probeBudget = used >= probeBudget ? 0 : probeBudget - used;
                used = 0;
                if (o == SolveOutcome::Solved || o == SolveOutcome::Unsolvable) {
                    status[i] = o == SolveOutcome::Solved ? 1 : 2;
                    changed = true;
                    break;
                }
            }
        }
    }
    report.explored = n;
    for (std::uint8_t st : status) {
        if (st == 1) ++report.alive;
        else if (st == 2) ++report.dead;
        else ++report.unknown;
    }
    return report;
}

}  // namespace vulmek::solver
