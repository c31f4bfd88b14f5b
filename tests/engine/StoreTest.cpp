// The saved-settings store and its file backend: types, persistence,
// corrupt files set aside, and atomic replacement under kill -9.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "engine/Resources.h"
#include "engine/Store.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own directory, removed with all its contents when the test ends. Declare it
// before the backends and stores that use it: locals are destroyed in reverse order, so the tree
// goes last.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp replaces the X's in place and returns this same buffer, so the template must be
        // a writable array and not a string literal. The path copies the name before the array
        // goes out of scope.
        char tmpl[] = "/tmp/vulmek-store-test-XXXXXX";
        path = ::mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
};

}  // namespace

TEST(Store, ValuesKeepTheirTypeAndAbsentKeysGiveTheDefault) {
    // The store goes on calling its backend after construction, so the backend is declared first
    // and outlives it. The other tests keep this order too.
    eng::MemoryStoreBackend backend;
    eng::SettingsStore s(backend);
    s.setInt("PlayerScore", 12);
    s.setFloat("volume", 0.3f);
    EXPECT_EQ(s.getInt("PlayerScore"), 12);
    EXPECT_EQ(s.getFloat("volume"), 0.3f);
    EXPECT_EQ(s.getInt("volume", -7), -7) << "a float key reads as absent through getInt";
    EXPECT_EQ(s.getFloat("PlayerScore", 2.5f), 2.5f);
    EXPECT_EQ(s.getInt("playerscore", -1), -1) << "keys are case-sensitive";
    s.deleteKey("PlayerScore");
    EXPECT_EQ(s.getInt("PlayerScore", -1), -1);
    // PlayerScore is already gone, so volume is the one key left to show that deleteAll empties
    // the store.
    s.deleteAll();
    EXPECT_FALSE(s.hasKey("volume"));
}

TEST(Store, WritesAreBatchedUntilFlushAndSurviveARestart) {
    TempDir dir;
    // Nothing has created "sub" yet, so the first flush has to make the parent folder as well as
    // the file.
    const std::string path = (dir.path / "sub" / "settings.json").string();
    {
        // This scope ends the first store before the second is built, so the values read below can
        // only have come from the file.
        eng::FileStoreBackend backend(path);
        eng::SettingsStore s(backend);
        s.setInt("Score1", 5);
        s.setFloat("volumesound", 0.25f);
        EXPECT_FALSE(fs::exists(path)) << "nothing is written before the flush";
        s.flush();
        EXPECT_TRUE(fs::exists(path));
        EXPECT_FALSE(s.dirty());
    }
    eng::FileStoreBackend backend(path);
    eng::SettingsStore s(backend);
    EXPECT_EQ(s.getInt("Score1"), 5);
    EXPECT_EQ(s.getFloat("volumesound"), 0.25f) << "floats come back bit for bit";
    for (auto& entry : fs::directory_iterator(dir.path / "sub"))
        EXPECT_EQ(entry.path().filename(), "settings.json") << "no temporary file is left behind";
}

