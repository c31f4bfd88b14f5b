// The board as the game draws and plays it: geometry, the edge lists that
// forbid moves, the direction steps and displacements, the palette with its
// exact float values and hex strings, and the colour-blind glyphs. The words
// themselves (board sizes, directions, cell codes) are in board/Vocabulary.h.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "board/Vocabulary.h"
#include "engine/Math.h"

namespace vulmek {

struct BoardGeometry {
    int columns, rows;
    int cells() const { return columns * rows; }
    int cellAt(int row, int column) const { return row * columns + column; }
    int rowOf(int cell) const { return cell / columns; }
    int columnOf(int cell) const { return cell % columns; }
};

BoardGeometry geometry(BoardSize size);
// Which board a play screen has; false for screens that are not play screens.
bool boardSizeOfScreen(std::string_view screenName, BoardSize& out);

// The signed change of cell number for one move (the "step" of a direction).
int step(BoardSize size, Direction d);

// The edge lists: a move is refused when the moving tile's cell is in the list of its direction.
struct EdgeLists {
    std::vector<int> interditHaut, interditBas, interditGauche, interditDroite;
    const std::vector<int>& of(Direction d) const;
};
EdgeLists edgeLists(BoardSize size);

// The displacement of one cell in each direction, in the board's layout units.
// The built-in default of mooveLeft is (-46, 0, 0); the layout gives the real pitch.
struct Displacements {
    eng::Vec3 mooveUp{0, 0, 0}, mooveDown{0, 0, 0}, mooveLeft{-46, 0, 0}, mooveRight{0, 0, 0};
    const eng::Vec3& of(Direction d) const;
};

bool parseDirection(std::string_view s, Direction& out);

// ---------------------------------------------------------------- palette

namespace palette {
// Byte values divided by 255, the same conversion the layouts use, so colours compare exactly.
constexpr float byte(int v) {
    return static_cast<float>(v) / 255.0f;
}
inline const eng::Color colorBlue{byte(0x6C), byte(0xBD), byte(0xCF), 1};
inline const eng::Color colorGreen{byte(0x8F), byte(0xE2), byte(0x50), 1};
inline const eng::Color colorRed{byte(0xE5), byte(0x5E), byte(0x5E), 1};
inline const eng::Color colorPurple{byte(0x99), byte(0x86), byte(0xC1), 1};
inline const eng::Color colorOrange{byte(0xFA), byte(0xD1), byte(0x5B), 1};
inline const eng::Color colorBlanc{1, 1, 1, 1};
inline const eng::Color colorBlack{0, 0, 0, 1};
// The hex strings the colour-blind code compares (8-digit RRGGBBAA).
inline const std::string blueColor = "6CBDCFFF";
inline const std::string greenColor = "8FE250FF";
inline const std::string redColor = "E55E5EFF";
inline const std::string purpleColor = "9986C1FF";
inline const std::string yellowColor = "FAD15BFF";  // the orange tiles' colour
inline const std::string whiteColor = "FFFFFFFF";
inline const std::string blackColor = "000000FF";
}  // namespace palette

// The play colour of a basic tile code 1..5 (blue, green, red, purple, orange); white otherwise.
eng::Color colourOfCode(int code);

// ---------------------------------------------------------------- colour-blind glyphs

// The glyph a tile shows when it starts, from its body colour (and a colour-calcul
// tile's label colour); "" = no glyph.
std::string tileGlyph(const eng::Color& body, const eng::Color& label, bool isTeleportation, bool isFontColor,
                      bool isLerp);
// The glyph a circle shows when it starts; "" = no glyph.
std::string circleGlyph(const eng::Color& body, bool isModification);
// The glyph's text colour: white on black bodies, black otherwise.
eng::Color glyphColour(const eng::Color& body);
// The letter of a play colour ("B", "G", "R", "P", "O") or "" for any other colour.
std::string colourLetter(const eng::Color& c);

}  // namespace vulmek
