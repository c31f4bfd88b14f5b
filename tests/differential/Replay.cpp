// Side-by-side replay of the model and the game.
#include "Replay.h"

#include "BoardViews.h"
#include "MoveRules.h"
#include "PlayLine.h"

namespace vulmek::differential {

using namespace solver;

std::string Disagreement::str() const {
    std::string s = step == 0 ? "as laid out:" : "after step " + std::to_string(step) + ":";
    for (const std::string& d : differences) s += "\n    " + d;
    return s;
}

// Seven columns select the 7x9 board; any other count gives the 6x6 one.
Level modelLevel(const std::string& catalogue, const levels::LevelRecord& r) {
    const BoardSize size = levels::boardColumns(catalogue) == 7 ? BoardSize::Large7x9 : BoardSize::Small6x6;
    return Level(size, r.LevelChosen, r.ValueChosen, r.ColorTextChosen, r.ClueChosen);
}

std::vector<Step> asSteps(const std::vector<Move>& moves) {
    std::vector<Step> steps;
    for (const Move& m : moves) steps.push_back(Step{false, m});
    return steps;
}

// Wraps the swipes as steps without undo and hands them on, with no counts and no saved progress
// to write.
std::optional<Disagreement> replay(GameSession& game, const std::string& catalogue,
                                   const levels::LevelRecord& record, const std::vector<Move>& moves,
                                   std::string& error) {
    return replay(game, catalogue, record, asSteps(moves), error);
}

namespace {

// The parts of a dump that make the board: every tile and circle with all their
// fields, the occupied cells, the mode icons and the count of circles to erase.
nlohmann::ordered_json boardPart(const nlohmann::ordered_json& dump) {
    // Keys the dump lacks are left out here, so a part that disappears later is compared with null
    // and reported.
    nlohmann::ordered_json b;
    for (const char* key : {"tiles", "circles", "cells", "icons", "numberCircle"})
        if (dump.contains(key)) b[key] = dump[key];
    return b;
}

// Field by field, as dotted paths ("tiles.3.flags.isColor: start false, now true").
void jsonDifferences(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b,
                     const std::string& path, std::vector<std::string>& out) {
    // Two objects are walked by the keys of a. A key that b lacks is compared with null, so it
    // shows up unless a's value is null too.
    if (a.is_object() && b.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it)
            jsonDifferences(it.value(), b.contains(it.key()) ? b[it.key()] : nlohmann::ordered_json(),
                            path.empty() ? it.key() : path + "." + it.key(), out);
        return;
    }
    // Arrays are matched by index when their lengths agree. With different lengths they fall
    // through to the last line and give one entry holding both arrays whole.
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            jsonDifferences(a[i], b[i], path + "." + std::to_string(i), out);
        return;
    }
    if (a != b) out.push_back(path + ": start " + a.dump() + ", now " + b.dump());
}

std::vector<std::string> jsonDifferences(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
    std::vector<std::string> out;
    jsonDifferences(a, b, "", out);
    return out;
}

int levelNumber(const levels::LevelRecord& record) {
    // stoi throws when the title does not start with a number or the number is out of range; the
    // record's index is used then.
    try {
        return std::stoi(record.titre);
    } catch (...) {
        return record.index;
    }
}

// Called before the first move and again after a win, so that the two readings can be set against
// what the model expects the win to save.
SavedProgress readSaved(GameSession& game, int set, int level) {
    SavedProgress p;
    p.progress = game.storeInt(progressKey(set));
    p.playerScore = game.storeInt("PlayerScore");
    p.hintMark = game.storeInt(hintMarkKey(set, level));
    p.bonusMark = game.storeInt(bonusMarkKey(set, level));
    return p;
}

}  // namespace

