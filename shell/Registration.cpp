// One place that knows every layer's registration function.
#include "shell/Registration.h"

namespace vulmek {

void registerLayers(eng::BehaviourRegistry& /*registry*/) {}

}  // namespace vulmek
