// Boards drawn as SVG for the contact sheets.
#include "BoardSvg.h"

#include <iomanip>
#include <sstream>

namespace vulmek::tools {

namespace lv = vulmek::levels;

namespace {

// The game's palette (the play colours' RRGGBB, as the colour-blind code spells them).
const char* playColour(int c) {
    // Numbers outside 1 to 5 come out white.
    switch (c) {
        case 1:
            return "#6CBDCF";
        case 2:
            return "#8FE250";
        case 3:
            return "#E55E5E";
        case 4:
            return "#9986C1";
        case 5:
            return "#FAD15B";
        default:
            return "#FFFFFF";
    }
}
constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kBlack = "#000000";

// Zero gets no sign: 4 gives "+4", 0 gives "0" and -4 gives "-4".
std::string signedLabel(int n) {
    return n > 0 ? "+" + std::to_string(n) : std::to_string(n);
}

// The label of an operation tile's operand: a symbol or a signed amount.
std::string operandLabel(int v) {
    // The symbol values are tested before the amounts, so an operand equal to one of them is not
    // printed as a number.
    switch (v) {
        case lv::value::Equal:
            return "=";
        case lv::value::Different:
            return "\u2260";
        case lv::value::Plus:
            return "+";
        case lv::value::Minus:
            return "-";
        default:
            return v == 0 ? "0" : signedLabel(v);
    }
}

std::string number(double v) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << v;
    std::string t = s.str();
    // The size test keeps the start position of substr from wrapping below zero.
    if (t.size() > 2 && t.substr(t.size() - 2) == ".0") t.resize(t.size() - 2);
    return t;
}

}  // namespace

std::string xmlEscape(std::string_view text) {
    std::string out;
    // Each input character is handled once, so the ampersands written here are not escaped again.
    // The bytes of a UTF-8 sign such as the not-equal one pass through the default branch
    // unchanged.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Decides what a position looks like without drawing it, so boardSvg needs no knowledge of cell
// codes. A position past the board or an unlisted code keeps Shape::None.
CellPicture cellPicture(std::string_view catalogue, const lv::LevelRecord& r, std::size_t i) {
    using Shape = CellPicture::Shape;
    CellPicture p;
    if (i >= r.LevelChosen.size()) return p;
    const bool small = lv::boardColumns(catalogue) == 6;
    const int code = r.LevelChosen[i];
    // A value or text list shorter than the board reads as 0 instead of being indexed past its
    // end.
    const int v = i < r.ValueChosen.size() ? r.ValueChosen[i] : 0;
    const int text = i < r.ColorTextChosen.size() ? r.ColorTextChosen[i] : 0;
    const bool textColour = text >= 1 && text <= 5;
    // Black is the starting label colour; the black tile and the coloured labels replace it below.
    p.textFill = kBlack;
    switch (code) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            p.shape = Shape::Tile;
            p.fill = playColour(code);
            // A colour tile keeps an empty text, and every other value, 0 included, is printed
            // without a plus.
            if (v != lv::value::ColourTile) p.text = std::to_string(v);
            break;
        case lv::cell::WhiteTile:
            p.shape = Shape::Tile;
            p.fill = kWhite;
            // This value marks a colour tile only on boards that are not six columns wide; on the
            // small ones it goes on to operandLabel like any other operand. The break leaves the
            // label empty.
            if (v == lv::value::WhiteColourTile && !small) {
                p.outlined = true;
                break;
            }
            p.text = operandLabel(v);
            // The comma joins both assignments into one statement, so the if governs the bold type
            // as well as the colour.
            if (textColour) p.textFill = playColour(text), p.bold = true;
            break;
        case lv::cell::EqualCalcul:
            p.shape = Shape::Tile;
            p.fill = kWhite;
            p.text = "=" + std::to_string(v);
            // The label colour counts here on six-column boards only, while the white tile above
            // takes it on both sizes.
            if (small && textColour) p.textFill = playColour(text), p.bold = true;
            break;
        case lv::cell::BlackTile:
            p.shape = Shape::Tile;
            p.fill = kBlack;
            p.textFill = kWhite;
            // Amounts carry a plus from zero up, so 0 shows as "+0" here but as "0" on a white
            // tile.
            p.text = lv::value::isSymbol(v) ? operandLabel(v)
                                            : (v >= 0 ? "+" + std::to_string(v) : std::to_string(v));
            break;
        case lv::cell::Multiplication:
            p.shape = Shape::Tile;
            p.fill = kWhite;
            p.text = "x" + std::to_string(v);
            break;
        case lv::cell::WhiteCircle:
            p.shape = Shape::Circle;
            p.fill = kWhite;
            p.text = std::to_string(v);
            break;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            p.shape = Shape::Circle;
            // Circle codes are the colour number plus ten: code 13 takes the fill of colour 3.
            p.fill = playColour(code - 10);
            p.text = std::to_string(v);
            break;
        case lv::cell::CalculCircle:
            p.shape = Shape::Circle;
            p.fill = kWhite;
            p.outlined = true;
            p.text = v > 0 ? "+" + std::to_string(v) : std::to_string(v);
            break;
        case lv::cell::Teleportation:
            p.shape = Shape::Tile;
            p.fill = kBlack;
            // The number goes to the badge and not to the text, because boardSvg draws the badge
            // on a white disc that shows up on the black tile.
            p.badge = std::to_string(v);
            break;
        case lv::cell::Universal:
            // On a six-column board this code leaves the position empty.
            if (small) break;
            p.shape = Shape::Tile;
            p.fill = kWhite;
            p.outlined = true;
            p.text = "#";
            break;
        default:
            break;
    }
    return p;
}

