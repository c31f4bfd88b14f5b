// The words every layer uses for a board: its two sizes and cell numbering, the
// four directions, the colour numbering of the level records, the cell codes of
// LevelChosen with the special values of ValueChosen, and the kind of tile or
// circle a (code, value) pair stands for on each board.
//
// A leaf: it includes nothing of the project, so the level validator, the board
// builder, the play rules and the rules model (solver/, which depends on this
// header and nothing else of the game) all read the same table.
#pragma once

#include <cstdint>
#include <string_view>

namespace vulmek {

// ---------------------------------------------------------------- boards

enum class BoardSize : std::uint8_t { Small6x6, Large7x9 };

constexpr int columns(BoardSize size) { return size == BoardSize::Small6x6 ? 6 : 7; }
constexpr int rows(BoardSize size) { return size == BoardSize::Small6x6 ? 6 : 9; }
constexpr int cellCount(BoardSize size) { return columns(size) * rows(size); }

// Cells are numbered row by row from the top-left; a move's direction is as the
// player sees it (up is towards row 0).
enum class Direction : std::uint8_t { Left = 0, Right = 1, Up = 2, Down = 3 };
inline constexpr Direction kDirections[4] = {Direction::Left, Direction::Right, Direction::Up, Direction::Down};

constexpr std::string_view directionName(Direction d) {
    switch (d) {
        case Direction::Left: return "left";
        case Direction::Right: return "right";
        case Direction::Up: return "up";
        case Direction::Down: return "down";
    }
    return "?";
}

// The cell one step away, or -1 when the edge of the board forbids the move.
constexpr int neighbour(BoardSize size, int cell, Direction d) {
    const int w = columns(size), h = rows(size);
    const int r = cell / w, c = cell % w;
    switch (d) {
        case Direction::Left: return c == 0 ? -1 : cell - 1;
        case Direction::Right: return c == w - 1 ? -1 : cell + 1;
        case Direction::Up: return r == 0 ? -1 : cell - w;
        case Direction::Down: return r == h - 1 ? -1 : cell + w;
    }
    return -1;
}

// ---------------------------------------------------------------- colours

// Body and label colours. The five play colours keep the numbering of the level
// records: tile codes 1..5, circle codes 11..15 and text-colour codes 1..5.
enum Colour : std::uint8_t {
    NoColour = 0,
    Blue = 1,
    Green = 2,
    Red = 3,
    Purple = 4,
    Orange = 5,
    White = 6,
    Black = 7,
    Lerp = 8,  // body of a universal-merged tile; equal to no other colour
};

constexpr bool isPlayColour(int c) { return c >= Blue && c <= Orange; }

constexpr std::string_view colourName(int c) {
    switch (c) {
        case Blue: return "blue";
        case Green: return "green";
        case Red: return "red";
        case Purple: return "purple";
        case Orange: return "orange";
        case White: return "white";
        case Black: return "black";
        case Lerp: return "universal";
        default: return "none";
    }
}

// ---------------------------------------------------------------- level record codes

// Cell codes of LevelChosen.
namespace cell {
inline constexpr int Empty = 0;
inline constexpr int BlueTile = 1, GreenTile = 2, RedTile = 3, PurpleTile = 4, OrangeTile = 5;
inline constexpr int WhiteTile = 6;  // calcul, symbol, white colour or colour-calcul tile
inline constexpr int EqualCalcul = 7;
inline constexpr int BlackTile = 8;
inline constexpr int Multiplication = 9;
inline constexpr int WhiteCircle = 10;
inline constexpr int BlueCircle = 11, GreenCircle = 12, RedCircle = 13, PurpleCircle = 14, OrangeCircle = 15;
inline constexpr int CalculCircle = 16;
inline constexpr int Teleportation = 20;
inline constexpr int Universal = 21;

constexpr bool isBasicTile(int code) { return code >= BlueTile && code <= OrangeTile; }
// The white and the five coloured circles (not the calcul circle).
constexpr bool isNumberCircle(int code) { return code >= WhiteCircle && code <= OrangeCircle; }
// The colour of a basic tile or a circle code: Blue … Orange, White for the white circle.
constexpr int colourOf(int code) {
    if (isBasicTile(code)) return code;
    if (code == WhiteCircle) return White;
    if (code > WhiteCircle && code <= OrangeCircle) return code - WhiteCircle;
    return NoColour;
}

// "blue basic tile", "calcul circle"…; "" for a code no board knows.
constexpr std::string_view name(int code) {
    switch (code) {
        case Empty: return "empty position";
        case BlueTile: return "blue basic tile";
        case GreenTile: return "green basic tile";
        case RedTile: return "red basic tile";
        case PurpleTile: return "purple basic tile";
        case OrangeTile: return "orange basic tile";
        case WhiteTile: return "white operation tile";
        case EqualCalcul: return "equal-calcul tile";
        case BlackTile: return "black tile";
        case Multiplication: return "multiplication tile";
        case WhiteCircle: return "white circle";
        case BlueCircle: return "blue circle";
        case GreenCircle: return "green circle";
        case RedCircle: return "red circle";
        case PurpleCircle: return "purple circle";
        case OrangeCircle: return "orange circle";
        case CalculCircle: return "calcul circle";
        case Teleportation: return "teleportation tile";
        case Universal: return "universal tile";
        default: return {};
    }
}
}  // namespace cell

// Special values of ValueChosen.
namespace value {
inline constexpr int Equal = 101, Different = 102, Plus = 103, Minus = 104;  // symbols
inline constexpr int ColourTile = 105;                                       // on codes 1..5: colour tile
inline constexpr int WhiteColourTile = 106;                                  // on code 6, 7 x 9 only
constexpr bool isSymbol(int v) { return v >= Equal && v <= Minus; }
}  // namespace value

// ---------------------------------------------------------------- tile kinds

// The tiles that never move, by what a merge into them does. (The movable tiles
// are the basic tiles, codes 1..5, and the black tile, code 8.)
enum class TileKind : std::uint8_t {
    ColourTile,      // codes 1..5 with value 105: gives its colour to the merged tile
    Calcul,          // code 6: adds its value (with a text colour: a colour-calcul tile)
    Equal,           // code 6, value 101: the merged tile stops counting
    Different,       // code 6, value 102: the merged tile counts again
    Plus,            // code 6, value 103: the merged tile counts up
    Minus,           // code 6, value 104: the merged tile counts down
    EqualCalcul,     // code 7: sets the merged tile's number
    WhiteColour,     // code 6, value 106, 7 x 9 only: turns the merged tile white
    Multiplication,  // code 9: multiplies by its value
    Teleport,        // code 20: one of a pair that sends a tile to its partner
    Universal,       // code 21, 7 x 9 only (the 6 x 6 builder leaves the cell as laid out)
};

// The kind of a white operation tile (code 6) carrying a symbol value 101..104.
constexpr TileKind symbolKind(int v) {
    switch (v) {
        case value::Equal: return TileKind::Equal;
        case value::Different: return TileKind::Different;
        case value::Plus: return TileKind::Plus;
        default: return TileKind::Minus;
    }
}

}  // namespace vulmek