TEST(Store, ACorruptFileIsKeptAsideReportedAndTheGameStartsFresh) {
    // Each content here costs the whole file, even where PlayerScore itself is well-formed, as in
    // the deep case with its 3. The junk case passes its length, 3 odd bytes plus the 7 of
    // "garbage", because its leading zero byte would otherwise end the string at once.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"truncated", "{\"format\":\"vulmek-settings\",\"ints\":{\"PlayerScore\":"},
        {"not ours", "{\"hello\": 1}"},
        {"ints not an object", "{\"format\":\"vulmek-settings\",\"ints\":[1,2]}"},
        {"format not text", "{\"format\":7,\"ints\":{\"PlayerScore\":3}}"},
        {"binary junk", std::string("\x00\xff\x13garbage", 10)},
        // Its message never prints the value: that recursed, and ended every start.
        {"a value 100,000 deep", "{\"format\":\"vulmek-settings\",\"ints\":{\"PlayerScore\":3,\"a\":" +
                                     std::string(100000, '[') + std::string(100000, ']') + "}}"},
        {"objects too deep under long keys",
         [] {
             // The result is well-formed JSON: the loop opens 20 objects under 45-letter keys, and
             // the return closes those 20 and then the outer one. Only its shape can get it
             // refused, not a syntax error.
             std::string text = "{\"format\":\"vulmek-settings\",\"ints\":";
             for (int i = 0; i < 20; ++i) text += "{\"" + std::string(45, 'k') + "\":";
             return text + "1" + std::string(20, '}') + "}";
         }()},
    };
    for (auto& [what, content] : cases) {
        TempDir dir;
        const fs::path path = dir.path / "settings.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the backend looks at it.
        std::ofstream(path, std::ios::binary) << content;
        // Capture starts before the backend exists and ends after the store is built, so a report
        // from either constructor is caught.
        testing::internal::CaptureStderr();
        eng::FileStoreBackend backend(path.string());
        eng::SettingsStore s(backend);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(s.hasKey("PlayerScore")) << what;
        EXPECT_FALSE(fs::exists(path)) << what;
        // Stays empty unless a name begins with the prefix; rfind with position 0 tests only the
        // start of the name.
        fs::path aside;
        for (auto& entry : fs::directory_iterator(dir.path))
            if (entry.path().filename().string().rfind("settings.json.corrupt-", 0) == 0)
                aside = entry.path();
        // Must be an ASSERT: the next line dereferences what readFile gives for this path, which
        // needs a real file.
        ASSERT_FALSE(aside.empty()) << what;
        EXPECT_EQ(*eng::readFile(aside.string()), content) << what << ": the old file is kept as it was";
        EXPECT_NE(err.find(path.string()), std::string::npos) << what << ": " << err;
        EXPECT_NE(err.find(aside.string()), std::string::npos) << what << ": " << err;
    }
}

