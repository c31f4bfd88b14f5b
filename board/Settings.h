// The two values of the settings holder the board and play layers need, reached
// without depending on the shell: the language index (0 English, 1 French,
// 2 German, 3 Spanish) and the one-shot reload request.
//
// The settings holder (shell's Preload) binds its own fields here when it wakes
// and unbinds them when it goes away; the binding belongs to the holder's
// engine. Until it binds, the language is read from the saved "LangueU" (which
// the holder keeps equal to its languageInt) and the reload request lives with
// the engine, so the board and play layers still agree.
#pragma once

#include <cstdint>

namespace eng {
class Engine;
}

namespace vulmek {

// Called by the settings holder: the game reads and writes these fields from now on.
void bindSettings(eng::Engine& engine, int32_t* languageInt, bool* reloadOn);
// Called when the holder goes away; only unbinds when the fields are the bound ones.
void unbindSettings(eng::Engine& engine, const int32_t* languageInt);

// The language index at this moment.
int32_t currentLanguage(eng::Engine& engine);
// The reload request: set when a reload is confirmed, cleared by the board builder.
bool& reloadRequest(eng::Engine& engine);

}  // namespace vulmek
