// The settings seam between the shell's settings holder and the lower layers.
#include "board/Settings.h"

#include "engine/Engine.h"

namespace vulmek {

namespace {
// Each call fetches the engine's seam and picks its source at that moment: a bound pointer if set,
// otherwise the saved language or the seam's own flag.
struct SettingsSeam {
    int32_t* language = nullptr;
    bool* reload = nullptr;
    bool ownReload = false;
};
}  // namespace

void bindSettings(eng::Engine& engine, int32_t* languageInt, bool* reloadOn) {
    SettingsSeam& seam = engine.state<SettingsSeam>();
    seam.language = languageInt;
    seam.reload = reloadOn;
}

void unbindSettings(eng::Engine& engine, const int32_t* languageInt) {
    SettingsSeam& seam = engine.state<SettingsSeam>();
    // If another holder has bound its fields meanwhile, the pointers differ and that newer binding
    // stays.
    if (seam.language != languageInt) return;
    seam.language = nullptr;
    seam.reload = nullptr;
}

int32_t currentLanguage(eng::Engine& engine) {
    const SettingsSeam& seam = engine.state<SettingsSeam>();
    if (seam.language) return *seam.language;
    return engine.store().getInt("LangueU", 0);
}

bool& reloadRequest(eng::Engine& engine) {
    SettingsSeam& seam = engine.state<SettingsSeam>();
    // A reference kept across a bind or unbind still names the flag chosen here.
    return seam.reload ? *seam.reload : seam.ownReload;
}

}  // namespace vulmek
