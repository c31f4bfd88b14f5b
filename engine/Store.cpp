// Saved-settings store and its file backend.
#include "engine/Store.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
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

#include "engine/Resources.h"

namespace eng {

SettingsStore::SettingsStore(StoreBackend& backend)
    : backend_(backend), values_(backend.load()), dirty_(backend.loadDroppedKeys()) {}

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

void SettingsStore::setInt(std::string_view key, int32_t v) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == StoreValue{v}) return;
    values_.insert_or_assign(std::string(key), StoreValue{v});
    dirty_ = true;
}

bool SettingsStore::setFloat(std::string_view key, float v) {
    if (!std::isfinite(v)) return false;
    auto it = values_.find(key);
    if (it != values_.end() && it->second == StoreValue{v}) return true;
    values_.insert_or_assign(std::string(key), StoreValue{v});
    dirty_ = true;
    return true;
}

void SettingsStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void SettingsStore::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool SettingsStore::write() {
    if (backend_.save(values_)) {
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
    if (!dirty_ || (failing_ && now < nextTry_)) return;
    if (write()) return;
    retryDelay_ = retryDelay_ == 0 ? 1.0 : std::min(30.0, retryDelay_ * 2);
    nextTry_ = now + retryDelay_;
}

// ---------------------------------------------------------------- file backend

FileStoreBackend::FileStoreBackend(std::string path) : path_(std::move(path)) {}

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
        if (inString) {
            out += c;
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
            dropped->push_back("key \"" + key + "\" in \"" + section + "\" (" +
                               v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ") is " +
                               why);
    };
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

std::string dirOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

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
    for (int hops = 0; hops < 40; ++hops) {
        char buf[4096];
        const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf);
        if (n < 0 || static_cast<size_t>(n) >= sizeof buf) return p;
        const std::string link(buf, static_cast<size_t>(n));
        p = link[0] == '/' ? link : dirOf(p) + "/" + link;
    }
    return p;
}

void FileStoreBackend::removeStaleTemporaries(const std::string& file) const {
    // A save killed between writing its temporary file and the rename leaves
    // "<file>.tmp-PID" behind. Only the files of processes that are gone (or of
    // this one) are removed: a live PID may be another copy of the game saving now.
    const std::string dir = dirOf(file);
    const std::string prefix = file.substr(file.find_last_of('/') + 1) + ".tmp-";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (const dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        if (pid <= 0) continue;
        const bool ours = pid == ::getpid();
        if (!ours && (::kill(pid, 0) == 0 || errno != ESRCH)) continue;
        const std::string full = dir + "/" + name;
        struct stat st {};
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(full.c_str());
    }
    ::closedir(d);
}

StoreMap FileStoreBackend::load() {
    StoreMap out;
    dropped_ = false;
    const std::string file = target();
    if (const std::string why = unusablePath(file); !why.empty()) {
        // Never rename or replace a folder or a device: it is not ours.
        logLine("vulmek: the saved settings path " + path_ + " " + why +
                "; it is left as it is and nothing can be saved there. The game starts with new settings.");
        return out;
    }
    removeStaleTemporaries(file);
    errno = 0;
    const std::optional<std::string> read = readFile(file);
    if (!read) {
        if (errno != ENOENT)
            logLine("vulmek: the saved settings in " + path_ + " cannot be opened: " + std::strerror(errno) +
                    ". The game starts with new settings.");
        return out;  // no file yet: a first run
    }
    std::string error;
    std::vector<std::string> dropped;
    const std::string& text = *read;
    const bool readable = parse(text, out, error, &dropped);
    if (readable && dropped.empty()) return out;

    // Keep the unreadable file (or a copy of one with bad keys) for the player, or us, to look at.
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    std::string aside = file + ".corrupt-" + stamp;
    for (int n = 1; ::access(aside.c_str(), F_OK) == 0; ++n)
        aside = file + ".corrupt-" + stamp + "-" + std::to_string(n);
    if (readable) {
        // The good keys are kept; the file is rewritten without the bad ones at the first flush.
        dropped_ = true;
        const bool copied = writeFile(aside, text);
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
    if (std::rename(file.c_str(), aside.c_str()) == 0) {
        logLine("vulmek: the saved settings in " + path_ + " could not be read: " + error +
                ". The file was kept as " + aside + " and the game starts with new settings.");
    } else {
        logLine("vulmek: the saved settings in " + path_ + " could not be read: " + error +
                "; moving it aside to " + aside + " failed (" + std::strerror(errno) +
                "). The game starts with new settings.");
    }
    return {};
}

bool FileStoreBackend::save(const StoreMap& values) {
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
    if (std::rename(tmp.c_str(), file.c_str()) != 0) {
        error_ = "replacing " + file + " failed (" + std::strerror(errno) + ")";
        ::unlink(tmp.c_str());
        return false;
    }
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
