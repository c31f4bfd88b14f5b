// Saved-settings store and its file backend.
#include "engine/Store.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/JsonNesting.h"
#include "engine/Resources.h"

namespace eng {

void StoreChanges::applyTo(StoreMap& base) const {
    if (cleared) base.clear();
    for (const std::string& k : erased) base.erase(k);
    for (const auto& [k, v] : set) base.insert_or_assign(k, v);
}

SettingsStore::SettingsStore(StoreBackend& backend)
    : backend_(backend), values_(backend.load()), source_(backend.source()) {
    if (source_ == StoreSource::Mended || source_ == StoreSource::Restored) {
        // The source is written back whole at the first flush: left-out keys go,
        // restored ones come back.
        changes_ = StoreChanges::replacing(values_);
        dirty_ = true;
    }
}

int32_t SettingsStore::getInt(std::string_view key, int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return def;
}

float SettingsStore::getFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return def;
}

bool SettingsStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SettingsStore::setValue(std::string_view key, StoreValue v) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == v) return;
    values_.insert_or_assign(std::string(key), v);
    changes_.set.insert_or_assign(std::string(key), v);
    if (auto e = changes_.erased.find(key); e != changes_.erased.end()) changes_.erased.erase(e);
    dirty_ = true;
}

void SettingsStore::setInt(std::string_view key, int32_t v) {
    setValue(key, StoreValue{v});
}

bool SettingsStore::setFloat(std::string_view key, float v) {
    if (!std::isfinite(v)) return false;
    setValue(key, StoreValue{v});
    return true;
}

void SettingsStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (auto c = changes_.set.find(key); c != changes_.set.end()) changes_.set.erase(c);
    changes_.erased.insert(std::string(key));
    dirty_ = true;
}

void SettingsStore::deleteAll() {
    // Said even when this copy sees no keys: another copy may have written some.
    values_.clear();
    changes_ = StoreChanges{};
    changes_.cleared = true;
    dirty_ = true;
}

void SettingsStore::poll() {
    std::optional<StoreMap> other = backend_.changedElsewhere();
    if (!other) return;
    changes_.applyTo(*other);
    values_ = std::move(*other);
}

int SettingsStore::fillFromCopy() {
    int filled = 0;
    for (const auto& [k, v] : backend_.previousCopy()) {
        if (hasKey(k)) continue;
        setValue(k, v);
        ++filled;
    }
    return filled;
}

bool SettingsStore::write() {
    StoreMap merged;
    if (backend_.saveChanges(values_, changes_, merged)) {
        values_ = std::move(merged);
        changes_ = StoreChanges{};
        if (failing_) logLine("vulmek: the settings are saved again.");
        failing_ = false;
        dirty_ = false;
        retryDelay_ = 0;
        return true;
    }
    // Said once per run of failures: a full disk must not fill the log with one line a frame.
    if (!failing_)
        logLine("vulmek: the settings could not be saved: " + backend_.lastError() +
                ". The game keeps them and tries again.");
    failing_ = true;
    return false;
}

void SettingsStore::flush() {
    if (!dirty_) return;
    // Stay dirty when the write failed so that a later flush tries again.
    write();
}

void SettingsStore::flushWithBackoff(double now) {
    // nextTry_ counts only while failing_ is set, so the first save after a change is not delayed.
    // flush() does not look at it and tries at once.
    if (!dirty_ || (failing_ && now < nextTry_)) return;
    if (write()) return;
    // A failure at 10 s sets the next try to 11 s, then 13 s, then 17 s if those fail too. After a
    // delay of 16 the doubled 32 is cut to 30.
    retryDelay_ = retryDelay_ == 0 ? 1.0 : std::min(30.0, retryDelay_ * 2);
    nextTry_ = now + retryDelay_;
}

// ---------------------------------------------------------------- file backend

FileStoreBackend::FileStoreBackend(std::string path) : path_(std::move(path)) {}

