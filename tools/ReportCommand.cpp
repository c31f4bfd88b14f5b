// The report subcommand: every level of a set measured by the level analysis and set
// against its schedule entry, as Markdown, an SVG curve and an SVG contact sheet.
#include "ReportCommand.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <mutex>
#include <ostream>
#include <sstream>
#include <thread>

#include "BoardSvg.h"
#include "FileWrite.h"
#include "LevelAnalysis.h"
#include "LevelFormat.h"
#include "Options.h"
#include "Progression.h"
#include "PuzzleTargets.h"
#include "Schedule.h"
#include "Solutions.h"

namespace vulmek::tools {

namespace lv = vulmek::levels;
namespace fs = std::filesystem;
using solver::ElementKind;
using solver::LevelAnalysis;

namespace {

// A level's score counts as on target within this distance (the score is 0..100).
constexpr double kScoreTolerance = 10;
// A measured spike: a level this much harder than both its neighbours.
constexpr double kSpikeJump = 12;

// Filled in two steps: reportCommand sets the pointers, the number and the piece counts, then a
// worker thread fills `a`. The row owns neither the record nor the plan; both live in the
// SetReport that holds the row.
struct LevelRow {
    const lv::LevelRecord* record = nullptr;
    const ScheduledLevel* plan = nullptr;  // nullptr without a schedule entry
    int number = 0;                        // place in the progression
    int tiles = 0, circles = 0;
    LevelAnalysis a;
};

// The rows point into `file` and `schedule`, so neither may be changed or replaced once rows
// exist. The catalogue name also gives the names of the three files written for the set.
struct SetReport {
    std::string catalogue;
    lv::LevelFile file;
    std::optional<Schedule> schedule;
    std::vector<LevelRow> rows;
};

std::string fixed(double v, int digits) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(digits) << v;
    return s.str();
}

// percent(1, 4) gives "1/4 (25 %)". The 100.0 makes the division a floating one, and an empty
// whole gives "-" so that nothing is divided by zero.
std::string percent(int part, int whole) {
    if (whole == 0) return "-";
    return std::to_string(part) + "/" + std::to_string(whole) + " (" + fixed(100.0 * part / whole, 0) + " %)";
}

// Binary mode hands the parser the bytes as they are on disk. An empty file gives an empty text,
// which is different from the nullopt of a file that cannot be opened.
std::optional<std::string> readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool writeText(const fs::path& p, const std::string& text, std::ostream& err) {
    std::string error;
    if (writeFileSafely(p.string(), text, error)) return true;
    err << error << '\n';
    return false;
}

// Counts what the schedule's tile and circle bands are compared with. Codes 1 to 5 are tiles
// unless their value makes them a colour tile; codes 10 to 15 are circles whatever their value.
// ValueChosen may be shorter than LevelChosen, and a missing value reads as 0.
void countPieces(std::string_view catalogue, const lv::LevelRecord& r, int& tiles, int& circles) {
    tiles = circles = 0;
    const bool small = lv::boardColumns(catalogue) == 6;
    for (std::size_t i = 0; i < r.LevelChosen.size(); ++i) {
        const int c = r.LevelChosen[i];
        const int v = i < r.ValueChosen.size() ? r.ValueChosen[i] : 0;
        if ((c >= 1 && c <= 5 && v != lv::value::ColourTile) || c == lv::cell::BlackTile) ++tiles;
        if (c >= 10 && c <= 15) ++circles;
        (void)small;
    }
}

// The name test keeps old variants out: Level92old has progression number 92 as well, and would
// otherwise count twice or displace Level92 wherever rows are keyed by number. Names that are not
// level names have number 0 and fail the range test.
bool isRegular(const LevelRow& row) {
    return row.number >= 1 && row.number <= 100 && row.record->name.find("old") == std::string::npos;
}

// --- targets ------------------------------------------------------------------------

struct Targets {
    // Says whether the row was measured against a plan at all. Test it before the other fields:
    // they start as true, so all() also returns true for a sample or an unscheduled level.
    bool any = false;
    bool length = true, t = true, score = true, required = true, tiles = true, circles = true;
    bool all() const { return length && t && score && required && tiles && circles; }
};

// Compares a row's measurements with its schedule entry, one flag per target. An unsolved level
// misses its length target whatever length the analysis holds; the other targets are compared with
// the values as they stand.
Targets targetsOf(const LevelRow& row) {
    Targets m;
    if (!row.plan || row.plan->role == ScheduleRole::Sample) return m;
    m.any = true;
    const ScheduledLevel& p = *row.plan;
    m.length = row.a.solved && p.length.contains(row.a.length);
    m.t = p.t.contains(row.a.t);
    // Both ends count: a target of 50 accepts scores from 40 to 60.
    m.score = std::fabs(row.a.score - p.score) <= kScoreTolerance;
    m.tiles = p.tiles.contains(row.tiles);
    m.circles = p.circles.contains(row.circles);
    // A required kind has to be on the board and be necessary to the solution. A kind that is
    // absent from the analysis misses the target just as a decorative one does.
    for (ElementKind k : p.require) {
        const auto it = std::find_if(row.a.kinds.begin(), row.a.kinds.end(),
                                     [&](const solver::KindUse& u) { return u.kind == k; });
        if (it == row.a.kinds.end() || !it->necessary) m.required = false;
    }
    return m;
}

std::string mark(bool ok) {
    return ok ? "\u2713" : "\u2717";
}

// --- figures ------------------------------------------------------------------------

struct Spread {
    double min = 0, q1 = 0, median = 0, q3 = 0, max = 0, mean = 0;
    int n = 0;
};

Spread spreadOf(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    // Takes the value at the nearest place instead of interpolating, so each quartile is a value
    // some level really has. For {1, 2, 3, 4} the median is at lround(1.5) = 2, which is the 3.
    // The vector must be sorted and not empty, since size() - 1 would wrap round.
    auto at = [&](double q) { return v[static_cast<std::size_t>(std::lround(q * double(v.size() - 1)))]; };
    s.n = static_cast<int>(v.size());
    s.min = v.front(), s.max = v.back(), s.q1 = at(0.25), s.median = at(0.5), s.q3 = at(0.75);
    for (double x : v) s.mean += x;
    s.mean /= double(v.size());
    return s;
}

std::string spreadText(const Spread& s, int digits) {
    return "min " + fixed(s.min, digits) + ", quartiles " + fixed(s.q1, digits) + " / " +
           fixed(s.median, digits) + " / " + fixed(s.q3, digits) + ", max " + fixed(s.max, digits) +
           ", mean " + fixed(s.mean, digits);
}

// Builds the Kinds cell of one table row. A kind standing twice that is neither necessary nor met
// by the shortest solution reads "_name ×2_ (unused)", the italics enclosing the count but not the
// remark.
std::string kindsCell(const LevelAnalysis& a) {
    if (a.kinds.empty()) return "-";
    std::string s;
    for (const solver::KindUse& k : a.kinds) {
        std::string n = kindName(k.kind);
        if (k.count > 1 && k.kind != ElementKind::Teleport) n += " \u00d7" + std::to_string(k.count);
        // An undecided kind is handled first, so that a question the search left open is shown
        // with (?) and not in italics, which would claim that the level can do without it.
        if (!k.decided)
            n += " (?)";
        else if (!k.necessary)
            n = "_" + n + "_";
        if (!k.usedByShortest) n += " (unused)";
        s += (s.empty() ? "" : ", ") + n;
    }
    return s;
}

// Gives the numbers in ascending order, which the dip line and the alternating labels of the curve
// rely on.
std::vector<int> tutorialNumbers(const std::string& catalogue) {
    std::vector<int> out;
    for (int n = 1; n <= 100; ++n)
        if (lv::isTutorialLevel(catalogue, "Level" + std::to_string(n))) out.push_back(n);
    return out;
}

// Empty when no kind arrives at this level; curveSvg then leaves out the colon after the
// tutorial's number.
std::string tutorialCaption(const std::string& catalogue, int n) {
    std::string s;
    for (ElementKind k : kindsIntroducedAt(catalogue, n)) s += (s.empty() ? "" : ", ") + kindName(k);
    return s;
}

// --- the Markdown page ----------------------------------------------------------------

// The set's levels 1-100 as the puzzle targets see them, in play order.
std::vector<PuzzleLevel> puzzleLevels(const SetReport& set) {
    // Sorts pointers, so the set's rows keep their file order for the table and the contact sheet.
    // Unsolved levels are left out, which makes the levels on either side of one neighbours when
    // puzzleFigures counts a run.
    std::vector<const LevelRow*> rows;
    for (const LevelRow& r : set.rows)
        if (isRegular(r) && r.a.solved && r.number <= 100) rows.push_back(&r);
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->number < b->number; });
    std::vector<PuzzleLevel> out;
    for (const LevelRow* r : rows) {
        const LevelAnalysis& a = r->a;
        PuzzleLevel l;
        l.name = r->record->name;
        l.number = r->number;
        const ScheduledLevel* p = r->plan;
        l.sample = p && p->role == ScheduleRole::Sample;
        // Level100 closes its set as a finale even where it also carries a tutorial's
        // text (LevelBuildHard2nd): it is no small opening.
        l.opening =
            r->number < 100 && (p ? p->role == ScheduleRole::Tutorial || p->role == ScheduleRole::Practice
                                  : lv::isTutorialLevel(set.catalogue, l.name));
        // Peaks come from the schedule alone: without an entry a level is no peak, whereas
        // `opening` above falls back on the catalogue's tutorial list.
        l.peak = p && (p->role == ScheduleRole::Finale || p->spike);
        l.length = a.length;
        l.score = a.score;
        l.careful = a.player.careful.winShare;
        l.slipping = a.player.slipping.winShare;
        l.effort = a.player.slipping.movesToWin;
        l.upperEstimate = a.player.upperEstimate;
        l.straight = a.straight.straight;
        l.erasing = a.straight.erasingTiles;
        l.neighbours = a.packing.neighboursPerElement;
        l.isolated = a.packing.isolatedShare;
        // Keeps the order in which the analysis lists the kinds. puzzleFigures compares two
        // levels' needs element by element, so the same kinds in another order would end a run.
        for (const solver::KindUse& k : a.kinds)
            if (k.necessary) l.needs.push_back(k.kind);
        l.allowed = kindsAllowedAt(set.catalogue, r->number);
        out.push_back(std::move(l));
    }
    return out;
}

