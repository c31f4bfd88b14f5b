// Side-by-side replay of the model and the game.
#include "Replay.h"

#include "BoardViews.h"
#include "MoveRules.h"

namespace vulmek::differential {

using namespace solver;

std::string Disagreement::str() const {
    std::string s = step == 0 ? "as laid out:" : "after move " + std::to_string(step) + ":";
    for (const std::string& d : differences) s += "\n    " + d;
    return s;
}

Level modelLevel(const std::string& catalogue, const levels::LevelRecord& r) {
    const BoardSize size = levels::boardColumns(catalogue) == 7 ? BoardSize::Large7x9 : BoardSize::Small6x6;
    return Level(size, r.LevelChosen, r.ValueChosen, r.ColorTextChosen, r.ClueChosen);
}

std::optional<Disagreement> replay(GameSession& game, const std::string& catalogue, const levels::LevelRecord& record,
                                   const std::vector<Move>& moves, std::string& error) {
    const Level level = modelLevel(catalogue, record);
    const MoveRules rules(level);
    if (!game.play(catalogue, record.name, error)) return std::nullopt;
    BoardState s = level.initialState();
    LabelMarks marks;
    int messages = 0;  // move-impossible messages the game has shown so far
    auto compare = [&](int step, bool message) -> std::optional<Disagreement> {
        const auto dump = game.dump();
        auto diffs = differences(level, modelView(level, s, marks), gameView(dump));
        const int shown = dump.contains("message") ? dump["message"].value("shown", 0) : 0;
        if (step > 0 && (shown > messages) != message)
            diffs.push_back(std::string("move-impossible message: model ") + (message ? "shown" : "none") +
                            ", game " + (shown > messages ? "shown" : "none"));
        messages = shown;
        if (diffs.empty()) return std::nullopt;
        return Disagreement{step, diffs};
    };
    if (auto d = compare(0, false)) return d;
    for (std::size_t k = 0; k < moves.size(); ++k) {
        const MoveResult r = rules.swipe(s, moves[k].cell, moves[k].direction);
        // A move settles in about 1 s, a teleport in 2; the message takes about 1.5 s to
        // fade in and out, and no second one starts while it shows.
        const bool message = r.status == MoveStatus::RefusedWithMessage || r.message;
        const double settle = r.teleported || message ? 2.0 : 1.0;
        if (!game.swipe(moves[k].cell, moves[k].direction, settle, error)) return std::nullopt;
        marks.update(level, s, r);
        if (r.moved()) s = r.next;
        if (auto d = compare(static_cast<int>(k + 1), message)) return d;
        if (s.won(level)) break;
    }
    return std::nullopt;
}

std::vector<Move> randomMoves(const Level& level, std::mt19937_64& random, int length) {
    const MoveRules rules(level);
    BoardState s = level.initialState();
    std::vector<Move> out;
    for (int k = 0; k < length && !s.won(level); ++k) {
        std::vector<std::pair<Move, bool>> options;  // move, accepted
        for (int t = 0; t < s.tileCount; ++t) {
            if (!rules.pickable(s, t)) continue;
            for (Direction d : kDirections)
                options.push_back({Move{s.tiles[t].cell, d}, rules.moveTile(s, t, d).moved()});
        }
        std::vector<std::pair<Move, bool>> accepted, refused;
        for (auto& o : options) (o.second ? accepted : refused).push_back(o);
        const bool refuse = refused.size() && (accepted.empty() || random() % 5 == 0);
        const auto& pool = refuse ? refused : accepted;
        if (pool.empty()) break;
        const Move m = pool[random() % pool.size()].first;
        out.push_back(m);
        const MoveResult r = rules.swipe(s, m.cell, m.direction);
        if (r.moved()) s = r.next;
    }
    return out;
}

std::string moveList(const std::vector<Move>& moves) {
    std::string s;
    for (const Move& m : moves) s += "swipe " + std::to_string(m.cell) + " " + std::string(directionName(m.direction)) + "\n";
    return s;
}

}  // namespace vulmek::differential
