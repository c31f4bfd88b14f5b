/*
 * Replaces a file's content as a whole: the text goes to a new temporary file next to the target,
 * is flushed to disk and is then renamed over it. Links are resolved first, because rename would
 * otherwise replace the link itself. Until the rename succeeds the old content stays in place, and
 * a failure after the temporary file is made removes it again.
 */
#include "FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vulmek::tools {

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path leads to, its links followed by hand so that a link to a file
// not made yet still leads to it; "" for a loop.
std::string linkTarget(const std::string& path) {
    std::string p = path;
    // A chain of 40 links counts as a loop.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        // Some file systems report size 0 for a link, hence the fallback of 4096 bytes.
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096), '\0');
        const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        if (n <= 0) return p;
        link.resize(static_cast<std::size_t>(n));
        // A relative link counts from the folder that holds the link: /a/b pointing to c leads to
        // /a/c.
        p = link[0] == '/' ? link : folderOf(p) + "/" + link;
    }
    return {};
}

}  // namespace

bool writeFileSafely(const std::string& path, std::string_view text, std::string& error) {
    const std::string file = linkTarget(path);
    if (file.empty()) {
        error = path + ": is a loop of symbolic links; nothing written";
        return false;
    }
    struct stat st {};
    mode_t mode = 0644;
    if (::stat(file.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error = path + ": is a folder, not a file; nothing written";
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            error = path + ": is not a regular file (a device, a pipe or a socket); nothing written";
            return false;
        }
        mode = st.st_mode & 07777;
    }
    // The same folder means the same file system, which rename needs.
    const std::string tmp = file + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        error = path + ": cannot write (" + std::strerror(errno) + ")";
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A signal may interrupt write, and write may take only part of the text; done keeps the
        // place.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    // errno is saved here, as close and unlink may overwrite it.
    int why = ok ? 0 : errno;
    if (ok && ::fsync(fd) != 0) ok = false, why = errno;
    if (::close(fd) != 0 && ok) ok = false, why = errno;
    if (ok && std::rename(tmp.c_str(), file.c_str()) != 0) ok = false, why = errno;
    if (!ok) {
        ::unlink(tmp.c_str());
        error = path + ": cannot write (" + std::strerror(why) + ")";
        return false;
    }
    return true;
}

}  // namespace vulmek::tools