// A variable that is set but empty counts as unset. With neither variable usable the path is
// relative to the working directory.
std::string FileStoreBackend::defaultPath() {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
        base = x;
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        base = std::string(h) + "/.local/share";
    } else {
        base = ".";
    }
    return base + "/vulmek/settings.json";
}

// The section a number stands in records its type, which parse needs to rebuild the variant.
// Widening a float to double is exact, so narrowing it again on load gives back the same float.
std::string FileStoreBackend::serialise(const StoreMap& values) {
    nlohmann::ordered_json ints = nlohmann::ordered_json::object(), floats = nlohmann::ordered_json::object();
    for (auto& [k, v] : values) {
        if (auto* i = std::get_if<int32_t>(&v))
            ints[k] = *i;
        else
            floats[k] = static_cast<double>(std::get<float>(v));
    }
    nlohmann::ordered_json doc;
    doc["format"] = "vulmek-settings";
    doc["version"] = 1;
    doc["ints"] = std::move(ints);
    doc["floats"] = std::move(floats);
    return doc.dump(1) + "\n";
}

namespace {

// One number beyond the range of a double (1e400) makes the JSON reader refuse the
// whole document. Such numbers are quoted first, so that only their own key is
// left out and every other key of the file is kept.
std::string quoteHugeNumbers(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Text inside quotes is copied as it stands, so digits in a key are not taken for a
        // number.
        if (inString) {
            out += c;
            // An escape is copied as a pair; otherwise the quote in \" would seem to end the
            // string.
            if (c == '\\' && i + 1 < text.size()) {
                out += text[i + 1];
                i += 2;
                continue;
            }
            if (c == '"') inString = false;
            ++i;
            continue;
        }
        if (c == '"') inString = true;
        if (c != '-' && (c < '0' || c > '9')) {
            out += c;
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < text.size() &&
               ((text[j] >= '0' && text[j] <= '9') || std::strchr("+-.eE", text[j]) != nullptr))
            ++j;
        const std::string token(text.substr(i, j - i));
        char* end = nullptr;
        const double v = std::strtod(token.c_str(), &end);
        // strtod turns 1e400 into infinity, and the quoted token then reaches parse as a string,
        // which drops that key. 1e39 is finite as a double and passes unchanged, to be dropped by
        // the float range test. A token strtod cannot read whole is also left alone, for the JSON
        // reader to judge.
        if (end == token.c_str() + token.size() && std::isinf(v))
            out += '"' + token + '"';
        else
            out += token;
        i = j;
    }
    return out;
}

}  // namespace

bool FileStoreBackend::parse(std::string_view text, StoreMap& out, std::string& error,
                             std::vector<std::string>* dropped) {
    out.clear();
    // Refused before parsing: a value 100,000 deep must not reach anything that recurses.
    if (const auto deep = jsonNestsTooDeep(text, kMaxDepth)) {
        error = deep->message(kMaxDepth);
        return false;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(quoteHugeNumbers(text));
    } catch (const nlohmann::json::exception& e) {
        error = std::string("not valid JSON (") + e.what() + ")";
        return false;
    }
    const auto format = doc.is_object() ? doc.find("format") : doc.end();
    if (format == doc.end() || !format->is_string() || format->get<std::string>() != "vulmek-settings") {
        error = "not a Vulmek settings file (no \"format\": \"vulmek-settings\")";
        return false;
    }
    for (const char* name : {"ints", "floats"}) {
        if (doc.contains(name) && !doc[name].is_object()) {
            error = std::string("\"") + name + "\" is not an object";
            return false;
        }
    }
    auto drop = [&](const std::string& key, const char* section, const nlohmann::json& v, const char* why) {
        if (dropped)
            dropped->push_back("key \"" + key + "\" in \"" + section + "\" (" + jsonPreview(v) + ") is " +
                               why);
    };
    // A part the file should not have (a section renamed by hand, say) holds keys
    // that would be lost without a word when the file is next written.
    for (auto& [k, v] : doc.items()) {
        if (k == "format" || k == "version" || k == "ints" || k == "floats") continue;
        if (dropped)
            dropped->push_back("\"" + k.substr(0, 40) + "\" (" + jsonPreview(v) +
                               ") is not a part of a settings file (ints, floats)");
    }
    if (doc.contains("ints")) {
        for (auto& [k, v] : doc["ints"].items()) {
            if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<uint64_t>() > INT32_MAX) ||
                v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX) {
                drop(k, "ints", v, "not a 32-bit integer");
                continue;
            }
            out.insert_or_assign(k, StoreValue{static_cast<int32_t>(v.get<int64_t>())});
        }
    }
    if (doc.contains("floats")) {
        for (auto& [k, v] : doc["floats"].items()) {
            if (!v.is_number()) {
                drop(k, "floats", v, "not a number in the range of a float");
                continue;
            }
            const double d = v.get<double>();
            if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
                drop(k, "floats", v, "not a number in the range of a float");
                continue;
            }
            out.insert_or_assign(k, StoreValue{static_cast<float>(d)});
        }
    }
    return true;
}

