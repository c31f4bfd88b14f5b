// Data-file access for the desktop and headless backends.
#include "engine/Resources.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace eng {

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // One read of the whole file: a stream copy is slow in the browser build.
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string data(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (size > 0 && !in.read(data.data(), size)) return std::nullopt;
    return data;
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
