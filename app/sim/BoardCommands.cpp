// The runner's commands that belong to the board layer.
#include "app/sim/Sim.h"

namespace vulmek {

void registerBoardCommands() {}

}  // namespace vulmek
