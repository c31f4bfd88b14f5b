// What a player can reach on each level: its par, the moves of the level's stored
// shortest solution (leveldata/par/Par.json, written by board/make_par.py from
// leveldata/solutions/, which the game does not ship), and the player's saved best.
//
// The best of level L of set N is saved under "bestMoves" + N + (L - 1), the
// position written as the bonus marks write it ("bestMoves10" is level 1 of set
// 1). A store without the key, or with a value below 1, has no best for it yet:
// stores saved before the key existed read that way. The reset of progress
// clears it with every other key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
class SettingsStore;
}  // namespace eng

namespace vulmek {

// The par of a level of set 1 to 4, or 0 when the table has none for it (a
// missing or faulty table, a level past its list). A faulty table is logged
// once, with the file and the place.
int32_t levelPar(eng::Engine& engine, int set, int level);

// The table's lists read from its text: false with `error` set (the place and
// the fault) when the text is not a table of four lists of whole numbers above 0.
struct ParTable {
    std::vector<int32_t> sets[4];
};
bool parseParTable(std::string_view text, ParTable& out, std::string& error);

std::string bestMovesKey(int set, int level);
// The saved best of a level, or 0: none yet.
int32_t bestMoves(const eng::SettingsStore& store, int set, int level);

// What a win shows and saves: a level counts as solved once won, and as played
// at par (the star) when its best is no more moves than its par.
struct LevelMarks {
    bool solved = false;
    bool par = false;
};
LevelMarks levelMarks(int32_t best, int32_t par, bool wonBefore);

}  // namespace vulmek
