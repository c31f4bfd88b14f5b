// Model and game views of a board and their comparison.
#include "BoardViews.h"

namespace vulmek::differential {

using namespace solver;

namespace {

// The game's view cannot tell the universal-merged body from any other colour.
std::string colourClass(int c) {
    // Gives the same word colourClassOfHex returns for a hex string outside its table, so a merged
    // tile compares equal in both views.
    return c == Lerp ? "other" : std::string(colourName(c));
}

std::string flag(bool b) {
    return b ? "true" : "false";
}

}  // namespace

// The lookup is exact, so the hex must be upper case and include its last two digits: "6CBDCFFF"
// gives "blue", while "6cbdcfff" or "6CBDCF" gives "other".
std::string colourClassOfHex(const std::string& hex) {
    static const std::map<std::string, std::string> names = {
        {"6CBDCFFF", "blue"},   {"8FE250FF", "green"}, {"E55E5EFF", "red"},   {"9986C1FF", "purple"},
        {"FAD15BFF", "orange"}, {"FFFFFFFF", "white"}, {"000000FF", "black"},
    };
    const auto it = names.find(hex);
    return it == names.end() ? "other" : it->second;
}

// Finds what the move did by comparing the specials before and after it: the first one present in
// before and gone from r.next decides the marks. The marks carry over from move to move, so the
// moves must be passed in the order they were played.
void LabelMarks::update(const Level& level, const BoardState& before, const MoveResult& r) {
    // A refused move leaves the marks as they were.
    if (!r.moved()) return;
    const int i = r.tile;
    const bool blackMover = level.movers()[i].black;
    for (int sp = 0; sp < static_cast<int>(level.specials().size()); ++sp) {
        if (!before.specialPresent(sp) || r.next.specialPresent(sp)) continue;
        switch (level.specials()[sp].kind) {
            case SpecialKind::Multiplication:
                // Rewrites every tile of the mover's colour; only a black mover reaches black tiles.
                if (blackMover) plainBlack.fill(false);
                return;
            case SpecialKind::EqualCalcul:
                // A black +1 landing on "=4" is marked and modelView then writes "4", not "+4";
                // for a mover that is not black the mark stays false.
                plainBlack[i] = blackMover;
                return;
            case SpecialKind::Calcul:
                plainBlack[i] = false;
                return;
            default:
                return;  // mode switches and colours write no number
        }
    }
    // Reached only when the move consumed no special. The mode is read from before, the state in
    // which the move began; a teleport or a move in equal mode keeps the mark.
    if (!r.teleported && !before.tiles[i].onEqual()) plainBlack[i] = false;  // a plain move counts
}

BoardView modelView(const Level& level, const BoardState& s, const LabelMarks& marks) {
    BoardView v;
    for (int i = 0; i < s.tileCount; ++i) {
        const MoverInfo& m = level.movers()[i];
        const MoverState& t = s.tiles[i];
        // Keyed by the cell the tile started on, not where it stands now: a tile laid out on 14
        // that moved to 15 stays under 14 with pos 15, which lets differences pair it with the
        // game's entry.
        TileView& tv = v.tiles[m.origin];
        tv.present = t.present();
        tv.pos = t.cell;
        // A black tile's label always carries a sign ("+0", "+2", "-1").
        tv.label = m.symbol != 0 || t.colourTile()                    ? ""
                   : m.black && t.number >= 0 && !marks.plainBlack[i] ? "+" + std::to_string(t.number)
                                                                      : std::to_string(t.number);
        tv.body = colourClass(m.black ? int(Black) : int(t.colour));
        tv.kind = t.colourTile() ? "colour" : m.black ? "black" : "basic";
        tv.onIncreasing = t.onIncreasing();
        tv.onEqual = t.onEqual();
        tv.isInvincible = t.invincible();
    }
    // Specials get only presence and cell. Their other fields keep the defaults, and differences
    // stops before reading them.
    for (int i = 0; i < static_cast<int>(level.specials().size()); ++i) {
        const SpecialInfo& sp = level.specials()[i];
        TileView& tv = v.tiles[sp.cell];
        tv.present = !sp.consumable() || s.specialPresent(i);
        tv.pos = sp.cell;
    }
    for (int c = 0; c < static_cast<int>(level.circles().size()); ++c) {
        const CircleInfo& ci = level.circles()[c];
        CircleView& cv = v.circles[ci.cell];
        cv.present = s.circlePresent(c);
        cv.label = ci.calcul ? "" : std::to_string(s.circleValue(level, c));
        // Calcul circles are left out of the count: two plain circles and one calcul circle, all
        // present, give 2.
        if (!ci.calcul && cv.present) ++v.numberCircle;
    }
    return v;
}

BoardView gameView(const nlohmann::ordered_json& dump) {
    BoardView v;
    if (dump.contains("tiles"))
        for (const auto& t : dump["tiles"]) {
            // The defaults apply only to missing keys; a key holding a value of the wrong type
            // makes value() throw. A missing pos becomes -1, which matches no cell of the model.
            TileView& tv = v.tiles[t.value("layout", -1)];
            tv.present = t.value("present", false);
            tv.pos = t.value("pos", -1);
            tv.label = t.value("label", "");
            tv.body = colourClassOfHex(t.value("body", ""));
            tv.kind = t.value("kind", "");
            tv.onIncreasing = t.value("onIncreasing", true);
            tv.onEqual = t.value("onEqual", false);
            tv.isInvincible = t.value("isInvincible", false);
        }
    if (dump.contains("circles"))
        for (const auto& c : dump["circles"]) {
            CircleView& cv = v.circles[c.value("pos", -1)];
            cv.present = c.value("present", false);
            cv.label = c.value("label", "");
        }
    // The model's count is never negative, so a dump without this key shows up as a difference.
    v.numberCircle = dump.value("numberCircle", -1);
    return v;
}

std::vector<std::string> differences(const Level& level, const BoardView& model, const BoardView& game) {
    std::vector<std::string> out;
    auto differ = [&](const std::string& what, const std::string& m, const std::string& g) {
        if (m != g) out.push_back(what + ": model " + m + ", game " + g);
    };
    // Tells movers from specials by layout cell; only the presence of a key matters.
    std::map<int, bool> mover;
    for (const MoverInfo& m : level.movers()) mover[m.origin] = true;
    for (const auto& [layout, mt] : model.tiles) {
        const std::string id = "tile laid out on " + std::to_string(layout);
        const auto it = game.tiles.find(layout);
        if (it == game.tiles.end()) {
            out.push_back(id + ": not in the game's board");
            continue;
        }
        const TileView& gt = it->second;
        differ(id + " present", flag(mt.present), flag(gt.present));
        // If either side says the tile is gone, its remaining fields mean nothing, so a presence
        // mismatch gives one line and not a string of them.
        if (!mt.present || !gt.present) continue;
        differ(id + " cell", std::to_string(mt.pos), std::to_string(gt.pos));
        if (!mover.count(layout)) continue;
        // An empty model label means the model states none (symbol and colour tiles), so whatever
        // the game shows there is accepted.
        if (!mt.label.empty()) differ(id + " label", mt.label, gt.label);
        differ(id + " body", mt.body, gt.body);
        differ(id + " kind", mt.kind, gt.kind);
        if (mt.kind != "colour") {
            differ(id + " onIncreasing", flag(mt.onIncreasing), flag(gt.onIncreasing));
            differ(id + " onEqual", flag(mt.onEqual), flag(gt.onEqual));
        }
        differ(id + " isInvincible", flag(mt.isInvincible), flag(gt.isInvincible));
    }
    // The loop above walks the model's tiles only, so this one catches tiles only the game has;
    // those the game marks as absent are ignored.
    for (const auto& [layout, gt] : game.tiles)
        if (!model.tiles.count(layout) && gt.present)
            out.push_back("tile laid out on " + std::to_string(layout) +
                          ": on the game's board, not in the model");
    for (const auto& [cell, mc] : model.circles) {
        const std::string id = "circle on " + std::to_string(cell);
        const auto it = game.circles.find(cell);
        if (it == game.circles.end()) {
            out.push_back(id + ": not in the game's board");
            continue;
        }
        differ(id + " present", flag(mc.present), flag(it->second.present));
        if (mc.present && it->second.present && !mc.label.empty())
            differ(id + " label", mc.label, it->second.label);
    }
    // Compares the model's tally of circles with the counter the game reports itself, so a wrong
    // counter shows even when every circle agrees.
    differ("numberCircle", std::to_string(model.numberCircle), std::to_string(game.numberCircle));
    return out;
}

}  // namespace vulmek::differential
