// The measures of a level, from the solver's searches.
#include "LevelAnalysis.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "BoardState.h"
#include "MoveRules.h"
#include "Solver.h"

namespace vulmek::solver {

std::string kindName(ElementKind kind) {
    const std::vector<std::string> names = elementKindNames();
    return names[static_cast<std::size_t>(kind)];
}

namespace {

ElementKind kindOf(const SpecialInfo& s) {
    if (s.labelColour != NoColour) return ElementKind::ColourCalcul;
    switch (s.kind) {
        case SpecialKind::ColourTile:
            return ElementKind::ColourTile;
        case SpecialKind::Calcul:
            return ElementKind::Calcul;
        case SpecialKind::Equal:
            return ElementKind::Equal;
        case SpecialKind::Different:
            return ElementKind::Different;
        case SpecialKind::Plus:
            return ElementKind::Plus;
        case SpecialKind::Minus:
            return ElementKind::Minus;
        case SpecialKind::EqualCalcul:
            return ElementKind::EqualCalcul;
        case SpecialKind::WhiteColour:
            return ElementKind::WhiteColour;
        case SpecialKind::Multiplication:
            return ElementKind::Multiplication;
        case SpecialKind::Teleport:
            return ElementKind::Teleport;
        case SpecialKind::Universal:
            return ElementKind::Universal;
    }
    return ElementKind::Calcul;
}

// The level record's four arrays, rebuilt from a decoded level, so that variants with
// elements taken away can be decoded again by the same rules.
struct Arrays {
    BoardSize size;
    std::vector<int> codes, values, textColours, clues;

