// Move resolution of both board sizes at rest. The decisions on open corners are
// listed at the top of MoveRules.h.
#include "MoveRules.h"

#include <limits>

namespace vulmek::solver {

namespace {

MoveResult refused(bool message) {
    MoveResult r;
    r.status = message ? MoveStatus::RefusedWithMessage : MoveStatus::RefusedSilently;
    return r;
}

bool whiteBodied(SpecialKind k) {
    return k != SpecialKind::ColourTile && k != SpecialKind::Teleport;
}

// Counter-mode switch of the equal, different, plus and minus tiles.
void applySymbol(MoverState& m, SpecialKind k) {
    switch (k) {
        case SpecialKind::Equal:
            m.set(MoverState::kOnEqual, true);
            m.set(MoverState::kOnIncreasing, true);
            break;
        case SpecialKind::Different:
            m.set(MoverState::kOnEqual, false);
            break;
        case SpecialKind::Plus:
            m.set(MoverState::kOnIncreasing, true);
            m.set(MoverState::kOnEqual, false);
            break;
        case SpecialKind::Minus:
            m.set(MoverState::kOnIncreasing, false);
            m.set(MoverState::kOnEqual, false);
            break;
        default:
            break;
    }
}

SpecialKind symbolKindOf(int value) {
    switch (value) {
        case 101:
            return SpecialKind::Equal;
        case 102:
            return SpecialKind::Different;
        case 103:
            return SpecialKind::Plus;
        default:
            return SpecialKind::Minus;
    }
}

std::int32_t saturatingMul(std::int32_t a, std::int32_t b) {
    const std::int64_t p = std::int64_t{a} * b;
    if (p > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (p < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(p);
}

std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t p = std::int64_t{a} + b;
    if (p > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (p < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(p);
}

}  // namespace

bool MoveRules::teleportPairOccupied(const BoardState& s, int special) const {
    const SpecialInfo& sp = level_.specials()[special];
    if (s.tileAt(sp.cell) >= 0) return true;
    return sp.partnerCell >= 0 && s.tileAt(sp.partnerCell) >= 0;
}

MoveResult MoveRules::swipe(const BoardState& s, int cell, Direction d) const {
    if (cell < 0 || cell >= level_.cells()) return refused(false);
    // The tile standing on a colour-calcul or teleportation tile is picked before it.
    const int tile = s.tileAt(cell);
    if (tile >= 0) {
        if (s.tiles[tile].colourTile()) return refused(true);
        return moveTile(s, tile, d);
    }
    const int sp = level_.specialAt(cell);
    if (sp >= 0 && s.specialPresent(sp)) return refused(true);
    const int c = level_.circleAt(cell);
    if (c >= 0 && s.circlePresent(c)) return refused(true);
    return refused(false);
}

MoveResult MoveRules::moveTile(const BoardState& s, int i, Direction d) const {
    const MoverState& m = s.tiles[i];
    const int t = neighbour(level_.size(), m.cell, d);
    if (t < 0) return refused(false);  // the edge lists refuse silently

    const int sp = level_.specialAt(t);
    const bool spPresent = sp >= 0 && s.specialPresent(sp);

    // Rule 1: a present black tile standing on the target (laid out or moved there).
    for (int j = 0; j < s.tileCount; ++j)
        if (j != i && s.tiles[j].present() && s.tiles[j].cell == t && isBlack(j)) {
            MoveResult r = mergeIntoBlack(s, i, j, t);
            // Decision 2: on 7 x 9 the later rules still run for that cell; a black tile
            // standing on a teleportation tile leaves the pair occupied, so they show
            // the message as well.
            if (level_.size() == BoardSize::Large7x9 && spPresent)
                r.message = occupiedLarge(s, i, t, sp).status == MoveStatus::RefusedWithMessage;
            return r;
        }

    if (spPresent || s.tileAt(t) >= 0)
        return level_.size() == BoardSize::Small6x6 ? occupiedSmall(s, i, t, spPresent ? sp : -1)
                                                    : occupiedLarge(s, i, t, spPresent ? sp : -1);
    return freeTarget(s, i, t);
}

MoveResult MoveRules::mergeIntoBlack(const BoardState& s, int i, int b, int t) const {
    MoveResult r;
    r.status = MoveStatus::Moved;
    r.tile = i;
    r.next = s;
    MoverState& m = r.next.tiles[i];
    MoverState& blackTile = r.next.tiles[b];
    m.cell = static_cast<std::uint8_t>(t);
    if (isBlack(i)) {
        // Decision 1: each contact rule makes the other black tile vanish.
        m.set(MoverState::kPresent, false);
        blackTile.set(MoverState::kPresent, false);
        return r;
    }
    if (symbolOf(b) != 0)
        applySymbol(m, symbolKindOf(symbolOf(b)));  // decision 6
    else
        m.number = saturatingAdd(m.number, blackTile.number);
    blackTile.set(MoverState::kPresent, false);
    return r;
}

MoveResult MoveRules::mergeSpecial(const BoardState& s, int i, int t, int sp) const {
    const SpecialInfo& S = level_.specials()[sp];
    MoveResult r;
    r.status = MoveStatus::Moved;
    r.tile = i;
    r.next = s;
    MoverState& m = r.next.tiles[i];
    if (S.kind == SpecialKind::Multiplication) {
        // Applied at the swipe to every present tile of the mover's body colour that is
        // neither a colour tile nor a teleportation tile (the mover included).
        const int colour = m.colour;
        for (int j = 0; j < r.next.tileCount; ++j) {
            MoverState& o = r.next.tiles[j];
            if (!o.present() || o.colourTile() || o.colour != colour || symbolOf(j) != 0) continue;
            o.number = saturatingMul(o.number, S.value);
        }
    }
    m.cell = static_cast<std::uint8_t>(t);
    switch (S.kind) {
        case SpecialKind::Calcul:
            if (symbolOf(i) == 0) m.number = saturatingAdd(m.number, S.value);
            break;
        case SpecialKind::EqualCalcul:
            m.number = S.value;
            break;
        case SpecialKind::Equal:
        case SpecialKind::Different:
        case SpecialKind::Plus:
        case SpecialKind::Minus:
            applySymbol(m, S.kind);
            break;
        case SpecialKind::ColourTile:
            m.colour = static_cast<std::uint8_t>(S.colour);
            break;
        case SpecialKind::WhiteColour:
            // The mover becomes a colour tile of its own colour on that cell.
            m.set(MoverState::kColourTile, true);
            m.number = 0;
            break;
        case SpecialKind::Universal:
            m.colour = Lerp;
            break;
        case SpecialKind::Teleport:
            r.teleported = true;
            if (S.partnerCell >= 0) m.cell = static_cast<std::uint8_t>(S.partnerCell);
            break;
        case SpecialKind::Multiplication:
            break;
    }
    if (S.consumable()) r.next.specialsUsed |= std::uint64_t{1} << sp;
    return r;
}

MoveResult MoveRules::mergeColourTile(const BoardState& s, int i, int t, int other) const {
    // The mover takes the body colour of a tile that became a colour tile; that tile vanishes.
    MoveResult r;
    r.status = MoveStatus::Moved;
    r.tile = i;
    r.next = s;
    r.next.tiles[i].cell = static_cast<std::uint8_t>(t);
    r.next.tiles[i].colour = s.tiles[other].colour;
    r.next.tiles[other].set(MoverState::kPresent, false);
    return r;
}

MoveResult MoveRules::occupiedSmall(const BoardState& s, int i, int t, int sp) const {
    // T is the tile laid out on the target; only a present special tile there can take
    // the mover. Anything else standing there (a basic tile) refuses silently.
    if (sp < 0) return refused(false);
    const SpecialInfo& S = level_.specials()[sp];
    const MoverState& m = s.tiles[i];
    const bool black = isBlack(i);
    const bool standing = s.tileAt(t) >= 0;
    if (whiteBodied(S.kind)) {
        if (S.labelColour == NoColour) {
            if (S.kind == SpecialKind::Different)
                return m.onEqual() ? mergeSpecial(s, i, t, sp) : refused(true);
            if (S.kind == SpecialKind::Plus)
                return !m.onIncreasing() ? mergeSpecial(s, i, t, sp) : refused(true);
            if (S.kind == SpecialKind::WhiteColour) return refused(false);  // not built on 6 x 6
            if (S.kind == SpecialKind::Universal) return black ? refused(false) : mergeSpecial(s, i, t, sp);
            return mergeSpecial(s, i, t, sp);
        }
        if (S.labelColour != m.colour) return refused(true);
        // Decision 3: only the numeric and "=" colour-calcul tiles check that no tile
        // stands on them; "≠" and "+" take a second tile onto the same cell.
        if (S.kind == SpecialKind::Different) return m.onEqual() ? mergeSpecial(s, i, t, sp) : refused(false);
        if (S.kind == SpecialKind::Plus)
            return !m.onIncreasing() ? mergeSpecial(s, i, t, sp) : refused(false);
        return standing ? refused(true) : mergeSpecial(s, i, t, sp);
    }
    if (S.kind == SpecialKind::ColourTile) return black ? refused(true) : mergeSpecial(s, i, t, sp);
    // Teleportation tile: an occupied pair refuses silently on this board.
    if (teleportPairOccupied(s, sp)) return refused(false);
    return mergeSpecial(s, i, t, sp);
}

MoveResult MoveRules::occupiedLarge(const BoardState& s, int i, int t, int sp) const {
    const MoverState& m = s.tiles[i];
    const bool black = isBlack(i);
    const bool inv = m.invincible();
    const bool standing = s.tileAt(t) >= 0;
    bool message = false;

    // White target: a present white-bodied special tile laid out on the target.
    if (sp >= 0) {
        const SpecialInfo& S = level_.specials()[sp];
        if (whiteBodied(S.kind) && S.kind != SpecialKind::Universal) {
            bool slide = false;
            if (S.labelColour == NoColour) {
                if (S.kind != SpecialKind::Different && S.kind != SpecialKind::Plus) {
                    if (!inv && !black) slide = true;
                    if (S.kind != SpecialKind::WhiteColour && black) slide = true;
                    if (inv && S.kind != SpecialKind::WhiteColour) {
                        if (S.kind != SpecialKind::Multiplication)
                            slide = true;
                        else
                            message = true;
                    }
                }
                if (S.kind == SpecialKind::Different) (m.onEqual() ? slide : message) = true;
                if (S.kind == SpecialKind::Plus) (!m.onIncreasing() ? slide : message) = true;
            } else if (S.labelColour == m.colour && !inv) {
                if (S.kind == SpecialKind::Different) {
                    (m.onEqual() ? slide : message) = true;  // decision 3: not guarded
                } else if (S.kind == SpecialKind::Plus) {
                    (!m.onIncreasing() ? slide : message) = true;
                } else {
                    (standing ? message : slide) = true;
                }
            } else if (!black && !inv) {
                message = true;  // black and universal-merged tiles carry white labels: silent
            }
            if (slide) return mergeSpecial(s, i, t, sp);
        }
    }

    // Occupant with an empty label: the present tile standing on the target with the
    // highest tile-list index (the fixed tile laid out there has index t).
    int occMover = -1;
    for (int j = 0; j < s.tileCount; ++j)
        if (s.tiles[j].present() && s.tiles[j].cell == t &&
            (occMover < 0 || level_.movers()[j].origin > level_.movers()[occMover].origin))
            occMover = j;
    const bool occIsSpecial = sp >= 0 && (occMover < 0 || level_.movers()[occMover].origin < t);
    if (occIsSpecial) {
        const SpecialInfo& O = level_.specials()[sp];
        const bool emptyLabel = O.labelColour == NoColour &&
                                (O.kind == SpecialKind::ColourTile || O.kind == SpecialKind::WhiteColour ||
                                 O.kind == SpecialKind::Teleport);
        if (emptyLabel) {
            if (O.kind == SpecialKind::ColourTile) {
                if (!black && !inv) return mergeSpecial(s, i, t, sp);
                if (inv) message = true;
            } else if (O.kind == SpecialKind::WhiteColour) {
                if (inv) message = true;
            } else if (!teleportPairOccupied(s, sp)) {
                return mergeSpecial(s, i, t, sp);
            } else {
                message = true;
            }
        }
    } else if (occMover >= 0 && s.tiles[occMover].colourTile()) {
        if (!black && !inv) return mergeColourTile(s, i, t, occMover);
        if (inv) message = true;
    }

    // Universal tile target.
    if (sp >= 0 && level_.specials()[sp].kind == SpecialKind::Universal) {
        if (!black) return mergeSpecial(s, i, t, sp);
        message = true;
    }
    return refused(message);
}

MoveResult MoveRules::freeTarget(const BoardState& s, int i, int t) const {
    const MoverState& m = s.tiles[i];
    const bool black = isBlack(i);
    const bool inv = m.invincible();
    const bool large = level_.size() == BoardSize::Large7x9;
    const int c = level_.circleAt(t);

    MoveResult r;
    r.tile = i;
    if (c < 0 || !s.circlePresent(c)) {
        // Plain move onto an empty cell: the counter mode changes the number.
        r.status = MoveStatus::Moved;
        r.next = s;
        MoverState& n = r.next.tiles[i];
        n.cell = static_cast<std::uint8_t>(t);
        if (symbolOf(i) == 0 && !n.onEqual()) n.number = saturatingAdd(n.number, n.onIncreasing() ? 1 : -1);
        return r;
    }
    const CircleInfo& C = level_.circles()[c];
    const bool colourMatch = C.colour == m.colour || C.colour == White;
    const bool numberMatch = s.circleValue(level_, c) == m.number && symbolOf(i) == 0;

    auto erase = [&] {
        r.status = MoveStatus::Moved;
        r.next = s;
        r.next.tiles[i].cell = static_cast<std::uint8_t>(t);
        r.next.tiles[i].set(MoverState::kPresent, false);
        r.next.circlesGone |= std::uint64_t{1} << c;
        r.erased = std::uint64_t{1} << c;
        return r;
    };
    auto calcul = [&] {
        r.status = MoveStatus::Moved;
        r.next = s;
        r.next.tiles[i].cell = static_cast<std::uint8_t>(t);
        r.next.circlesGone |= std::uint64_t{1} << c;
        if (isPlayColour(m.colour)) {
            const int k = m.colour - Blue;
            const bool set = r.next.circleShiftSet >> k & 1;
            std::int32_t& shift = r.next.circleShift[k];
            shift = saturatingAdd(C.amount, (large || set) ? shift : 0);
            r.next.circleShiftSet |= static_cast<std::uint8_t>(1u << k);
        }
        return r;
    };

    if (!colourMatch) {
        if (!inv) return refused(true);
        if (!large) return erase();  // 6 x 6 text: "whatever the numbers" (no universal tile there)
        if (C.calcul) return refused(false);
        return numberMatch ? erase() : refused(true);
    }
    if (C.calcul) {
        if (!large) return calcul();
        return (!inv && !black) ? calcul() : refused(true);
    }
    if (!numberMatch || black) return refused(true);
    return erase();
}

}  // namespace vulmek::solver