// One key that cannot be held costs only that key: the others are kept, the bad
// ones are named, the file as it was is kept aside, and the store rewrites the
// mended file at its first flush so that the next start is clean.
TEST(Store, BadKeysAreLeftOutAndTheOthersKept) {
    // PlayerScore is 12 in all cases and must survive its bad neighbours. The numbers sit past
    // different limits: 1e400 is beyond a double (about 1.8e308), while 1e39 and -3.5e38 fit a
    // double but not a float (about 3.4e38). 4294967296 is 2^32, which cut to 32 bits would read
    // as 0, and 18446744073709551615 would read as -1. The quotes inside the named texts keep
    // "volume" from matching within "volumesound".
    const struct {
        const char* what;
        std::string content;
        std::vector<std::string> named;
    } cases[] = {
        {"beyond double range",
         R"({"format":"vulmek-settings","ints":{"PlayerScore":12},"floats":{"volume":1e400}})",
         {"\"volume\" in \"floats\""}},
        {"beyond float range",
         R"({"format":"vulmek-settings","ints":{"PlayerScore":12},"floats":{"volume":1e39,"volumesound":-3.5e38}})",
         {"\"volume\"", "\"volumesound\""}},
        {"written as null",
         R"({"format":"vulmek-settings","ints":{"PlayerScore":12},"floats":{"volume":null}})",
         {"\"volume\""}},
        {"a text for an int",
         R"({"format":"vulmek-settings","ints":{"PlayerScore":12,"Score1":"many"}})",
         {"\"Score1\" in \"ints\""}},
        {"ints past 32 bits",
         R"({"format":"vulmek-settings","ints":{"PlayerScore":12,"Score1":4294967296,"Score2":18446744073709551615,"Score3":-1e400,"Score4":2.5}})",
         {"\"Score1\"", "\"Score2\"", "\"Score3\"", "\"Score4\""}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const fs::path path = dir.path / "settings.json";
        std::ofstream(path, std::ios::binary) << c.content;
        testing::internal::CaptureStderr();
        {
            // Load and first flush share one scope and one capture, so the checks on the messages
            // cover both, and this store is gone before the next start is played out.
            eng::FileStoreBackend backend(path.string());
            eng::SettingsStore s(backend);
            EXPECT_EQ(s.getInt("PlayerScore", -1), 12) << c.what;
            EXPECT_FALSE(s.hasKey("volume")) << c.what;
            EXPECT_TRUE(s.dirty()) << c.what << ": the mended file is written at the first flush";
            s.flush();
        }
        const std::string err = testing::internal::GetCapturedStderr();
        for (const std::string& n : c.named)
            EXPECT_NE(err.find(n), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(err.find("PlayerScore"), std::string::npos)
            << c.what << ": a good key is not named: " << err;
        // Counted after the flush: loading sets one copy aside, and writing the mended file must
        // not add another.
        int asides = 0;
        for (auto& entry : fs::directory_iterator(dir.path))
            if (entry.path().filename().string().rfind("settings.json.corrupt-", 0) == 0) {
                ++asides;
                EXPECT_EQ(*eng::readFile(entry.path().string()), c.content) << c.what;
            }
        EXPECT_EQ(asides, 1) << c.what;
        // The next start reads a clean file and keeps the progress.
        testing::internal::CaptureStderr();
        // Both constructors run under the capture; the file written by the flush above must load
        // without a word and leave nothing to save.
        eng::FileStoreBackend backend(path.string());
        eng::SettingsStore s(backend);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
        EXPECT_EQ(s.getInt("PlayerScore", -1), 12) << c.what;
        EXPECT_FALSE(s.dirty()) << c.what;
    }
}

TEST(Store, AFloatThatCannotBeSavedIsRefused) {
    eng::MemoryStoreBackend backend;
    eng::SettingsStore s(backend);
    // This 0.5 is the baseline: after each refused value the loop reads it back, so a refusal must
    // also leave the old value alone.
    ASSERT_TRUE(s.setFloat("volume", 0.5f));
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_FALSE(s.setFloat("volume", bad));
        EXPECT_EQ(s.getFloat("volume"), 0.5f);
    }
    // The upper edge of what is accepted. It then goes through serialise and parse without a file,
    // and the exact comparison requires the text to carry enough digits to restore the same float.
    EXPECT_TRUE(s.setFloat("volume", std::numeric_limits<float>::max()));
    s.flush();
    eng::StoreMap back;
    std::string error;
    ASSERT_TRUE(eng::FileStoreBackend::parse(eng::FileStoreBackend::serialise(backend.saved), back, error))
        << error;
    EXPECT_EQ(std::get<float>(back.at("volume")), std::numeric_limits<float>::max())
        << "the largest float survives";
}

// Only a regular file, or a missing one, is ever set aside or replaced.
TEST(Store, AFolderOrADeviceIsNeverRenamedOrReplaced) {
    TempDir dir;
    const fs::path folder = dir.path / "settings.json";
    fs::create_directory(folder);
    std::ofstream(folder / "keep.txt") << "mine";
    // Building a store on an unusable path still works: the problem is reported, and values can be
    // set in memory. The set gives the flush something to write, and after the failed save the
    // store must stay dirty so that the change is not taken for saved.
    for (const std::string& path : {folder.string(), std::string("/dev/null")}) {
        EXPECT_NE(eng::FileStoreBackend::unusablePath(path), "") << path;
        testing::internal::CaptureStderr();
        eng::FileStoreBackend backend(path);
        eng::SettingsStore s(backend);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(path), std::string::npos) << err;
        s.setInt("PlayerScore", 3);
        testing::internal::CaptureStderr();
        s.flush();
        EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be saved"), std::string::npos);
        EXPECT_TRUE(s.dirty());
        EXPECT_TRUE(s.saveFailing());
    }
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(*eng::readFile((folder / "keep.txt").string()), "mine");
    // A rename over the device would have left a regular file in its place.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // The iterator does not descend, so keep.txt inside the folder is not seen here; the folder
    // itself must be the only entry.
    for (auto& entry : fs::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename(), "settings.json") << "nothing set aside or left behind";
}

TEST(Store, ASymbolicLinkIsWrittenThroughToItsTarget) {
    TempDir dir;
    fs::create_directory(dir.path / "real");
    const fs::path link = dir.path / "settings.json", target = dir.path / "real" / "vulmek.json";
    // A relative link target is resolved from the link's own folder, not from the working
    // directory.
    fs::create_symlink("real/vulmek.json", link);  // dangling until the first save
    // The first round finds no target, reads the default -1 and creates the file through the link;
    // the second reads the 4 back and replaces a file that exists.
    for (int score : {4, 9}) {
        eng::FileStoreBackend backend(link.string());
        eng::SettingsStore s(backend);
        EXPECT_EQ(s.getInt("PlayerScore", -1), score == 4 ? -1 : 4);
        s.setInt("PlayerScore", score);
        s.flush();
        // Renaming a temporary file onto the link's own path would replace the link with a regular
        // file, so the save has to resolve the target first.
        EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
        // The searched text includes the space after the colon, so this check depends on how
        // serialise lays out its output.
        EXPECT_NE(eng::readFile(target.string())->find("\"PlayerScore\": " + std::to_string(score)),
                  std::string::npos);
    }
    // A corrupt target is set aside next to the target, and the link kept.
    std::ofstream(target) << "{";
    testing::internal::CaptureStderr();
    eng::FileStoreBackend backend(link.string());
    eng::SettingsStore s(backend);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::is_symlink(link));
    bool aside = false;
    for (auto& entry : fs::directory_iterator(dir.path / "real"))
        aside |= entry.path().filename().string().rfind("vulmek.json.corrupt-", 0) == 0;
    EXPECT_TRUE(aside);
}

