// The A* bound on boards with black tiles, multiplication tiles, white colour tiles
// and calcul circles: it never exceeds the true number of moves left (breadth-first
// search from the board), and it proves dead boards dead where the fallback to cell
// distances could not.
#include <gtest/gtest.h>

#include <random>

#include "BoardFixture.h"
#include "Solver.h"

namespace vulmek::solver {
namespace {

using testing::BoardFixture;
using testing::Placement;

// Random small boards of one kind: one to three basic tiles, one or two elements of
// the kind, and circles left where a random playout leaves the tiles, so that most
// boards are solvable.
struct KindBoards {
    const char* name;
    BoardSize size;
    std::vector<Placement> (*special)(std::mt19937_64&, int cells);
};

int pick(std::mt19937_64& r, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(r);
}

const KindBoards kKinds[] = {
    {"black", BoardSize::Small6x6,
     [](std::mt19937_64& r, int cells) {
         return std::vector<Placement>{{pick(r, 0, cells - 1), 8, pick(r, -3, 3)}};
     }},
    {"black7x9", BoardSize::Large7x9,
     [](std::mt19937_64& r, int cells) {
         return std::vector<Placement>{{pick(r, 0, cells - 1), 8, pick(r, -3, 3)},
                                       {pick(r, 0, cells - 1), 6, pick(r, -2, 2)}};
     }},
    {"multiplication", BoardSize::Small6x6,
     [](std::mt19937_64& r, int cells) {
         return std::vector<Placement>{{pick(r, 0, cells - 1), 9, pick(r, -2, 3)}};
     }},
    {"multiplication7x9", BoardSize::Large7x9,
     [](std::mt19937_64& r, int cells) {
         return std::vector<Placement>{{pick(r, 0, cells - 1), 9, pick(r, 0, 3)},
                                       {pick(r, 0, cells - 1), 9, -1}};
     }},
    {"whitecolour", BoardSize::Large7x9,
     [](std::mt19937_64& r, int cells) {
         return std::vector<Placement>{{pick(r, 0, cells - 1), 6, 106}};
     }},
    {"calculcircle6x6", BoardSize::Small6x6,
     [](std::mt19937_64& r, int cells) {
         return std::vector<Placement>{{pick(r, 0, cells - 1), 16, pick(r, -2, 3)}};
     }},
    {"calculcircle7x9", BoardSize::Large7x9,
     [](std::mt19937_64& r, int cells) {
         return std::vector<Placement>{{pick(r, 0, cells - 1), 16, pick(r, -2, 2)},
                                       {pick(r, 0, cells - 1), 16, pick(r, -2, 2)}};
     }},
    {"mixed7x9", BoardSize::Large7x9,
     [](std::mt19937_64& r, int cells) {
         return std::vector<Placement>{{pick(r, 0, cells - 1), 8, pick(r, -2, 2)},
                                       {pick(r, 0, cells - 1), 9, 2},
                                       {pick(r, 0, cells - 1), 16, 1},
                                       {pick(r, 0, cells - 1), 6, 106}};
     }},
};

std::optional<Level> randomBoard(const KindBoards& kind, std::mt19937_64& r) {
    const int cells = cellCount(kind.size);
    const int w = columns(kind.size);
    BoardFixture f(kind.size);
    // Tiles in a small window so that boards stay small for breadth-first search.
    const int tiles = pick(r, 1, 3);
    for (const Placement& p : kind.special(r, cells)) {
        const int cell = (p.cell % w) % 4 + 2 * w + w * (p.cell / w % 3);
        f.put(Placement{cell, p.code, p.value});
    }
    for (int i = 0; i < tiles; ++i) {
        const int cell = pick(r, 0, 3) + w * pick(r, 1, 4);
        if (f.codes[cell] == 0) f.put(Placement{cell, pick(r, 1, 2), pick(r, -1, 2)});
    }
    const Level bare = f.level();
    if (!bare.valid() || bare.movers().empty()) return std::nullopt;
    const MoveRules rules(bare);
    BoardState s = bare.initialState();
    for (int step = 0; step < pick(r, 2, 6); ++step) {
        const int t = pick(r, 0, s.tileCount - 1);
        if (!rules.pickable(s, t)) continue;
        const MoveResult m = rules.moveTile(s, t, kDirections[pick(r, 0, 3)]);
        if (m.moved()) s = m.next;
    }
    bool any = false;
    for (int t = 0; t < s.tileCount; ++t) {
        const MoverState& tile = s.tiles[t];
        if (!tile.present() || tile.colourTile() || bare.movers()[t].black || !isPlayColour(tile.colour))
            continue;
        const int c = neighbour(kind.size, tile.cell, kDirections[pick(r, 0, 3)]);
        if (c < 0 || f.codes[c] != 0 || s.tileAt(c) >= 0) continue;
        f.put(Placement{c, 10 + tile.colour, tile.number});
        any = true;
    }
    if (!any) return std::nullopt;
    Level level = f.level();
    if (!level.valid()) return std::nullopt;
    return level;
}

TEST(HeuristicKinds, NeverAboveTheMovesLeft) {
    // For every kind: on random boards, A* finds the breadth-first length, and on
    // boards met along random playouts the bound never exceeds the breadth-first
    // distance to a win (or proves dead only boards breadth-first search finds dead
    // within its length).
    for (const KindBoards& kind : kKinds) {
        std::mt19937_64 r(7);
        int boards = 0, compared = 0;
        for (int attempt = 0; attempt < 300 && boards < 14; ++attempt) {
            const auto level = randomBoard(kind, r);
            if (!level) continue;
            Solver solver(*level);
            SolveOptions options;
            options.maxLength = 12;
            options.maxStates = 400'000;
            options.countSolutions = false;
            const SolveReport bfs = solver.breadthFirst(options);
            if (!bfs.solved()) continue;
            ++boards;
            const SolveReport astar = solver.solve(options);
            ASSERT_TRUE(astar.solved()) << kind.name << " board " << attempt;
            EXPECT_EQ(astar.moves.size(), bfs.moves.size()) << kind.name << " board " << attempt;
            // Boards along random playouts: the bound against a breadth-first search from there.
            const MoveRules rules(*level);
            for (int walk = 0; walk < 3; ++walk) {
                BoardState s = level->initialState();
                for (int step = 0; step < 6; ++step) {
                    const int t = pick(r, 0, s.tileCount - 1);
                    if (!rules.pickable(s, t)) continue;
                    const MoveResult m = rules.moveTile(s, t, kDirections[pick(r, 0, 3)]);
                    if (!m.moved() || m.next.won(*level)) break;
                    s = m.next;
                    SolveOptions near = options;
                    near.maxLength = 10;
                    near.maxStates = 200'000;
                    const SolveReport from = solver.breadthFirstFrom(s, near);
                    const int h = solver.heuristic().estimate(s);
                    if (from.solved()) {
                        EXPECT_LE(h, static_cast<int>(from.moves.size()))
                            << kind.name << " board " << attempt;
                        ++compared;
                    }
                }
            }
        }
        EXPECT_GE(boards, 8) << kind.name;
        EXPECT_GT(compared, 0) << kind.name;
    }
}

// Hand-made boards per kind on which the bound is known: where a bound of plain cell
// distances gives 1 or 2, the relaxation counts the number the tile needs, or proves
// the board dead.
struct FixedBoard {
    const char* what;
    BoardSize size;
    std::vector<Placement> placements;
    int bound;   // the bound at the start (Heuristic::kInfinite: dead)
    int length;  // shortest solution (-1: none)
};

const FixedBoard kFixedBoards[] = {
    // 6 x 6: blue 0 at cell 0, blue circle 5 at cell 1, calcul circle +1 at cell 6.
    // The first calcul circle a blue tile enters sets the blue circles to 1: down onto
    // it (the number stays 0), up (1), right.
    {"calcul circle", BoardSize::Small6x6, {{0, 1, 0}, {1, 11, 5}, {6, 16, 1}}, 3, 3},
    // The same with +2: cell and number parity change together on every move but the
    // one onto the calcul circle, so the tile reaches cell 1's neighbours with an odd
    // number after it and an even one before: neither 2 nor 5, no solution. The
    // relaxation lets the tile cross the circle's cell as if another tile had used the
    // circle, so it finds 3 (down and right to cell 7 with 2, then up): a bound, not
    // a proof.
    {"calcul circle, parity", BoardSize::Small6x6, {{0, 1, 0}, {1, 11, 5}, {6, 16, 2}}, 3, -1},
    // 7 x 9: blue 0 below a white colour tile, green circle 0 above it, no green tile:
    // the blue tile can never turn green.
    {"white colour, no colour to take",
     BoardSize::Large7x9,
     {{17, 1, 0}, {10, 6, 106}, {3, 12, 0}},
     Heuristic::kInfinite,
     -1},
    // With a green 0 beside the white colour tile: it becomes a green colour tile, the
    // blue tile merges into it and turns green (keeping 0), then erases the circle.
    {"white colour", BoardSize::Large7x9, {{17, 1, 0}, {10, 6, 106}, {3, 12, 0}, {9, 2, 0}}, 2, 3},
    // Blue 1 at cell 1 next to the blue circle 3; a green 0 and a x3 tile further down.
    // A green tile's multiplication never reaches the blue tile: left, right, right.
    {"multiplication of another colour",
     BoardSize::Small6x6,
     {{1, 1, 1}, {2, 11, 3}, {12, 2, 0}, {13, 9, 3}},
     3,
     3},
    // A blue 0 instead: its merge with x3 makes the other blue tile 3 at once.
    {"multiplication", BoardSize::Small6x6, {{1, 1, 1}, {2, 11, 3}, {12, 1, 0}, {13, 9, 3}}, 1, 2},
    // Blue 5 at cell 0, black -5 at cell 1, blue circle 0 at cell 2: merge, then erase.
    {"black tile", BoardSize::Small6x6, {{0, 1, 5}, {1, 8, -5}, {2, 11, 0}}, 2, 2},
    // Black -2: merged where it stands the tile has 3; the black tile would have to
    // move three times to bring -5 (it only counts up, so no solution at all).
    {"black tile that must move", BoardSize::Small6x6, {{0, 1, 5}, {1, 8, -2}, {2, 11, 0}}, 5, -1},
};

TEST(HeuristicKinds, FixedBoards) {
    for (const FixedBoard& b : kFixedBoards) {
        const Level level = BoardFixture(b.size, b.placements).level();
        ASSERT_TRUE(level.valid()) << b.what;
        Solver solver(level);
        EXPECT_EQ(solver.heuristic().estimate(level.initialState()), b.bound) << b.what;
        SolveOptions options;
        options.maxLength = 14;
        options.countSolutions = false;
        const SolveReport bfs = solver.breadthFirst(options);
        if (b.length < 0) {
            EXPECT_FALSE(bfs.solved()) << b.what;
        } else {
            ASSERT_TRUE(bfs.solved()) << b.what;
            EXPECT_EQ(static_cast<int>(bfs.moves.size()), b.length) << b.what;
            EXPECT_EQ(solver.solve(options).moves.size(), bfs.moves.size()) << b.what;
        }
    }
}

}  // namespace
}  // namespace vulmek::solver