    explicit Arrays(const Level& level)
        : size(level.size()),
          codes(level.cells(), 0),
          values(level.cells(), 0),
          textColours(level.cells(), 0),
          clues(level.cells(), 0) {
        for (const MoverInfo& m : level.movers()) {
            codes[m.origin] = m.black ? 8 : m.colour;
            values[m.origin] = m.symbol ? m.symbol : m.number;
        }
        for (const SpecialInfo& s : level.specials()) {
            int code = 6, value = s.value;
            switch (s.kind) {
                case SpecialKind::ColourTile:
                    code = s.colour, value = 105;
                    break;
                case SpecialKind::Calcul:
                    break;
                case SpecialKind::Equal:
                    value = 101;
                    break;
                case SpecialKind::Different:
                    value = 102;
                    break;
                case SpecialKind::Plus:
                    value = 103;
                    break;
                case SpecialKind::Minus:
                    value = 104;
                    break;
                case SpecialKind::WhiteColour:
                    value = 106;
                    break;
                case SpecialKind::EqualCalcul:
                    code = 7;
                    break;
                case SpecialKind::Multiplication:
                    code = 9;
                    break;
                case SpecialKind::Teleport:
                    code = 20;
                    break;
                case SpecialKind::Universal:
                    code = 21;
                    break;
            }
            codes[s.cell] = code;
            values[s.cell] = value;
            textColours[s.cell] = s.labelColour;
        }
        for (const CircleInfo& c : level.circles()) {
            codes[c.cell] = c.calcul ? 16 : (c.colour == White ? 10 : 10 + c.colour);
            values[c.cell] = c.calcul ? c.amount : c.value;
            clues[c.cell] = c.rank;
        }
    }
    void clear(int cell) { codes[cell] = values[cell] = textColours[cell] = clues[cell] = 0; }
    Level level() const { return Level(size, codes, values, textColours, clues); }
};

// One element of the board, as the analysis takes elements away: a mover, a special
// tile (both tiles of a teleport pair together) or a circle. Basic tiles and coloured
// circles have no kind.
struct Element {
    std::optional<ElementKind> kind;
    int mover = -1;  // index in the level's movers
    std::vector<int> cells;
};

std::vector<Element> elementsOf(const Level& level) {
    std::vector<Element> out;
    for (int i = 0; i < static_cast<int>(level.movers().size()); ++i) {
        const MoverInfo& m = level.movers()[i];
        out.push_back(Element{m.black ? std::optional(ElementKind::Black) : std::nullopt, i, {m.origin}});
    }
    for (const SpecialInfo& s : level.specials()) {
        if (s.kind == SpecialKind::Teleport && s.partnerCell >= 0 && s.partnerCell < s.cell) continue;
        Element e{kindOf(s), -1, {s.cell}};
        if (s.kind == SpecialKind::Teleport && s.partnerCell >= 0) e.cells.push_back(s.partnerCell);
        out.push_back(e);
    }
    for (const CircleInfo& c : level.circles()) {
        std::optional<ElementKind> kind;
        if (c.calcul)
            kind = ElementKind::CalculCircle;
        else if (c.colour == White)
            kind = ElementKind::WhiteCircle;
        out.push_back(Element{kind, -1, {c.cell}});
    }
    return out;
}

KindUse& kindEntry(std::vector<KindUse>& kinds, ElementKind k) {
    for (KindUse& u : kinds)
        if (u.kind == k) return u;
    kinds.push_back(KindUse{k});
    return kinds.back();
}

SolveOptions boundedOptions(const AnalysisOptions& options, int maxLength) {
    SolveOptions so;
    so.maxStates = options.maxStates;
    so.maxLength = maxLength;
    so.countSolutions = false;
    return so;
}

// What a variant of the level gives against the original length L.
enum class Against { Shorter, Same, LongerOrUnsolvable, Undecided };

Against solveAgainst(const Level& variant, int length, const AnalysisOptions& options) {
    if (!variant.valid()) return Against::LongerOrUnsolvable;
    Solver solver(variant);
    const SolveReport r = solver.solve(boundedOptions(options, length));
    switch (r.outcome) {
        case SolveOutcome::Solved:
            return static_cast<int>(r.moves.size()) < length ? Against::Shorter : Against::Same;
        case SolveOutcome::Unsolvable:
        case SolveOutcome::NoSolutionWithinLength:
            return Against::LongerOrUnsolvable;
        case SolveOutcome::StateCapReached:
            return Against::Undecided;
    }
    return Against::Undecided;
}

// Replays moves given by tile; false as soon as one does not move, else whether the
// last board is won.
bool replayWins(const MoveRules& rules, const Level& level, const std::vector<TileMove>& moves) {
    BoardState s = level.initialState();
    for (const TileMove& m : moves) {
        if (!rules.pickable(s, m.tile)) return false;
        const MoveResult r = rules.moveTile(s, m.tile, m.direction);
        if (!r.moved()) return false;
        s = r.next;
    }
    return s.won(level);
}

// What each tile meets along a solution: per tile, the specials it merges with, the
// circles it erases or uses, the black and colour tiles it merges into, the teleports
// it takes. Interleavings of the tiles' moves do not change it.
using Strategy = std::vector<std::vector<int>>;

// What the moving tile meets in one move from s.
std::vector<int> moveEvents(const Level& level, const BoardState& s, const TileMove& m, const MoveResult& r) {
    constexpr int kSpecial = 0, kCircle = 1 << 8, kTile = 2 << 8;
    std::vector<int> events;
    const int target = neighbour(level.size(), s.tiles[m.tile].cell, m.direction);
    const int sp = target >= 0 ? level.specialAt(target) : -1;
    if (sp >= 0 && s.specialPresent(sp)) {
        const SpecialInfo& info = level.specials()[sp];
        // A special that stays counts when the tile merged with it (stepped onto it or
        // was teleported), a consumable one when it is used up.
        if (!info.consumable() ? (r.next.tiles[m.tile].cell == target || r.teleported)
                               : !r.next.specialPresent(sp))
            events.push_back(kSpecial | sp);
    }
    for (int c = 0; c < static_cast<int>(level.circles().size()); ++c)
        if (s.circlePresent(c) && !r.next.circlePresent(c)) events.push_back(kCircle | c);
    for (int j = 0; j < s.tileCount; ++j)
        if (j != m.tile && s.tiles[j].present() && !r.next.tiles[j].present()) events.push_back(kTile | j);
    return events;
}

// The strategies of every shortest solution, board by board over the boards on
// shortest solutions: the strategies from a board are those of its children with the
// move's events put in front of the moving tile's list. Each board is worked out once.
struct StrategyWalk {
    const MoveRules& rules;
    const Level& level;
    const ShortestSolutions& walk;
    int length;
    std::size_t cap;
    std::unordered_map<std::string, std::set<Strategy>> memo;
    bool capped = false;

