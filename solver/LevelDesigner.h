// Designed levels: a board is planned as the routes its tiles take, not scattered.
//
// Each candidate starts from a plan. The tiles are laid out close together and take
// their turns one after the other; a tile walks a short route, and every special tile
// it must use is put on the cell it is about to enter, with its operand chosen then;
// its circle is put where the route ends, with the number and colour the tile has on
// arrival. Elements are only put on cells no earlier route has entered, so the plan
// stays a solution; later routes may run through the cells of circles erased and
// tiles gone before them, which is what makes the order of the tiles matter. The
// plan is replayed through the real move rules before the solver looks at it.
//
// The solver then measures the candidate (DesignMeasures): shortest length, the
// share of first moves that still win, whether some order of the tiles fails, the
// strategies of the shortest solutions, and for every special element whether the
// level needs it. Candidates that break a rule of good levels are dropped: a required
// kind that is not necessary, a tile that never moves, an element that can go without
// changing the shortest length (one marked decoy may stay where the schedule allows
// it). The best survivors are then improved by hill-climbing: small changes (move a
// circle or special by one cell, change a number by one) are kept while they bring the
// measures nearer the level's target.
//
// Everything is driven by the seed: the same brief gives the same levels.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Level.h"
#include "LevelAnalysis.h"
#include "LevelGenerator.h"

namespace vulmek::solver {

// The four arrays of a level record on one board size.
struct DesignBoard {
    BoardSize size = BoardSize::Small6x6;
    std::vector<int> codes, values, textColours, clues;

    static DesignBoard empty(BoardSize size);
    Level level() const { return Level(size, codes, values, textColours, clues); }
    bool operator==(const DesignBoard&) const = default;
};

// The special kind of the element at a cell, or nothing for an empty cell, a basic
// tile and a coloured circle.
std::optional<ElementKind> kindAt(const DesignBoard& board, int cell);
// The special kinds on the board, each once, in ElementKind order.
std::vector<ElementKind> kindsOf(const DesignBoard& board);
// The board without the element at `cell` (both tiles of a teleport pair).
DesignBoard withoutElement(const DesignBoard& board, int cell);
// The board without any element of `kind`.
DesignBoard withoutKind(const DesignBoard& board, ElementKind kind);
// Cells of the special elements (one per teleport pair), in cell order.
std::vector<int> specialCells(const DesignBoard& board);
// A text equal for two boards exactly when they hold the same elements up to a
// translation and the mirror images (and, on the square board, the diagonal ones).
std::string canonicalKey(const DesignBoard& board);
// Hint ranks 1, 2, ... on the circles in the order `eraseOrder` (circle indices of
// board.level()) erases them; all other ranks 0.
void setHintRanks(DesignBoard& board, const std::vector<int>& eraseOrder);

struct DesignKindUse {
    ElementKind kind = ElementKind::Calcul;
    int count = 0;
    bool necessary = false;       // without every element of the kind: unsolvable or longer
    bool usedByShortest = false;  // the shortest solution found meets one of them
};

// What the designer measures on a board. Field names follow the level analysis.
struct DesignMeasures {
    bool solved = false, proven = false;
    int length = 0;
    int tiles = 0, circles = 0;
    int firstMoves = 0, winningFirstMoves = 0;
    double t = 0;
    int tileOrders = 0, failingTileOrders = 0;
    bool interacts = false;
    int strategies = 0;
    bool strategiesCapped = false;
    std::vector<DesignKindUse> kinds;
    int lowerBound = 0;               // the heuristic's bound at the start
    double deadEndShare = 0;          // of the reachable boards explored
    std::vector<int> idleTiles;       // mover indices that never move in the shortest solution
    std::vector<int> removable;       // cells whose element can go without changing the length
    std::vector<int> unusedSpecials;  // cells of specials the shortest solution never meets
    double score = 0;
    std::vector<Move> solution;
    std::vector<int> eraseOrder;
    std::size_t work = 0;  // boards the searches stored (the cost of measuring)
    // The simulated player (PlayerModel.h), when measured: the careful player's win
    // share, the slipping player's moves to a first win, and whether its bound is loose.
    bool played = false;
    double carefulWins = 0, playerEffort = 0;
    bool playerUpper = false;
    BoardPacking packing;
    StraightWalks straight;