// Writes one bullet or more per target, each with its figure and the verdict of the matching
// PuzzleFigures method. A share with nothing to count prints "-" and still reads as met, because
// its value is 0; packing without a designed board reads as missed, since 0 neighbours is below
// 1.5.
std::string puzzleLines(const SetReport& set) {
    const PuzzleFigures f = puzzleFigures(puzzleLevels(set));
    auto share = [](const Share& s) { return percent(s.part, s.whole); };
    auto met = [](bool ok) { return ok ? std::string(" (met)") : std::string(" (missed)"); };
    std::ostringstream md;
    md << "- Simulated player (`solver/PlayerModel.h`), mean win share over levels 1-100: careful (no slips) "
       << fixed(100 * f.carefulMean, 1) << " %, slipping " << fixed(100 * f.slippingMean, 1) << " %"
       << (f.upperEstimates
               ? "; " + std::to_string(f.upperEstimates) +
                     " levels hold a kind its bound is loose on (marked *): there its figures are "
                     "upper estimates of the effort"
               : "")
       << "\n"
       << "- Levels 34-100 the careful player always wins (99 % of attempts or more; tutorials and the three "
          "levels after each apart), at most 30 %: "
       << share(f.alwaysWon) << met(f.alwaysWonMet())
       << "; finales and spikes, at most 25 %: " << share(f.alwaysWonPeaks) << met(f.peaksMet()) << "\n"
       << "- Score against the player's moves to a first win, L held fixed (partial rank correlation), at "
          "least 0.5: "
       << fixed(f.partial, 2) << met(f.partialMet()) << "\n"
       << "- Straight walks (erasing tiles of levels 34-100 that walk straight, meeting nothing, onto their "
          "circle), at most 10 %: "
       << share(f.straight) << met(f.straightMet()) << "\n"
       << "- Packing of the designed boards, at least 1.5 neighbours per element and at most 25 % isolated: "
       << fixed(f.neighbours, 2) << " and " << fixed(100 * f.isolated, 0) << " %" << met(f.packingMet())
       << "\n"
       << "- Longest run of one idea (neighbouring levels needing the same kinds where another is allowed), "
          "at most 6: "
       << f.longestRun << (f.longestRun ? " (" + f.runFrom + "-" + f.runTo + ")" : "") << met(f.runMet())
       << "\n"
       << "- Tutorials and the three levels after each small and clear (L 10 or less, the careful player "
          "wins 90 % or more): "
       << share(f.openingsClear) << met(f.openingsMet()) << "\n";
    return md.str();
}

