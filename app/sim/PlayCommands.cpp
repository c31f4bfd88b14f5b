// The runner's commands that belong to the play layer.
#include "app/sim/Sim.h"

namespace vulmek {

void registerPlayCommands() {}

}  // namespace vulmek