// Each step is played in both the game and the model, and compare then checks the two boards. A
// failed game command also returns nullopt, as full agreement does, so the caller must look at
// error to tell them apart.
std::optional<Disagreement> replay(GameSession& game, const std::string& catalogue,
                                   const levels::LevelRecord& record, const std::vector<Step>& steps,
                                   std::string& error, ReplayCounts* counts, const SavedProgress* saved) {
    const Level level = modelLevel(catalogue, record);
    const int set = setOfCatalogue(catalogue);
    const int number = levelNumber(record);
    if (!game.play(catalogue, record.name, error)) return std::nullopt;
    // Written once the level is on screen: the screen before it (the level a tap
    // opened, perhaps an empty one, won at once) saves its own win every frame.
    if (saved) {
        game.storeSet(progressKey(set), saved->progress);
        game.storeSet("PlayerScore", saved->playerScore);
        game.storeSet(hintMarkKey(set, number), saved->hintMark);
        game.storeSet(bonusMarkKey(set, number), saved->bonusMark);
    }
    // Read after the optional write and before any step, so it is the true starting point for
    // endOfLevel whether or not the caller gave saved values.
    const SavedProgress before = readSaved(game, set, number);
    PlayLine line(level);
    std::vector<LabelMarks> marks{LabelMarks{}};  // one per board of the line
    ReplayCounts played;
    int messages = 0;  // move-impossible messages the game has shown so far
    // Reads line and marks by reference, so both must be brought up to date before each call. It
    // must also run after every step, because it keeps the message count that the next step is
    // measured against.
    auto compare = [&](int step, bool message) -> std::optional<Disagreement> {
        const auto dump = game.dump();
        auto diffs = differences(level, modelView(level, line.board(), marks.back()), gameView(dump));
        // The game reports a running total, so a message belongs to this step when the total has
        // grown: from 2 to 3 means one was shown. Step 0 skips the check but still sets the base
        // count.
        const int shown = dump.contains("message") ? dump["message"].value("shown", 0) : 0;
        if (step > 0 && (shown > messages) != message)
            diffs.push_back(std::string("move-impossible message: model ") + (message ? "shown" : "none") +
                            ", game " + (shown > messages ? "shown" : "none"));
        messages = shown;
        // One undo record per move not taken back.
        if (dump.contains("undo")) {
            // The default of -1 can never equal a move count, so a missing field is reported as a
            // difference.
            const long records = dump["undo"].value("records", -1L);
            if (records != static_cast<long>(line.moves()))
                diffs.push_back("undo records: model " + std::to_string(line.moves()) + ", game " +
                                std::to_string(records));
        }
        if (diffs.empty()) return std::nullopt;
        return Disagreement{step, diffs};
    };
    // The board as laid out, as the game tells it in full: taken back to the start, the
    // game must show exactly this again, fields the model does not state included.
    const auto startBoard = boardPart(game.dump());
    if (auto d = compare(0, false)) return d;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const int step = static_cast<int>(k + 1);
        if (steps[k].undo) {
            // Must be worked out before the line is shortened. An undo press with no moves left is
            // therefore not counted as a return to the start.
            const bool backToStart = line.moves() == 1;
            if (!game.undo(1.3, error)) return std::nullopt;
            line = line.undone();
            // The first entry belongs to the board as laid out and is never removed, so
            // marks.back() stays valid even when undo is pressed with nothing to take back.
            if (marks.size() > 1) marks.pop_back();
            ++played.undos;
            if (backToStart) ++played.backToStart;
            if (auto d = compare(step, false)) return d;
            // Also true after a press with nothing to take back, which must leave the start board
            // unchanged. This check looks at raw fields of the dump and comes after the model's
            // own comparison.
            if (line.moves() == 0) {
                const auto diffs = jsonDifferences(startBoard, boardPart(game.dump()));
                if (!diffs.empty()) {
                    std::vector<std::string> lines{
                        "taken back to the start, the game's board differs from its start:"};
                    lines.insert(lines.end(), diffs.begin(), diffs.end());
                    return Disagreement{step, lines};
                }
            }
            continue;
        }
        const Move m = steps[k].move;
        MoveResult r;
        // Kept apart from line for now, because the label marks below are updated from the board
        // as it was before the move.
        const PlayLine next = line.swiped(m.cell, m.direction, &r);
        // A move settles in about 1 s, a teleport in 2; the message takes about 1.5 s to
        // fade in and out, and no second one starts while it shows.
        const bool message = r.status == MoveStatus::RefusedWithMessage || r.message;
        // A teleport or a message gets 2 s, any other swipe 1 s. Comparing earlier could catch the
        // game in mid-animation.
        const double settle = r.teleported || message ? 2.0 : 1.0;
        if (!game.swipe(m.cell, m.direction, settle, error)) return std::nullopt;
        ++played.moves;
        // A refused swipe adds no marks, so one later undo still removes the marks of the last
        // move that really happened.
        if (r.moved()) {
            LabelMarks after = marks.back();
            after.update(level, line.board(), r);
            marks.push_back(after);
        }
        // Replaced before compare, which has to see the model's board after the move.
        line = next;
        if (auto d = compare(step, message)) return d;
        // Checked after compare, so the winning board itself has already been found equal. Steps
        // left in the list are not played.
        if (line.won()) {
            // The level end: the panel, what the win saved, and where the tap leads.
            game.wait(0.5);  // the win panel fades in
            // The expected values come from the model, given the store as it was before the first
            // step, not as the game has left it.
            const LevelEnd end = endOfLevel(number, before);
            std::vector<std::string> diffs;
            const auto dump = game.dump();
            // The defaults false and -1 are both failing values here, so a field absent from the
            // dump is reported instead of passing.
            if (!dump.value("levelIsend", false))
                diffs.push_back("level end: the game's level has not ended");
            if (dump.value("numberCircle", -1) != 0)
                diffs.push_back("level end: numberCircle " + std::to_string(dump.value("numberCircle", -1)));
            const SavedProgress got = readSaved(game, set, number);
            auto differ = [&](const char* what, int model, int real) {
                if (model != real)
                    diffs.push_back(std::string("level end: ") + what + ": model " + std::to_string(model) +
                                    ", game " + std::to_string(real));
            };
            differ(progressKey(set).c_str(), end.saved.progress, got.progress);
            differ("PlayerScore", end.saved.playerScore, got.playerScore);
            differ(hintMarkKey(set, number).c_str(), end.saved.hintMark, got.hintMark);
            differ(bonusMarkKey(set, number).c_str(), end.saved.bonusMark, got.bonusMark);
            // Noted before the tap, since after the last level the test is that the tap leaves
            // this screen.
            const std::string screen = dump.value("screen", std::string());
            game.tap(0.5);
            const auto after = game.dump();
            // With a next level its number must match exactly. Without one, any change of screen
            // is accepted.
            if (end.nextLevel > 0)
                differ("the level the tap opens", end.nextLevel, after.value("level", -1));
            else if (after.value("screen", std::string()) == screen)
                diffs.push_back("level end: the tap after the last level stays on " + screen);
            // The win is counted even if its level end differs. A replay that stopped at an
            // earlier disagreement or a failed command has returned already and adds nothing to
            // counts.
            ++played.wins;
            if (counts) counts->add(played);
            if (!diffs.empty()) return Disagreement{step, diffs};
            return std::nullopt;
        }
    }
    if (counts) counts->add(played);
    return std::nullopt;
}