// SVG paints later elements over earlier ones, so the order has to stay background, cell square,
// shape, label, badge. The translate on the group moves everything inside it, so the coordinates
// below start from 0.
std::string boardSvg(std::string_view catalogue, const lv::LevelRecord& r, double x, double y, double cell) {
    const int columns = lv::boardColumns(catalogue), rows = lv::boardRows(catalogue);
    std::ostringstream s;
    s << "<g transform=\"translate(" << number(x) << ' ' << number(y) << ")\">"
      << "<rect width=\"" << number(columns * cell) << "\" height=\"" << number(rows * cell)
      << "\" rx=\"2\" fill=\"#1E1E28\"/>";
    // All sizes are shares of the cell, so the picture scales as a whole; a cell of 20 gives a
    // font of 8.4.
    const double font = cell * 0.42;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) {
            // Positions run row by row: with seven columns, row 2 and column 3 give 2 * 7 + 3 =
            // 17.
            const std::size_t i = static_cast<std::size_t>(row * columns + col);
            const double cx = col * cell, cy = row * cell;
            // A margin of 0.06 on both sides leaves 0.88 of the cell; at 20 pixels the square
            // starts 1.2 in and is 17.6 wide.
            s << "<rect x=\"" << number(cx + cell * 0.06) << "\" y=\"" << number(cy + cell * 0.06)
              << "\" width=\"" << number(cell * 0.88) << "\" height=\"" << number(cell * 0.88)
              << "\" rx=\"1\" fill=\"#33334A\"/>";
            const CellPicture p = cellPicture(catalogue, r, i);
            // Skipping only after the square is written keeps empty positions visible as part of
            // the grid.
            if (p.shape == CellPicture::Shape::None) continue;
            const std::string outline = p.outlined ? " stroke=\"#555\" stroke-width=\"0.8\"" : "";
            // Tile and circle are equally wide: 0.12 + 0.76 + 0.12 fills the cell, and the radius
            // 0.38 is half of 0.76. An outlined circle has a dashed line, an outlined tile a solid
            // one.
            if (p.shape == CellPicture::Shape::Tile)
                s << "<rect x=\"" << number(cx + cell * 0.12) << "\" y=\"" << number(cy + cell * 0.12)
                  << "\" width=\"" << number(cell * 0.76) << "\" height=\"" << number(cell * 0.76)
                  << "\" rx=\"" << number(cell * 0.14) << "\" fill=\"" << p.fill << '"' << outline << "/>";
            else
                s << "<circle cx=\"" << number(cx + cell / 2) << "\" cy=\"" << number(cy + cell / 2)
                  << "\" r=\"" << number(cell * 0.38) << "\" fill=\"" << p.fill << '"'
                  << (p.outlined ? " stroke=\"#555\" stroke-width=\"0.8\" stroke-dasharray=\"1.5 1\"" : "")
                  << "/>";
            // SVG sets text on its baseline, so y lies 0.36 of the font below the centre to make
            // the label look centred: at 20 pixels, 10 + 3.02 prints as 13. A label such as "+12",
            // longer than two, shrinks to 0.8 of the font to fit.
            if (!p.text.empty())
                s << "<text x=\"" << number(cx + cell / 2) << "\" y=\"" << number(cy + cell / 2 + font * 0.36)
                  << "\" font-size=\"" << number(p.text.size() > 2 ? font * 0.8 : font) << "\" fill=\""
                  << p.textFill << "\" text-anchor=\"middle\"" << (p.bold ? " font-weight=\"bold\"" : "")
                  << '>' << xmlEscape(p.text) << "</text>";
            // The badge brings its own white disc and black number, so it does not use the
            // picture's fill or textFill.
            if (!p.badge.empty())
                s << "<circle cx=\"" << number(cx + cell / 2) << "\" cy=\"" << number(cy + cell / 2)
                  << "\" r=\"" << number(cell * 0.2) << "\" fill=\"#FFFFFF\"/><text x=\""
                  << number(cx + cell / 2) << "\" y=\"" << number(cy + cell / 2 + font * 0.3)
                  << "\" font-size=\"" << number(font * 0.75) << "\" fill=\"#000000\" text-anchor=\"middle\">"
                  << xmlEscape(p.badge) << "</text>";
        }
    s << "</g>";
    return s.str();
}

}  // namespace vulmek::tools
