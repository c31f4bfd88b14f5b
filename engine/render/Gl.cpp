// Run-time loading of the GLES 2.0 entry points.
#include "engine/render/Gl.h"

namespace eng::gl {

// Expands the header's function list twice: once to define a null pointer per entry point, once
// inside load() to fill them, with g_loaded recording whether a whole pass succeeded.
#define VULMEK_GL_DEFINE(type, name) type name = nullptr;
VULMEK_GL_FUNCTIONS(VULMEK_GL_DEFINE)
#undef VULMEK_GL_DEFINE

namespace {
bool g_loaded = false;
}

bool load(ProcLookup lookup, const char** missing) {
    // Cleared first, so a load that stops halfway leaves loaded() false even after an earlier
    // success.
    g_loaded = false;
    if (!lookup) return false;
#define VULMEK_GL_LOAD(type, name)                     \
    name = reinterpret_cast<type>(lookup("gl" #name)); \
    if (!name) {                                       \
        if (missing) *missing = "gl" #name;            \
        return false;                                  \
    }
    VULMEK_GL_FUNCTIONS(VULMEK_GL_LOAD)
#undef VULMEK_GL_LOAD
    g_loaded = true;
    return true;
}

bool loaded() {
    return g_loaded;
}

}  // namespace eng::gl