    const std::set<Strategy>& from(const BoardState& s, int depth) {
        std::string key(static_cast<std::size_t>(BoardState::packedSize(level)), '\0');
        s.pack(level, reinterpret_cast<std::uint8_t*>(key.data()));
        if (auto it = memo.find(key); it != memo.end()) return it->second;
        std::set<Strategy> out;
        for (int t = 0; t < s.tileCount && !capped; ++t) {
            if (!rules.pickable(s, t)) continue;
            for (Direction d : kDirections) {
                const MoveResult r = rules.moveTile(s, t, d);
                if (!r.moved() || !walk.onShortest(r.next, depth + 1)) continue;
                const std::vector<int> events = moveEvents(level, s, TileMove{t, d}, r);
                auto add = [&](Strategy strategy) {
                    strategy[t].insert(strategy[t].begin(), events.begin(), events.end());
                    out.insert(std::move(strategy));
                    if (out.size() > cap) capped = true;
                };
                if (r.next.won(level)) {
                    add(Strategy(level.movers().size()));
                } else {
                    for (const Strategy& rest : from(r.next, depth + 1)) {
                        add(rest);
                        if (capped) break;
                    }
                }
                if (capped) break;
            }
        }
        return memo.emplace(std::move(key), std::move(out)).first->second;
    }
};

double binomial(int n, int k) {
    double r = 1;
    for (int i = 1; i <= k; ++i) r = r * double(n - k + i) / double(i);
    return r;
}

// Interleavings of per-tile move lists keeping each tile's order: all of them are
// walked (up to a budget of boards), a failing prefix counting every completion.
struct Interleaver {
    const MoveRules& rules;
    const Level& level;
    std::vector<std::vector<TileMove>> blocks;
    std::vector<std::size_t> next;
    double failing = 0;
    std::size_t budget = 0;
    bool capped = false;

    double completions() const {
        int left = 0;
        double ways = 1;
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            const int k = static_cast<int>(blocks[b].size() - next[b]);
            left += k;
            ways *= binomial(left, k);
        }
        return ways;
    }
    void walk(const BoardState& s) {
        if (capped) return;
        if (budget-- == 0) {
            capped = true;
            return;
        }
        bool any = false;
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            if (next[b] == blocks[b].size()) continue;
            any = true;
            const TileMove m = blocks[b][next[b]];
            MoveResult r;
            if (rules.pickable(s, m.tile)) r = rules.moveTile(s, m.tile, m.direction);
            ++next[b];
            if (!r.moved())
                failing += completions();
            else
                walk(r.next);
            --next[b];
        }
        if (!any && !s.won(level)) failing += 1;
    }
};

}  // namespace

