/*
 * Reduces the levels of a set to the figures its puzzle targets are judged on. One pass in play
 * order adds up sums and part/whole counts, follows the current run of equal needs, and collects
 * score, effort and length in three parallel vectors. After the pass the sums become means, and
 * the vectors go through ranking and plain correlation to give the partial rank correlation.
 */
#include "PuzzleTargets.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vulmek::tools {

namespace {

// Ranks count from 0 and tied values share the mean of their places. For {5, 3, 5} the order is 1,
// 0, 2: the 3 gets rank 0, and both fives, at places 1 and 2, get 1.5.
std::vector<double> ranks(const std::vector<double>& v) {
    std::vector<std::size_t> order(v.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
    std::vector<double> r(v.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
        for (std::size_t k = i; k <= j; ++k) r[order[k]] = (double(i) + double(j)) / 2.0;
        i = j + 1;
    }
    return r;
}

// Needs y to be as long as x. Fewer than two points, or a variable that does not vary, give 0
// instead of a division by zero.
double pearson(const std::vector<double>& x, const std::vector<double>& y) {
    const double n = double(x.size());
    if (x.size() < 2) return 0;
    const double mx = std::accumulate(x.begin(), x.end(), 0.0) / n;
    const double my = std::accumulate(y.begin(), y.end(), 0.0) / n;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0.0;
}

}  // namespace

double partialRankCorrelation(const std::vector<double>& x, const std::vector<double>& y,
                              const std::vector<double>& z) {
    const std::vector<double> rx = ranks(x), ry = ranks(y), rz = ranks(z);
    const double xy = pearson(rx, ry), xz = pearson(rx, rz), yz = pearson(ry, rz);
    // Falls to zero when z fully explains x or y, and the result is then 0. With xy = 0.8, xz =
    // 0.6 and yz = 0.5, d is 0.64 * 0.75 = 0.48 and the result 0.5 / 0.693, about 0.72.
    const double d = (1 - xz * xz) * (1 - yz * yz);
    return d > 1e-12 ? (xy - xz * yz) / std::sqrt(d) : 0.0;
}

PuzzleFigures puzzleFigures(const std::vector<PuzzleLevel>& levels) {
    PuzzleFigures f;
    std::vector<double> score, effort, length;
    int designed = 0;
    std::vector<solver::ElementKind> previous;
    int run = 0;
    std::string from;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const PuzzleLevel& l = levels[i];
        f.carefulMean += l.careful;
        f.slippingMean += l.slipping;
        score.push_back(l.score);
        effort.push_back(l.effort);
        length.push_back(l.length);
        f.upperEstimates += l.upperEstimate;
        // A run of one idea: neighbouring levels needing the same kinds, counted only
        // where the progression allows a kind the level does not need.
        const bool another = std::any_of(l.allowed.begin(), l.allowed.end(), [&](solver::ElementKind k) {
            return std::find(l.needs.begin(), l.needs.end(), k) == l.needs.end();
        });
        if (!another) {
            run = 0;
        } else {
            // A run of 0 means the level before had no other kind allowed, so a new run starts at
            // 1 even if the needs are equal.
            run = i > 0 && run > 0 && l.needs == previous ? run + 1 : 1;
            if (run == 1) from = l.name;
            if (run > f.longestRun) f.longestRun = run, f.runFrom = from, f.runTo = l.name;
        }
        previous = l.needs;
        // The means, the correlation and the run above take in samples too; the counts below cover
        // designed levels.
        if (l.sample) continue;
        ++designed;
        f.neighbours += l.neighbours;
        f.isolated += l.isolated;
        const bool always = l.careful >= 0.99;
        // The openings are meant to be won easily: they have their own target.
        if (l.number >= 34 && !l.opening) {
            ++f.alwaysWon.whole, f.alwaysWon.part += always;
            f.straight.whole += l.erasing, f.straight.part += l.straight;
        }
        if (l.peak) ++f.alwaysWonPeaks.whole, f.alwaysWonPeaks.part += always;
        if (l.opening) ++f.openingsClear.whole, f.openingsClear.part += l.length <= 10 && l.careful >= 0.9;
    }
    if (!levels.empty()) f.carefulMean /= double(levels.size()), f.slippingMean /= double(levels.size());
    if (designed) f.neighbours /= designed, f.isolated /= designed;
    f.partial = partialRankCorrelation(score, effort, length);
    return f;
}

}  // namespace vulmek::tools