// Puts the page together from finished analyses, so it may run only after the worker threads are
// joined. A first pass over the rows gathers the figures, later passes look at spikes, dips and
// schedule targets, and the last one writes the table.
std::string markdownPage(const SetReport& set) {
    std::ostringstream md;
    const std::string& cat = set.catalogue;
    md << "# " << cat << ": level report\n\n"
       << "Written by `vulmek-levels report`; every figure is measured by the level analysis "
          "(`solver/LevelAnalysis.h`) on the boards of `leveldata/"
       << cat << ".json`"
       << (set.schedule ? ", each level set against its entry in `leveldata/schedule/" + cat + ".json`" : "")
       << ".\n\n"
       << "![score and T against the level number](" << cat << "-curve.svg)\n\n"
       << "Boards: [contact sheet](" << cat << "-boards.svg).\n\n";

    // Figures first: they are what a designer reads before the table.
    std::vector<double> L, T, S, score;
    int interacting = 0, interactingAfter20 = 0, after20 = 0, interactingLast = 0, last = 0, unique = 0;
    int kindsPresent = 0, kindsNecessary = 0, kindsUsed = 0, idle = 0, removable = 0, regular = 0,
        unsolved = 0;
    // A map keyed by kind, so the line it feeds lists the kinds in the order of the enum whatever
    // order the levels bring them in.
    std::map<ElementKind, std::pair<int, int>> perKind;  // present, necessary
    const LevelRow* hardest = nullptr;
    const LevelRow* level100 = nullptr;
    for (const LevelRow& row : set.rows) {
        // Counted before the filter below, so unsolved old variants and levels above 100 are in
        // this number, while `regular` covers solved levels from 1 to 100.
        if (!row.a.solved) ++unsolved;
        if (!isRegular(row) || !row.a.solved) continue;
        ++regular;
        L.push_back(row.a.length);
        T.push_back(row.a.t);
        S.push_back(row.a.strategies);
        score.push_back(row.a.score);
        interacting += row.a.interacts;
        // The analysis flags are added as 0 or 1. Each share keeps its own count of levels as its
        // whole: Level21 is the first one here, and Level67 the first of the last third.
        if (row.number > 20) ++after20, interactingAfter20 += row.a.interacts;
        if (row.number > 66) ++last, interactingLast += row.a.interacts;
        unique += row.a.strategies == 1;
        idle += !row.a.idleTiles.empty();
        removable += !row.a.removable.empty();
        for (const solver::KindUse& k : row.a.kinds) {
            ++kindsPresent;
            kindsNecessary += k.necessary;
            kindsUsed += k.usedByShortest;
            perKind[k.kind].first++;
            perKind[k.kind].second += k.necessary;
        }
        // The strict comparison keeps the earlier row when two scores are equal. The pointer stays
        // null when no regular level was solved, and the line on the hardest level is then left
        // out.
        if (!hardest || row.a.score > hardest->a.score) hardest = &row;
        if (row.number == 100) level100 = &row;
    }
    md << "## Figures\n\n"
       << "- Levels: " << set.rows.size() << " (" << regular << " of the regular levels 1-100 measured"
       << (unsolved ? ", " + std::to_string(unsolved) + " without a solution found" : "") << ")\n"
       << "- L (shortest length): " << spreadText(spreadOf(L), 0) << "\n"
       << "- T (share of first moves that still win): " << spreadText(spreadOf(T), 2) << "\n"
       << "- Strategies: " << spreadText(spreadOf(S), 0) << "; a unique strategy in "
       << percent(unique, regular) << "\n"
       << "- Score: " << spreadText(spreadOf(score), 1) << "\n";
    if (hardest)
        md << "- Hardest level: " << hardest->record->name << " (score " << fixed(hardest->a.score, 1) << ")"
           << (level100 ? "; Level100 scores " + fixed(level100->a.score, 1) +
                              (level100 == hardest ? " and is the hardest" : " and is not the hardest")
                        : "")
           << "\n";
    md << "- Tiles interact (some order of the shortest plan's tiles fails): "
       << percent(interacting, regular) << "; after level 20 " << percent(interactingAfter20, after20)
       << "; last third " << percent(interactingLast, last) << "\n"
       << "- Special kinds present and necessary: " << percent(kindsNecessary, kindsPresent)
       << "; used by the shortest solution: " << percent(kindsUsed, kindsPresent) << "\n"
       << "- Levels with an idle tile: " << idle
       << "; with an element that could go (decoy or slack): " << removable << "\n";
    if (!perKind.empty()) {
        md << "- Necessary, per kind:";
        bool first = true;
        for (const auto& [k, c] : perKind) {
            md << (first ? " " : "; ") << kindName(k) << " " << c.second << "/" << c.first;
            first = false;
        }
        md << "\n";
    }
    // Spikes: scheduled ones and measured ones (harder than both neighbours by kSpikeJump).
    std::map<int, const LevelRow*> byNumber;
    // Keyed by number so that neighbours can be looked up; a number whose level is unsolved or
    // absent leaves a gap. The map also hands the levels over in play order.
    for (const LevelRow& row : set.rows)
        if (isRegular(row) && row.a.solved) byNumber[row.number] = &row;
    std::vector<std::string> measuredSpikes, scheduledSpikes;
    for (const auto& [n, row] : byNumber) {
        if (row->plan && row->plan->spike) scheduledSpikes.push_back(row->record->name);
        // Both neighbours must have been measured, so Level1, Level100 and a level beside a gap
        // cannot be measured spikes. Scores of 40, 55, 42 make the middle level a spike, since 55
        // reaches 52 and 54; with 44 on the right it would need 56 and is none.
        auto prev = byNumber.find(n - 1), next = byNumber.find(n + 1);
        if (prev != byNumber.end() && next != byNumber.end() &&
            row->a.score >= prev->second->a.score + kSpikeJump &&
            row->a.score >= next->second->a.score + kSpikeJump)
            measuredSpikes.push_back(row->record->name);
    }
    auto names = [](const std::vector<std::string>& v) {
        std::string s;
        for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
        return v.empty() ? std::string("none") : s;
    };
    md << "- Spikes (at most 8, one per level-unlock bonus): scheduled " << scheduledSpikes.size() << " ("
       << names(scheduledSpikes) << "); measured " << measuredSpikes.size() << " (a level "
       << fixed(kSpikeJump, 0) << " points above both neighbours: " << names(measuredSpikes) << ")\n";
    // The dip after each tutorial.
    std::string dips;
    int dipped = 0, tutorials = 0;
    // A tutorial is compared with the level just before it, and left out of the count when either
    // has no solution. Level1 has no predecessor, so it cannot take part.
    for (int t : tutorialNumbers(set.catalogue)) {
        auto at = byNumber.find(t), before = byNumber.find(t - 1);
        if (at == byNumber.end() || before == byNumber.end()) continue;
        ++tutorials;
        // An equal score is no dip; the list then shows ">=" between the tutorial's score and the
        // earlier one.
        const bool dip = at->second->a.score < before->second->a.score;
        dipped += dip;
        dips += (dips.empty() ? "" : ", ") + std::string("Level") + std::to_string(t) + " " +
                fixed(at->second->a.score, 1) + (dip ? " < " : " >= ") + fixed(before->second->a.score, 1);
    }
    if (tutorials) md << "- A dip at each tutorial: " << percent(dipped, tutorials) << " (" << dips << ")\n";
    md << puzzleLines(set);
    // Rising within blocks: the schedule's pairs (each block level with the next block level
    // or finale, a scheduled spike stepped over) whose score does not fall.
    if (set.schedule) {
        // Joins the schedule's pairs to the measured rows by address. This works because a row's
        // plan and the pairs both point to entries of this same schedule; a copy of the schedule
        // would match nothing.
        std::map<const ScheduledLevel*, const LevelRow*> byPlan;
        for (const auto& [n, row] : byNumber)
            if (row->plan) byPlan[row->plan] = row;
        int pairs = 0, rising = 0;
        for (const auto& [early, late] : risingPairs(*set.schedule)) {
            const auto a = byPlan.find(early), b = byPlan.find(late);
            // A pair with an unmeasured end is left out of the total instead of counting as a
            // fall.
            if (a == byPlan.end() || b == byPlan.end()) continue;
            ++pairs;
            rising += b->second->a.score >= a->second->a.score;
        }
        md << "- Rising within blocks (the next block level or finale at least as hard, a scheduled spike "
              "stepped over): "
           << percent(rising, pairs) << "\n";
        int met = 0, measured = 0, metL = 0, metT = 0, metScore = 0, metReq = 0;
        // Goes through the whole set, not just the regular levels: old variants and extras have
        // schedule entries of their own. Rows without a plan and samples drop out through `any`.
        for (const LevelRow& row : set.rows) {
            const Targets t = targetsOf(row);
            if (!t.any) continue;
            ++measured;
            // The first count also needs the tile and circle bands, which have no share of their
            // own here, so it can be lower than each of the shares that follow it.
            met += t.all(), metL += t.length, metT += t.t, metScore += t.score, metReq += t.required;
        }
        md << "- Targets met (samples not counted): all " << percent(met, measured) << "; L band "
           << percent(metL, measured) << "; T band " << percent(metT, measured) << "; score within "
           << fixed(kScoreTolerance, 0) << " " << percent(metScore, measured) << "; required kinds necessary "
           << percent(metReq, measured) << "\n";
        // Where the T band is missed, by role, with each level's T: the levels the
        // designer found no board in band for.
        std::string missed;
        // Samples are not in the list: targetsOf leaves their flags at true, so they would be
        // shown as meeting a band that was not checked.
        for (ScheduleRole role : {ScheduleRole::Tutorial, ScheduleRole::Practice, ScheduleRole::Block,
                                  ScheduleRole::Finale, ScheduleRole::Extra, ScheduleRole::Old}) {
            int of = 0;
            std::string list;
            for (const LevelRow& row : set.rows) {
                if (!row.plan || row.plan->role != role) continue;
                ++of;
                if (targetsOf(row).t) continue;
                // One entry reads like "Level14 0.62 [0.20-0.40]": the level, its T and the band
                // it fell outside.
                list += (list.empty() ? "" : ", ") + row.record->name + " " + fixed(row.a.t, 2) + " [" +
                        fixed(row.plan->t.min, 2) + "-" + fixed(row.plan->t.max, 2) + "]";
            }
            // A role the set does not use is left out, while a role whose levels all meet the band
            // is reported as "none of" and their number, so the reader can tell the two apart.
            if (!of) continue;
            missed += (missed.empty() ? "" : "; ") + std::string(roleName(role)) + " " +
                      (list.empty() ? "none of " + std::to_string(of) : list);
        }
        md << "- T band missed, by role: " << (missed.empty() ? "-" : missed) << "\n";
    }

    md << "\n## Levels\n\n"
       << "Kinds in _italics_ are not necessary (the level is solved as short without them); \"(unused)\" "
          "marks "
          "a kind the shortest solution does not meet; (?) a necessity the caps left open. Targets: "
       << mark(true) << " met, " << mark(false)
       << " missed, for L, T, score, required kinds and tile/circle "
          "counts. Player: the careful and the slipping player's win shares and the slipping player's "
          "moves to a first win (* an upper estimate: its bound is loose there). Walks: erasing tiles that "
          "walk straight onto their circle, of all erasing tiles. Packing: neighbours per element, isolated "
          "share.\n\n"
       << "| Level | Role | Kinds | L | T | Strategies | Interact | Score | Target | Targets | Player | "
          "Walks | "
          "Packing |\n"
       << "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    // One line for each row in file order, unsolved levels and old variants included. The cells
    // must stay in step with the header and the separator line above, or the columns shift.
    for (const LevelRow& row : set.rows) {
        const LevelAnalysis& a = row.a;
        const ScheduledLevel* p = row.plan;
        std::string role = p ? std::string(roleName(p->role)) : "-";
        if (p && p->spike) role += ", spike";
        if (p && p->decoy) role += ", decoy";
        if (p && !p->of.empty()) role += " of " + p->of;
        // Marks a level that carries a tutorial although its schedule entry gives it another role,
        // or that has no entry at all.
        if (lv::isTutorialLevel(cat, row.record->name) && (!p || p->role != ScheduleRole::Tutorial))
            role += " (tutorial)";
        // The question mark says that the length was not proven to be the shortest. With its band
        // the cell reads, for example, "7? [6-9]".
        std::string l = a.solved ? std::to_string(a.length) + (a.proven ? "" : "?") : "unsolved";
        std::string t = fixed(a.t, 2);
        std::string target = "-";
        std::string checks = "-";
        // Three cases: a designed level gets its bands, target score and marks; a sample shows its
        // score marked as such, without marks; a level without an entry keeps the "-" set above.
        if (p && p->role != ScheduleRole::Sample) {
            l += " [" + std::to_string(p->length.min) + "-" + std::to_string(p->length.max) + "]";
            t += " [" + fixed(p->t.min, 2) + "-" + fixed(p->t.max, 2) + "]";
            target = fixed(p->score, 0);
            const Targets m = targetsOf(row);
            checks = "L" + mark(m.length) + " T" + mark(m.t) + " score" + mark(m.score) + " kinds" +
                     mark(m.required) + " size" + mark(m.tiles && m.circles);
        } else if (p) {
            target = fixed(p->score, 0) + " (sample)";
        }
        // A "+" after the strategies means that their counting hit its cap. The Player cell holds
        // two win shares in per cent and the moves to a first win, and is "-" for a level the
        // simulated player did not play.
        md << "| " << row.record->name << " | " << role << " | " << kindsCell(a) << " | " << l << " | " << t
           << " | " << a.strategies << (a.strategiesCapped ? "+" : "") << " | "
           << (a.interacts ? "yes" : "no") << " | " << fixed(a.score, 1) << " | " << target << " | " << checks
           << " | "
           << (a.played ? fixed(100 * a.player.careful.winShare, 0) + " / " +
                              fixed(100 * a.player.slipping.winShare, 0) + " % / " +
                              fixed(a.player.slipping.movesToWin, 0) +
                              (a.player.slipping.winless ? "+" : "") + (a.player.upperEstimate ? " *" : "")
                        : "-")
           << " | " << a.straight.straight << "/" << a.straight.erasingTiles << " | "
           << fixed(a.packing.neighboursPerElement, 2) << ", " << fixed(100 * a.packing.isolatedShare, 0)
           << " % |\n";
    }
    return md.str();
}

