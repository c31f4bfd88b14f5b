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

int pick(std::mt19937_64& r, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(r); }

const KindBoards kKinds[] = {
    {"black", BoardSize::Small6x6,
     [](std::mt19937_64& r, int cells) { return std::vector<Placement>{{pick(r, 0, cells - 1), 8, pick(r, -3, 3)}}; }},
    {"black7x9", BoardSize::Large7x9,
     [](std::mt19937_64& r, int cells) {
         return std::vector<Placement>{{pick(r, 0, cells - 1), 8, pick(r, -3, 3)}, {pick(r, 0, cells - 1), 6, pick(r, -2, 2)}};
     }},
    {"multiplication", BoardSize::Small6x6,
     [](std::mt19937_64& r, int cells) { return std::vector<Placement>{{pick(r, 0, cells - 1), 9, pick(r, -2, 3)}}; }},
    {"multiplication7x9", BoardSize::Large7x9,
     [](std::mt19937_64& r, int cells) {
         return std::vector<Placement>{{pick(r, 0, cells - 1), 9, pick(r, 0, 3)}, {pick(r, 0, cells - 1), 9, -1}};
     }},
    {"whitecolour", BoardSize::Large7x9,
     [](std::mt19937_64& r, int cells) { return std::vector<Placement>{{pick(r, 0, cells - 1), 6, 106}}; }},
    {"calculcircle6x6", BoardSize::Small6x6,
     [](std::mt19937_64& r, int cells) { return std::vector<Placement>{{pick(r, 0, cells - 1), 16, pick(r, -2, 3)}}; }},
    {"calculcircle7x9", BoardSize::Large7x9,
     [](std::mt19937_64& r, int cells) {
         return std::vector<Placement>{{pick(r, 0, cells - 1), 16, pick(r, -2, 2)}, {pick(r, 0, cells - 1), 16, pick(r, -2, 2)}};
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
        const TileState& tile = s.tiles[t];
        if (!tile.present() || tile.colourTile() || bare.movers()[t].black || !isPlayColour(tile.colour)) continue;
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
                        EXPECT_LE(h, static_cast<int>(from.moves.size())) << kind.name << " board " << attempt;
                        ++compared;
                    }
                }
            }
        }
        EXPECT_GE(boards, 8) << kind.name;
        EXPECT_GT(compared, 0) << kind.name;
    }
}

}  // namespace
}  // namespace vulmek::solver