LevelAnalysis analyse(const Level& level, const AnalysisOptions& options) {
    const auto t0 = std::chrono::steady_clock::now();
    LevelAnalysis a;
    const std::vector<Element> elements = elementsOf(level);
    for (const Element& e : elements)
        if (e.kind) kindEntry(a.kinds, *e.kind).count += static_cast<int>(e.cells.size());
    std::sort(a.kinds.begin(), a.kinds.end(),
              [](const KindUse& x, const KindUse& y) { return x.kind < y.kind; });
    auto finish = [&] {
        a.score = difficultyScore(a);
        a.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return a;
    };
    if (!level.valid()) return finish();
    a.packing = boardPacking(level);

    Solver solver(level);
    const MoveRules& rules = solver.rules();
    const BoardState start = level.initialState();
    const int h0 = solver.heuristic().estimate(start);
    a.lowerBound = h0 >= Heuristic::kInfinite ? 0 : h0;
    SolveOptions mainOptions = boundedOptions(options, SolveOptions{}.maxLength);
    const SolveReport main = solver.solve(mainOptions);
    a.expanded = main.expanded;
    if (!main.solved()) return finish();
    a.solved = a.proven = true;
    a.length = static_cast<int>(main.moves.size());
    a.solution = main.moves;
    a.eraseOrder = main.eraseOrder;
    a.straight = straightWalks(level, a.solution);
    const int L = a.length;

    // The plan by tile.
    std::vector<TileMove> plan;
    {
        BoardState s = start;
        for (const Move& m : main.moves) {
            const int tile = s.tileAt(m.cell);
            plan.push_back(TileMove{tile, m.direction});
            s = rules.moveTile(s, tile, m.direction).next;
        }
    }

    // T: every board-changing first move, and whether a win remains after it. A win
    // is looked for within 2L + 10 moves of the start.
    const int winHorizon = L + std::max(6, L / 2);
    for (int tile = 0; tile < start.tileCount; ++tile) {
        if (!rules.pickable(start, tile)) continue;
        for (Direction d : kDirections) {
            const MoveResult r = rules.moveTile(start, tile, d);
            if (!r.moved() || r.next == start) continue;
            ++a.firstMoves;
            if (r.next.won(level)) {
                ++a.winningFirstMoves;
                continue;
            }
            const SolveReport after = solver.solveFrom(r.next, boundedOptions(options, winHorizon - 1));
            if (after.solved())
                ++a.winningFirstMoves;
            else if (after.outcome == SolveOutcome::StateCapReached)
                ++a.undecidedFirstMoves;
        }
    }
    a.t = a.firstMoves ? double(a.winningFirstMoves) / double(a.firstMoves) : 0.0;

    // Dead ends among the reachable boards.
    {
        const DeadEndReport d = solver.deadEnds(options.deadCap, options.deadCap, winHorizon);
        a.deadEndShare = d.ratio();
        a.deadCapped = d.capped;
        a.deadExplored = d.explored;
    }

    // Interaction: the plan's per-tile blocks in every other order of the tiles, and
    // the other interleavings of its moves.
    {
        std::vector<int> tiles;
        for (const TileMove& m : plan)
            if (std::find(tiles.begin(), tiles.end(), m.tile) == tiles.end()) tiles.push_back(m.tile);
        std::vector<std::vector<TileMove>> blocks(tiles.size());
        for (const TileMove& m : plan)
            blocks[std::find(tiles.begin(), tiles.end(), m.tile) - tiles.begin()].push_back(m);
        std::vector<int> perm(tiles.size());
        std::iota(perm.begin(), perm.end(), 0);
        do {
            if (a.tileOrders >= static_cast<int>(options.orderCap)) break;
            std::vector<TileMove> moves;
            for (int b : perm) moves.insert(moves.end(), blocks[b].begin(), blocks[b].end());
            ++a.tileOrders;
            if (!replayWins(rules, level, moves)) ++a.failingTileOrders;
        } while (std::next_permutation(perm.begin(), perm.end()));
        if (tiles.size() > 1) {
            Interleaver il{rules, level, blocks, std::vector<std::size_t>(blocks.size(), 0), 0, 0, false};
            il.budget = options.orderCap * static_cast<std::size_t>(L + 1);
            il.walk(start);
            il.next.assign(blocks.size(), 0);
            const double total = il.completions() - 1;  // the plan itself is one of them
            a.interleavings = static_cast<int>(std::min(total, 1e9));
            a.failingInterleavings = static_cast<int>(std::min(il.failing, 1e9));
            a.interleavingsCapped = il.capped || total > 1e9;
        }
        a.interacts = a.failingTileOrders > 0;
    }

    // Use of every element by the shortest solution, and idle tiles.
    std::vector<bool> used(elements.size(), false);
    {
        BoardState s = start;
        std::vector<bool> moved(level.movers().size(), false);
        std::set<int> entered;
        for (const TileMove& m : plan) {
            const MoveResult r = rules.moveTile(s, m.tile, m.direction);
            entered.insert(neighbour(level.size(), s.tiles[m.tile].cell, m.direction));
            moved[m.tile] = true;
            s = r.next;
        }
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const Element& e = elements[i];
            if (e.mover >= 0) {
                const int tile = e.mover;
                used[i] = moved[tile] || !s.tiles[tile].present();
                if (!used[i]) a.idleTiles.push_back(e.cells[0]);
                continue;
            }
            const int sp = level.specialAt(e.cells[0]);
            const int c = level.circleAt(e.cells[0]);
            if (sp >= 0) {
                used[i] = level.specials()[sp].consumable()
                              ? !s.specialPresent(sp)
                              : std::any_of(e.cells.begin(), e.cells.end(),
                                            [&](int x) { return entered.count(x) > 0; });
            } else if (c >= 0) {
                used[i] = !s.circlePresent(c);
            }
        }
        for (KindUse& k : a.kinds) {
            for (std::size_t i = 0; i < elements.size(); ++i)
                if (elements[i].kind == k.kind && used[i])
                    k.used += static_cast<int>(elements[i].cells.size());
            k.usedByShortest = k.used == k.count;
        }
    }

    // Strategies: the shortest solutions told apart by what each tile meets.
    if (options.strategies) {
        ShortestSolutions walk(solver, L, options.maxStates, &main.moves);
        a.shortestSolutions = static_cast<std::size_t>(std::min<std::uint64_t>(walk.count(), SIZE_MAX));
        if (L == 0) {
            a.strategies = 1;  // won as laid out: the empty solution
        } else if (walk.complete()) {
            StrategyWalk strategies{rules, level, walk, L, options.strategyCap, {}};
            const std::size_t found = strategies.from(start, 0).size();
            a.strategies = static_cast<int>(std::min(found, options.strategyCap));
            a.strategiesCapped = strategies.capped;
        } else {
            a.strategies = 1;  // the plan's own, at least
            a.strategiesCapped = true;
        }
    }

    // Necessity of each kind: the level without every element of it (white circles
    // turned into circles of one play colour of the tiles instead).
    if (options.necessity) {
        std::set<int> tileColours;
        for (const MoverInfo& m : level.movers())
            if (!m.black) tileColours.insert(m.colour);
        for (const SpecialInfo& s : level.specials())
            if (s.kind == SpecialKind::ColourTile) tileColours.insert(s.colour);
        for (KindUse& k : a.kinds) {
            std::vector<Level> variants;
            if (k.kind == ElementKind::WhiteCircle) {
                for (int colour : tileColours) {
                    Arrays v(level);
                    for (const CircleInfo& c : level.circles())
                        if (!c.calcul && c.colour == White) v.codes[c.cell] = 10 + colour;
                    variants.push_back(v.level());
                }
            } else {
                Arrays v(level);
                for (std::size_t i = 0; i < elements.size(); ++i)
                    if (elements[i].kind == k.kind)
                        for (int cell : elements[i].cells) v.clear(cell);
                variants.push_back(v.level());
            }
            k.necessary = true;
            k.decided = true;
            for (const Level& v : variants) {
                const Against r = solveAgainst(v, L, options);
                if (r == Against::Shorter || r == Against::Same) {
                    k.necessary = false;
                    k.decided = true;
                    break;
                }
                if (r == Against::Undecided) k.decided = false;
            }
            if (!k.decided) k.necessary = false;
        }
    }

    if (options.player) {
        a.player = playLevel(level, L, options.playerParams);
        a.played = true;
    }

    // Minimality: each element alone taken away.
    if (options.minimality) {
        for (const Element& e : elements) {
            Arrays v(level);
            for (int cell : e.cells) v.clear(cell);
            if (solveAgainst(v.level(), L, options) == Against::Same) a.removable.push_back(e.cells[0]);
        }
        std::sort(a.removable.begin(), a.removable.end());
    }
    return finish();
}

