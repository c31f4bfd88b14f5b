// Data-file access for the desktop and headless backends, and the log. Plain
// C stdio, not iostreams: streams bring their locale machinery into the
// browser build (tens of kilobytes of download) for what a read and a write do.
#include "engine/Resources.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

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
}  // namespace

std::string ResourceDir::findDataRoot(const char* argv0) {
    if (const char* d = std::getenv("VULMEK_DATA"); d && *d) return d;
    std::string exe;
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        buf[n] = 0;
        exe = buf;
    } else if (argv0) {
        exe = argv0;
    }
    auto slash = exe.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : exe.substr(0, slash);
    for (const std::string& c : {dir + "/../share/vulmek", dir + "/data"})
        if (isDir(c + "/screens") || isDir(c + "/leveldata")) return c;
#ifdef VULMEK_SOURCE_DIR
    return VULMEK_SOURCE_DIR;
#else
    return ".";
#endif
}

}  // namespace eng
