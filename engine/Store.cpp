// Saved-settings store and its file backend.
#include "engine/Store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace eng {

SettingsStore::SettingsStore(StoreBackend& backend) : backend_(backend), values_(backend.load()) {}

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

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::setInt(std::string_view key, int32_t v) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == StoreValue{v}) return;
    values_.insert_or_assign(std::string(key), StoreValue{v});
    dirty_ = true;
}

void SettingsStore::setFloat(std::string_view key, float v) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == StoreValue{v}) return;
    values_.insert_or_assign(std::string(key), StoreValue{v});
    dirty_ = true;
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

void SettingsStore::flush() {
    if (!dirty_) return;
    // Stay dirty when the write failed so the next frame tries again.
    if (backend_.save(values_)) dirty_ = false;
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

bool FileStoreBackend::parse(std::string_view text, StoreMap& out, std::string& error) {
    out.clear();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = std::string("not valid JSON (") + e.what() + ")";
        return false;
    }
    if (!doc.is_object() || doc.value("format", "") != "vulmek-settings") {
        error = "not a Vulmek settings file (no \"format\": \"vulmek-settings\")";
        return false;
    }
    auto section = [&](const char* name, bool isInt) -> bool {
        if (!doc.contains(name)) return true;
        const auto& s = doc[name];
        if (!s.is_object()) {
            error = std::string("\"") + name + "\" is not an object";
            return false;
        }
        for (auto& [k, v] : s.items()) {
            if (isInt) {
                if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX) {
                    error = std::string("key \"") + k + "\" in \"ints\" is not a 32-bit integer";
                    return false;
                }
                out.insert_or_assign(k, StoreValue{static_cast<int32_t>(v.get<int64_t>())});
            } else {
                if (!v.is_number()) {
                    error = std::string("key \"") + k + "\" in \"floats\" is not a number";
                    return false;
                }
                out.insert_or_assign(k, StoreValue{static_cast<float>(v.get<double>())});
            }
        }
        return true;
    };
    if (!section("ints", true) || !section("floats", false)) {
        out.clear();
        return false;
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

StoreMap FileStoreBackend::load() {
    StoreMap out;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return out;  // no file yet: a first run
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    if (parse(ss.str(), out, error)) return out;

    // Keep the unreadable file for the player (or us) to look at, and go on as on a first run.
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    std::string aside = path_ + ".corrupt-" + stamp;
    for (int n = 1; ::access(aside.c_str(), F_OK) == 0; ++n)
        aside = path_ + ".corrupt-" + stamp + "-" + std::to_string(n);
    if (std::rename(path_.c_str(), aside.c_str()) == 0) {
        std::cerr << "vulmek: the saved settings in " << path_ << " could not be read: " << error
                  << ". The file was kept as " << aside << " and the game starts with new settings.\n";
    } else {
        std::cerr << "vulmek: the saved settings in " << path_ << " could not be read: " << error
                  << "; moving it aside to " << aside << " failed (" << std::strerror(errno)
                  << "). The game starts with new settings.\n";
    }
    return {};
}

bool FileStoreBackend::save(const StoreMap& values) {
    const std::string dir = dirOf(path_);
    if (!makeDirs(dir)) {
        std::cerr << "vulmek: cannot create the folder " << dir << " for the saved settings: "
                  << std::strerror(errno) << "\n";
        return false;
    }
    const std::string tmp = path_ + ".tmp-" + std::to_string(::getpid());
    const std::string data = serialise(values);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::cerr << "vulmek: cannot write the saved settings to " << tmp << ": " << std::strerror(errno) << "\n";
        return false;
    }
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::cerr << "vulmek: writing " << tmp << " failed: " << std::strerror(errno) << "\n";
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::cerr << "vulmek: writing " << tmp << " failed: " << std::strerror(errno) << "\n";
        ::unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path_.c_str()) != 0) {
        std::cerr << "vulmek: replacing " << path_ << " failed: " << std::strerror(errno) << "\n";
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace eng
