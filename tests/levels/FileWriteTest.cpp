// Files the level tools write (--out): whole or not at all, through a symbolic
// link to its target with the link kept, never over a folder, a device or a pipe.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "FileWrite.h"
#include "SolutionsCommand.h"

namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Dir {
    fs::path path;
    Dir() {
        char tmpl[] = "/tmp/vulmek-write-test-XXXXXX";
        path = ::mkdtemp(tmpl);
    }
    ~Dir() { fs::remove_all(path); }
};

struct Case {
    const char* what;
    // Makes the place written to under the folder; returns the path given as --out.
    std::function<fs::path(const fs::path&)> make;
    bool written;          // false: refused, and whatever was there is left as it was
    const char* refusal;   // words of the message when refused
    const char* linkKept;  // a link that must still be a link afterwards ("" for none)
    const char* target;    // the file that must hold the text when written
};

const Case kCases[] = {
    {"a new file", [](const fs::path& d) { return d / "new.sim"; }, true, "", "", "new.sim"},
    {"an existing file",
     [](const fs::path& d) {
         std::ofstream(d / "old.sim") << "old";
         return d / "old.sim";
     },
     true, "", "", "old.sim"},
    {"a link to a file",
     [](const fs::path& d) {
         std::ofstream(d / "real.sim") << "old";
         fs::create_symlink("real.sim", d / "link.sim");
         return d / "link.sim";
     },
     true, "", "link.sim", "real.sim"},
    {"a link to a file not made yet",
     [](const fs::path& d) {
         fs::create_symlink("later.sim", d / "link.sim");
         return d / "link.sim";
     },
     true, "", "link.sim", "later.sim"},
    {"a link to a link to a file",
     [](const fs::path& d) {
         fs::create_directory(d / "sub");
         std::ofstream(d / "sub" / "real.sim") << "old";
         fs::create_symlink("sub/real.sim", d / "inner.sim");
         fs::create_symlink(d / "inner.sim", d / "outer.sim");
         return d / "outer.sim";
     },
     true, "", "outer.sim", "sub/real.sim"},
    {"a folder", [](const fs::path& d) { return d; }, false, "is a folder", "", ""},
    {"a pipe",
     [](const fs::path& d) {
         ::mkfifo((d / "pipe").c_str(), 0644);
         return d / "pipe";
     },
     false, "not a regular file", "", ""},
    {"a link to a device",
     [](const fs::path& d) {
         fs::create_symlink("/dev/null", d / "null.sim");
         return d / "null.sim";
     },
     false, "not a regular file", "null.sim", ""},
    {"a loop of links",
     [](const fs::path& d) {
         fs::create_symlink("b.sim", d / "a.sim");
         fs::create_symlink("a.sim", d / "b.sim");
         return d / "a.sim";
     },
     false, "loop", "a.sim", ""},
};

}  // namespace

TEST(FileWrite, ReplayOutWritesAFileOrALinksTargetAndRefusesAnythingElse) {
    const std::string levels = std::string(VULMEK_SOURCE_DIR) + "/leveldata/LevelBuild.json";
    const std::string solutions = std::string(VULMEK_SOURCE_DIR) + "/leveldata/solutions/LevelBuild.json";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Dir dir;
        const fs::path out = c.make(dir.path);
        std::ostringstream stdOut, stdErr;
        const int code =
            vulmek::tools::replayCommand({levels, solutions, "--out", out.string()}, stdOut, stdErr);
        if (c.written) {
            EXPECT_EQ(code, 0) << stdErr.str();
            const std::string text = contents(dir.path / c.target);
            EXPECT_NE(text.find("Written by vulmek-levels replay"), std::string::npos);
        } else {
            EXPECT_NE(code, 0);
            EXPECT_NE(stdErr.str().find(c.refusal), std::string::npos) << stdErr.str();
            EXPECT_NE(stdErr.str().find(out.string()), std::string::npos) << stdErr.str();
        }
        if (*c.linkKept) {
            EXPECT_TRUE(fs::is_symlink(dir.path / c.linkKept)) << "the link is replaced by a file";
        }
        if (std::string(c.what) == "a pipe") {
            EXPECT_TRUE(fs::is_fifo(out)) << "the pipe is replaced by a file";
        }
        // Nothing left behind: no temporary file next to the target.
        for (const auto& e : fs::recursive_directory_iterator(dir.path))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

// A write that fails midway leaves the old file whole.
TEST(FileWrite, AFolderThatCannotBeWrittenLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    Dir dir;
    std::ofstream(dir.path / "old.sim") << "old";
    fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    EXPECT_FALSE(vulmek::tools::writeFileSafely((dir.path / "old.sim").string(), "new", error));
    fs::permissions(dir.path, fs::perms::owner_all);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(contents(dir.path / "old.sim"), "old");
}
