// Registration of the board layer's classes.
#include "board/BoardRegistration.h"

namespace vulmek {

void registerBoardBehaviours(eng::BehaviourRegistry& /*registry*/) {}

void inspectBoard(eng::Engine& /*engine*/, nlohmann::ordered_json& /*out*/) {}

}  // namespace vulmek