    const DesignKindUse* kind(ElementKind k) const;
};

struct MeasureOptions {
    std::size_t maxStates = 200'000;  // per solve
    int maxLength = 60;
    bool firstMoves = true;  // T
    bool strategies = true;
    std::size_t strategyNodes = 150'000;
    int strategyCap = 20;
    std::size_t deadEnds = 5'000;  // reachable boards explored for the dead-end share (0 = none)
    bool player = true;            // play the board with the simulated player
    int playerAttempts = 150;      // per run (the report plays PlayerParams' attempts)
};

DesignMeasures measureDesign(const DesignBoard& board, const MeasureOptions& options = {});

// What one level should be.
struct DesignBrief {
    BoardSize size = BoardSize::Small6x6;
    std::vector<ElementKind> require;  // must be present and necessary
    std::vector<ElementKind> allow;    // may be present (require is always allowed)
    int minTiles = 1, maxTiles = 2;
    int minCircles = 1, maxCircles = 2;
    int minLength = 1, maxLength = 10;
    double minT = 0, maxT = 1;
    double score = 10;
    bool wantInteraction = false;
    bool decoy = false;  // one removable element may stay
    // Every special kind on the board necessary, not only the required ones (the
    // tutorials and the levels right after them: each kind there is one being taught).
    bool everyKindNecessary = false;
    // Routes on which a tile that can set its count right again (a plus, minus, equal,
    // equal-calcul or multiplication tile on its way, or a white colour tile that ends
    // its count) cannot make up for a wrong first move: the tiles have one order (as on
    // a finale), such a tile moves after the others, and it starts beside an earlier
    // tile's start where the fewest empty cells surround it, so it has few first moves
    // at all and its one forward step is blocked until the tile before it has gone.
    bool fixedCounts = false;
    // A puzzle, not a walk (the block levels, finales and spikes): tiles start side by
    // side and routes hug the elements already placed; a candidate whose erasing tiles
    // mostly walk straight is refused; the distance grows for a board the careful
    // player always wins, for straight walks and for a scattered board (puzzlePenalty).
    bool puzzle = false;
    std::uint64_t seed = 1;
    int candidates = 4000;  // plans tried at most
    int survivors = 10;     // plans passing the rules before the search stops drawing
    int climbSteps = 40;    // hill-climbing changes tried per kept survivor
    int keep = 3;           // results returned (best first), for the caller's deduplication and choice
    int climbed = 4;        // survivors improved by hill-climbing (the best ones)
    // Solver work (boards stored) after which no more plans are drawn once one passed
    // (four times that when none has).
    std::size_t workBudget = 40'000'000;
};

struct DesignResult {
    DesignBoard board;
    DesignMeasures measures;
    double distance = 0;  // to the target (0 = on target)
    int decoyCell = -1;   // the removable element kept as a decoy, or -1
};

struct DesignReport {
    std::vector<DesignResult> results;  // best first, distinct boards
    int candidates = 0;                 // plans drawn
    int planned = 0;                    // plans that replayed as solutions
    int survivors = 0;                  // plans that passed every rule
    int climbs = 0;                     // hill-climbing changes measured
    std::size_t work = 0;               // boards the searches stored
};

class LevelDesigner {
  public:
    // `accept` sees every board before it is measured (the catalogue's cell codes...).
    using Accept = std::function<bool(const DesignBoard&)>;
    explicit LevelDesigner(DesignBrief brief, Accept accept = {});

    DesignReport design();
    // Variants of `base` a few changes away, of similar difficulty, different from it.
    DesignReport vary(const DesignBoard& base, double baseScore);

    // How far the measures are from the target (0 = every target met).
    double distance(const DesignMeasures& m) const;
    // The rules every kept level obeys; decoyCell gets the one removable element allowed.
    bool acceptable(const DesignBoard& board, const DesignMeasures& m, int* decoyCell = nullptr) const;
    // A design made for another level, taken for this one: it must pass this level's
    // rules (and its Accept); its distance and decoy are then this level's.
    std::optional<DesignResult> adopt(const DesignResult& design) const;
    // A design measured again by the level analysis (`analyse`, the figures the level
    // report shows): its measures become the analysis's (reportedMeasures), and it is
    // taken for this level only when it passes this level's rules on them and the
    // report's own checks: every special kind on the board necessary (decided, not left
    // open by a cap) and used by the shortest solution, no element removable but the
    // one decoy this level may keep.
    std::optional<DesignResult> admit(const DesignResult& design, const LevelAnalysis& analysis) const;
    bool tInBand(double t) const { return t >= brief_.minT - 1e-9 && t <= brief_.maxT + 1e-9; }
    // The score counts as on target within 10 points, as the level report counts it.
    bool scoreNear(double score) const { return std::abs(score - brief_.score) <= kScoreNear + 1e-9; }
    // Both targets a design passing the rules can still miss: T within its band and the
    // score near its target.
    bool meetsTargets(const DesignMeasures& m) const { return tInBand(m.t) && scoreNear(m.score); }
    static constexpr double kScoreNear = 10;

    const DesignBrief& brief() const { return brief_; }

  private:
    std::optional<DesignBoard> plan(std::uint64_t seed, int& stage) const;
    std::optional<DesignBoard> mutate(const DesignBoard& board, std::uint64_t seed) const;
    DesignResult climb(DesignResult start, std::uint64_t seed, int& climbs, std::size_t& work) const;
    std::optional<DesignResult> evaluate(const DesignBoard& board, std::size_t& work) const;
    // The result moved to the middle of the grid when it still passes as well.
    DesignResult centred(const DesignResult& result, std::size_t& work) const;

