// Registration of the menus' classes.
#include "shell/menus/MenuRegistration.h"

namespace vulmek {

void registerMenuBehaviours(eng::BehaviourRegistry& /*registry*/) {}

void inspectMenus(eng::Engine& /*engine*/, nlohmann::ordered_json& /*out*/) {}

}  // namespace vulmek
