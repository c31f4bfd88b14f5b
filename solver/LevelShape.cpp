/*
 * Measures how crowded a board's starting layout is and how plainly a solution's tiles walk to
 * their circles. The first measure reads the level's start cells alone; the second replays the
 * moves through MoveRules, comparing the board before and after each one. Both return plain counts
 * or ratios and keep nothing between calls.
 */
#include "LevelShape.h"

#include "BoardState.h"
#include "MoveRules.h"

namespace vulmek::solver {

BoardPacking boardPacking(const Level& level) {
    const BoardSize size = level.size();
    std::vector<bool> occupied(std::size_t(level.cells()), false);
    for (const MoverInfo& m : level.movers()) occupied[std::size_t(m.origin)] = true;
    for (const SpecialInfo& s : level.specials()) occupied[std::size_t(s.cell)] = true;
    for (const CircleInfo& c : level.circles()) occupied[std::size_t(c.cell)] = true;
    BoardPacking p;
    int neighbours = 0, isolated = 0;
    for (int cell = 0; cell < level.cells(); ++cell) {
        if (!occupied[std::size_t(cell)]) continue;
        ++p.elements;
        int n = 0;
        for (Direction d : kDirections) {
            const int next = neighbour(size, cell, d);
            // The bound test must come first, since a negative index means there is no cell that
            // way. Each touching pair counts from both sides: two elements side by side give 2 / 2
            // = 1 neighbour per element.
            n += next >= 0 && occupied[std::size_t(next)];
        }
        neighbours += n;
        isolated += n == 0;
    }
    if (p.elements > 0) {
        p.neighboursPerElement = double(neighbours) / p.elements;
        p.isolatedShare = double(isolated) / p.elements;
    }
    return p;
}

StraightWalks straightWalks(const Level& level, const std::vector<Move>& solution) {
    StraightWalks w;
    if (!level.valid()) return w;
    const MoveRules rules(level);
    BoardState s = level.initialState();
    const int n = s.tileCount;
    std::vector<int> direction(std::size_t(n), -1);
    std::vector<bool> bent(std::size_t(n), false), erased(std::size_t(n), false);
    for (const Move& m : solution) {
        const int tile = s.tileAt(m.cell);
        // A move that cannot be replayed ends the walk, and the counts gathered so far are
        // returned.
        if (tile < 0) break;
        const MoveResult r = rules.moveTile(s, tile, m.direction);
        if (!r.moved()) break;
        const auto t = std::size_t(tile);
        // Right, right stays straight; right, up is bent, and the mark is never taken back.
        if (direction[t] >= 0 && direction[t] != int(m.direction)) bent[t] = true;
        direction[t] = int(m.direction);
        // A special used up, a teleport, or any tile changed besides the mover's cell
        // and number: the walk met something on its way.
        const std::uint64_t calculCircles = ~level.goalCircles();
        if (r.teleported || r.next.specialsUsed != s.specialsUsed || level.movers()[t].black ||
            (r.next.circlesGone & calculCircles) != (s.circlesGone & calculCircles))
            bent[t] = true;
        for (int i = 0; i < n; ++i) {
            const MoverState& before = s.tiles[std::size_t(i)];
            const MoverState& after = r.next.tiles[std::size_t(i)];
            if (i == tile) {
                // Erasing its circle takes the tile off the board; any other change of
                // its flags or colour came from something it met.
                const std::uint8_t kept = std::uint8_t(~MoverState::kPresent);
                if ((after.flags & kept) != (before.flags & kept) || after.colour != before.colour)
                    bent[t] = true;
            } else if (!(after == before)) {
                bent[t] = true;
                // The other tile is marked even if it has yet to move, so its later erasing will
                // not count as straight.
                bent[std::size_t(i)] = true;
            }
        }
        // Judged once, at the tile's first goal circle; turns after that change nothing.
        if ((r.erased & level.goalCircles()) && !erased[t]) {
            erased[t] = true;
            ++w.erasingTiles;
            w.straight += !bent[t];
        }
        s = r.next;
    }
    return w;
}

}  // namespace vulmek::solver
