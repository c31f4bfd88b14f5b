// Board geometry, palette and glyph tables.
#include "board/BoardModel.h"

namespace vulmek {

BoardGeometry geometry(BoardSize size) {
    return {columns(size), rows(size)};
}

// Writes out only on a match. On false it is left as it was, so a caller must test the result
// before reading it.
bool boardSizeOfScreen(std::string_view name, BoardSize& out) {
    if (name == "EasyGrid" || name == "EasyGrid2nd") {
        out = BoardSize::Small6x6;
        return true;
    }
    if (name == "NotEasyGrid" || name == "NotEasyGrid2nd") {
        out = BoardSize::Large7x9;
        return true;
    }
    return false;
}

// Cells are numbered row by row, so a vertical move changes the number by a whole row: six columns
// wide, Down takes cell 14 to 20. No edge is checked here. Right from cell 5 would give 6, the
// start of the next row, so the edge lists must be consulted first.
int step(BoardSize size, Direction d) {
    const int w = geometry(size).columns;
    switch (d) {
        case Direction::Left:
            return -1;
        case Direction::Right:
            return 1;
        case Direction::Up:
            return -w;
        case Direction::Down:
            return w;
    }
    return 0;
}

// On a 6 x 6 board the top list is 0 to 5, the bottom 30 to 35, the left 0, 6 ... 30 and the right
// 5, 11 ... 35. A corner is in two lists, as cell 0 is in top and left.
EdgeLists edgeLists(BoardSize size) {
    const BoardGeometry g = geometry(size);
    EdgeLists e;
    for (int c = 0; c < g.columns; ++c) {
        e.interditHaut.push_back(g.cellAt(0, c));
        e.interditBas.push_back(g.cellAt(g.rows - 1, c));
    }
    for (int r = 0; r < g.rows; ++r) {
        e.interditGauche.push_back(g.cellAt(r, 0));
        e.interditDroite.push_back(g.cellAt(r, g.columns - 1));
    }
    return e;
}

// The reference points into this object, so it lasts only as long as the EdgeLists does.
const std::vector<int>& EdgeLists::of(Direction d) const {
    switch (d) {
        case Direction::Left:
            return interditGauche;
        case Direction::Right:
            return interditDroite;
        case Direction::Up:
            return interditHaut;
        case Direction::Down:
            return interditBas;
    }
    return interditHaut;
}

const eng::Vec3& Displacements::of(Direction d) const {
    switch (d) {
        case Direction::Left:
            return mooveLeft;
        case Direction::Right:
            return mooveRight;
        case Direction::Up:
            return mooveUp;
        case Direction::Down:
            return mooveDown;
    }
    return mooveLeft;
}

// The text must equal a direction's name exactly; on false, out is unchanged.
bool parseDirection(std::string_view s, Direction& out) {
    for (Direction d : kDirections)
        if (s == directionName(d)) {
            out = d;
            return true;
        }
    return false;
}

eng::Color colourOfCode(int code) {
    switch (code) {
        case Blue:
            return palette::colorBlue;
        case Green:
            return palette::colorGreen;
        case Red:
            return palette::colorRed;
        case Purple:
            return palette::colorPurple;
        case Orange:
            return palette::colorOrange;
        default:
            return palette::colorBlanc;
    }
}

// The comparison covers all eight digits, alpha included, so a half-transparent blue gets no
// letter.
std::string colourLetter(const eng::Color& c) {
    const std::string h = c.hex8();
    if (h == palette::blueColor) return "B";
    if (h == palette::greenColor) return "G";
    if (h == palette::redColor) return "R";
    if (h == palette::yellowColor) return "O";
    if (h == palette::purpleColor) return "P";
    return "";
}

std::string tileGlyph(const eng::Color& body, const eng::Color& label, bool isTeleportation, bool isFontColor,
                      bool isLerp) {
    const std::string h = body.hex8();
    if (std::string l = colourLetter(body); !l.empty()) return l;
    // Black is tested after the play colours, which have already returned. A black teleportation
    // tile stays without a glyph.
    if (h == palette::blackColor) return isTeleportation ? "" : "D";
    // A white body gets a glyph only on a colour-calcul tile, where the label carries the colour:
    // a red label gives "C-R", a black one "C-D". A label of another colour falls through to no
    // glyph.
    if (h == palette::whiteColor && isFontColor && !isLerp) {
        if (label.hex8() == palette::blackColor) return "C-D";
        if (std::string l = colourLetter(label); !l.empty()) return "C-" + l;
    }
    return "";
}

std::string circleGlyph(const eng::Color& body, bool isModification) {
    const std::string h = body.hex8();
    // Unlike a tile, a plain white circle has a glyph of its own; a modification circle has none.
    if (h == palette::whiteColor) return isModification ? "" : "W";
    if (std::string l = colourLetter(body); !l.empty()) return l;
    if (h == palette::blackColor) return "D";
    return "";
}

eng::Color glyphColour(const eng::Color& body) {
    return body.hex8() == palette::blackColor ? palette::colorBlanc : palette::colorBlack;
}

}  // namespace vulmek