namespace {

// "settings.json" gives ".", "/a" gives "/" and "/a/b" gives "/a". The result is never empty for
// these forms, so callers can append "/" and a name.
std::string dirOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Creates missing parents first, by recursion that ends at an existing folder, "." or "/". EEXIST
// counts as success because another process may create the folder between the stat and the mkdir.
bool makeDirs(const std::string& dir) {
    if (dir.empty() || dir == "." || dir == "/") return true;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (!makeDirs(dirOf(dir))) return false;
    return ::mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST;
}

}  // namespace

std::string FileStoreBackend::unusablePath(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a regular file passes. A loop that target() gave up on is
    // recognised here by ELOOP.
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ELOOP) return "is a loop of symbolic links";
        return "";  // missing (a first run), or a fault the read or write names itself
    }
    if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
    if (!S_ISREG(st.st_mode)) return "is not a regular file (a device, a pipe or a socket)";
    return "";
}

std::string FileStoreBackend::target() const {
    // Follow the links by hand so that a link to a file not made yet still leads to it.
    std::string p = path_;
    // readlink fails on anything that is not a link, including a missing file, and that ends the
    // walk. The hop limit makes a loop of links end too.
    for (int hops = 0; hops < 40; ++hops) {
        char buf[4096];
        const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf);
        // A completely filled buffer may hold a cut-off name, so it is not followed.
        if (n < 0 || static_cast<size_t>(n) >= sizeof buf) return p;
        const std::string link(buf, static_cast<size_t>(n));
        // A relative link counts from the folder that holds it: "/a/s.json" linking to
        // "../b/s.json" leads to "/a/../b/s.json".
        p = link[0] == '/' ? link : dirOf(p) + "/" + link;
    }
    return p;
}

void FileStoreBackend::removeStaleTemporaries(const std::string& file) const {
    // A save killed between writing its temporary file and the rename leaves
    // "<file>.tmp-PID" behind. Only the files of processes that are gone (or of
    // this one) are removed: a live PID may be another copy of the game saving now.
    const std::string dir = dirOf(file);
    // The ending must match the name save() builds. Without a slash, npos + 1 wraps to 0 and the
    // whole path is taken as the name.
    const std::string prefix = file.substr(file.find_last_of('/') + 1) + ".tmp-";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (const dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        // Nine digits at most keep the number within a 32-bit int, so stol cannot throw for range.
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // PID 0 would make kill ask about the caller's own process group.
        if (pid <= 0) continue;
        const bool ours = pid == ::getpid();
        // Signal 0 sends nothing and just tests for existence. Only ESRCH proves the process gone;
        // EPERM means it is alive under another user, so its file stays.
        if (!ours && (::kill(pid, 0) == 0 || errno != ESRCH)) continue;
        const std::string full = dir + "/" + name;
        struct stat st {};
        // lstat does not follow links, so a link with such a name is left alone.
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(full.c_str());
    }
    ::closedir(d);
}

