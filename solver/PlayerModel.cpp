/*
 * Estimates how hard a level is by letting a simulated player try it many times, once without
 * slips and once with them. Each attempt starts from the laid-out board and repeats the same
 * cycle: gather the accepted moves, pick one by the heuristic's bound or by a slip, then test the
 * new board for a win or a dead end. Ratings and the record of stuck boards carry over between the
 * attempts of one run, while the set of visited boards starts afresh with each attempt. All draws
 * come from one seeded generator, so adding or reordering a draw changes every later choice.
 */
#include "PlayerModel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "Heuristic.h"
#include "MoveRules.h"

namespace vulmek::solver {

namespace {

// splitmix64: the same numbers on every platform and standard library.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The shift keeps 53 bits, as many as a double holds exactly, so the largest result stays just
    // below 1.
    double unit() { return double(next() >> 11) * 0x1.0p-53; }  // [0, 1)
    // n must be above zero.
    int below(int n) { return int(next() % std::uint64_t(n)); }

  private:
    std::uint64_t state_;
};

bool looseBound(const Level& level) {
    if (level.hasCalculCircle()) return true;
    for (const MoverInfo& m : level.movers())
        if (m.black) return true;
    for (const SpecialInfo& s : level.specials())
        if (s.kind == SpecialKind::Multiplication || s.kind == SpecialKind::WhiteColour ||
            s.kind == SpecialKind::Universal)
            return true;
    return false;
}

// A move the player could make; bound is filled in only when the move is chosen by rating, and
// stays 0 on a slip.
struct Option {
    BoardState next;
    int bound = 0;
    bool won = false;
};

// The bound of every board the runs meet, kept across attempts: the player's rating of
// a board does not change, and most attempts walk the same few boards.
class Ratings {
  public:
    explicit Ratings(const MoveRules& rules) : heuristic_(rules), level_(rules.level()) {}
    int bound(const BoardState& s) {
        // Won boards are answered here and reach neither the cache nor the heuristic.
        if (s.won(level_)) return 0;
        auto it = cache_.find(s);
        if (it != cache_.end()) return it->second;
        const int h = heuristic_.estimate(s);
        // Once the cache is full, new boards are still rated but worked out again at each meeting,
        // so the cap costs time and not accuracy.
        if (cache_.size() < kCap) cache_.emplace(s, h);
        return h;
    }

  private:
    static constexpr std::size_t kCap = 400'000;
    Heuristic heuristic_;
    const Level& level_;
    std::unordered_map<BoardState, int, BoardStateHash> cache_;
};

}  // namespace

