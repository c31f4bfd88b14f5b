// Undo through the real game: after every move the whole board is kept, and
// taking the moves back one press at a time must give back each board before
// it, down to the level's start: every tile's place, label, colours, picture,
// modes and contact area, every circle, and the count of circles to erase.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "PanelsSupport.h"
#include "board/GridMaker.h"
#include "play/Cancel.h"
#include "play/PlayCommon.h"
#include "play/PlayController.h"

namespace {

using panels::BoardShot;
using panels::GameRun;

size_t records(GameRun& g) {
    const vulmek::Cancel* c = g.sim.engine().instance<vulmek::Cancel>();
    return c ? c->moveCount() : 0;
}

// Plays the moves (runner lines), keeping the board before every move that left
// a record; then undoes one press at a time and compares with the kept boards.
void playAndUndoAll(GameRun& g, const std::vector<std::string>& moves, const std::string& what,
                    bool expectWin) {
    std::vector<BoardShot> before;
    const BoardShot start = panels::snapshot(g.sim.engine());
    for (const std::string& m : moves) {
        const size_t n = records(g);
        const BoardShot shot = panels::snapshot(g.sim.engine());
        if (!g.run(m)) return;
        if (m.rfind("swipe", 0) == 0) {
            g.run("wait 1.5");
            if (records(g) > n) before.push_back(shot);
        }
    }
    ASSERT_FALSE(before.empty()) << what << ": no move was made";
    if (expectWin) {
        ASSERT_TRUE(vulmek::PlayController::current(g.sim.engine()));
        EXPECT_EQ(vulmek::PlayController::current(g.sim.engine())->numberCircle(), 0)
            << what << ": the solution did not win";
    }
    for (size_t k = before.size(); k-- > 0;) {
        const size_t n = records(g);
        g.run("call cancelFonction");
        g.run("wait 1.5");
        ASSERT_EQ(records(g) + 1, n) << what << ": the undo of move " << k + 1
                                     << " did not take back one record";
        const std::string d = panels::differences(before[k], panels::snapshot(g.sim.engine()));
        ASSERT_TRUE(d.empty()) << what << ": after undoing move " << k + 1 << " of " << before.size() << ":\n"
                               << d;
    }
    EXPECT_EQ(records(g), 0u) << what;
    EXPECT_TRUE(panels::differences(start, panels::snapshot(g.sim.engine())).empty()) << what;
    // Nothing more to take back: a further press changes nothing.
    g.run("call cancelFonction");
    g.run("wait 1");
    EXPECT_TRUE(panels::differences(start, panels::snapshot(g.sim.engine())).empty()) << what;
}

// ---- every kind of move on both boards (fixtures in levels/kinds6 and levels/kinds7)

struct KindCase {
    const char* name;
    const char* levels;
    int set;
    int level;
    std::vector<std::string> moves;
};

std::ostream& operator<<(std::ostream& o, const KindCase& c) {
    return o << c.name;
}

class UndoKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(UndoKinds, EveryMoveTakenBackGivesBackTheBoardBeforeIt) {
    const KindCase& c = GetParam();
    GameRun g(c.levels);
    ASSERT_TRUE(g.run("play " + std::to_string(c.set) + " " + std::to_string(c.level)));
    playAndUndoAll(g, c.moves, c.name, false);
}

INSTANTIATE_TEST_SUITE_P(
    BothBoards, UndoKinds,
    ::testing::Values(
        // calcul, equal-calcul, minus mode, colour, black tile as calcul, equal mode,
        // erased circles, black tile taking plus mode, plain moves
        KindCase{"small_merges",
                 "tests/panels/levels/kinds6",
                 3,
                 2,
                 {"swipe 0 right", "swipe 3 right", "swipe 6 right", "swipe 9 right", "swipe 12 right",
                  "swipe 15 right", "swipe 18 right", "swipe 21 right", "swipe 24 right", "swipe 30 right",
                  "swipe 31 right", "swipe 32 up", "swipe 1 down", "swipe 16 right"}},
        // multiplication (black and basic), colour-calcul landing, teleport and the move after it
        KindCase{"small_multiplication_teleport",
                 "tests/panels/levels/kinds6",
                 3,
                 3,
                 {"swipe 0 right", "swipe 6 right", "swipe 12 right", "swipe 13 right", "swipe 14 left",
                  "swipe 18 right", "wait 1", "swipe 34 up", "swipe 28 left"}},
        // black tiles meeting black tiles (both vanish, the standing one's label is
        // rewritten by its own merge) and a black tile pushed at a basic tile
        KindCase{"small_black_on_black",
                 "tests/panels/levels/kinds6",
                 3,
                 4,
                 {"swipe 0 right", "swipe 6 right", "swipe 12 right", "swipe 18 right"}},
        KindCase{"large_black_on_black",
                 "tests/panels/levels/kinds7",
                 4,
                 4,
                 {"swipe 0 right", "swipe 7 right", "swipe 14 right", "swipe 21 right"}},
        // the mover goes back onto the colour-calcul tile it had landed on: that is no
        // new contact, so undoing the other tile's move brings back its circle
        KindCase{"small_back_onto_colour_calcul",
                 "tests/panels/levels/kinds6",
                 3,
                 6,
                 {"swipe 0 right", "swipe 6 right", "swipe 1 right"}},
        KindCase{"large_back_onto_colour_calcul",
                 "tests/panels/levels/kinds7",
                 4,
                 6,
                 {"swipe 0 right", "swipe 7 right", "swipe 1 right"}},
        // a red tile teleports from 30 to 54, walks on into the white colour tile at 47
        // and is taken back onto the teleport tile it left (which stays black: a tile
        // being put back repaints nothing)
        KindCase{"large_white_colour_back_onto_teleport",
                 "tests/panels/levels/kinds7",
                 4,
                 9,
                 {"swipe 31 left", "swipe 54 up"}},
        // two tiles of one colour enter one colour-calcul plus tile (one move, two
        // contacts), then multiplications by 0 and by -2
        KindCase{"small_two_on_colour_calcul_and_times_zero",
                 "tests/panels/levels/kinds6",
                 3,
                 7,
                 {"swipe 0 right", "swipe 1 right", "swipe 4 left", "swipe 3 left", "swipe 6 right",
                  "swipe 12 right", "swipe 13 right"}},
        KindCase{"large_two_on_colour_calcul_and_times_zero",
                 "tests/panels/levels/kinds7",
                 4,
                 7,
                 {"swipe 0 right", "swipe 1 right", "swipe 4 left", "swipe 3 left", "swipe 7 right",
                  "swipe 14 right", "swipe 15 right"}},
        // a black tile teleported, a tile merged into it on the partner, a third tile
        // refused by the held pair
        KindCase{"small_merge_into_teleported_black",
                 "tests/panels/levels/kinds6",
                 3,
                 8,
                 {"swipe 0 right", "wait 1", "swipe 23 left", "swipe 2 left", "swipe 22 up"}},
        KindCase{"large_merge_into_teleported_black",
                 "tests/panels/levels/kinds7",
                 4,
                 8,
                 {"swipe 0 right", "wait 1", "swipe 26 left", "swipe 2 left", "swipe 25 up"}},
        KindCase{"large_merges",
                 "tests/panels/levels/kinds7",
                 4,
                 2,
                 {"swipe 0 right", "swipe 3 right", "swipe 7 right", "swipe 10 right", "swipe 14 right",
                  "swipe 17 right", "swipe 21 right", "swipe 24 right", "swipe 28 right", "swipe 35 right",
                  "swipe 42 right", "swipe 43 right", "swipe 44 down", "swipe 49 right", "swipe 50 up"}},
        KindCase{"large_multiplication_teleport",
                 "tests/panels/levels/kinds7",
                 4,
                 3,
                 {"swipe 0 right", "swipe 7 right", "swipe 14 right", "swipe 15 right", "swipe 16 left",
                  "swipe 21 right", "wait 1", "swipe 33 up", "swipe 26 left"}}),
    [](const ::testing::TestParamInfo<KindCase>& i) { return std::string(i.param.name); });

// ---- the shipped levels: won by a shortest solution, then taken back move by move

struct ShippedLevel {
    const char* file;
    int set;
    const char* level;
};

std::ostream& operator<<(std::ostream& o, const ShippedLevel& c) {
    return o << c.file << " " << c.level;
}

std::vector<ShippedLevel> shippedLevels() {
    std::vector<ShippedLevel> out;
    static const std::pair<const char*, int> kFiles[] = {
        {"LevelBuild", 1}, {"LevelBuildHard", 2}, {"LevelBuild2nd", 3}, {"LevelBuildHard2nd", 4}};
    static std::vector<std::string> names;  // keeps the level names alive for the cases
    names.reserve(1000);
    for (auto [file, set] : kFiles) {
        const std::string path = std::string(VULMEK_SOURCE_DIR) + "/leveldata/" + file + ".json";
        std::ifstream in(path);
        if (!in) continue;
        const auto j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.contains("levels")) continue;
        for (const auto& l : j["levels"]) {
            names.push_back(l.value("name", std::string()));
            out.push_back({file, set, names.back().c_str()});
        }
    }
    return out;
}

