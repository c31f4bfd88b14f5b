// This file holds JavaScript (EM_JS, EM_ASM) that the C++ formatter would break.
// clang-format off
// localStorage through small JavaScript pieces; every failure (storage off,
// quota, private mode) is reported on the console and the game goes on.
#include "engine/web/WebStore.h"

#include <emscripten.h>

#include <cstdlib>
#include <optional>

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

// Another tab's save of `key` (or its clearing of the storage) raises a flag read once a frame.
EM_JS(void, vulmek_storage_watch, (const char* key), {
    var k = UTF8ToString(key);
    Module.vulmekStoreChanged = 0;
    window.addEventListener("storage", function(e) {
        if (e.key === k || e.key === null) Module.vulmekStoreChanged = 1;
    });
});

EM_JS(int, vulmek_storage_changed, (), {
    var c = Module.vulmekStoreChanged ? 1 : 0;
    Module.vulmekStoreChanged = 0;
    return c;
});

std::optional<std::string> getValue(const std::string& key) {
    char* raw = vulmek_storage_get(key.c_str());
    if (!raw) return std::nullopt;
    std::string text(raw);
    std::free(raw);
    return text;
}

}  // namespace

WebStoreBackend::WebStoreBackend(const std::string& prefix) : key_(prefix + "settings") {
    vulmek_storage_watch(key_.c_str());
}

StoreMap WebStoreBackend::load() {
    StoreMap values;
    source_ = StoreSource::Read;
    const std::optional<std::string> raw = getValue(key());
    if (!raw) return values;
    const std::string& text = *raw;
    lastText_ = text;
    std::string error;
    std::vector<std::string> dropped;
    const bool readable = FileStoreBackend::parse(text, values, error, &dropped);
    if (readable && dropped.empty()) return values;
    // Keep the unreadable value for a look later, before anything else.
    const std::string aside = key() + ".corrupt";
    vulmek_storage_set(aside.c_str(), text.c_str());
    // A value this start found damaged never becomes the copy: the copy may be what mends it.
    copyKept_ = true;
    if (readable) {
        // Only the bad keys are left out; the mended value is stored at the first flush.
        source_ = StoreSource::Mended;
        std::string line = "vulmek: some saved settings could not be read and were left out (kept as they were under \"" +
                           aside + "\"):";
        for (const std::string& d : dropped) line += "\n  " + d;
        vulmek_storage_console(line.c_str());
        return values;
    }
    StoreMap copy = previousCopy();
    source_ = copy.empty() ? StoreSource::Unreadable : StoreSource::Restored;
    const std::string line = "vulmek: the saved settings were unreadable (" + error + "); kept them under \"" + aside +
                             (copy.empty() ? "\" and started as on a first run"
                                           : "\" and read the copy kept under \"" + key() + ".bak\" instead");
    vulmek_storage_console(line.c_str());
    return copy;
}

StoreMap WebStoreBackend::previousCopy() {
    StoreMap copy;
    std::string error;
    const std::optional<std::string> text = getValue(key() + ".bak");
    if (!text || !FileStoreBackend::parse(*text, copy, error)) return {};
    return copy;
}

std::string WebStoreBackend::keepAside() {
    const std::optional<std::string> text = getValue(key());
    if (!text) return {};
    const std::string aside = key() + ".corrupt";
    copyKept_ = true;
    return vulmek_storage_set(aside.c_str(), text->c_str()) != 0 ? aside : std::string();
}

std::optional<StoreMap> WebStoreBackend::changedElsewhere() {
    if (vulmek_storage_changed() == 0) return std::nullopt;
    const std::optional<std::string> text = getValue(key());
    if (!text || *text == lastText_) return std::nullopt;
    StoreMap values;
    std::string error;
    if (!FileStoreBackend::parse(*text, values, error)) return std::nullopt;
    lastText_ = *text;
    return values;
}

bool WebStoreBackend::save(const StoreMap& values) {
    StoreMap merged;
    return saveChanges(values, StoreChanges::replacing(values), merged);
}

bool WebStoreBackend::saveChanges(const StoreMap& values, const StoreChanges& changes, StoreMap& merged) {
    // Read, merge and write with no wait between: another tab cannot save in the middle.
    const std::optional<std::string> now = getValue(key());
    std::string error;
    bool readable = false;
    if (!now) {
        merged.clear();
    } else if (*now == lastText_) {
        merged = values;
        readable = true;
    } else if ((readable = FileStoreBackend::parse(*now, merged, error)) == false) {
        const std::string aside = key() + ".corrupt";
        vulmek_storage_set(aside.c_str(), now->c_str());
        merged = values;
    }
    changes.applyTo(merged);
    // The settings as they were at the start of this session stay as the copy.
    if (!copyKept_ && now && readable) {
        const std::string bak = key() + ".bak";
        copyKept_ = vulmek_storage_set(bak.c_str(), now->c_str()) != 0;
    }
    const std::string text = FileStoreBackend::serialise(merged);
    if (vulmek_storage_set(key().c_str(), text.c_str()) != 0) {
        lastText_ = text;
        return true;
    }
    error_ = "the browser refused to store them (storage full, off, or a private window)";
    return false;
}

}  // namespace eng
