// Decoding of a level record into movers, special tiles and circles, following the
// builders' cell-code table of both board sizes.
#include "Level.h"

#include <map>

#include "BoardState.h"

namespace vulmek::solver {

// One pass in cell order, where a cell adds at most one mover, special or circle. An element's
// position in its list is its identity from then on: the lookup arrays and the goal mask store
// that index, so the lists must not be reordered afterwards.
Level::Level(BoardSize size, std::span<const int> cellCodes, std::span<const int> values,
             std::span<const int> textColours, std::span<const int> clues)
    : size_(size) {
    // Index 0 is a real element, so the zeros from the member initialisers cannot stand for
    // "none".
    specialAt_.fill(-1);
    circleAt_.fill(-1);
    const int n = cells();
    // A wrong length is only recorded. The loop below also stops at the end of cellCodes, and the
    // other arrays are read through at(), which gives 0 past their end.
    if (static_cast<int>(cellCodes.size()) != n || static_cast<int>(values.size()) != n ||
        static_cast<int>(textColours.size()) != n)
        fail("cell, value and text-colour arrays must have " + std::to_string(n) + " entries");
    if (static_cast<int>(clues.size()) > n) fail("hint array is longer than the board");
    const bool large = size == BoardSize::Large7x9;
    auto at = [](std::span<const int> a, int i) { return i < static_cast<int>(a.size()) ? a[i] : 0; };

    for (int i = 0; i < n && i < static_cast<int>(cellCodes.size()); ++i) {
        const int code = cellCodes[i], v = at(values, i), tc = at(textColours, i);
        // Any text colour outside the play colours becomes NoColour, and this decides a tile's
        // lifetime: SpecialInfo::consumable() is true only without a label colour, so a calcul
        // tile with a play-coloured text stays on the board after a merge.
        const int fontColour = isPlayColour(tc) ? tc : NoColour;
        auto addSpecial = [&](SpecialKind kind, int value, int colour, int label) {
            SpecialInfo s;
            s.kind = kind;
            s.cell = i;
            s.value = value;
            s.colour = colour;
            s.labelColour = label;
            // The index is taken before the push, so it is the position the new element gets.
            specialAt_[i] = static_cast<std::int8_t>(specials_.size());
            specials_.push_back(s);
        };
        if (cell::isBasicTile(code)) {
            // The value, not the code, separates the two: a colour tile joins the specials and
            // never moves, and its code serves as its body colour.
            if (v == value::ColourTile) {
                addSpecial(SpecialKind::ColourTile, 0, code, NoColour);
            } else {
                movers_.push_back(MoverInfo{i, false, code, v, 0});
            }
        } else if (code == cell::WhiteTile) {
            // Symbol values must be tested first, since whatever reaches the last branch is taken
            // as an amount. On the small board that includes the white colour tile's value.
            if (value::isSymbol(v)) {
                addSpecial(symbolKind(v), 0, White, fontColour);
            } else if (v == value::WhiteColourTile && large) {
                if (fontColour != NoColour)
                    fail("cell " + std::to_string(i) + ": a white colour tile cannot have a text colour");
                addSpecial(SpecialKind::WhiteColour, 0, White, NoColour);
            } else {
                addSpecial(SpecialKind::Calcul, v, White, fontColour);
            }
        } else if (code == cell::EqualCalcul) {
            // The large board drops the text colour, so an equal-calcul tile is always consumable
            // there.
            addSpecial(SpecialKind::EqualCalcul, v, White, large ? NoColour : fontColour);
        } else if (code == cell::BlackTile) {
            const bool symbol = value::isSymbol(v);
            movers_.push_back(MoverInfo{i, true, Black, symbol ? 0 : v, symbol ? v : 0});
        } else if (code == cell::Multiplication) {
            addSpecial(SpecialKind::Multiplication, v, White, NoColour);
            hasMultiplication_ = true;
        } else if (cell::isNumberCircle(code) || code == cell::CalculCircle) {
            CircleInfo c;
            c.cell = i;
            c.calcul = code == cell::CalculCircle;
            c.colour = c.calcul ? White : cell::colourOf(code);
            c.value = c.calcul ? 0 : v;
            c.amount = c.calcul ? v : 0;
            c.rank = c.calcul ? 0 : at(clues, i);
            circleAt_[i] = static_cast<std::int8_t>(circles_.size());
            // A calcul circle leaves its bit clear, so winning does not depend on it. For example,
            // an ordinary circle at index 2 adds 4 to the mask.
            if (!c.calcul) goalCircles_ |= std::uint64_t{1} << circles_.size();
            hasCalculCircle_ |= c.calcul;
            circles_.push_back(c);
        } else if (code == cell::Teleportation) {
            addSpecial(SpecialKind::Teleport, v, Black, NoColour);
        } else if (code == cell::Universal) {
            // The 6 x 6 builder does nothing for the universal tile's code.
            if (large) addSpecial(SpecialKind::Universal, v, White, NoColour);
        } else if (code != cell::Empty) {
            fail("cell " + std::to_string(i) + ": unknown cell code " + std::to_string(code));
        }
        // Checked after each cell, so a list is at most one over its cap when trimmed. A 17th
        // mover is dropped and the cells after it are not decoded.
        if (static_cast<int>(movers_.size()) > kMaxMovers ||
            static_cast<int>(specials_.size()) > kMaxSpecials ||
            static_cast<int>(circles_.size()) > kMaxCircles) {
            fail("too many tiles or circles for the solver");
            movers_.resize(std::min<std::size_t>(movers_.size(), kMaxMovers));
            specials_.resize(std::min<std::size_t>(specials_.size(), kMaxSpecials));
            circles_.resize(std::min<std::size_t>(circles_.size(), kMaxCircles));
            break;
        }
    }

    // Teleport partners: the game pairs each teleportation tile with the last other
    // one of the same number in tile-list order.
    std::map<int, std::vector<int>> pairs;
    for (int s = 0; s < static_cast<int>(specials_.size()); ++s)
        if (specials_[s].kind == SpecialKind::Teleport) pairs[specials_[s].value].push_back(s);
    for (auto& [number, members] : pairs) {
        // A lone teleport keeps partnerCell at -1. With three members a, b, c the last write wins:
        // a and b get c's cell, and c gets b's.
        if (members.size() != 2)
            fail("teleport pair " + std::to_string(number) + " has " + std::to_string(members.size()) +
                 " tiles instead of 2");
        for (int s : members)
            for (int o : members)
                if (o != s) specials_[s].partnerCell = specials_[o].cell;
    }
}

// Tile i of the board is mover i of the level, so a tile index can be used in movers() as well.
BoardState Level::initialState() const {
    BoardState s;
    s.tileCount = static_cast<std::uint8_t>(movers_.size());
    for (int i = 0; i < s.tileCount; ++i) {
        MoverState& t = s.tiles[i];
        t.cell = static_cast<std::uint8_t>(movers_[i].origin);
        t.colour = static_cast<std::uint8_t>(movers_[i].colour);
        t.number = movers_[i].number;
        t.flags = MoverState::kPresent | MoverState::kOnIncreasing;
    }
    return s;
}

}  // namespace vulmek::solver