// A save killed before its rename leaves "settings.json.tmp-PID"; the next start
// removes those of dead processes (and its own), never those of a live one.
TEST(Store, StaleTemporaryFilesAreRemovedAtStart) {
    TempDir dir;
    const fs::path path = dir.path / "settings.json";
    // A child that exits at once and is then reaped yields the number of a process that has ended.
    // Without the wait it would remain a zombie, whose number still counts as in use. _exit skips
    // the exit handlers and buffered output the child inherited from the test.
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    // The parent that started this test serves as a live process other than our own.
    const pid_t live = ::getppid();
    const std::vector<std::string> stale = {"settings.json.tmp-" + std::to_string(dead),
                                            "settings.json.tmp-" + std::to_string(::getpid())};
    // One reason to be kept per name: a live owner, a suffix that is no number, another file's
    // prefix despite a dead owner, and a set-aside copy instead of a temporary file.
    const std::vector<std::string> kept = {"settings.json.tmp-" + std::to_string(live),
                                           "settings.json.tmp-abc", "other.json.tmp-" + std::to_string(dead),
                                           "settings.json.corrupt-1"};
    for (auto& n : stale) std::ofstream(dir.path / n) << "{";
    for (auto& n : kept) std::ofstream(dir.path / n) << "{";
    eng::FileStoreBackend backend(path.string());
    eng::SettingsStore s(backend);
    for (auto& n : stale) EXPECT_FALSE(fs::exists(dir.path / n)) << n;
    for (auto& n : kept) EXPECT_TRUE(fs::exists(dir.path / n)) << n;
}

// A backend whose writes fail until told otherwise, counting the tries.
struct FlakyBackend : eng::StoreBackend {
    eng::StoreMap load() override { return {}; }
    bool save(const eng::StoreMap& values) override {
        // Counted before the failure check, so failed tries count too; the test below detects a
        // try by this number changing.
        ++tries;
        if (failing) return false;
        saved = values;
        return true;
    }
    std::string lastError() const override { return "the disk is full"; }
    bool failing = true;
    int tries = 0;
    eng::StoreMap saved;
};

TEST(Store, AFailedSaveIsReportedOnceAndRetriedWithBackoff) {
    FlakyBackend backend;
    eng::SettingsStore s(backend);
    s.setInt("PlayerScore", 5);
    testing::internal::CaptureStderr();
    // Two minutes of 30 frames a second on a full disk.
    std::vector<double> triedAt;
    // Time is passed in as an argument, so the 3600 frames run without any real waiting.
    for (int frame = 0; frame < 30 * 120; ++frame) {
        const int before = backend.tries;
        s.flushWithBackoff(frame / 30.0);
        if (backend.tries != before) triedAt.push_back(frame / 30.0);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("the disk is full"), std::string::npos) << err;
    ASSERT_GE(triedAt.size(), 5u);
    EXPECT_LE(triedAt.size(), 12u) << "not every frame";
    // Starts at 2 because each gap is compared with the one before, which takes three tries. A gap
    // may not shrink until it reaches the 30-second cap. Tries fall only on frames, so a gap can
    // run up to 1/30 s over; min() keeps such a 30.03 from being demanded of the next gap.
    for (size_t i = 2; i < triedAt.size(); ++i) {
        const double gap = triedAt[i] - triedAt[i - 1];
        EXPECT_GE(gap, std::min(30.0, triedAt[i - 1] - triedAt[i - 2]) - 1e-9) << "the waits grow";
        EXPECT_LE(gap, 30.0 + 1.0 / 30);
    }
    EXPECT_TRUE(s.dirty());
    EXPECT_TRUE(s.saveFailing());
    // Room again: the next try writes everything, and says so once.
    backend.failing = false;
    testing::internal::CaptureStderr();
    // These 40 seconds are longer than the longest wait of 30, so at least one try must fall
    // within them, wherever the last failed one was.
    for (int frame = 30 * 120; frame < 30 * 160; ++frame) s.flushWithBackoff(frame / 30.0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("saved again"), std::string::npos);
    EXPECT_FALSE(s.dirty());
    EXPECT_FALSE(s.saveFailing());
    EXPECT_EQ(std::get<int32_t>(backend.saved.at("PlayerScore")), 5);
}

