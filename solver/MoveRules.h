// The move function of both board sizes, at rest: given a board between two moves
// and one swipe (cell, direction), the swipe is refused silently, refused with the
// move-impossible message, or gives the board after the move has settled together
// with the circles it erased. Timing (slides, flashes, the teleport animation) does
// not matter here; only what the board holds once everything has settled.
//
// Outcomes follow the game's move resolution (6 x 6 and 7 x 9 rule sets), tile
// contact rules and circle/cell rules. Decisions taken where those rules leave the
// outcome open or would leave the board in a state the game cannot show:
//
//  1. Black tile moved onto a black tile. Both contact rules run and each makes the
//     other vanish, in either order, so both tiles leave the board and the target cell
//     is left empty. We keep that outcome (it is what the rules do, order-independent).
//  2. A merge into a black tile standing on a teleportation tile (a black tile that was
//     teleported there): the mover takes the sum and now stands on the teleportation
//     tile; no teleport happens (the pair is occupied). On 7 x 9 the later rules still
//     run for the cell and find an occupied pair, so the move happens and the message
//     shows too (MoveResult::message) when the teleportation tile is the occupant (its
//     tile-list index is above the black tile's, decision 9). A black tile can never
//     stand on a colour-calcul tile (black movers are refused there on both boards).
//  3. Colour-calcul "=", "-" tiles and those with a number are refused with the message
//     while a tile stands on them (the cell's FontColorActive). The "≠" and "+"
//     colour-calcul tiles are not guarded: a second tile slides onto the cell where one
//     already stands, and both then stand on that cell (the game does the same). A
//     colour-calcul "≠" with the mover not in equal mode, or "+" with the mover not in
//     decrement mode, does nothing and shows nothing on 6 x 6, as the rules read.
//  4. FontColorActive and teleport occupancy are derived from the tiles' cells: a
//     colour-calcul cell is "active" while a present tile stands on it, and a teleport
//     pair is occupied while a present tile stands on either of its two tiles. The game
//     works its teleport flags out the same way, after every move and undo (after
//     decision 2 a tile stands on the pair, so a second tile entering it is refused).
//  5. Calcul circles on 6 x 6: the 6 x 6 builder does not store an ordinary circle's
//     number in its amount, so the first calcul circle sets every circle of the mover's
//     colour to the calcul circle's own amount; later ones add to that. On 7 x 9 every
//     calcul circle adds its amount to the circles' numbers. Black movers are accepted
//     by calcul circles on 6 x 6 (they change no circle: no circle is black) and refused
//     with the message on 7 x 9.
//  6. A black tile built from a symbol value (101..104): it is movable, its label never
//     changes on plain moves (it has no number), multiplication leaves it alone, and a
//     basic tile merging into it takes the counter mode of that symbol (as the white
//     symbol tile would give, without the white tile's mode preconditions); the black
//     tile vanishes. No level uses one.
//  7. colorLerp, the body colour of a universal-merged tile, is a colour of its own:
//     not white, not black, no play colour. So a universal-merged tile keeps adding on
//     calcul tiles and black tiles (a white body would add nothing and vanish on every
//     tile merge), is never multiplied by another tile's multiplication, and erases
//     coloured circles through the "other colour" branch (numbers must match) and white
//     circles through the ordinary branch.
//  8. A calcul circle under a universal-merged mover on 7 x 9: calcul circles are white,
//     so the rules' "other colour" branch that would do nothing is never reached; the
//     white branch refuses universal movers with the message.
//  9. 7 x 9 occupant: the tile standing on the target cell is the present one with the
//     highest tile-list index (the game's list scan keeps the last match). This only
//     decides message or no message on an occupied teleportation tile.
// 10. A teleportation tile without a partner keeps the mover on its own cell; levels
//     with incomplete pairs are reported as faulty.
// 11. A white colour tile with a text colour is rejected as a faulty level.
// 12. Number overflow: multiplication results saturate at the 32-bit limits.
#pragma once

#include <cstdint>

#include "BoardState.h"
#include "Level.h"

namespace vulmek::solver {

enum class MoveStatus : std::uint8_t { RefusedSilently, RefusedWithMessage, Moved };

struct MoveResult {
    MoveStatus status = MoveStatus::RefusedSilently;
    BoardState next;           // the board at rest after the move (when Moved)
    std::uint64_t erased = 0;  // circles erased by this move (bits of level.circles())
    bool teleported = false;
    bool message = false;  // moved, and the move-impossible message shows as well
    int tile = -1;         // the tile that moved
    bool moved() const { return status == MoveStatus::Moved; }
};

class MoveRules {
  public:
    explicit MoveRules(const Level& level) : level_(level) {}

    // The player presses `cell` and swipes towards `d`.
    MoveResult swipe(const BoardState& s, int cell, Direction d) const;

    // The swipe of tile `tile` (a present tile of s that can be picked).
    MoveResult moveTile(const BoardState& s, int tile, Direction d) const;

    // A present basic or black tile that has not become a colour tile.
    bool pickable(const BoardState& s, int tile) const {
        return s.tiles[tile].present() && !s.tiles[tile].colourTile();
    }

    bool teleportPairOccupied(const BoardState& s, int special) const;

    const Level& level() const { return level_; }

  private:
    MoveResult occupiedSmall(const BoardState& s, int i, int t, int sp) const;
    MoveResult occupiedLarge(const BoardState& s, int i, int t, int sp) const;
    MoveResult freeTarget(const BoardState& s, int i, int t) const;
    MoveResult mergeIntoBlack(const BoardState& s, int i, int b, int t) const;
    MoveResult mergeSpecial(const BoardState& s, int i, int t, int sp) const;
    MoveResult mergeColourTile(const BoardState& s, int i, int t, int other) const;
    bool isBlack(int tile) const { return level_.movers()[tile].black; }
    int symbolOf(int tile) const { return level_.movers()[tile].symbol; }

    const Level& level_;
};

}  // namespace vulmek::solver