// --- the curve ----------------------------------------------------------------------

std::string curveSvg(const SetReport& set) {
    // The plot inside the margins is 900 wide and 310 high. The scales below derive from these
    // numbers, so changing a margin moves grid, lines, points and axis labels together; the places
    // inside the legend are fixed by hand.
    const double W = 1000, H = 380, left = 50, right = 50, top = 30, bottom = 40;
    const double pw = W - left - right, ph = H - top - bottom;
    // A hundred levels span 99 steps, so Level1 falls on the left edge at 50 and Level100 on the
    // right edge at 950.
    auto x = [&](double n) { return left + (n - 1) / 99.0 * pw; };
    // SVG counts y downwards, hence the subtraction: a score of 0 lies at 340, 50 at 185 and 100
    // at 30. yT maps 0..1 to the same height, so the win share can be drawn on the scale of T.
    auto yScore = [&](double s) { return top + ph - s / 100.0 * ph; };
    auto yT = [&](double t) { return top + ph - t * ph; };
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
      << "\" viewBox=\"0 0 " << W << ' ' << H << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n"
      << "<text x=\"" << left << "\" y=\"18\" font-size=\"14\" font-weight=\"bold\">" << set.catalogue
      << ": difficulty score, T and the simulated player's win share by level</text>\n";
    // Grid and axes.
    for (int v = 0; v <= 100; v += 20) {
        s << "<line x1=\"" << left << "\" x2=\"" << left + pw << "\" y1=\"" << fixed(yScore(v), 1)
          << "\" y2=\"" << fixed(yScore(v), 1) << "\" stroke=\"#E4E4E4\"/>"
          << "<text x=\"" << left - 6 << "\" y=\"" << fixed(yScore(v) + 4, 1)
          << "\" text-anchor=\"end\" fill=\"#1F4E9A\">" << v << "</text>"
          << "<text x=\"" << left + pw + 6 << "\" y=\"" << fixed(yScore(v) + 4, 1) << "\" fill=\"#D2691E\">"
          << fixed(v / 100.0, 1) << "</text>\n";
    }
    for (int n = 10; n <= 100; n += 10)
        s << "<text x=\"" << fixed(x(n), 1) << "\" y=\"" << H - bottom + 16 << "\" text-anchor=\"middle\">"
          << n << "</text>";
    s << "<text x=\"" << left - 36 << "\" y=\"" << top - 8 << "\" fill=\"#1F4E9A\">score</text>"
      << "<text x=\"" << left + pw + 10 << "\" y=\"" << top - 8 << "\" fill=\"#D2691E\">T</text>"
      << "<text x=\"" << left + pw / 2 << "\" y=\"" << H - 6 << "\" text-anchor=\"middle\">level</text>\n";
    // Tutorials.
    int labelRow = 0;
    // The two label rows lie 12 apart, at y 40 and 52. labelRow counts the tutorials drawn, not
    // the level numbers, so two tutorials in succession get different rows even when both numbers
    // are even.
    for (int t : tutorialNumbers(set.catalogue)) {
        // Labels alternate between two rows so that close tutorials stay readable; near
        // the right edge they end at their line.
        const bool atRight = t > 85;
        s << "<line x1=\"" << fixed(x(t), 1) << "\" x2=\"" << fixed(x(t), 1) << "\" y1=\"" << top
          << "\" y2=\"" << top + ph << "\" stroke=\"#7A9A3A\" stroke-dasharray=\"4 3\"/>"
          << "<text x=\"" << fixed(x(t) + (atRight ? -3 : 3), 1) << "\" y=\""
          << top + 10 + 12 * (labelRow++ % 2) << "\" fill=\"#5A7A1A\" font-size=\"10\""
          << (atRight ? " text-anchor=\"end\"" : "") << ">"
          << "tutorial " << t;
        const std::string caption = tutorialCaption(set.catalogue, t);
        if (!caption.empty()) s << ": " << xmlEscape(caption);
        s << "</text>\n";
    }
    // The lines join their points in the order of this vector, so it has to be sorted by level
    // number; in file order they could run backwards. A level without a solution gets no point,
    // and the line passes straight over it.
    std::vector<const LevelRow*> rows;
    for (const LevelRow& r : set.rows)
        if (isRegular(r) && r.a.solved) rows.push_back(&r);
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->number < b->number; });
    // `value` turns a row into a y coordinate that is already scaled, so the caller picks yT or
    // yScore. `extra` is written into the tag as it is and must hold complete attributes.
    auto polyline = [&](auto value, const char* colour, const char* extra) {
        s << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"1.6\" " << extra
          << " points=\"";
        for (const LevelRow* r : rows) s << fixed(x(r->number), 1) << ',' << fixed(value(*r), 1) << ' ';
        s << "\"/>\n";
    };
    // Written apart from the polyline helper because rows without a schedule entry have to be
    // skipped. SVG paints in document order, so the target line comes first and the measured lines
    // lie over it.
    if (set.schedule) {
        s << "<polyline fill=\"none\" stroke=\"#9DB3D9\" stroke-width=\"1.2\" stroke-dasharray=\"5 3\" "
             "points=\"";
        for (const LevelRow* r : rows)
            if (r->plan) s << fixed(x(r->number), 1) << ',' << fixed(yScore(r->plan->score), 1) << ' ';
        s << "\"/>\n";
    }
    polyline([&](const LevelRow& r) { return yT(r.a.t); }, "#D2691E", "stroke-opacity=\"0.8\"");
    // The simulated player beside the score: the share of attempts it wins with its slips.
    polyline([&](const LevelRow& r) { return yT(r.a.player.slipping.winShare); }, "#2E8B57",
             "stroke-opacity=\"0.7\" stroke-dasharray=\"2 2\"");
    polyline([&](const LevelRow& r) { return yScore(r.a.score); }, "#1F4E9A", "");
    for (const LevelRow* r : rows) {
        const bool sample = r->plan && r->plan->role == ScheduleRole::Sample;
        const bool spike = r->plan && r->plan->spike;
        const bool finale = r->plan && r->plan->role == ScheduleRole::Finale;
        // The order decides when a level is more than one thing: a finale that is also a spike is
        // drawn in the spike colour. An ordinary level shares the finale's blue and differs by its
        // smaller radius.
        const char* fill = spike ? "#C0392B" : finale ? "#1F4E9A" : sample ? "#FFFFFF" : "#1F4E9A";
        s << "<circle cx=\"" << fixed(x(r->number), 1) << "\" cy=\"" << fixed(yScore(r->a.score), 1)
          << "\" r=\"" << (spike || finale || sample ? 3.2 : 1.8) << "\" fill=\"" << fill
          << "\" stroke=\"#1F4E9A\"><title>" << r->record->name << ": score " << fixed(r->a.score, 1)
          << ", T " << fixed(r->a.t, 2) << ", L " << r->a.length << "</title></circle>";
    }
    // Legend.
    const double ly = top + ph + 30;
    // The group is moved as a whole to y 366, below the level numbers. The sample entries repeat
    // the colours and dash patterns used above and have to be changed with them.
    s << "\n<g font-size=\"10\" transform=\"translate(" << left + 20 << ' ' << ly - 4 << ")\">"
      << "<line x1=\"0\" x2=\"18\" y1=\"0\" y2=\"0\" stroke=\"#1F4E9A\" stroke-width=\"1.6\"/><text x=\"22\" "
         "y=\"3\">score</text>"
      << "<line x1=\"70\" x2=\"88\" y1=\"0\" y2=\"0\" stroke=\"#9DB3D9\" stroke-dasharray=\"5 3\"/><text "
         "x=\"92\" y=\"3\">target</text>"
      << "<line x1=\"140\" x2=\"158\" y1=\"0\" y2=\"0\" stroke=\"#D2691E\"/><text x=\"162\" y=\"3\">T</text>"
      << "<line x1=\"340\" x2=\"358\" y1=\"0\" y2=\"0\" stroke=\"#2E8B57\" stroke-dasharray=\"2 2\"/><text "
         "x=\"362\" y=\"3\">player's win share (with slips)</text>"
      << "<circle cx=\"190\" cy=\"0\" r=\"3.2\" fill=\"#1F4E9A\"/><text x=\"197\" y=\"3\">finale</text>"
      << "<circle cx=\"245\" cy=\"0\" r=\"3.2\" fill=\"#C0392B\" stroke=\"#1F4E9A\"/><text x=\"252\" "
         "y=\"3\">spike</text>"
      << "<circle cx=\"295\" cy=\"0\" r=\"3.2\" fill=\"#FFFFFF\" stroke=\"#1F4E9A\"/><text x=\"302\" "
         "y=\"3\">sample</text>"
      << "</g>\n</svg>\n";
    return s.str();
}

