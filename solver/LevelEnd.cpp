// Scoring of a won level.
#include "LevelEnd.h"

namespace vulmek::solver {

std::string progressKey(int set) {
    return "Score" + std::to_string(set);
}

std::string hintMarkKey(int set, int level) {
    return "cluesItem" + std::to_string((set - 1) * 100 + level);
}

std::string bonusMarkKey(int set, int level) {
    return "levelMoreArray" + std::to_string(set) + std::to_string(level - 1);
}

LevelEnd endOfLevel(int level, const SavedProgress& before) {
    LevelEnd end;
    end.saved = before;
    end.saved.bonusMark = 0;  // the level is no longer a skipped one
    end.nextLevel = level + 1 > 100 ? 0 : level + 1;
    const int opens = level + 1;
    // A mark other than 0 (a damaged store) reads as bought and is saved as 1 again.
    if (before.hintMark != 0) end.saved.hintMark = 1;
    if (before.progress >= opens) return end;  // already open: nothing more
    end.points = before.hintMark == 0 ? 2 : 1;
    end.saved.progress = opens;
    end.saved.playerScore = before.playerScore + end.points;
    return end;
}

}  // namespace vulmek::solver
