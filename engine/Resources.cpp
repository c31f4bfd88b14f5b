// Data-file access for the desktop and headless backends, and the log. Plain
// C stdio, not iostreams: streams bring their locale machinery into the
// browser build (tens of kilobytes of download) for what a read and a write do.
#include "engine/Resources.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace eng {

std::optional<std::string> readFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    // One read of the whole file: piecemeal copies are slow in the browser build.
    std::string data;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        data.resize(static_cast<size_t>(size));
        ok = size == 0 || std::fread(data.data(), 1, data.size(), f) == data.size();
    }
    std::fclose(f);
    if (!ok) return std::nullopt;
    return data;
}

bool writeFile(const std::string& path, std::string_view data) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && written;
}

void logLine(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

void ResourceDir::overridePrefix(std::string prefix, std::string dir) {
    overrides_.emplace_back(std::move(prefix), std::move(dir));
}

std::string ResourceDir::resolve(std::string_view path) const {
    for (auto& [prefix, dir] : overrides_)
        if (path.substr(0, prefix.size()) == prefix)
            return dir + "/" + std::string(path.substr(prefix.size()));
    return root_ + "/" + std::string(path);
}

std::optional<std::string> ResourceDir::read(std::string_view path) const {
    // Paths come from our own layouts and tables; refuse anything that climbs out of the data folder.
    if (path.find("..") != std::string_view::npos || (!path.empty() && path.front() == '/'))
        return std::nullopt;
    return readFile(resolve(path));
}

namespace {
bool isDir(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder of the running program, links resolved (a link in ~/bin to an
// installed program still finds the installed data).
std::string programDir(const char* argv0) {
    std::string exe;
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        exe.assign(buf, static_cast<size_t>(n));
    } else if (argv0) {
        exe = argv0;
    }
    const auto slash = exe.find_last_of('/');
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

bool inside(const std::string& path, const std::string& dir) {
    return !dir.empty() && path.size() >= dir.size() && path.compare(0, dir.size(), dir) == 0 &&
           (path.size() == dir.size() || path[dir.size()] == '/');
}
}  // namespace

std::vector<std::string> ResourceDir::dataRootCandidates(const char* argv0) {
    if (const char* d = std::getenv("VULMEK_DATA"); d && *d) return {d};
    std::vector<std::string> out;
    const std::string dir = programDir(argv0);
    out.push_back(dir + "/../share/vulmek");
    out.push_back(dir + "/data");
#if defined(VULMEK_SOURCE_DIR) && defined(VULMEK_BUILD_DIR)
    // The source tree only serves a program that has not been installed: an
    // installed copy must find its own data or say that it is missing, even
    // on the machine it was built on.
    if (inside(dir, VULMEK_BUILD_DIR)) out.push_back(VULMEK_SOURCE_DIR);
#endif
    return out;
}

std::string ResourceDir::findDataRoot(const char* argv0) {
    if (const char* d = std::getenv("VULMEK_DATA"); d && *d) return d;
    for (const std::string& c : dataRootCandidates(argv0))
        if (isDir(c + "/screens") || isDir(c + "/leveldata")) return c;
    return "";
}

std::string ResourceDir::missingData(const std::string& root) {
    if (root.empty()) return "is not there";
    if (!isDir(root)) return "does not exist";
    for (const char* sub : {"screens", "leveldata", "assets"})
        if (!isDir(root + "/" + sub)) return std::string("has no ") + sub + "/ folder";
    return "";
}

bool ResourceDir::locateData(const std::string& given, const char* argv0, std::string& root,
                             std::string& problem) {
    if (!given.empty()) {
        root = given;
        if (const std::string why = missingData(root); !why.empty()) {
            problem = "the data folder " + root + " (--data) " + why;
            return false;
        }
        return true;
    }
    const char* env = std::getenv("VULMEK_DATA");
    root = findDataRoot(argv0);
    if (const std::string why = missingData(root); !why.empty()) {
        if (env && *env) {
            problem = "the data folder " + root + " (VULMEK_DATA) " + why;
        } else {
            std::string places;
            for (const std::string& c : dataRootCandidates(argv0)) places += (places.empty() ? "" : ", ") + c;
            problem = root.empty() ? "the game's data folder is missing (looked in " + places + ")"
                                   : "the game's data folder " + root + " " + why;
            problem += "; install the game again, or name the folder with --data DIR";
        }
        return false;
    }
    return true;
}

}  // namespace eng
