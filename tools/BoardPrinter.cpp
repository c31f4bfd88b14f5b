// Board-as-text rendering.
#include "BoardPrinter.h"

#include <sstream>

namespace vulmek::tools {

using namespace solver;

namespace {
// Draws a board as rows of short text tokens, padded so that the columns line up. render takes the
// fixed layout from the level and asks the state which specials and circles are still present, so
// one level gives different pictures as play goes on. For each cell a special sets the token
// first, a tile standing there is then written in front of it, and a circle is drawn only where no
// tile stands.
char letter(int colour) {
    switch (colour) {
        case Blue:
            return 'b';
        case Green:
            return 'g';
        case Red:
            return 'r';
        case Purple:
            return 'p';
        case Orange:
            return 'o';
        case White:
            return 'w';
        case Black:
            return 'k';
        case Lerp:
            return 'u';
        default:
            return '?';
    }
}
// to_string already writes the minus, so only the plus is added: 3 gives "+3", -2 gives "-2" and 0
// stays "0".
std::string signedNumber(int n) {
    return (n > 0 ? "+" : "") + std::to_string(n);
}
}  // namespace

// This text is written by hand, so a token changed in render must be changed here as well.
std::string BoardPrinter::legend() {
    return "# tiles: b/g/r/p/o + number (basic), k+n (black), u+n (universal-merged), #b (colour tile)\n"
           "# circles: B(n) G(n) R(n) P(n) O(n) W(n) white, C(+n) calcul circle\n"
           "# specials: +n -n 0 (calcul), = != ++ -- (modes), =n (equal-calcul), xN, #w (white colour),\n"
           "#           Tn (teleport pair n), U (universal); r/... = colour-calcul with a red label\n";
}

std::string BoardPrinter::render(const Level& level, const BoardState& s) {
    std::ostringstream out;
    const int w = columns(level.size());
    for (int cell = 0; cell < level.cells(); ++cell) {
        // The dot remains for an empty cell and for one whose special or circle is no longer
        // present.
        std::string token = ".";
        const int tile = s.tileAt(cell);
        const int sp = level.specialAt(cell);
        const int c = level.circleAt(cell);
        // A negative index means the cell has no special; testing it first keeps it out of
        // specialPresent and the array below.
        if (sp >= 0 && s.specialPresent(sp)) {
            const SpecialInfo& S = level.specials()[sp];
            switch (S.kind) {
                case SpecialKind::Calcul:
                    token = S.value == 0 ? "0" : signedNumber(S.value);
                    break;
                case SpecialKind::Equal:
                    token = "=";
                    break;
                case SpecialKind::Different:
                    token = "!=";
                    break;
                case SpecialKind::Plus:
                    token = "++";
                    break;
                case SpecialKind::Minus:
                    token = "--";
                    break;
                case SpecialKind::EqualCalcul:
                    token = "=" + std::to_string(S.value);
                    break;
                case SpecialKind::ColourTile:
                    token = std::string("#") + letter(S.colour);
                    break;
                case SpecialKind::WhiteColour:
                    token = "#w";
                    break;
                case SpecialKind::Multiplication:
                    token = "x" + std::to_string(S.value);
                    break;
                case SpecialKind::Teleport:
                    token = "T" + std::to_string(S.value);
                    break;
                case SpecialKind::Universal:
                    token = "U";
                    break;
            }
            // A label colour goes in front of the finished token: a red label on "+2" gives
            // "r/+2".
            if (S.labelColour != NoColour) token = std::string(1, letter(S.labelColour)) + "/" + token;
        }
        // The same index is used for the state's tiles and the level's movers, so the two lists
        // must keep the same order.
        if (tile >= 0) {
            const MoverState& t = s.tiles[tile];
            std::string own;
            // The colour tile is tested first because it shows no number. A black tile prints its
            // symbol when that is not zero, else its signed number, so 3 gives "k+3" and -2 gives
            // "k-2".
            if (t.colourTile())
                own = std::string("#") + letter(t.colour);
            else if (level.movers()[tile].black)
                own = level.movers()[tile].symbol
                          ? "k" + std::to_string(level.movers()[tile].symbol)
                          : std::string(t.number >= 0 ? "k+" : "k") + std::to_string(t.number);
            else
                own = std::string(1, letter(t.colour)) + std::to_string(t.number);
            // An increasing tile gets no suffix; "e" marks the equal mode and "d" a tile that is
            // in neither of the two.
            if (t.onEqual())
                own += "e";
            else if (!t.onIncreasing())
                own += "d";
            // A tile on a special shows both, as in "b3@+2".
            token = token == "." ? own : own + "@" + token;
        } else if (c >= 0 && s.circlePresent(c)) {
            // A calcul circle prints its fixed amount from the level, while the others ask the
            // state for their current value.
            const CircleInfo& C = level.circles()[c];
            if (C.calcul)
                token = "C(" + signedNumber(C.amount) + ")";
            else
                token = std::string(1, static_cast<char>(letter(C.colour) - 'a' + 'A')) + "(" +
                        std::to_string(s.circleValue(level, c)) + ")";
        }
        out << token;
        // Cells run row by row, so with six columns cells 5, 11 and 17 end a line. Tokens are
        // padded to seven characters, and a longer one still gets one space so that it cannot run
        // into the next.
        if (cell % w == w - 1)
            out << '\n';
        else
            out << std::string(token.size() < 7 ? 7 - token.size() : 1, ' ');
    }
    return out.str();
}

}  // namespace vulmek::tools
