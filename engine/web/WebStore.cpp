// This file holds JavaScript (EM_JS, EM_ASM) that the C++ formatter would break.
// clang-format off
// localStorage through small JavaScript pieces; every failure (storage off,
// quota, private mode) is reported on the console and the game goes on.
#include "engine/web/WebStore.h"

#include <emscripten.h>

#include <cstdlib>

namespace eng {

namespace {

// Returns a malloc'ed copy of the stored value, or null when absent or unreadable.
EM_JS(char*, vulmek_storage_get, (const char* key), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        if (v === null) return 0;
        var n = lengthBytesUTF8(v) + 1;
        var p = _malloc(n);
        stringToUTF8(v, p, n);
        return p;
    } catch (e) {
        console.warn("vulmek: saved settings cannot be read: " + e);
        return 0;
    }
});

EM_JS(int, vulmek_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        console.warn("vulmek: saved settings cannot be written: " + e);
        return 0;
    }
});

EM_JS(void, vulmek_storage_console, (const char* line), { console.warn(UTF8ToString(line)); });

}  // namespace

StoreMap WebStoreBackend::load() {
    StoreMap values;
    char* raw = vulmek_storage_get(key().c_str());
    if (!raw) return values;
    std::string text(raw);
    std::free(raw);
    std::string error;
    std::vector<std::string> dropped;
    dropped_ = false;
    const bool readable = FileStoreBackend::parse(text, values, error, &dropped);
    if (readable && dropped.empty()) return values;
    // Keep the unreadable value for a look later.
    const std::string aside = key() + ".corrupt";
    vulmek_storage_set(aside.c_str(), text.c_str());
    if (readable) {
        // Only the bad keys are left out; the mended value is stored at the first flush.
        dropped_ = true;
        std::string line = "vulmek: some saved settings could not be read and were left out (kept as they were under \"" +
                           aside + "\"):";
        for (const std::string& d : dropped) line += "\n  " + d;
        vulmek_storage_console(line.c_str());
        return values;
    }
    const std::string line = "vulmek: the saved settings were unreadable (" + error + "); kept them under \"" + aside +
                             "\" and started as on a first run";
    vulmek_storage_console(line.c_str());
    return {};
}

bool WebStoreBackend::save(const StoreMap& values) {
    const std::string text = FileStoreBackend::serialise(values);
    if (vulmek_storage_set(key().c_str(), text.c_str()) != 0) return true;
    error_ = "the browser refused to store them (storage full, off, or a private window)";
    return false;
}

}  // namespace eng
