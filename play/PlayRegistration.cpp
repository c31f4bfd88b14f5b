// Registration of the play layer's classes.
#include "play/PlayRegistration.h"

namespace vulmek {

void registerPlayBehaviours(eng::BehaviourRegistry& /*registry*/) {}

void inspectPlay(eng::Engine& /*engine*/, nlohmann::ordered_json& /*out*/) {}

}  // namespace vulmek