// --- the contact sheet ------------------------------------------------------------------

std::string contactSheet(const SetReport& set) {
    const int columns = lv::boardColumns(set.catalogue), rows = lv::boardRows(set.catalogue);
    // Sizes are in SVG units. A 6 x 6 board is 96 wide, so a sheet of ten is 10 * 106 + 10 = 1070
    // wide; the 34 in the height leaves room for the title and the 26 holds the two caption lines
    // under each board.
    const double cell = 16, gap = 10, caption = 26;
    const double bw = columns * cell, bh = rows * cell;
    const int perRow = 10;
    const int count = static_cast<int>(set.rows.size());
    // Rounds up, so that 101 boards get 11 rows and the last one is not cut off. No levels give no
    // rows.
    const int sheetRows = (count + perRow - 1) / perRow;
    const double W = perRow * (bw + gap) + gap, H = 34 + sheetRows * (bh + caption + gap) + gap;
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
      << "\" viewBox=\"0 0 " << W << ' ' << H << "\" font-family=\"sans-serif\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#F4F4F0\"/>\n"
      << "<text x=\"" << gap << "\" y=\"22\" font-size=\"15\" font-weight=\"bold\">" << set.catalogue
      << ": every board</text>\n";
    for (int i = 0; i < count; ++i) {
        const LevelRow& row = set.rows[static_cast<std::size_t>(i)];
        // The remainder picks the column and the whole quotient the row: board 23, counted from 0,
        // stands in column 3 of row 2.
        const double x = gap + (i % perRow) * (bw + gap), y = 34 + (i / perRow) * (bh + caption + gap);
        s << boardSvg(set.catalogue, *row.record, x, y, cell) << '\n';
        // Drops the leading "Level", so Level92old is captioned "92old". The name must have at
        // least five characters, since substr throws when it starts past the end.
        std::string line1 = row.record->name.substr(5);
        if (row.plan) line1 += " " + std::string(roleName(row.plan->role));
        if (row.plan && row.plan->spike) line1 += " spike";
        std::string line2 = row.a.solved ? "L " + std::to_string(row.a.length) + "  T " + fixed(row.a.t, 2) +
                                               "  " + fixed(row.a.score, 0)
                                         : "unsolved";
        s << "<text x=\"" << x << "\" y=\"" << y + bh + 10 << "\" font-size=\"9\" font-weight=\"bold\">"
          << xmlEscape(line1) << "</text><text x=\"" << x << "\" y=\"" << y + bh + 21
          << "\" font-size=\"8.5\" fill=\"#444\">" << xmlEscape(line2) << "</text>\n";
    }
    s << "</svg>\n";
    return s.str();
}