namespace {

// "<file>.corrupt-YYYYmmdd-HHMMSS", numbered when that name is taken.
std::string asideName(const std::string& file) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    std::string aside = file + ".corrupt-" + stamp;
    for (int n = 1; ::access(aside.c_str(), F_OK) == 0; ++n)
        aside = file + ".corrupt-" + stamp + "-" + std::to_string(n);
    return aside;
}

// The whole of a regular file, or nothing (missing, unreadable, or not a plain file).
std::optional<std::string> readRegular(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return std::nullopt;
    }
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

bool writeWhole(const std::string& file, const std::string& text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        done += static_cast<size_t>(n);
    }
    const bool ok = done == text.size() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// An exclusive lock on the folder of the settings for the time of one write: two
// copies of the game then never lay their changes over the same old contents.
class FolderLock {
  public:
    explicit FolderLock(const std::string& dir)
        : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        // Without a lock (a folder that cannot be opened) the write still goes ahead, as before.
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_;
};

}  // namespace

FileStoreBackend::Seen FileStoreBackend::look(const std::string& file) const {
    Seen s;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return s;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.sec = st.st_ctim.tv_sec;
    s.nsec = st.st_ctim.tv_nsec;
    return s;
}

StoreMap FileStoreBackend::load() {
    StoreMap out;
    source_ = StoreSource::Read;
    sourceDamaged_ = false;
    const std::string file = target();
    if (const std::string why = unusablePath(file); !why.empty()) {
        // Never rename or replace a folder or a device: it is not ours.
        logLine("vulmek: the saved settings path " + path_ + " " + why +
                "; it is left as it is and nothing can be saved there. The game starts with new settings.");
        return out;
    }
    removeStaleTemporaries(file);
    removeStaleTemporaries(file + ".bak");
    seen_ = look(file);
    const std::optional<std::string> read = readRegular(file);
    if (!read) {
        if (errno != ENOENT)
            logLine("vulmek: the saved settings in " + path_ + " cannot be opened: " + std::strerror(errno) +
                    ". The game starts with new settings.");
        return out;  // no file yet: a first run
    }
    const std::string& text = *read;
    std::string error;
    std::vector<std::string> dropped;
    const bool readable = parse(text, out, error, &dropped);
    if (readable && dropped.empty()) return out;

    // The file is set aside first, before a message or anything else that could
    // fail: whatever happens next, it is never lost.
    const std::string aside = asideName(file);
    sourceDamaged_ = true;
    if (readable) {
        // The good keys are kept; the file is rewritten without the bad ones at the first flush.
        source_ = StoreSource::Mended;
        const bool copied = writeWhole(aside, text);
        std::string said =
            "vulmek: some saved settings in " + path_ + " could not be read and were left out:";
        for (const std::string& d : dropped) said += "\n  " + d;
        if (copied)
            said += "\nThe other settings are kept; the file as it was is kept as " + aside + ".";
        else
            said += "\nThe other settings are kept; keeping a copy as " + aside + " failed.";
        logLine(said);
        return out;
    }
    const bool moved = std::rename(file.c_str(), aside.c_str()) == 0;
    const int why = errno;
    seen_ = look(file);
    StoreMap copy = previousCopy();
    std::string said = "vulmek: the saved settings in " + path_ + " could not be read: " + error;
    if (moved)
        said += ". The file was kept as " + aside;
    else
        said += "; moving it aside to " + aside + " failed (" + std::strerror(why) + ")";
    if (!copy.empty()) {
        source_ = StoreSource::Restored;
        logLine(said + "; the settings of the save before, kept as " + file + ".bak, are read instead.");
        return copy;
    }
    source_ = StoreSource::Unreadable;
    logLine(said + ". The game starts with new settings.");
    return {};
}

StoreMap FileStoreBackend::previousCopy() {
    StoreMap copy;
    const std::optional<std::string> text = readRegular(target() + ".bak");
    std::string error;
    if (!text || !parse(*text, copy, error)) return {};
    return copy;
}

