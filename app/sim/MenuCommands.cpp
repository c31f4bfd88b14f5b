// The runner's commands that belong to the menu layer.
#include "app/sim/Sim.h"

namespace vulmek {

void registerMenuCommands() {}

}  // namespace vulmek