// --- inputs -------------------------------------------------------------------------

// A schedule directory gives the catalogue files beside it (its parent directory); a
// catalogue file gives the schedule in the schedule/ directory beside it, when there is one.
struct Input {
    // An empty schedule path stands for a catalogue without one; the level path is set in each
    // entry.
    fs::path levels, schedule;
};

// Turns the command line's paths into pairs of files without opening them. A path that leads
// nowhere sets `faults` and the others are still used; `faults` is never reset here, so earlier
// faults of the caller survive.
std::vector<Input> inputsOf(const std::vector<std::string>& args, std::ostream& err, bool& faults) {
    std::vector<Input> out;
    for (const std::string& a : args) {
        const fs::path p(a);
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            // Goes through the known catalogue names rather than the directory's entries, so the
            // sets come in a fixed order on each system and other files in the folder are ignored.
            for (std::string_view c : lv::kCatalogueNames) {
                const fs::path sched = p / (std::string(c) + ".json");
                if (!fs::exists(sched, ec)) continue;
                out.push_back({p.parent_path().empty() ? fs::path("..") / (std::string(c) + ".json")
                                                       : p.parent_path() / (std::string(c) + ".json"),
                               sched});
            }
            if (out.empty()) err << a << ": no schedule of a catalogue in this directory\n", faults = true;
        } else if (fs::exists(p, ec)) {
            // For leveldata/LevelBuild.json this looks for leveldata/schedule/LevelBuild.json. A
            // missing schedule is no fault: the empty path makes the report leave out the
            // comparison.
            const fs::path sched = p.parent_path() / "schedule" / p.filename();
            out.push_back({p, fs::exists(sched, ec) ? sched : fs::path()});
        } else {
            err << a << ": cannot open\n";
            faults = true;
        }
    }
    return out;
}

