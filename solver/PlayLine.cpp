// The played line of a level: moves and undos as values.
#include "PlayLine.h"

namespace vulmek::solver {

PlayLine PlayLine::swiped(int cell, Direction d, MoveResult* result) const {
    const MoveResult r = MoveRules(*level_).swipe(board(), cell, d);
    if (result) *result = r;
    PlayLine next = *this;
    if (r.moved()) next.boards_.push_back(r.next);
    return next;
}

PlayLine PlayLine::undone() const {
    PlayLine previous = *this;
    if (previous.boards_.size() > 1) previous.boards_.pop_back();
    return previous;
}

}  // namespace vulmek::solver