class UndoShipped : public ::testing::TestWithParam<ShippedLevel> {};

TEST_P(UndoShipped, WonLevelTakenBackToItsStart) {
    const ShippedLevel& c = GetParam();
    const std::string path = std::string(VULMEK_SOURCE_DIR) + "/leveldata/" + c.file + ".json";
    // Levels whose shortest solution is out of the search's reach here are left to the long sweeps.
    const std::vector<std::string> moves = panels::solution(path, c.level, 300000);
    if (moves.empty()) GTEST_SKIP() << c.file << " " << c.level << ": no solution within the search limit";
    GameRun g;
    std::string number = std::string(c.level).substr(5);  // "Level13" -> "13"
    ASSERT_TRUE(g.run("play " + std::to_string(c.set) + " " + number));
    // A tutorial level: its pages are closed first (the panel keeps the tiles still).
    for (int page = 0; page < 3 && vulmek::currentBoardBuilder(g.sim.engine()) &&
                       vulmek::currentBoardBuilder(g.sim.engine())->tutoOn;
         ++page) {
        g.run("call Oktuto");
        g.run("wait 1.5");
    }
    playAndUndoAll(g, moves, std::string(c.file) + " " + c.level, true);
}

INSTANTIATE_TEST_SUITE_P(LevelData, UndoShipped, ::testing::ValuesIn(shippedLevels()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& i) {
                             return std::string(i.param.file) + "_" + i.param.level;
                         });

}  // namespace