// Links the files reportCommand writes for each set, so the names here must match the ones used
// there. The comparison of sets follows when at least one easy set and its hard counterpart are
// both present.
std::string indexPage(const std::vector<SetReport>& sets) {
    std::ostringstream md;
    md << "# Level report\n\n"
       << "Written by `vulmek-levels report leveldata/schedule --out docs/levels` (see `docs/levels.md`). "
          "One page "
          "per set:\n\n";
    for (const SetReport& s : sets)
        md << "- [" << s.catalogue << "](" << s.catalogue << ".md): " << s.rows.size() << " levels, [curve]("
           << s.catalogue << "-curve.svg), [boards](" << s.catalogue << "-boards.svg)\n";
    md << "\n";
    for (const SetReport& s : sets) md << "![" << s.catalogue << "](" << s.catalogue << "-curve.svg)\n\n";
    // The hard set of each part against its easy set, level by level.
    auto scores = [](const SetReport& s) {
        // Keyed by level number so that two sets can be compared at the same place; an unsolved
        // level has no entry and takes no part.
        std::map<int, double> m;
        for (const LevelRow& r : s.rows)
            if (isRegular(r) && r.a.solved) m[r.number] = r.a.score;
        return m;
    };
    std::map<std::string, const SetReport*> by;
    for (const SetReport& s : sets) by[s.catalogue] = &s;
    bool header = false;
    for (auto [easy, hard] :
         {std::pair{"LevelBuild", "LevelBuildHard"}, std::pair{"LevelBuild2nd", "LevelBuildHard2nd"}}) {
        // Reporting a single set is normal, so a pair with one half absent is skipped. The heading
        // is written by the first complete pair, which avoids a heading with nothing under it.
        if (!by.count(easy) || !by.count(hard)) continue;
        if (!header) md << "## Hard sets against easy sets\n\n", header = true;
        const auto e = scores(*by[easy]), h = scores(*by[hard]);
        int both = 0, harder = 0;
        double diff = 0;
        std::string blocks;
        // Each mean covers the levels that set has solved within the 20 numbers, even where the
        // other set lacks that number. A block in which either set has no level at all is left
        // out.
        for (int from = 1; from <= 100; from += 20) {
            double se = 0, sh = 0;
            int ne = 0, nh = 0;
            for (int n = from; n < from + 20; ++n) {
                if (e.count(n)) se += e.at(n), ++ne;
                if (h.count(n)) sh += h.at(n), ++nh;
            }
            if (ne && nh)
                blocks += (blocks.empty() ? "" : "; ") + std::to_string(from) + "-" +
                          std::to_string(from + 19) + ": " + fixed(se / ne, 1) + " / " + fixed(sh / nh, 1);
        }
        // Unlike the block means, this counts just the numbers both sets have solved. Level 7 at
        // 30 in the easy set and 42 in the hard one adds 1 to `harder` and 12 to `diff`; a hard
        // set that is easier on the whole gives a negative average.
        for (const auto& [n, sc] : e)
            if (h.count(n)) ++both, harder += h.at(n) > sc, diff += h.at(n) - sc;
        md << "- " << hard << " against " << easy << ": harder at " << percent(harder, both)
           << " of the level numbers, by " << (both ? fixed(diff / both, 1) : "-")
           << " points on average; mean score per 20 levels (easy / hard): " << blocks << "\n";
    }
    return md.str();
}

}  // namespace