std::string FileStoreBackend::keepAside() {
    const std::string file = target();
    const std::optional<std::string> text = readRegular(file);
    if (!text) return {};
    sourceDamaged_ = true;
    const std::string aside = asideName(file);
    if (!writeWhole(aside, *text)) {
        logLine("vulmek: keeping a copy of the saved settings as " + aside + " failed (" +
                std::strerror(errno) + ").");
        return {};
    }
    return aside;
}

std::optional<StoreMap> FileStoreBackend::changedElsewhere() {
    const std::string file = target();
    const Seen now = look(file);
    if (now == seen_) return std::nullopt;
    seen_ = now;
    const std::optional<std::string> text = readRegular(file);
    StoreMap values;
    std::string error;
    // A file another copy left unreadable is this copy's to mend at its next write, not to read.
    if (!text || !parse(*text, values, error)) return std::nullopt;
    return values;
}

bool FileStoreBackend::save(const StoreMap& values) {
    StoreMap merged;
    return saveChanges(values, StoreChanges::replacing(values), merged);
}

bool FileStoreBackend::saveChanges(const StoreMap& values, const StoreChanges& changes, StoreMap& merged) {
    // Through a symbolic link to its target, so that the link stays a link.
    const std::string file = target();
    if (const std::string why = unusablePath(file); !why.empty()) {
        error_ = path_ + " " + why;
        return false;
    }
    const std::string dir = dirOf(file);
    if (!makeDirs(dir)) {
        error_ = "cannot create the folder " + dir + " (" + std::strerror(errno) + ")";
        return false;
    }
    FolderLock lock(dir);
    // What the file holds now: another copy of the game may have written it since this one read it.
    // Only a file that reads (as this game writes them) is kept as the copy of the save before.
    bool oldReadable = false;
    const Seen now = look(file);
    if (now.size >= 0 && now == seen_) {
        // A file this start found damaged never becomes the copy: the copy may be what mends it.
        oldReadable = !sourceDamaged_;
        merged = values;  // nobody else wrote: this copy's view is the file
    } else if (const std::optional<std::string> text = readRegular(file)) {
        std::string error;
        oldReadable = parse(*text, merged, error);
        if (!oldReadable) {
            // Made unreadable meanwhile: kept aside, and this copy's whole view written.
            const std::string aside = asideName(file);
            if (writeWhole(aside, *text))
                logLine("vulmek: the saved settings in " + path_ + " could not be read before a save (" +
                        error + "); the file was kept as " + aside + ".");
            merged = values;
        }
    } else {
        merged.clear();  // gone since (or never there): the changes go onto an empty store
    }
    changes.applyTo(merged);
    if (!writeFile(file, merged, oldReadable)) return false;
    sourceDamaged_ = false;
    return true;
}

bool FileStoreBackend::writeFile(const std::string& file, const StoreMap& values, bool keepOld) {
    const std::string dir = dirOf(file);
    const std::string tmp = file + ".tmp-" + std::to_string(::getpid());
    const std::string data = serialise(values);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error_ = "cannot write " + tmp + " (" + std::strerror(errno) + ")";
        return false;
    }
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = "writing " + tmp + " failed (" + std::strerror(errno) + ")";
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error_ = "writing " + tmp + " failed (" + std::strerror(errno) + ")";
        ::unlink(tmp.c_str());
        return false;
    }
    // The file of the save before stays as the copy: a hard link, no second write.
    if (keepOld) {
        const std::string fresh = file + ".bak.tmp-" + std::to_string(::getpid());
        ::unlink(fresh.c_str());
        if (::link(file.c_str(), fresh.c_str()) == 0 &&
            std::rename(fresh.c_str(), (file + ".bak").c_str()) != 0)
            ::unlink(fresh.c_str());
    }
    if (std::rename(tmp.c_str(), file.c_str()) != 0) {
        error_ = "replacing " + file + " failed (" + std::strerror(errno) + ")";
        ::unlink(tmp.c_str());
        return false;
    }
    seen_ = look(file);
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    error_.clear();
    return true;
}

}  // namespace eng
