// A level's board drawn as SVG, for the report's contact sheets: cells, tiles and
// circles in the game's palette with their labels, as the board builder shows them
// (a colour tile is an unlabelled coloured square, a teleportation tile a black one
// with its pair number on a badge, a calcul circle white with its amount...).
#pragma once

#include <string>
#include <string_view>

#include "LevelFormat.h"

namespace vulmek::tools {

// What one position shows.
struct CellPicture {
    enum class Shape { None, Tile, Circle } shape = Shape::None;
    std::string fill;      // "#6CBDCF"...
    std::string text;      // label, "" for none
    std::string textFill;  // label colour
    bool bold = false;
    std::string badge;      // teleport pair number, shown on a small badge
    bool outlined = false;  // calcul circle, white colour tile, universal tile: a dark outline
};

CellPicture cellPicture(std::string_view catalogue, const levels::LevelRecord& record, std::size_t cell);

// An <svg> group (<g>) drawing the board with its top-left corner at (x, y), `cellSize`
// pixels per cell. Returns the markup; width and height are columns * cellSize and
// rows * cellSize.
std::string boardSvg(std::string_view catalogue, const levels::LevelRecord& record, double x, double y,
                     double cellSize);

// Escapes &, <, > and quotes for SVG and XML text.
std::string xmlEscape(std::string_view text);

}  // namespace vulmek::tools