// Works in strict stages: read the options, load the files, build the rows, measure them in
// parallel, then write the pages. Returns 0 when all went well, the parser's code when it stops at
// the options, and 1 when an input was faulty, a level had no solution or a page could not be
// written.
int reportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> paths;
    std::string outDir;
    // hardware_concurrency may return 0 when the number of cores is unknown; the max keeps one
    // thread in that case.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    solver::AnalysisOptions options;
    {
        // The parser lives just for this block. Its options write into variables declared outside,
        // which is why those come first.
        auto app = cli::makeApp("vulmek-levels report",
                                "The level report of each set: a Markdown page with every level measured "
                                "against its schedule entry, an SVG curve of score and T, a contact sheet of "
                                "the boards, and an index page comparing the sets.");
        app->add_option("INPUTS", paths,
                        "a schedule folder (leveldata/schedule: the catalogue files beside it) or catalogue "
                        "files (each set against leveldata/schedule/<Catalogue>.json when there is one)")
            ->required();
        app->add_option("--out", outDir, "the folder the pages are written to, e.g. docs/levels")
            ->required()
            ->type_name("DIR");
        cli::addNumber(*app, "--jobs", jobs, 1u, 1024u, "measure on N threads (default: every core)");
        // The type is given explicitly because the limits 1 and SIZE_MAX have different types,
        // from which the compiler could not deduce a single T.
        cli::addNumber<std::size_t>(*app, "--max-states", options.maxStates, 1, SIZE_MAX,
                                    "give up a search after N boards");
        if (auto code = cli::parse(*app, args, out, err)) return *code;
    }
    bool faults = false;
    std::vector<SetReport> sets;
    for (const Input& in : inputsOf(paths, err, faults)) {
        SetReport set;
        const auto text = readText(in.levels);
        if (!text) {
            err << in.levels.string() << ": cannot open\n";
            faults = true;
            continue;
        }
        std::vector<lv::LevelError> errors;
        set.file = lv::parseLevelFile(*text, in.levels.filename().string(), errors);
        // A mistake in a file does not stop the run: what the parser could read is still reported,
        // and `faults` turns the exit code into 1 at the end.
        for (const auto& e : errors) err << e.str() << '\n';
        if (!errors.empty()) faults = true;
        // Board size, progression and output names all depend on the catalogue, so a file that
        // names no known one cannot be reported.
        if (!lv::isCatalogue(set.file.catalogue)) continue;
        set.catalogue = set.file.catalogue;
        if (!in.schedule.empty()) {
            if (const auto st = readText(in.schedule)) {
                std::vector<ScheduleError> se;
                set.schedule = parseSchedule(*st, in.schedule.filename().string(), se);
                for (const auto& e : se) err << e.str() << '\n';
                if (!se.empty()) faults = true;
            }
        }
        sets.push_back(std::move(set));
    }
    // Rows point into the files, which stay where they are from here on.
    for (SetReport& set : sets) {
        for (const lv::LevelRecord& r : set.file.levels) {
            LevelRow row;
            row.record = &r;
            // The entry is found by level name and stays owned by the schedule. Without a schedule
            // or without an entry the plan is null, which the page and the drawings check before
            // using it.
            row.plan = set.schedule ? set.schedule->find(r.name) : nullptr;
            // A name that is not a level name gets 0, which isRegular refuses, so the row appears
            // in the table but not in the figures or the curve.
            row.number = progressionNumber(r.name).value_or(0);
            countPieces(set.catalogue, r, row.tiles, row.circles);
            set.rows.push_back(row);
        }
    }
    // Points to the rows in place, so no row may be added to a set from here on: a growing vector
    // would leave these pointers dangling.
    std::vector<std::pair<std::string, LevelRow*>> queue;
    for (SetReport& set : sets)
        for (LevelRow& row : set.rows) queue.emplace_back(set.catalogue, &row);
    // The biggest boards first, so that the longest analyses do not come last on one core.
    std::stable_sort(queue.begin(), queue.end(), [](const auto& a, const auto& b) {
        return a.second->tiles + a.second->circles > b.second->tiles + b.second->circles;
    });
    std::atomic<std::size_t> next{0};
    std::mutex printing;
    auto worker = [&] {
        // The atomic counter gives each index to one thread, and a thread that finishes early
        // takes the next level at once. Each thread passes the end of the queue once and stops
        // there.
        for (std::size_t i = next++; i < queue.size(); i = next++) {
            auto& [catalogue, row] = queue[i];
            // Runs outside the lock, since it is the long part and writes to a row no other thread
            // touches. The mutex guards the progress line, which keeps lines whole; they appear in
            // the order in which the analyses end.
            row->a = solver::analyse(modelLevel(catalogue, *row->record), options);
            std::lock_guard<std::mutex> lock(printing);
            out << catalogue << '/' << row->record->name << ": L " << row->a.length << ", T "
                << fixed(row->a.t, 2) << ", score " << fixed(row->a.score, 1) << " ("
                << fixed(row->a.seconds, 1) << " s)\n";
        }
    };
    std::vector<std::thread> threads;
    // Starts no more threads than there are levels: 8 jobs for 3 levels give 3 threads. An empty
    // queue still gets one, which finds nothing to do and ends.
    for (unsigned j = 0; j < std::min<std::size_t>(jobs, std::max<std::size_t>(1, queue.size())); ++j)
        threads.emplace_back(worker);
    // The pages read the rows without a lock, so all threads must have finished before the first
    // page is built.
    for (std::thread& t : threads) t.join();

    std::error_code ec;
    // Creates missing parent folders too, and a folder that already exists is not an error. The
    // error code version reports a failure as a message instead of an exception.
    fs::create_directories(outDir, ec);
    if (ec) {
        err << outDir << ": cannot create the directory (" << ec.message() << ")\n";
        return 1;
    }
    const fs::path dir(outDir);
    for (const SetReport& set : sets) {
        // The || stops at the first file that cannot be written, and the run ends there with 1.
        // Files written before it stay in place.
        if (!writeText(dir / (set.catalogue + ".md"), markdownPage(set), err) ||
            !writeText(dir / (set.catalogue + "-curve.svg"), curveSvg(set), err) ||
            !writeText(dir / (set.catalogue + "-boards.svg"), contactSheet(set), err))
            return 1;
    }
    if (!writeText(dir / "README.md", indexPage(sets), err)) return 1;
    // Unsolved levels are named after the pages are written, so the report exists and shows them
    // even though the exit code is 1.
    for (const SetReport& set : sets)
        for (const LevelRow& row : set.rows)
            if (!row.a.solved) {
                err << set.catalogue << '/' << row.record->name << ": no solution found\n";
                faults = true;
            }
    return faults ? 1 : 0;
}

}  // namespace vulmek::tools