double thinking(const LevelAnalysis& a) {
    // How many times longer than a walk the simulated player takes to a first win, in
    // doublings: a level of walks costs it about 1.5 L with its slips, so that counts 0.
    // Where its bound is loose the player is worse guided than a person who has read the
    // special, so there it counts one doubling at most.
    if (!a.played || !a.solved || a.length == 0) return 0;
    const double walk = kWalkEffort * a.length;
    const double doublings = std::log2(std::max(1.0, a.player.slipping.movesToWin / walk));
    return std::min(doublings, a.player.upperEstimate ? kLooseDoublings : kMostDoublings);
}

double difficultyScore(const LevelAnalysis& a) {
    // The formula and its calibration on the sample levels: docs/levels.md, section
    // "Difficulty score". Effort grows with the length; each measure of how hard the
    // moves are to find multiplies it; the score saturates towards 100.
    if (!a.solved || a.length == 0) return 0;
    const double L = a.length;
    const double traps = 1.0 - a.t;  // share of first moves that lose
    const double orders = a.tileOrders > 0 ? double(a.failingTileOrders) / a.tileOrders : 0.0;
    const double gap = std::clamp(2.0 * (L - a.lowerBound) / L, 0.0, 1.0);
    const double interaction = 0.5 * orders + 0.5 * gap;
    int kinds = 0;
    for (const KindUse& k : a.kinds) kinds += k.count > 0;
    const double load = 0.3 * std::min(kinds, 4);
    const double deadEnds = std::clamp(a.deadEndShare, 0.0, 1.0);
    double effort = L * (1.0 + 1.0 * traps + 0.5 * interaction + load + 0.5 * deadEnds);
    // Several strategies make a level easier to stumble through.
    if (a.strategies > 1) effort /= 1.0 + 0.15 * std::log2(double(a.strategies));
    effort *= 1.0 + kThinkingWeight * thinking(a);
    constexpr double kHalf = 30.0;  // the effort that scores 50
    return std::clamp(100.0 * effort * effort / (effort * effort + kHalf * kHalf), 0.0, 100.0);
}

}  // namespace vulmek::solver
