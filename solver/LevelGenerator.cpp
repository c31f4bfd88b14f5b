// Random candidate levels proven by the solver.
#include "LevelGenerator.h"

#include <algorithm>
#include <bit>

#include "Level.h"
#include "MoveRules.h"
#include "Solver.h"

namespace vulmek::solver {

namespace {
// The position of a name is the value of its ElementKind, because elementKindFromName casts the
// index straight to the enum. A kind added or moved in the enum needs the same change here, or
// names silently select the wrong kind.
const char* const kNames[] = {"calcul",      "equal",          "different",    "plus",         "minus",
                              "equalcalcul", "colour",         "colourcalcul", "whitecircle",  "teleport",
                              "black",       "multiplication", "whitecolour",  "calculcircle", "universal"};
}

// The match is exact and case-sensitive: "colour" is at index 6 and gives ColourTile, while
// "Colour" gives nothing.
std::optional<ElementKind> elementKindFromName(const std::string& name) {
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
        if (name == kNames[i]) return static_cast<ElementKind>(i);
    return std::nullopt;
}

std::vector<std::string> elementKindNames() {
    return {std::begin(kNames), std::end(kNames)};
}

// The seed is read from options_, not from the moved-from parameter; this relies on options_ being
// declared before random_ in the class.
LevelGenerator::LevelGenerator(GeneratorOptions options)
    : options_(std::move(options)), random_(options_.seed) {}

// Each call gets a fresh budget of maxAttempts, while attempts_ and the random stream carry on
// from the previous call, so repeated calls continue the sequence instead of restarting it.
std::optional<GeneratedLevel> LevelGenerator::next() {
    for (int i = 0; i < options_.maxAttempts; ++i) {
        ++attempts_;
        if (auto level = candidate()) return level;
    }
    return std::nullopt;
}

// Draws tiles and specials, plays random moves on them, puts circles beside the end positions, and
// then lets the solver decide. Every draw comes from random_ in a fixed order, so adding, removing
// or reordering one changes all later levels of the same seed.
std::optional<GeneratedLevel> LevelGenerator::candidate() {
    const BoardSize size = options_.size;
    const int n = cellCount(size);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); };
    GeneratedLevel g;
    g.cellCodes.assign(n, 0);
    g.values.assign(n, 0);
    g.textColours.assign(n, 0);
    g.clues.assign(n, 0);
    // A cell counts as taken only once its code is non-zero. The 200 tries bound the search, so -1
    // can come back from a crowded board that still has a free cell.
    auto freeCell = [&]() {
        for (int tries = 0; tries < 200; ++tries) {
            const int c = uniform(0, n - 1);
            if (g.cellCodes[c] == 0) return c;
        }
        return -1;
    };
    auto allowed = [&](ElementKind k) {
        return std::find(options_.kinds.begin(), options_.kinds.end(), k) != options_.kinds.end();
    };
    const bool large = size == BoardSize::Large7x9;

    // Both bounds are raised so that the range is never empty or below one tile: minTiles 3 with
    // maxTiles 2 gives exactly 3.
    const int fewest = std::max(1, options_.minTiles);
    const int tiles = uniform(fewest, std::max(fewest, options_.maxTiles));
    std::vector<int> colours;
    for (int i = 0; i < tiles; ++i) {
        const int c = freeCell();
        if (c < 0) return std::nullopt;  // no room found: draw another candidate
        const int colour = uniform(1, 5);
        g.cellCodes[c] = colour;
        colours.push_back(colour);
    }
    if (allowed(ElementKind::Black) && uniform(0, 1)) {
        const int c = freeCell();
        if (c < 0) return std::nullopt;
        g.cellCodes[c] = 8;
        g.values[c] = uniform(-3, 3);
    }
    // Special tiles of the allowed kinds (a few of them).
    std::vector<ElementKind> specials;
    // Black tiles and the two circle kinds are placed by their own steps, and white colour and
    // universal tiles are drawn only for the 7x9 board.
    for (ElementKind k : options_.kinds)
        if (k != ElementKind::Black && k != ElementKind::WhiteCircle && k != ElementKind::CalculCircle &&
            (large || (k != ElementKind::WhiteColour && k != ElementKind::Universal)))
            specials.push_back(k);
    // An empty list must give 0 here, since the pick below would otherwise draw from 0 to -1. The
    // same kind can be picked more than once.
    const int specialCount = specials.empty() ? 0 : uniform(0, 3);
    for (int i = 0; i < specialCount; ++i) {
        const ElementKind k = specials[uniform(0, static_cast<int>(specials.size()) - 1)];
        const int c = freeCell();
        if (c < 0) break;
        switch (k) {
            case ElementKind::Calcul:
                // Several kinds share code 6 and differ by value: small numbers are operands, 101
                // and up select a kind.
                g.cellCodes[c] = 6, g.values[c] = uniform(-4, 4);
                break;
            case ElementKind::Equal:
                g.cellCodes[c] = 6, g.values[c] = 101;
                break;
            case ElementKind::Different:
                g.cellCodes[c] = 6, g.values[c] = 102;
                break;
            case ElementKind::Plus:
                g.cellCodes[c] = 6, g.values[c] = 103;
                break;
            case ElementKind::Minus:
                g.cellCodes[c] = 6, g.values[c] = 104;
                break;
            case ElementKind::EqualCalcul:
                g.cellCodes[c] = 7, g.values[c] = uniform(-3, 6);
                break;
            case ElementKind::ColourTile:
                g.cellCodes[c] = uniform(1, 5), g.values[c] = 105;
                break;
            case ElementKind::ColourCalcul:
                // The text colour is taken from a basic tile already placed, so it matches at
                // least one tile on the board.
                g.cellCodes[c] = 6, g.values[c] = uniform(-3, 3),
                g.textColours[c] = colours[uniform(0, tiles - 1)];
                break;
            case ElementKind::Multiplication:
                g.cellCodes[c] = 9, g.values[c] = uniform(-2, 3);
                break;
            case ElementKind::WhiteColour:
                g.cellCodes[c] = 6, g.values[c] = 106;
                break;
            case ElementKind::Universal:
                g.cellCodes[c] = 21;
                break;
            case ElementKind::Teleport: {
                const int other = freeCell();
                if (other < 0) break;
                // The loop index gives each teleport draw its own number; rounds 0 and 2 give 1
                // and 3, so gaps are normal.
                g.cellCodes[c] = 20, g.values[c] = 1 + i;
                g.cellCodes[other] = 20, g.values[other] = 1 + i;
                break;
            }
            default:
                break;
        }
    }
    if (allowed(ElementKind::CalculCircle) && uniform(0, 2) == 0) {
        const int c = freeCell();
        if (c >= 0) g.cellCodes[c] = 16, g.values[c] = uniform(-3, 3);
    }

    // Random playout without circles; each tile leaves a circle next to where it ends.
    {
        const Level bare(size, g.cellCodes, g.values, g.textColours, g.clues);
        if (!bare.valid()) return std::nullopt;
        const MoveRules rules(bare);
        BoardState s = bare.initialState();
        // These are tries, not moves: a tile that cannot be picked or does not move still uses one
        // up.
        const int steps = uniform(options_.minLength, options_.maxLength + 2);
        for (int i = 0; i < steps; ++i) {
            const int t = uniform(0, s.tileCount - 1);
            if (!rules.pickable(s, t)) continue;
            const MoveResult r = rules.moveTile(s, t, kDirections[uniform(0, 3)]);
            if (r.moved()) s = r.next;
        }
        for (int t = 0; t < s.tileCount; ++t) {
            const MoverState& tile = s.tiles[t];
            if (!tile.present() || tile.colourTile() || bare.movers()[t].black) continue;
            // Only one direction is tried per tile, so a blocked or off-board neighbour leaves
            // that tile without a circle. The cell must be empty in the starting layout as well as
            // free of tiles at the end of the playout.
            const Direction d = kDirections[uniform(0, 3)];
            const int c = neighbour(size, tile.cell, d);
            if (c < 0 || g.cellCodes[c] != 0 || s.tileAt(c) >= 0) continue;
            const bool white = allowed(ElementKind::WhiteCircle) && uniform(0, 3) == 0;
            if (!white && !isPlayColour(tile.colour)) continue;
            // A tile ending with colour 3 and number 2 leaves code 13 with value 2, or code 10
            // with value 2 when the circle is white.
            g.cellCodes[c] = white ? 10 : 10 + tile.colour;
            g.values[c] = tile.number;
        }
    }

    const Level level(size, g.cellCodes, g.values, g.textColours, g.clues);
    if (!level.valid() || level.goalCircles() == 0) return std::nullopt;
    // goalCircles is a bit mask, so its set bits are counted against minCircles.
    if (std::popcount(level.goalCircles()) < options_.minCircles) return std::nullopt;
    Solver solver(level);
    SolveOptions so;
    so.maxStates = options_.solverStates;
    so.maxLength = options_.maxLength;
    so.countStateCap = options_.solverStates;
    const SolveReport report = solver.solve(so);
    if (!report.solved()) return std::nullopt;
    const int length = static_cast<int>(report.moves.size());
    // The playout does not fix the length, as random moves can wander: a board played for 8 steps
    // may be solvable in 2 and is dropped when minLength is 3.
    if (length < options_.minLength || length > options_.maxLength) return std::nullopt;
    // Hint ranks from the erase order of the shortest solution found.
    int rank = 0;
    // eraseOrder holds circle indices, which are mapped to cells here: an order of 2, 0 gives
    // circle 2 rank 1 and circle 0 rank 2. Circles that are not erased keep 0.
    for (int c : report.eraseOrder) g.clues[level.circles()[c].cell] = ++rank;
    g.length = length;
    g.solutions = report.solutionCount;
    g.solutionsCapped = report.solutionCountCapped;
    return g;
}

}  // namespace vulmek::solver