    DesignBrief brief_;
    Accept accept_;
    MeasureOptions measure_;
};

// The designs of one block put in rising order of score. designs[i] was made for the
// level of slots[i], the block's levels in play order. A pair where the earlier level
// holds the harder design is swapped when each design passes the other level's rules
// (LevelDesigner::adopt) and the two levels miss no more T bands, and no more score
// targets, than before; the designs are otherwise left where they are. Each swap removes at least one such
// pair, so the result is reached in a bounded number of steps and depends only on the inputs. Returns the
// number of swaps.
int orderByScore(const std::vector<const LevelDesigner*>& slots, std::vector<DesignResult>& designs);

// One design per level of a block, chosen so that the block rises. options[i] holds the
// designs made for the block's i-th level (in play order), each passing that level's
// rules, best first. The choice has the most pairs of consecutive levels whose scores
// do not fall, and among those the smallest sum of distances to the targets; a tie goes
// to the earlier options, so the choice depends only on the options. A design whose
// distance is more than `slack` above its level's best is not offered (a rising block
// is not worth a level far off its target). Returns the index chosen per level (-1 for
// a level without options; the levels either side of it are then not a pair).
std::vector<int> chooseRising(const std::vector<std::vector<DesignResult>>& options, double slack = 1.0);
// Pairs of consecutive levels whose scores do not fall, for the choice made.
int risingPairs(const std::vector<std::vector<DesignResult>>& options, const std::vector<int>& choice);
// As chooseRising, where one design may be offered to several levels: ids[i][j] names
// the design options[i][j] (equal ids, one design), and no design is chosen for two
// levels. Where the best choice takes a design twice, the one level that gives it up
// at the least cost (levels left with a design first, then rising pairs, then distance) is offered it no
// more, and the choice is made again, until every design is taken once at most.
std::vector<int> chooseRisingDistinct(const std::vector<std::vector<DesignResult>>& options,
                                      const std::vector<std::vector<int>>& ids, double slack = 1.0);

// One design per level of a block, the block's levels in play order: slots[i] is the
// i-th level, own[i] its own designs (each already passing its rules, best first).
// Each level is offered its own designs and then those of the other levels of the block
// that pass its rules (LevelDesigner::adopt), no design twice. A level offered designs
// within its T band is offered no design outside it; a level whose band tops out at
// 0.25 (a finale) is offered, when none is within, only the designs of its lowest T,
// and, where it does not require plus or minus tiles, no design holding them when
// others are left (those let a tile turn its count round and undo a wrong step). Of
// what is left, a level offered designs whose score is near its target is offered no
// design whose score is not (a block rising on a level far off its target misses a
// target to gain a pair). The choice is then chooseRisingDistinct's. Returns the design per level (none for a
// level with nothing offered) and, in `offered`, what each level was offered.
std::vector<std::optional<DesignResult>> chooseBlock(
    const std::vector<const LevelDesigner*>& slots, const std::vector<std::vector<DesignResult>>& own,
    double slack = 1.0, std::vector<std::vector<DesignResult>>* offered = nullptr);

// The brief aimed at its target score, for a level whose designs (measured, each
// passing its rules) all miss it. The designs tell how much effort a move of this level
// costs: the score's effort (designScore before it is squashed onto 0..100) over the
// length, the strategies' discount undone and the kinds' load taken out, their median.
// With the load of the required kinds alone (a different tile brings its equal tile, a
// plus tile its minus tile) the target's effort gives the length to aim at: the length
// band is narrowed to a few moves round it, within the brief's band, and no kind may
// come but the required ones, since every kind more adds to the load of every move.
DesignBrief aimedAtScore(const DesignBrief& brief, const std::vector<DesignMeasures>& designs);

// The designer's measures of a board with the level analysis's figures in their place
// (T and first moves, dead ends, bound, tile orders, strategies, kinds with their
// necessity and use, idle tiles, removable elements, score); the designer's own
// solution, erase order and unused specials stay.
DesignMeasures reportedMeasures(const DesignMeasures& own, const LevelAnalysis& analysis);

// The puzzle targets a design is measured against: the careful player wins at most
// this share of attempts, at most this share of elements stand alone, and at least
// this many neighbours per element.
inline constexpr double kAlwaysWon = 0.99, kMostIsolated = 0.25, kLeastNeighbours = 1.5;
// What a puzzle level's distance adds for missing them (0 when every one is met).
double puzzlePenalty(const DesignMeasures& m);

// The difficulty of a measured board on a 0..100 scale: the level analysis's score
// (difficultyScore) of these measures.
double designScore(const DesignMeasures& m);

}  // namespace vulmek::solver
