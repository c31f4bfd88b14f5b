// The saved-settings store and its file backend: types, persistence,
// corrupt files set aside, and atomic replacement under kill -9.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/Resources.h"
#include "engine/Store.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        char tmpl[] = "/tmp/vulmek-store-test-XXXXXX";
        path = ::mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
};

}  // namespace

TEST(Store, ValuesKeepTheirTypeAndAbsentKeysGiveTheDefault) {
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
    s.deleteAll();
    EXPECT_FALSE(s.hasKey("volume"));
}

TEST(Store, WritesAreBatchedUntilFlushAndSurviveARestart) {
    TempDir dir;
    const std::string path = (dir.path / "sub" / "settings.json").string();
    {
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
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"truncated", "{\"format\":\"vulmek-settings\",\"ints\":{\"PlayerScore\":"},
        {"not ours", "{\"hello\": 1}"},
        {"wrong type", "{\"format\":\"vulmek-settings\",\"ints\":{\"PlayerScore\":\"many\"}}"},
        {"binary junk", std::string("\x00\xff\x13garbage", 10)},
    };
    for (auto& [what, content] : cases) {
        TempDir dir;
        const fs::path path = dir.path / "settings.json";
        std::ofstream(path, std::ios::binary) << content;
        testing::internal::CaptureStderr();
        eng::FileStoreBackend backend(path.string());
        eng::SettingsStore s(backend);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(s.hasKey("PlayerScore")) << what;
        EXPECT_FALSE(fs::exists(path)) << what;
        fs::path aside;
        for (auto& entry : fs::directory_iterator(dir.path))
            if (entry.path().filename().string().rfind("settings.json.corrupt-", 0) == 0) aside = entry.path();
        ASSERT_FALSE(aside.empty()) << what;
        EXPECT_EQ(*eng::readFile(aside.string()), content) << what << ": the old file is kept as it was";
        EXPECT_NE(err.find(path.string()), std::string::npos) << what << ": " << err;
        EXPECT_NE(err.find(aside.string()), std::string::npos) << what << ": " << err;
    }
}

// A writer killed at any moment leaves the old or the new contents, never a
// half-written file.
TEST(Store, KillNineAtAnyMomentNeverLeavesAnUnreadableFile) {
    TempDir dir;
    const std::string path = (dir.path / "settings.json").string();
    std::mt19937 rng(7);
    int survivors = 0;
    for (int round = 0; round < 60; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            eng::FileStoreBackend backend(path);
            eng::StoreMap values;
            for (int i = 0;; ++i) {
                // Grow and shrink the file so that torn writes would show.
                const int keys = 50 + (i * 37) % 900;
                values.clear();
                for (int k = 0; k < keys; ++k) values["cluesItem" + std::to_string(k)] = int32_t{i};
                values["volume"] = 0.3f;
                backend.save(values);
            }
        }
        ::usleep(std::uniform_int_distribution<int>(200, 20000)(rng));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!fs::exists(path)) continue;  // killed before the first rename
        ++survivors;
        auto text = eng::readFile(path);
        ASSERT_TRUE(text.has_value());
        eng::StoreMap parsed;
        std::string error;
        ASSERT_TRUE(eng::FileStoreBackend::parse(*text, parsed, error)) << "round " << round << ": " << error;
        EXPECT_EQ(std::get<float>(parsed.at("volume")), 0.3f);
    }
    EXPECT_GT(survivors, 0);
}