// A writer killed at any moment leaves the old or the new contents, never a
// half-written file.
TEST(Store, KillNineAtAnyMomentNeverLeavesAnUnreadableFile) {
    TempDir dir;
    const std::string path = (dir.path / "settings.json").string();
    // The fixed seed repeats the same delays on each run, though where the kill lands in the
    // child's work still varies.
    std::mt19937 rng(7);
    int survivors = 0;
    for (int round = 0; round < 60; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must not leave this branch: its loop has no exit, so only the kill ends it.
        // Were it to return, it would run the rest of the test and its copy of TempDir would
        // delete the folder under the parent.
        if (child == 0) {
            eng::FileStoreBackend backend(path);
            eng::StoreMap values;
            for (int i = 0;; ++i) {
                // Grow and shrink the file so that torn writes would show.
                const int keys = 50 + (i * 37) % 900;
                // The count runs from 50 to 949: 50 keys at i = 0, 87 at 1, 938 at 24, then down
                // to 75 at 25.
                values.clear();
                for (int k = 0; k < keys; ++k) values["cluesItem" + std::to_string(k)] = int32_t{i};
                values["volume"] = 0.3f;
                backend.save(values);
            }
        }
        ::usleep(std::uniform_int_distribution<int>(200, 20000)(rng));
        ::kill(child, SIGKILL);
        // The child is reaped before the file is read, so nothing is still writing during the
        // checks.
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!fs::exists(path)) continue;  // killed before the first rename
        // The file outlives its round, so later rounds also check it. The count guards against a
        // run where each child died before its first save and nothing was tested.
        ++survivors;
        auto text = eng::readFile(path);
        ASSERT_TRUE(text.has_value());
        eng::StoreMap parsed;
        std::string error;
        ASSERT_TRUE(eng::FileStoreBackend::parse(*text, parsed, error)) << "round " << round << ": " << error;
        // Each save includes volume, so any complete file must hold it.
        EXPECT_EQ(std::get<float>(parsed.at("volume")), 0.3f);
    }
    EXPECT_GT(survivors, 0);
}

// Two stores on one file, as two copies of the game: each writes only what it
// changed (a set, a deletion), sees the other's writes at its next poll, and its
// own changes not written yet stay on top of them.
TEST(Store, TwoStoresOnOneFileKeepEachOthersChanges) {
    TempDir dir;
    const std::string path = (dir.path / "settings.json").string();
    {
        eng::FileStoreBackend backend(path);
        eng::SettingsStore s(backend);
        s.setInt("Score1", 4);
        s.setFloat("volume", 0.3f);
        s.setInt("colorBlind", 0);
        s.flush();
    }
    // Both stores load the same starting values before either changes anything, so A still holds
    // the old Score1 and volume when B saves.
    eng::FileStoreBackend backendA(path), backendB(path);
    eng::SettingsStore a(backendA), b(backendB);
    b.setInt("Score1", 5);
    b.deleteKey("volume");
    b.flush();
    a.setInt("colorBlind", 1);  // not written yet when B's save is seen
    a.poll();
    EXPECT_EQ(a.getInt("Score1"), 5);
    EXPECT_FALSE(a.hasKey("volume"));
    EXPECT_EQ(a.getInt("colorBlind"), 1);
    // A's flush must add colorBlind without bringing back the deleted volume or the old Score1 of
    // 4.
    a.flush();
    b.poll();
    EXPECT_EQ(b.getInt("colorBlind"), 1);
    // A third store reads the file afresh, proving that both sets and the deletion reached the
    // disk and not just the memory of A and B.
    eng::FileStoreBackend fresh(path);
    eng::SettingsStore read(fresh);
    EXPECT_EQ(read.getInt("Score1"), 5);
    EXPECT_EQ(read.getInt("colorBlind"), 1);
    EXPECT_FALSE(read.hasKey("volume"));
}