PlayerRun playAttempts(const Level& level, int length, const PlayerParams& params, double slip) {
    PlayerRun run;
    if (!level.valid()) return run;
    const MoveRules rules(level);
    Ratings ratings(rules);
    const BoardState start = level.initialState();
    const int startBound = ratings.bound(start);
    // No attempt is played from a start rated infinite: the run returns winless with its attempts
    // still at 0.
    if (startBound >= Heuristic::kInfinite) {
        run.winless = true;
        return run;
    }
    const int L = length > 0 ? length : std::max(1, startBound);
    // The product is cut to a whole number before the extra is added: factor 2.5, length 7 and
    // extra 4 give 17 + 4 = 21 moves.
    const int budget = std::max(1, int(params.budgetFactor * L) + params.budgetExtra);
    // The stream depends on the seed and on whether the player slips, so the two runs
    // of a level do not share their draws.
    Random random(params.seed * 0x9E3779B97F4A7C15ull + (slip > 0 ? 0xA5A5A5A5ull : 0x3C3C3C3Cull));

    struct Stuck {
        int restarts = 0, depth = 0;
        BoardState board;
    };
    std::unordered_map<BoardState, Stuck, BoardStateHash> stuck;
    std::unordered_set<BoardState, BoardStateHash> seen;
    std::vector<Option> options, all;
    std::vector<double> weights;
    long long totalMoves = 0, wonMoves = 0;

    for (int attempt = 0; attempt < params.attempts; ++attempt) {
        ++run.attempts;
        BoardState s = start;
        seen.clear();
        seen.insert(s);
        int moves = 0;
        enum class End { Won, Dead, Budget, Empty } end = End::Budget;
        while (true) {
            if (moves >= budget) {
                end = End::Budget;
                break;
            }
            options.clear();
            all.clear();
            for (int tile = 0; tile < s.tileCount; ++tile) {
                // moveTile does not check this itself, unlike swipe, so tiles that are gone or
                // became colour tiles must be dropped here.
                if (!rules.pickable(s, tile)) continue;
                for (Direction d : kDirections) {
                    const MoveResult r = rules.moveTile(s, tile, d);
                    if (!r.moved() || r.next == s) continue;
                    all.push_back(Option{r.next, 0, r.next.won(level)});
                }
            }
            if (all.empty()) {
                end = End::Empty;
                break;
            }
            // With slip at 0 the test stops before drawing, so a careful move uses one number from
            // the stream.
            const bool slips = slip > 0 && random.unit() < slip;
            if (slips) {
                // A slip ignores both the bound and the visited boards, so it can step back or
                // into a dead end.
                s = all[std::size_t(random.below(int(all.size())))].next;
            } else {
                for (Option& o : all) {
                    // A deliberate move never returns to a board of this attempt; when only
                    // visited or infinite boards remain, the attempt ends as Empty.
                    if (seen.count(o.next)) continue;
                    o.bound = o.won ? 0 : ratings.bound(o.next);
                    if (o.bound >= Heuristic::kInfinite) continue;
                    options.push_back(o);
                }
                if (options.empty()) {
                    end = End::Empty;
                    break;
                }
                int best = Heuristic::kInfinite;
                for (const Option& o : options) best = std::min(best, o.bound);
                weights.clear();
                double sum = 0;
                for (const Option& o : options) {
                    // The best option weighs 1 and the others fall off exponentially: at
                    // temperature 2, a bound 4 above the best weighs exp(-2), about 0.14.
                    // Subtracting best keeps the weights from all vanishing when every bound is
                    // large.
                    const double w = std::exp(-double(o.bound - best) / params.temperature);
                    weights.push_back(w);
                    sum += w;
                }
                // The draw is walked through the weights: with weights 1 and 0.5, a pick of 1.2
                // passes the first and lands on the second. The walk stops at the last option, so
                // rounding cannot carry it past the end.
                double pick = random.unit() * sum;
                std::size_t chosen = 0;
                while (chosen + 1 < options.size() && pick >= weights[chosen]) pick -= weights[chosen++];
                s = options[chosen].next;
            }
            ++moves;
            seen.insert(s);
            if (s.won(level)) {
                end = End::Won;
                break;
            }
            // Rated moves were already filtered on this bound, so this catches slips.
            if (ratings.bound(s) >= Heuristic::kInfinite) {
                end = End::Dead;
                break;
            }
        }
        totalMoves += moves;
        if (end == End::Won) {
            ++run.wins;
            wonMoves += moves;
            continue;
        }
        if (end == End::Dead) ++run.deadRestarts;
        if (end == End::Budget) ++run.budgetRestarts;
        if (end == End::Empty) ++run.emptyRestarts;
        // Failed attempts are grouped by the board they ended on; the depth kept is that of the
        // first one to end there.
        Stuck& st = stuck[s];
        if (st.restarts++ == 0) {
            st.board = s;
            st.depth = moves;
        }
    }
    run.winShare = run.attempts ? double(run.wins) / run.attempts : 0.0;
    run.winless = run.wins == 0;
    // Moves of failed attempts count here but not in movesPerWin: a loss after 10 moves and wins
    // after 14 and 12 give 36 / 2 = 18 against 26 / 2 = 13. Without a win this is the total of
    // moves played.
    run.movesToWin = double(totalMoves) / std::max(1, run.wins);
    run.movesPerWin = run.wins ? double(wonMoves) / run.wins : 0.0;
    std::vector<StuckBoard> boards;
    for (const auto& [board, st] : stuck) boards.push_back(StuckBoard{st.board, st.restarts, st.depth});
    // Most restarts first; ties by the board's bytes so the order never depends on hashing.
    std::sort(boards.begin(), boards.end(), [&](const StuckBoard& a, const StuckBoard& b) {
        if (a.restarts != b.restarts) return a.restarts > b.restarts;
        if (a.depth != b.depth) return a.depth < b.depth;
        std::vector<std::uint8_t> pa(std::size_t(BoardState::packedSize(level))), pb(pa.size());
        a.board.pack(level, pa.data());
        b.board.pack(level, pb.data());
        return pa < pb;
    });
    if (boards.size() > 3) boards.resize(3);
    run.stuck = std::move(boards);
    return run;
}

PlayerReport playLevel(const Level& level, int length, const PlayerParams& params) {
    const auto t0 = std::chrono::steady_clock::now();
    PlayerReport report;
    report.careful = playAttempts(level, length, params, 0.0);
    report.slipping = playAttempts(level, length, params, params.slip);
    report.upperEstimate = looseBound(level);
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return report;
}

}  // namespace vulmek::solver