namespace {

// The first move the player can make after an undo (its press is accepted once the
// tile is back, at 0.2 s) is recorded whole: its contact too, so that undoing it
// brings back the tile it used up. Checked for each frame around the settle.
class UndoThenMove : public ::testing::TestWithParam<int> {};

TEST_P(UndoThenMove, NextMoveKeepsItsContactRecord) {
    const int frames = GetParam();
    GameRun g("tests/panels/levels/kinds6");
    ASSERT_TRUE(g.run("play 3 2"));
    g.run("swipe 3 right");  // G4 meets =7
    g.run("wait 1");
    g.run("call cancelFonction");
    g.run("frames " + std::to_string(frames));
    ASSERT_EQ(g.dump()["undo"]["cancelOn"], false) << "the press would be refused";
    g.run("swipe 0 right");  // B3 meets +2
    g.run("wait 1");
    const auto undo = g.dump()["undo"];
    ASSERT_EQ(undo["indexArray"], nlohmann::json::array({0}));
    ASSERT_EQ(undo["contacts"].size(), 1u) << undo.dump();
    EXPECT_EQ(undo["contacts"][0]["pos"], 1);
    g.run("call cancelFonction");
    g.run("wait 1");
    const auto d = g.dump();
    EXPECT_EQ(d["undo"]["records"], 0);
    EXPECT_EQ(d["undo"]["contacts"].size(), 0u);
    for (const auto& t : d["tiles"])
        if (t["layout"] == 1) {
            EXPECT_EQ(t["present"], true);
            EXPECT_EQ(t["label"], "+2");
        }
}

INSTANTIATE_TEST_SUITE_P(FramesAfterThePress, UndoThenMove, ::testing::Values(6, 7, 8, 12, 20));

}  // namespace

