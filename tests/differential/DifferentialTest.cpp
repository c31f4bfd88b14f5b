// The rules model against the real game: every shipped level and random small boards
// of every element kind are played in the headless game along the model's shortest
// solution and along random lists of swipes and undo presses, and after every step
// the game's board must be the model's (after an undo: the model's board before the
// move taken back, down to the start); at every win the level end and the saved keys
// must be the model's. CI plays a bounded sample of random boards (every kind, with
// multiplications by 0 and by a negative factor); VULMEK_FULL=1 plays the whole sweep.
// Differences already traced to the game are listed in kKnownBoards and kept as small
// level files under known/ (see known/README.md).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "LevelGenerator.h"
#include "Replay.h"
#include "Solver.h"

namespace vulmek::differential {
namespace {

namespace fs = std::filesystem;
namespace lv = vulmek::levels;
using namespace solver;

bool fullRun() {
    const char* v = std::getenv("VULMEK_FULL");
    return v && std::string(v) == "1";
}

const char* const kCatalogues[] = {"LevelBuild", "LevelBuildHard", "LevelBuild2nd", "LevelBuildHard2nd"};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

lv::LevelFile readLevelFile(const fs::path& path) {
    std::vector<lv::LevelError> errors;
    lv::LevelFile f = lv::parseLevelFile(readText(path), path.filename().string(), errors);
    for (const auto& e : errors) ADD_FAILURE() << e.str();
    return f;
}

std::vector<Move> shortestSolution(const std::string& catalogue, const lv::LevelRecord& record) {
    const Level level = modelLevel(catalogue, record);
    Solver solver(level);
    SolveOptions options;
    options.countSolutions = false;
    const SolveReport r = solver.solve(options);
    return r.solved() ? r.moves : std::vector<Move>{};
}

// Saved values a level starts with: below, at and above the level, every hint mark,
// skipped or not, so that every way a win scores is met.
SavedProgress randomSaved(std::mt19937_64& random, int level) {
    SavedProgress p;
    const int progress[] = {0, level - 1, level, level + 1, level + 5};
    p.progress = std::max(0, progress[random() % 5]);
    p.playerScore = static_cast<int>(random() % 60);
    const int marks[] = {0, 0, 1, 2};
    p.hintMark = marks[random() % 4];
    p.bonusMark = static_cast<int>(random() % 2);
    return p;
}

// One level through the game: its shortest solution and a few random lists of swipes
// and undo presses. Returns the failure text, "" when the game and the model agree
// throughout.
std::string playLevel(GameSession& game, const std::string& catalogue, const lv::LevelRecord& record,
                      std::uint64_t seed, int randomLists, int randomLength, ReplayCounts& counts) {
    std::vector<std::vector<Step>> lists;
    lists.push_back(asSteps(shortestSolution(catalogue, record)));
    std::mt19937_64 random(seed);
    const Level level = modelLevel(catalogue, record);
    for (int i = 0; i < randomLists; ++i) lists.push_back(randomSteps(level, random, randomLength));
    for (std::size_t i = 0; i < lists.size(); ++i) {
        std::string error;
        const SavedProgress saved = randomSaved(random, record.index);
        const auto d = replay(game, catalogue, record, lists[i], error, &counts, &saved);
        if (!error.empty())
            return "the game could not play it: " + error + "  level:\n" +
                   lv::writeLevelFile(lv::LevelFile{catalogue, {record}});
        if (d) {
            const std::vector<Step> upTo(lists[i].begin(), lists[i].begin() + d->step);
            return std::string(i == 0 ? "shortest solution" : "random swipes and undos") + ", " + d->str() +
                   "\n  level:\n" + lv::writeLevelFile(lv::LevelFile{catalogue, {record}}) +
                   "  saved before: progress " + std::to_string(saved.progress) + ", points " +
                   std::to_string(saved.playerScore) + ", hint mark " + std::to_string(saved.hintMark) +
                   ", bonus mark " + std::to_string(saved.bonusMark) + "\n  steps:\n" + stepList(upTo);
        }
    }
    return "";
}

std::string summary(const char* what, int boards, const ReplayCounts& c) {
    return "[ differential ] " + std::string(what) + ": " + std::to_string(boards) + " boards, " +
           std::to_string(c.moves) + " swipes, " + std::to_string(c.undos) + " undo presses (" +
           std::to_string(c.backToStart) + " back to the start), " + std::to_string(c.wins) +
           " wins with their level end\n";
}

TEST(Differential, ShippedLevelsPlayAsTheModelSays) {
    GameSession game("");
    int levels = 0;
    ReplayCounts counts;
    for (const char* catalogue : kCatalogues) {
        const fs::path path = fs::path(VULMEK_SOURCE_DIR) / "leveldata" / (std::string(catalogue) + ".json");
        if (!fs::exists(path)) continue;
        const lv::LevelFile file = readLevelFile(path);
        for (const lv::LevelRecord& record : file.levels) {
            ++levels;
            const std::string failure = playLevel(game, catalogue, record, 1000 + levels, 3, 40, counts);
            EXPECT_EQ(failure, "") << catalogue << "/" << record.name;
        }
    }
    EXPECT_GT(levels, 0) << "no shipped level file found";
    std::cout << summary("shipped levels", levels, counts);
}

// ---------------------------------------------------------------- random boards

// Boards of the sweep that hit a difference already recorded under known/: board id
// -> the known case it repeats.
const std::map<std::string, std::string> kKnownBoards = {};

struct RandomBoard {
    std::string id;  // size/kind/number, stable for a given seed
    std::string catalogue;
    lv::LevelRecord record;
};

std::vector<std::string> freeNames(const std::string& catalogue) {
    std::vector<std::string> names;
    for (int n = 2; n <= 100; ++n) {
        const std::string name = "Level" + std::to_string(n);
        if (lv::isTutorialLevel(catalogue, name)) continue;
        if (catalogue == "LevelBuildHard" && (n == 3 || n == 26)) continue;  // their hint arrays are short
        names.push_back(name);
    }
    return names;
}

// A generated level as a board of the sweep, on a catalogue of its board size that
// has all its elements (each catalogue uses only some cell codes); none found leaves
// the catalogue empty.
RandomBoard boardOf(const GeneratedLevel& level, bool large, std::string id, int i) {
    RandomBoard b;
    b.id = std::move(id);
    b.record.LevelChosen = level.cellCodes;
    b.record.ValueChosen = level.values;
    b.record.ColorTextChosen = level.textColours;
    b.record.ClueChosen = level.clues;
    // Both parts of each board size in turn.
    const std::string parts[2] = {large ? "LevelBuildHard" : "LevelBuild",
                                  large ? "LevelBuildHard2nd" : "LevelBuild2nd"};
    for (int p = 0; p < 2 && b.catalogue.empty(); ++p) {
        const std::string& catalogue = parts[(i + p) % 2];
        lv::LevelRecord probe = b.record;
        probe.name = "Level2";
        probe.index = 2;
        probe.titre = "2";
        std::vector<lv::LevelError> errors;
        lv::parseLevelFile(lv::writeLevelFile(lv::LevelFile{catalogue, {probe}}), "probe.json", errors);
        if (errors.empty()) b.catalogue = catalogue;
    }
    return b;
}

std::vector<RandomBoard> randomBoards(int perKind) {
    std::vector<RandomBoard> boards;
    for (BoardSize size : {BoardSize::Small6x6, BoardSize::Large7x9}) {
        const bool large = size == BoardSize::Large7x9;
        // Basic tiles alone, each kind alone, then every kind of the board together.
        std::vector<std::vector<ElementKind>> kindSets = {{}};
        std::vector<ElementKind> all;
        for (const std::string& name : elementKindNames()) {
            const ElementKind k = *elementKindFromName(name);
            if (!large && (k == ElementKind::WhiteColour || k == ElementKind::Universal)) continue;
            kindSets.push_back({k});
            all.push_back(k);
        }
        kindSets.push_back(all);
        for (std::size_t ks = 0; ks < kindSets.size(); ++ks) {
            GeneratorOptions g;
            g.size = size;
            g.kinds = kindSets[ks];
            g.minLength = 1;
            g.maxLength = 8;
            g.maxTiles = 3;
            g.seed = 7919 * (ks + 1) + (large ? 1 : 0);
            g.maxAttempts = 300;
            g.solverStates = 20'000;
            LevelGenerator generator(g);
            const std::string kind = kindSets[ks].empty()      ? "basic"
                                     : kindSets[ks].size() > 1 ? "mixed"
                                                               : elementKindNames()[int(kindSets[ks][0])];
            // VULMEK_DIFF_TILES=N: up to N tiles on the boards of every kind together.
            const char* tiles = std::getenv("VULMEK_DIFF_TILES");
            if (kindSets[ks].size() > 1) g.maxTiles = tiles ? std::atoi(tiles) : 4;
            const int boardsOfKind = kindSets[ks].size() > 1 ? 3 * perKind : perKind;
            for (int i = 0; i < boardsOfKind; ++i) {
                auto level = generator.next();
                if (!level) break;
                RandomBoard b = boardOf(
                    *level, large, std::string(large ? "7x9/" : "6x6/") + kind + "/" + std::to_string(i), i);
                if (!b.catalogue.empty()) boards.push_back(std::move(b));  // else no catalogue has this mix
            }
        }
        // Multiplication by 0 and by a negative factor on every sweep, however few boards
        // of each kind it draws: more multiplication boards until both are in.
        auto hasFactor = [&](auto test) {
            for (const RandomBoard& b : boards)
                if (b.id.rfind(large ? "7x9/" : "6x6/", 0) == 0)
                    for (std::size_t c = 0; c < b.record.LevelChosen.size(); ++c)
                        if (b.record.LevelChosen[c] == 9 && test(b.record.ValueChosen[c])) return true;
            return false;
        };
        GeneratorOptions g;
        g.size = size;
        g.kinds = {ElementKind::Multiplication};
        g.minLength = 1;
        g.maxLength = 8;
        g.maxTiles = 3;
        g.seed = 104729 + (large ? 1 : 0);
        g.maxAttempts = 300;
        g.solverStates = 20'000;
        LevelGenerator extra(g);
        for (int i = 0;
             i < 60 && !(hasFactor([](int v) { return v == 0; }) && hasFactor([](int v) { return v < 0; }));
             ++i) {
            auto level = extra.next();
            if (!level) break;
            bool wanted = false;
            for (std::size_t c = 0; c < level->cellCodes.size(); ++c)
                if (level->cellCodes[c] == 9)
                    wanted = wanted || (level->values[c] == 0 && !hasFactor([](int v) { return v == 0; })) ||
                             (level->values[c] < 0 && !hasFactor([](int v) { return v < 0; }));
            if (!wanted) continue;
            RandomBoard b = boardOf(*level, large,
                                    std::string(large ? "7x9/" : "6x6/") + "factor/" + std::to_string(i), i);
            if (!b.catalogue.empty()) boards.push_back(std::move(b));
        }
        EXPECT_TRUE(hasFactor([](int v) { return v == 0; }))
            << "no multiplication by 0 on the " << (large ? "7x9" : "6x6") << " boards";
        EXPECT_TRUE(hasFactor([](int v) { return v < 0; }))
            << "no negative factor on the " << (large ? "7x9" : "6x6") << " boards";
    }
    return boards;
}

class TempFolder {
  public:
    explicit TempFolder(const std::string& name)
        : path_(fs::path(::testing::TempDir()) / (name + "_" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

TEST(Differential, RandomBoardsOfEveryKindPlayAsTheModelSays) {
    // VULMEK_DIFF_BOARDS=N plays N boards of each kind (for a longer hunt by hand; see
    // also VULMEK_DIFF_TILES below).
    const char* count = std::getenv("VULMEK_DIFF_BOARDS");
    std::vector<RandomBoard> boards = randomBoards(count ? std::atoi(count) : fullRun() ? 12 : 2);
    ASSERT_FALSE(boards.empty());
    // Every kind on at least one board of one size or the other.
    for (const std::string& kind : elementKindNames()) {
        bool found = false;
        for (const RandomBoard& b : boards) found = found || b.id.find("/" + kind + "/") != std::string::npos;
        EXPECT_TRUE(found) << "the sweep has no board of kind " << kind;
    }
    // The boards go into the four level files in batches, one game session per batch.
    std::map<std::string, std::vector<std::string>> names;
    for (const char* c : kCatalogues) names[c] = freeNames(c);
    std::size_t next = 0;
    int played = 0, known = 0;
    ReplayCounts counts;
    for (int batch = 0; next < boards.size(); ++batch) {
        TempFolder folder("vulmek_differential_" + std::to_string(batch));
        std::map<std::string, lv::LevelFile> files;
        for (const char* c : kCatalogues) files[c].catalogue = c;
        std::vector<RandomBoard*> inBatch;
        std::map<std::string, std::size_t> used;
        for (; next < boards.size(); ++next) {
            RandomBoard& b = boards[next];
            std::size_t& u = used[b.catalogue];
            if (u == names[b.catalogue].size()) break;
            b.record.name = names[b.catalogue][u++];
            b.record.index = std::stoi(b.record.name.substr(5));
            b.record.titre = std::to_string(b.record.index);
            files[b.catalogue].levels.push_back(b.record);
            inBatch.push_back(&b);
        }
        for (auto& [catalogue, file] : files)
            std::ofstream(folder.path() / (catalogue + ".json")) << lv::writeLevelFile(file);
        GameSession game(folder.path().string());
        for (RandomBoard* b : inBatch) {
            ++played;
            const std::string failure =
                playLevel(game, b->catalogue, b->record, 31 * played, 2, fullRun() ? 40 : 20, counts);
            if (kKnownBoards.count(b->id)) {
                ++known;
                EXPECT_NE(failure, "") << b->id << " repeats the known case " << kKnownBoards.at(b->id)
                                       << ", but the game now agrees with the model: take it off the list";
                continue;
            }
            EXPECT_EQ(failure, "") << b->id;
        }
    }
    std::cout << summary("random boards", played, counts) << "[ differential ] " << known
              << " known differences\n";
}

// ---------------------------------------------------------------- corner cases

// Small boards for the corners of the rules where the model had to settle the outcome
// (the numbered decisions at the top of solver/MoveRules.h), each with its swipes,
// then as many undo presses, which must take the board back to its start.
// No 6 x 6 catalogue uses calcul circles, so decision 5 has no 6 x 6 board here.
struct CornerBoard {
    const char* name;
    bool large;
    std::vector<std::array<int, 4>> elements;  // cell, cell code, value, text-colour code
    std::vector<std::pair<int, Direction>> swipes;
    const char* known = nullptr;  // the case under known/ this board shows, if any
};

const CornerBoard kCornerBoards[] = {
    {"black onto black (6x6)",
     false,
     {{14, 8, 1, 0}, {15, 8, 2, 0}, {0, 1, 0, 0}, {35, 11, 5, 0}},
     {{14, Direction::Right}}},
    {"black onto black (7x9)",
     true,
     {{15, 8, 1, 0}, {16, 8, 2, 0}, {0, 1, 0, 0}, {62, 11, 5, 0}},
     {{15, Direction::Right}}},
    {"basic into black, then on",
     false,
     {{14, 1, 2, 0}, {15, 8, -3, 0}, {35, 11, 5, 0}},
     {{14, Direction::Right}, {15, Direction::Right}, {16, Direction::Down}}},
    {"black through a teleport, then a merge into it (7x9)",
     true,
     {{8, 8, 1, 0}, {9, 20, 1, 0}, {40, 20, 1, 0}, {41, 1, 0, 0}, {62, 11, 5, 0}},
     {{8, Direction::Right}, {41, Direction::Left}, {40, Direction::Up}}},
    {"second tile onto an occupied colour-calcul plus (6x6)",
     false,
     {{12, 1, 0, 0}, {13, 6, 104, 0}, {14, 6, 103, 1}, {32, 1, 0, 0}, {26, 6, 104, 0}, {35, 11, 5, 0}},
     {{12, Direction::Right},
      {13, Direction::Right},
      {32, Direction::Up},
      {26, Direction::Up},
      {20, Direction::Up},
      {14, Direction::Right},
      {14, Direction::Down}}},
    {"second tile onto an occupied colour-calcul different (7x9)",
     true,
     {{14, 1, 0, 0}, {15, 6, 101, 0}, {16, 6, 102, 1}, {30, 1, 0, 0}, {23, 6, 101, 0}, {62, 11, 5, 0}},
     {{14, Direction::Right},
      {15, Direction::Right},
      {30, Direction::Up},
      {23, Direction::Up},
      {16, Direction::Right},
      {16, Direction::Up}}},
    // A tile merges into a black tile that was teleported: it now stands on the pair,
    // and a second tile entering the pair is refused (silently on 6 x 6).
    {"second tile into a pair held by a merge into a teleported black tile (6x6)",
     false,
     {{6, 8, 1, 0}, {7, 20, 1, 0}, {20, 20, 1, 0}, {21, 1, 0, 0}, {8, 1, 0, 0}, {35, 11, 5, 0}},
     {{6, Direction::Right}, {21, Direction::Left}, {8, Direction::Left}}},
    {"second tile into a pair held by a merge into a teleported black tile (7x9)",
     true,
     {{8, 8, 1, 0}, {9, 20, 1, 0}, {40, 20, 1, 0}, {41, 1, 0, 0}, {10, 1, 0, 0}, {62, 11, 5, 0}},
     {{8, Direction::Right}, {41, Direction::Left}, {10, Direction::Left}}},
    {"black on a teleport laid out before it, then a merge into it (7x9)",
     true,
     {{51, 8, 1, 0}, {52, 20, 1, 0}, {9, 20, 1, 0}, {10, 1, 0, 0}, {62, 11, 5, 0}},
     {{51, Direction::Right}, {10, Direction::Left}, {9, Direction::Down}}},
    {"universal-merged tile onto a calcul circle (7x9)",
     true,
     {{14, 1, 2, 0}, {15, 21, 0, 0}, {17, 16, 2, 0}, {62, 11, 5, 0}},
     {{14, Direction::Right}, {15, Direction::Right}, {16, Direction::Right}}},
    {"universal-merged tile onto circles of another colour (6x6 rules do not apply: 7x9)",
     true,
     {{14, 1, 2, 0}, {15, 21, 0, 0}, {17, 13, 4, 0}, {23, 12, 3, 0}, {62, 11, 5, 0}},
     {{14, Direction::Right}, {15, Direction::Right}, {16, Direction::Right}, {16, Direction::Down}}},
    {"calcul circle adds to the circles (7x9)",
     true,
     {{14, 1, 0, 0}, {15, 16, 2, 0}, {50, 11, 5, 0}, {53, 11, 7, 0}},
     {{14, Direction::Right}, {15, Direction::Right}}},
    {"black onto an equal-calcul tile, then a plain move (6x6)",
     false,
     {{14, 8, 1, 0}, {15, 7, 4, 0}, {35, 11, 5, 0}},
     {{14, Direction::Right}, {15, Direction::Right}}},
    {"black onto an equal-calcul tile, then equal mode (7x9)",
     true,
     {{14, 8, 1, 0}, {15, 7, 4, 0}, {16, 6, 101, 0}, {62, 11, 5, 0}},
     {{14, Direction::Right}, {15, Direction::Right}, {16, Direction::Right}, {17, Direction::Down}}},
    {"multiplication of every tile of the colour",
     false,
     {{12, 1, 3, 0}, {13, 9, 2, 0}, {30, 1, -4, 0}, {35, 11, 5, 0}},
     {{12, Direction::Right}, {30, Direction::Right}}},
    // A tile that erased a circle from a colour-calcul tile, taken back: it lands on
    // that tile again without taking its value a second time.
    {"circle erased from a colour-calcul tile, taken back (6x6)",
     false,
     {{18, 5, 0, 0}, {19, 6, 1, 5}, {13, 15, 1, 0}, {35, 11, 50, 0}},
     {{18, Direction::Right}, {19, Direction::Up}}},
    {"circle erased from a colour-calcul tile, taken back (7x9)",
     true,
     {{21, 5, 0, 0}, {22, 6, 1, 5}, {15, 15, 1, 0}, {62, 11, 50, 0}},
     {{21, Direction::Right}, {22, Direction::Up}}},
    // Taken back, a multiplication by 0 or by a negative factor gives every number back.
    {"multiplications by 0 and by -2 (6x6)",
     false,
     {{12, 1, 3, 0},
      {13, 9, 0, 0},
      {15, 1, 5, 0},
      {18, 2, 2, 0},
      {19, 9, -2, 0},
      {21, 2, 4, 0},
      {35, 11, 50, 0}},
     {{12, Direction::Right}, {18, Direction::Right}, {13, Direction::Right}}},
    {"multiplications by 0 and by -2 (7x9)",
     true,
     {{14, 1, 3, 0},
      {15, 9, 0, 0},
      {17, 1, 5, 0},
      {21, 2, 2, 0},
      {22, 9, -2, 0},
      {24, 2, 4, 0},
      {62, 11, 50, 0}},
     {{14, Direction::Right}, {21, Direction::Right}, {15, Direction::Right}}},
    {"black symbol tile taken by a basic tile",
     false,
     {{14, 1, 2, 0}, {15, 8, 101, 0}, {35, 11, 5, 0}},
     {{14, Direction::Right}, {15, Direction::Right}}},
    {"universal tile, then a tile merge (7x9)",
     true,
     {{14, 1, 2, 0}, {15, 21, 0, 0}, {17, 2, 0, 0}, {16, 6, 1, 0}, {62, 11, 5, 0}},
     {{14, Direction::Right}, {15, Direction::Right}, {17, Direction::Left}}},
    {"white colour tile makes a colour tile, a tile takes its colour (7x9)",
     true,
     {{14, 1, 2, 0}, {15, 6, 106, 0}, {17, 2, 0, 0}, {62, 11, 5, 0}},
     {{14, Direction::Right}, {17, Direction::Left}, {16, Direction::Left}}},
};

TEST(Differential, CornerBoardsPlayAsTheModelSays) {
    TempFolder folder("vulmek_differential_corners");
    std::map<std::string, lv::LevelFile> files;
    for (const char* c : kCatalogues) files[c].catalogue = c;
    std::vector<std::pair<const CornerBoard*, RandomBoard>> boards;
    std::map<std::string, std::size_t> used;
    for (const CornerBoard& corner : kCornerBoards) {
        const int cells = corner.large ? 63 : 36;
        RandomBoard b;
        b.id = corner.name;
        b.record.LevelChosen.assign(cells, 0);
        b.record.ValueChosen.assign(cells, 0);
        b.record.ColorTextChosen.assign(cells, 0);
        b.record.ClueChosen.assign(cells, 0);
        for (const auto& [cell, code, value, text] : corner.elements) {
            b.record.LevelChosen[cell] = code;
            b.record.ValueChosen[cell] = value;
            b.record.ColorTextChosen[cell] = text;
        }
        const std::string parts[2] = {corner.large ? "LevelBuildHard2nd" : "LevelBuild2nd",
                                      corner.large ? "LevelBuildHard" : "LevelBuild"};
        for (const std::string& catalogue : parts) {
            if (!b.catalogue.empty()) break;
            b.record.name = freeNames(catalogue)[used[catalogue]];
            b.record.index = std::stoi(b.record.name.substr(5));
            b.record.titre = std::to_string(b.record.index);
            std::vector<lv::LevelError> errors;
            lv::parseLevelFile(lv::writeLevelFile(lv::LevelFile{catalogue, {b.record}}), "probe.json",
                               errors);
            if (errors.empty()) b.catalogue = catalogue;
        }
        ASSERT_FALSE(b.catalogue.empty()) << corner.name << ": no catalogue takes this board";
        ++used[b.catalogue];
        files[b.catalogue].levels.push_back(b.record);
        boards.push_back({&corner, b});
    }
    for (auto& [catalogue, file] : files)
        std::ofstream(folder.path() / (catalogue + ".json")) << lv::writeLevelFile(file);
    GameSession game(folder.path().string());
    for (const auto& [corner, b] : boards) {
        std::vector<Step> steps;
        for (const auto& [cell, d] : corner->swipes)
            steps.push_back(Step{false, {static_cast<std::uint8_t>(cell), d}});
        steps.insert(steps.end(), corner->swipes.size(), Step{true, {}});
        std::string error;
        const auto d = replay(game, b.catalogue, b.record, steps, error);
        EXPECT_EQ(error, "") << corner->name;
        if (corner->known)
            EXPECT_TRUE(d.has_value()) << corner->name << " shows the known case " << corner->known
                                       << ", but the game now agrees with the model: take it off the list";
        else
            EXPECT_FALSE(d.has_value())
                << corner->name << " (" << b.catalogue << "), " << (d ? d->str() : "");
    }
}

// ---------------------------------------------------------------- known differences

// Every case under known/ (NAME.json, one level; NAME.moves, the swipes; NAME.md, the
// rule it breaks) must still show the game differing from the model: once the game is
// fixed, the case moves out of the list.
TEST(Differential, KnownDifferencesStillShow) {
    const fs::path dir = fs::path(VULMEK_SOURCE_DIR) / "tests" / "differential" / "known";
    std::vector<fs::path> cases;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".json") cases.push_back(e.path());
    if (cases.empty()) GTEST_SKIP() << "no known differences";
    for (const fs::path& path : cases) {
        const lv::LevelFile file = readLevelFile(path);
        ASSERT_EQ(file.levels.size(), 1u) << path;
        TempFolder folder("vulmek_known_" + path.stem().string());
        for (const char* c : kCatalogues) {
            lv::LevelFile f{c, {}};
            if (file.catalogue == c) f = file;
            std::ofstream(folder.path() / (std::string(c) + ".json")) << lv::writeLevelFile(f);
        }
        std::vector<Move> moves;
        std::ifstream in(fs::path(path).replace_extension(".moves"));
        for (std::string word, cell, way; in >> word >> cell >> way;) {
            Move m{static_cast<std::uint8_t>(std::stoi(cell)), Direction::Left};
            for (Direction d : kDirections)
                if (directionName(d) == way) m.direction = d;
            moves.push_back(m);
        }
        GameSession game(folder.path().string());
        std::string error;
        const auto d = replay(game, file.catalogue, file.levels[0], moves, error);
        EXPECT_EQ(error, "") << path;
        EXPECT_TRUE(d.has_value()) << path.stem() << ": the game now agrees with the model";
        if (d) std::cout << "[ known ] " << path.stem().string() << ": " << d->str() << "\n";
    }
}

}  // namespace
}  // namespace vulmek::differential
