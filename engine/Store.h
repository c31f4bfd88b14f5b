// The saved-settings store: int and float values by case-sensitive key.
//
// Reads and writes go to memory; the engine asks the backend to persist the
// keys changed at the end of any frame that changed any, and at quit, laid over
// what the backend holds then (another copy of the game may have written since).
// A backend writes atomically, so a crash leaves either the old or the new contents.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

using StoreValue = std::variant<int32_t, float>;
using StoreMap = std::map<std::string, StoreValue, std::less<>>;

// What one copy of the game changed since it last read the store. Only these
// are written over what the store holds at the time of the write, so a second
// copy of the game (another window, another tab) keeps what it wrote meanwhile.
struct StoreChanges {
    bool cleared = false;  // every key was deleted first (a reset of progress)
    StoreMap set;
    std::set<std::string, std::less<>> erased;
    bool empty() const { return !cleared && set.empty() && erased.empty(); }
    // The changes that make a store hold exactly `values`.
    static StoreChanges replacing(const StoreMap& values) { return {true, values, {}}; }
    // `base` with these changes laid over it.
    void applyTo(StoreMap& base) const;
};

// How a start found the saved values.
enum class StoreSource {
    Read,      // read whole, or nothing saved yet
    Mended,    // read, but keys that could not be held were left out; the source as it was is kept aside
    Restored,  // the source could not be read and is kept aside; the values come from the copy of an earlier
               // save
    Unreadable,  // the source could not be read and is kept aside; no copy could be read either: started
                 // empty
};

class StoreBackend {
  public:
    virtual ~StoreBackend() = default;
    // Loads the saved values. A corrupt source is set aside and reported by
    // the backend; the result is then the values of its copy, or empty.
    virtual StoreMap load() = 0;
    // Persists the whole map; false when it could not be written, with the reason
    // in lastError(). The store reports failures (once per run of failures), not the backend.
    virtual bool save(const StoreMap& values) = 0;
    // Writes `changes` over what the store holds now (another copy of the game may
    // have written since this one read it) and gives the result in `merged`.
    // `values` is this copy's whole view, for a backend that keeps no other.
    virtual bool saveChanges(const StoreMap& values, const StoreChanges& /*changes*/, StoreMap& merged) {
        if (!save(values)) return false;
        merged = values;
        return true;
    }
    // The values another copy of the game wrote since this one last loaded or
    // saved, or nothing when no other wrote.
    virtual std::optional<StoreMap> changedElsewhere() { return std::nullopt; }
    // The values of the copy kept at an earlier save (empty when there is none).
    virtual StoreMap previousCopy() { return {}; }
    // Keeps the source as it is now aside, before a start mends what it did not
    // write; the name of the copy, or "" when there was nothing to keep.
    virtual std::string keepAside() { return {}; }
    virtual std::string lastError() const { return {}; }
    virtual StoreSource source() const { return StoreSource::Read; }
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

    // Takes in what another copy of the game wrote meanwhile; this copy's own
    // changes not written yet stay on top. Called at the start of every frame.
    void poll();
    // Fills the keys this store lacks from the copy of an earlier save; how many it filled.
    int fillFromCopy();
    // Keeps the saved source as it is now aside (see StoreBackend::keepAside).
    std::string keepAside() { return backend_.keepAside(); }
    StoreSource source() const { return source_; }

    bool dirty() const { return dirty_; }
    // True from a failed write until the next write that succeeds.
    bool saveFailing() const { return failing_; }
    const StoreMap& values() const { return values_; }

  private:
    bool write();
    void setValue(std::string_view key, StoreValue v);
    StoreBackend& backend_;
    StoreMap values_;
    StoreChanges changes_;
    StoreSource source_ = StoreSource::Read;
    bool dirty_ = false;
    bool failing_ = false;
    double retryDelay_ = 0, nextTry_ = 0;
};

// The desktop backend: one JSON file, replaced atomically (temporary file in
// the same folder, fsync, rename, fsync of the folder). Only a regular file (or
// a missing one) is ever read, set aside or replaced; a symbolic link is followed
// and its target written. The file of the save before is kept as "<file>.bak"
// (a hard link, so it costs nothing) for a start that finds the file unreadable.
// Two copies of the game on one file write under a lock on its folder, each
// laying only its own changes over what the file holds then.
class FileStoreBackend : public StoreBackend {
  public:
    explicit FileStoreBackend(std::string path);
    StoreMap load() override;
    bool save(const StoreMap& values) override;
    bool saveChanges(const StoreMap& values, const StoreChanges& changes, StoreMap& merged) override;
    std::optional<StoreMap> changedElsewhere() override;
    StoreMap previousCopy() override;
    std::string keepAside() override;
    std::string lastError() const override { return error_; }
    StoreSource source() const override { return source_; }
    const std::string& path() const { return path_; }
    // How deep a settings file may nest (it nests two deep).
    static constexpr int kMaxDepth = 16;
    // The default path: $XDG_DATA_HOME/vulmek/settings.json or ~/.local/share/vulmek/settings.json.
    static std::string defaultPath();
    // Why `path` cannot hold the settings (a folder, a device...), or "" when it
    // is a regular file, a link to one, or missing.
    static std::string unusablePath(const std::string& path);

    // Serialisation shared with other backends and tests.
    static std::string serialise(const StoreMap& values);
    // Parses. A file that is not a settings file at all, or nests too deep, returns
    // false with a message saying where. Otherwise the good keys are kept and every
    // key that cannot be held (wrong type, outside the int or float range) or part
    // that is not one of a settings file is left out, with one message each in `dropped`.
    static bool parse(std::string_view text, StoreMap& out, std::string& error,
                      std::vector<std::string>* dropped = nullptr);

  private:
    // The file the settings live in: path_ with its symbolic links followed.
    std::string target() const;
    // Removes the temporary files of earlier runs that died during a save.
    void removeStaleTemporaries(const std::string& file) const;
    // Writes `values` to `file` atomically; with `keepOld` the file it replaces is kept as the copy.
    bool writeFile(const std::string& file, const StoreMap& values, bool keepOld);
    std::string path_;
    std::string error_;
    StoreSource source_ = StoreSource::Read;
    bool sourceDamaged_ = false;  // the file as loaded was kept aside: it is not kept as the copy
    // The file as this copy last read or wrote it (device, inode, size, change time):
    // a file that differs was written by another copy.
    struct Seen {
        unsigned long long dev = 0, ino = 0;
        long long size = -1, sec = 0, nsec = 0;
        bool operator==(const Seen&) const = default;
    } seen_;
    Seen look(const std::string& file) const;
};

}  // namespace eng
