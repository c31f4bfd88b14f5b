// The measures of a level, from the solver's searches.
#include "LevelAnalysis.h"

#include <algorithm>
#include <chrono>

#include "BoardState.h"
#include "MoveRules.h"
#include "Solver.h"

namespace vulmek::solver {

std::string kindName(ElementKind kind) {
    const std::vector<std::string> names = elementKindNames();
    return names[static_cast<std::size_t>(kind)];
}

namespace {

ElementKind kindOf(const SpecialInfo& s) {
    if (s.labelColour != NoColour) return ElementKind::ColourCalcul;
    switch (s.kind) {
        case SpecialKind::ColourTile: return ElementKind::ColourTile;
        case SpecialKind::Calcul: return ElementKind::Calcul;
        case SpecialKind::Equal: return ElementKind::Equal;
        case SpecialKind::Different: return ElementKind::Different;
        case SpecialKind::Plus: return ElementKind::Plus;
        case SpecialKind::Minus: return ElementKind::Minus;
        case SpecialKind::EqualCalcul: return ElementKind::EqualCalcul;
        case SpecialKind::WhiteColour: return ElementKind::WhiteColour;
        case SpecialKind::Multiplication: return ElementKind::Multiplication;
        case SpecialKind::Teleport: return ElementKind::Teleport;
        case SpecialKind::Universal: return ElementKind::Universal;
    }
    return ElementKind::Calcul;
}

SolveOptions plainOptions(const AnalysisOptions& options) {
    SolveOptions so;
    so.maxStates = options.maxStates;
    so.countSolutions = false;
    return so;
}

KindUse& kindEntry(std::vector<KindUse>& kinds, ElementKind k) {
    for (KindUse& u : kinds)
        if (u.kind == k) return u;
    kinds.push_back(KindUse{k});
    return kinds.back();
}

}  // namespace

LevelAnalysis analyse(const Level& level, const AnalysisOptions& options) {
    const auto t0 = std::chrono::steady_clock::now();
    LevelAnalysis a;
    for (const SpecialInfo& s : level.specials()) ++kindEntry(a.kinds, kindOf(s)).count;
    for (const MoverInfo& m : level.movers())
        if (m.black) ++kindEntry(a.kinds, ElementKind::Black).count;
    for (const CircleInfo& c : level.circles()) {
        if (c.calcul) ++kindEntry(a.kinds, ElementKind::CalculCircle).count;
        else if (c.colour == White) ++kindEntry(a.kinds, ElementKind::WhiteCircle).count;
    }
    std::sort(a.kinds.begin(), a.kinds.end(), [](const KindUse& x, const KindUse& y) { return x.kind < y.kind; });
    if (!level.valid()) return a;

    Solver solver(level);
    const MoveRules& rules = solver.rules();
    const BoardState start = level.initialState();
    const int h0 = solver.heuristic().estimate(start);
    a.lowerBound = h0 >= Heuristic::kInfinite ? 0 : h0;
    const SolveReport main = solver.solve(plainOptions(options));
    a.expanded = main.expanded;
    a.solved = main.solved();
    a.proven = main.solved();
    if (a.solved) {
        a.length = static_cast<int>(main.moves.size());
        a.solution = main.moves;
        a.eraseOrder = main.eraseOrder;
    }

    // T: every board-changing first move, and whether a win remains after it.
    for (int tile = 0; tile < start.tileCount; ++tile) {
        if (!rules.pickable(start, tile)) continue;
        for (Direction d : kDirections) {
            const MoveResult r = rules.moveTile(start, tile, d);
            if (!r.moved() || r.next == start) continue;
            ++a.firstMoves;
            if (r.next.won(level)) {
                ++a.winningFirstMoves;
                continue;
            }
            const SolveReport after = solver.solveFrom(r.next, plainOptions(options));
            if (after.solved()) ++a.winningFirstMoves;
            else if (after.outcome == SolveOutcome::StateCapReached) ++a.undecidedFirstMoves;
        }
    }
    a.t = a.firstMoves ? double(a.winningFirstMoves) / double(a.firstMoves) : 0.0;

    a.score = difficultyScore(a);
    a.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return a;
}

double difficultyScore(const LevelAnalysis& a) {
    if (!a.solved) return 0;
    // Length and the share of first moves that lose; refined in the full analysis.
    const double lengthPart = std::min(1.0, double(a.length) / 40.0);
    const double trapPart = 1.0 - a.t;
    return std::clamp(100.0 * (0.6 * lengthPart + 0.4 * trapPart), 0.0, 100.0);
}

}  // namespace vulmek::solver
