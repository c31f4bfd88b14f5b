// The settings seam between the shell's settings holder and the lower layers.
#include "board/Settings.h"

#include "engine/Engine.h"

namespace vulmek {

namespace {
int32_t* boundLanguage = nullptr;
bool* boundReload = nullptr;
bool ownReload = false;
}  // namespace

void bindSettings(int32_t* languageInt, bool* reloadOn) {
    boundLanguage = languageInt;
    boundReload = reloadOn;
}

void unbindSettings(const int32_t* languageInt) {
    if (boundLanguage != languageInt) return;
    boundLanguage = nullptr;
    boundReload = nullptr;
}

int32_t currentLanguage(eng::Engine& engine) {
    if (boundLanguage) return *boundLanguage;
    return engine.store().getInt("LangueU", 0);
}

bool& reloadRequest() {
    return boundReload ? *boundReload : ownReload;
}

}  // namespace vulmek
