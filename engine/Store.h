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
#include <vector>

namespace eng {

using StoreValue = std::variant<int32_t, float>;
using StoreMap = std::map<std::string, StoreValue, std::less<>>;

class StoreBackend {
  public:
    virtual ~StoreBackend() = default;
    // Loads the saved values. A corrupt source is set aside and reported by
    // the backend; the result is then empty, as on a first run.
    virtual StoreMap load() = 0;
    // Persists the whole map; false when it could not be written, with the reason
    // in lastError(). The store reports failures (once per run of failures), not the backend.
    virtual bool save(const StoreMap& values) = 0;
    virtual std::string lastError() const { return {}; }
    // True when the last load kept the good keys of a source with bad ones: the
    // store then writes the mended contents back at the first flush.
    virtual bool loadDroppedKeys() const { return false; }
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
    // A float that is not finite cannot be saved (the file would hold null and be
    // unreadable): it is refused, the key keeps its value, and the call returns false.
    bool setFloat(std::string_view key, float v);
    void deleteKey(std::string_view key);
    void deleteAll();
    // Writes now if anything changed since the last write.
    void flush();
    // The end-of-frame write, `now` in seconds: after a failed write the next tries
    // wait 1, 2, 4 ... up to 30 seconds, and the store stays dirty until one succeeds.
    void flushWithBackoff(double now);

    bool dirty() const { return dirty_; }
    // True from a failed write until the next write that succeeds.
    bool saveFailing() const { return failing_; }
    const StoreMap& values() const { return values_; }

  private:
    bool write();
    StoreBackend& backend_;
    StoreMap values_;
    bool dirty_ = false;
    bool failing_ = false;
    double retryDelay_ = 0, nextTry_ = 0;
};

// The desktop backend: one JSON file, replaced atomically (temporary file in
// the same folder, fsync, rename, fsync of the folder). Only a regular file (or
// a missing one) is ever read, set aside or replaced; a symbolic link is followed
// and its target written.
class FileStoreBackend : public StoreBackend {
  public:
    explicit FileStoreBackend(std::string path);
    StoreMap load() override;
    bool save(const StoreMap& values) override;
    std::string lastError() const override { return error_; }
    bool loadDroppedKeys() const override { return dropped_; }
    const std::string& path() const { return path_; }
    // The default path: $XDG_DATA_HOME/vulmek/settings.json or ~/.local/share/vulmek/settings.json.
    static std::string defaultPath();
    // Why `path` cannot hold the settings (a folder, a device...), or "" when it
    // is a regular file, a link to one, or missing.
    static std::string unusablePath(const std::string& path);

    // Serialisation shared with other backends and tests.
    static std::string serialise(const StoreMap& values);
    // Parses. A file that is not a settings file at all returns false with a
    // message saying where. Otherwise the good keys are kept and every key that
    // cannot be held (wrong type, outside the int or float range) is left out,
    // with one message per key in `dropped`.
    static bool parse(std::string_view text, StoreMap& out, std::string& error,
                      std::vector<std::string>* dropped = nullptr);

  private:
    // The file the settings live in: path_ with its symbolic links followed.
    std::string target() const;
    // Removes the temporary files of earlier runs that died during a save.
    void removeStaleTemporaries(const std::string& file) const;
    std::string path_;
    std::string error_;
    bool dropped_ = false;
};

}  // namespace eng
