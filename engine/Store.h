// The saved-settings store: int and float values by case-sensitive key.
//
// Reads and writes go to memory; the engine asks the backend to persist the
// whole store at the end of any frame that changed it, and at quit. A backend
// writes atomically, so a crash leaves either the old or the new contents.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

using StoreValue = std::variant<int32_t, float>;
using StoreMap = std::map<std::string, StoreValue, std::less<>>;

class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    // Loads the saved values. A corrupt source is set aside and reported by
    // the backend; the result is then empty, as on a first run.
    virtual StoreMap load() = 0;
    // Persists the whole map; false when it could not be written (reported by the backend).
    virtual bool save(const StoreMap& values) = 0;
};

// A backend that keeps nothing (tests of game code that need no persistence).
class MemoryStoreBackend : public StoreBackend {
public:
    StoreMap load() override { return saved; }
    bool save(const StoreMap& values) override {
        saved = values;
        ++saves;
        return true;
    }
    StoreMap saved;
    int saves = 0;
};

class SettingsStore {
public:
    explicit SettingsStore(StoreBackend& backend);

    // A key holding the other type reads as absent, as on the phone's store.
    int32_t getInt(std::string_view key, int32_t def = 0) const;
    float getFloat(std::string_view key, float def = 0.0f) const;
    bool hasKey(std::string_view key) const;
    void setInt(std::string_view key, int32_t v);
    void setFloat(std::string_view key, float v);
    void deleteKey(std::string_view key);
    void deleteAll();
    // Writes now if anything changed since the last write.
    void flush();

    bool dirty() const { return dirty_; }
    const StoreMap& values() const { return values_; }

private:
    StoreBackend& backend_;
    StoreMap values_;
    bool dirty_ = false;
};

// The desktop backend: one JSON file, replaced atomically (temporary file in
// the same folder, fsync, rename, fsync of the folder).
class FileStoreBackend : public StoreBackend {
public:
    explicit FileStoreBackend(std::string path);
    StoreMap load() override;
    bool save(const StoreMap& values) override;
    const std::string& path() const { return path_; }
    // The default path: $XDG_DATA_HOME/vulmek/settings.json or ~/.local/share/vulmek/settings.json.
    static std::string defaultPath();

    // Serialisation shared with other backends and tests.
    static std::string serialise(const StoreMap& values);
    // Parses; on failure returns false and a message saying where.
    static bool parse(std::string_view text, StoreMap& out, std::string& error);

private:
    std::string path_;
};

}  // namespace eng