namespace {

// A calcul circle taken back: the circles of the mover's colour lose the amount at
// the press, the calcul circle is back at 0.35 s but accepts contacts only at 1.2 s,
// and the count of circles to erase does not change (it is not one of them).
TEST(UndoTimeline, CalculCircleBackAt0_35sTouchableAt1_2s) {
    GameRun g("tests/panels/levels/kinds7");
    ASSERT_TRUE(g.run("play 4 2"));
    g.run("wait 2");
    vulmek::PlayController* gm = vulmek::PlayController::current(g.sim.engine());
    ASSERT_NE(gm, nullptr);
    eng::Element* calcul = gm->circles().at(29);
    const int circles = gm->numberCircle();
    g.run("swipe 28 right");  // O1 meets the calcul circle +3
    g.run("wait 1.5");
    ASSERT_EQ(calcul->localScale.x, 0.f);
    EXPECT_EQ(vulmek::labelOf(*gm->circles().at(32)), "7");
    EXPECT_EQ(vulmek::labelOf(*gm->circles().at(33)), "12");

    g.run("call cancelFonction");
    EXPECT_EQ(vulmek::labelOf(*gm->circles().at(32)), "4");
    EXPECT_EQ(vulmek::labelOf(*gm->circles().at(33)), "9");
    g.run("wait 0.3");
    EXPECT_EQ(calcul->localScale.x, 0.f);
    g.run("wait 0.1");
    EXPECT_EQ(calcul->localScale.x, 1.f);
    EXPECT_FALSE(calcul->contact->enabled);
    g.run("wait 0.7");  // 1.1 s
    EXPECT_FALSE(calcul->contact->enabled);
    g.run("wait 0.15");
    EXPECT_TRUE(calcul->contact->enabled);
    EXPECT_EQ(gm->numberCircle(), circles);
}

}  // namespace

namespace {

// A teleport taken back: the tile is on its start cell in the frame of the press (no
// slide across the board), and the teleport's one record goes at 0.4 s. On both boards.
struct TeleportCase {
    const char* name;
    const char* levels;
    int set;
    int tileCell;   // the tile that enters the teleportation tile to its right
    int firstMove;  // a merge before it
};

class UndoTeleport : public ::testing::TestWithParam<TeleportCase> {};

TEST_P(UndoTeleport, JumpsBackAtOnceAndDropsItsRecord) {
    const TeleportCase& c = GetParam();
    GameRun g(c.levels);
    ASSERT_TRUE(g.run("play " + std::to_string(c.set) + " 3"));
    g.run("wait 2");
    vulmek::PlayController* gm = vulmek::PlayController::current(g.sim.engine());
    ASSERT_NE(gm, nullptr);
    eng::Element* tile = gm->tiles().at(static_cast<size_t>(c.tileCell));
    const eng::Vec3 home = tile->localPosition;
    g.run("swipe " + std::to_string(c.firstMove) + " right");
    g.run("wait 1.5");
    const size_t before = records(g);
    g.run("swipe " + std::to_string(c.tileCell) + " right");
    g.run("wait 2");
    ASSERT_EQ(records(g), before + 1) << "a teleport is one move, one record";
    ASSERT_GT(std::abs(tile->localPosition.x - home.x) + std::abs(tile->localPosition.y - home.y), 1.f);

    g.run("call cancelFonction");
    EXPECT_FLOAT_EQ(tile->localPosition.x, home.x);
    EXPECT_FLOAT_EQ(tile->localPosition.y, home.y);
    g.run("wait 0.3");
    EXPECT_EQ(records(g), before + 1);
    g.run("wait 0.15");
    EXPECT_EQ(records(g), before);
    g.run("wait 1");
    EXPECT_FLOAT_EQ(tile->localPosition.x, home.x);
    EXPECT_FLOAT_EQ(tile->localPosition.y, home.y);
}

INSTANTIATE_TEST_SUITE_P(BothBoards, UndoTeleport,
                         ::testing::Values(TeleportCase{"small", "tests/panels/levels/kinds6", 3, 18, 0},
                                           TeleportCase{"large", "tests/panels/levels/kinds7", 4, 21, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