// Plays the steps on a model line while drawing them, so each choice depends on the board and on
// the moves still open to undo. The same level and generator state give the same steps.
std::vector<Step> randomSteps(const Level& level, std::mt19937_64& random, int length) {
    PlayLine line(level);
    std::vector<Step> out;
    while (static_cast<int>(out.size()) < length && !line.won()) {
        const auto roll = random() % 16;
        // Rolls 0 to 3 of 16 mean undo, about one in four. With no moves to take back just roll 0
        // counts, one in sixteen, and rolls 1 to 3 become swipes.
        if (roll < 4 && (line.moves() > 0 || roll == 0)) {
            // An undo; one in four of them takes the level back to its start (and with
            // nothing to take back, the press does nothing).
            const std::size_t presses = roll == 1 ? std::max<std::size_t>(line.moves(), 1) : 1;
            for (std::size_t p = 0; p < presses; ++p) {
                out.push_back(Step{true, {}});
                // Followed on the model too, so the next swipe is drawn from the board the undo
                // leads back to.
                line = line.undone();
            }
            continue;
        }
        const std::vector<Move> one = randomMovesFrom(level, line.board(), random, 1);
        // Empty when no tile can be picked; since the board would not change, drawing again would
        // loop for ever.
        if (one.empty()) break;
        out.push_back(Step{false, one[0]});
        line = line.swiped(one[0].cell, one[0].direction);
    }
    return out;
}

std::vector<Move> randomMoves(const Level& level, std::mt19937_64& random, int length) {
    return randomMovesFrom(level, level.initialState(), random, length);
}

// The board is taken by value and played forward here, so the caller's stays as it was.
std::vector<Move> randomMovesFrom(const Level& level, BoardState s, std::mt19937_64& random, int length) {
    const MoveRules rules(level);
    std::vector<Move> out;
    for (int k = 0; k < length && !s.won(level); ++k) {
        std::vector<std::pair<Move, bool>> options;  // move, accepted
        for (int t = 0; t < s.tileCount; ++t) {
            // Tiles that cannot be picked give no options at all, not even as refused swipes.
            if (!rules.pickable(s, t)) continue;
            for (Direction d : kDirections)
                options.push_back({Move{s.tiles[t].cell, d}, rules.moveTile(s, t, d).moved()});
        }
        std::vector<std::pair<Move, bool>> accepted, refused;
        for (auto& o : options) (o.second ? accepted : refused).push_back(o);
        // A refused swipe is chosen when nothing is accepted, else one time in five. The second
        // draw is skipped when either list is empty, so changing the order of these tests changes
        // the moves a given seed produces.
        const bool refuse = refused.size() && (accepted.empty() || random() % 5 == 0);
        const auto& pool = refuse ? refused : accepted;
        if (pool.empty()) break;
        const Move m = pool[random() % pool.size()].first;
        out.push_back(m);
        // Played by cell, as the game receives it. After a refused swipe the board stays, and the
        // next round draws from the same options.
        const MoveResult r = rules.swipe(s, m.cell, m.direction);
        if (r.moved()) s = r.next;
    }
    return out;
}

// Writes the same command text that GameSession sends, one per line, so a printed list can be
// given to the runner to repeat the steps.
std::string stepList(const std::vector<Step>& steps) {
    std::string s;
    for (const Step& st : steps)
        s += st.undo ? std::string("call cancelFonction\n")
                     : "swipe " + std::to_string(st.move.cell) + " " +
                           std::string(directionName(st.move.direction)) + "\n";
    return s;
}

std::string moveList(const std::vector<Move>& moves) {
    std::string s;
    for (const Move& m : moves)
        s += "swipe " + std::to_string(m.cell) + " " + std::string(directionName(m.direction)) + "\n";
    return s;
}

}  // namespace vulmek::differential
