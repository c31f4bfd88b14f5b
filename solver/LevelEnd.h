// The end of a won level in the model: what the win saves and where the tap after it
// leads. A level is won once no circle that has to be erased is left (PlayLine::won);
// then the level's bonus mark is cleared, and when the win opens a level that was
// not open yet the progress moves on and the player gets 2 points, or 1 when the
// hints of the level were bought (any hint mark other than 0, which is saved as 1 again).
#pragma once

#include <string>

namespace vulmek::solver {

// The saved values a win reads and writes, for one level of one set (1-4).
struct SavedProgress {
    int progress = 0;     // "Score<set>": the highest open level
    int playerScore = 0;  // "PlayerScore"
    int hintMark = 0;     // "cluesItem<set-1><level>": 1 when the hints were bought
    int bonusMark = 0;    // "levelMoreArray<set><level-1>": 1 while the level was skipped
    bool operator==(const SavedProgress&) const = default;
};

struct LevelEnd {
    SavedProgress saved;  // after the win
    int points = 0;       // added by this win
    int nextLevel = 0;    // the level the tap after the win opens; 0 = the set's level list
};

// Keys of the saved-settings store for a level of a set.
std::string progressKey(int set);
std::string hintMarkKey(int set, int level);
std::string bonusMarkKey(int set, int level);

// The win of level `level` (1-100) of a set, with the saved values of that set it finds.
LevelEnd endOfLevel(int level, const SavedProgress& before);

}  // namespace vulmek::solver
