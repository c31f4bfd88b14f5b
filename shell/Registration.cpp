// One place that knows every layer's registration function.
#include "shell/Registration.h"

#include "board/BoardRegistration.h"
#include "play/PlayRegistration.h"
#include "shell/menus/MenuRegistration.h"
namespace vulmek {

#ifdef VULMEK_HAVE_SHELL_AV
void registerAudioPresentation(eng::BehaviourRegistry& registry);  // sound players and screen presentation
#endif

void registerLayers(eng::BehaviourRegistry& registry) {
    registerBoardBehaviours(registry);
    registerPlayBehaviours(registry);
    registerMenuBehaviours(registry);
#ifdef VULMEK_HAVE_SHELL_AV
    registerAudioPresentation(registry);
#endif
}

}  // namespace vulmek
