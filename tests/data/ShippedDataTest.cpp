// Every file under screens/ and leveldata/ loads without a single fault: a
// wrong type, an unknown key, a behaviour class or field the game does not
// have, a level the validator refuses. The files are listed from the folders,
// so a file added there is checked without touching this test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "board/LevelFormat.h"
#include "engine/Layout.h"
#include "shell/Game.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = VULMEK_SOURCE_DIR;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> jsonFiles(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ShippedData, EveryScreenLayoutBuildsWithoutAFault) {
    eng::BehaviourRegistry registry;
    vulmek::registerBehaviours(registry);
    const auto files = jsonFiles(kSource / "screens");
    ASSERT_FALSE(files.empty());
    for (const auto& name : files) {
        std::vector<eng::LayoutError> errors;
        auto root = eng::buildLayoutFromText(readFile(kSource / "screens" / name), registry,
                                             "screens/" + name, errors);
        ASSERT_NE(root, nullptr) << name;
        EXPECT_FALSE(root->children().empty()) << name << " builds no element";
        for (auto& e : errors) ADD_FAILURE() << e.str();
    }
}

// On a 390 × 844 CSS px phone the 720 × 1600 picture is 844 px high: a control
// must take presses over at least 44 × 44 of those px, or a fingertip misses it.
TEST(ShippedData, EveryControlTakesAFingertipOnAPhone) {
    constexpr float kCssPerUnit = std::min(390.0f / 720.0f, 844.0f / 1600.0f);
    constexpr float kFingertip = 44.0f;
    eng::BehaviourRegistry registry;
    vulmek::registerBehaviours(registry);
    int controls = 0;
    for (const auto& name : jsonFiles(kSource / "screens")) {
        std::vector<eng::LayoutError> errors;
        auto root = eng::buildLayoutFromText(readFile(kSource / "screens" / name), registry,
                                             "screens/" + name, errors);
        ASSERT_NE(root, nullptr) << name;
        // Hidden panels and buttons the game enables later count too: they are pressed once shown.
        root->visit([&](eng::Element& e) {
            if (!e.button && !e.toggle && !e.slider) return;
            ++controls;
            // A panel laid out at scale 0 grows to full size when it opens: it counts at full size.
            eng::Vec2 s{1, 1};
            for (const eng::Element* p = &e; p; p = p->parent()) {
                if (p->localScale.x != 0) s.x *= std::fabs(p->localScale.x);
                if (p->localScale.y != 0) s.y *= std::fabs(p->localScale.y);
            }
            const float w = (std::fabs(e.size.x) + 2 * e.touchMargin.x) * s.x * kCssPerUnit;
            const float h = (std::fabs(e.size.y) + 2 * e.touchMargin.y) * s.y * kCssPerUnit;
            EXPECT_GE(w, kFingertip) << name << ": " << e.name << " takes presses " << w << " CSS px wide";
            EXPECT_GE(h, kFingertip) << name << ": " << e.name << " takes presses " << h << " CSS px high";
        });
    }
    EXPECT_GT(controls, 0) << "no screen has a control: the check saw nothing";
}

TEST(ShippedData, TheScreenTableAndTheLayoutFilesMatch) {
    // A screen without its file starts empty; a file no screen names is dead weight.
    const auto files = jsonFiles(kSource / "screens");
    std::set<std::string> onDisk(files.begin(), files.end()), named;
    for (auto& info : vulmek::screenTable()) {
        named.insert(info.layout);
        EXPECT_TRUE(onDisk.contains(info.layout))
            << "screen " << info.number << " names a missing " << info.layout;
    }
    for (auto& f : onDisk) EXPECT_TRUE(named.contains(f)) << "screens/" << f << " is in no screen";
}

TEST(ShippedData, EveryLevelFileReadsWithoutAFault) {
    const auto files = jsonFiles(kSource / "leveldata");
    ASSERT_FALSE(files.empty());
    std::set<std::string> catalogues;
    for (const auto& name : files) {
        const std::string text = readFile(kSource / "leveldata" / name);
        std::vector<vulmek::levels::LevelError> errors;
        const std::string stem = fs::path(name).stem().string();
        if (name == "tutorials.json") {
            vulmek::levels::parseTutorialFile(text, "leveldata/" + name, errors);
        } else if (vulmek::levels::isCatalogue(stem)) {
            auto file = vulmek::levels::parseLevelFile(text, "leveldata/" + name, errors);
            EXPECT_EQ(file.catalogue, stem) << name;
            EXPECT_FALSE(file.levels.empty()) << name;
            catalogues.insert(stem);
        } else {
            ADD_FAILURE() << "leveldata/" << name << " is neither a catalogue nor tutorials.json";
        }
        for (auto& e : errors) ADD_FAILURE() << e.str();
    }
    for (auto c : vulmek::levels::kCatalogueNames)
        EXPECT_TRUE(catalogues.contains(std::string(c))) << "no leveldata/" << c << ".json";
}

}  // namespace

// Every field the shipped layouts use, given a value of each wrong kind in
// turn, is reported with the file and never ends the program: the reader and
// every behaviour's field reads go through the typed reads. One place per
// distinct (part, field) pair of each file keeps this quick.
TEST(ShippedData, AWrongValueInAnyShippedFieldIsReportedNotThrown) {
    using nlohmann::json;
    eng::BehaviourRegistry registry;
    vulmek::registerBehaviours(registry);
    const json wrongs[] = {json::array({1}), "x", 1e300, json::object(), nullptr, true, -7};
    int tried = 0;
    for (const auto& name : jsonFiles(kSource / "screens")) {
        std::set<std::string> seen;
        const json doc = json::parse(readFile(kSource / "screens" / name));
        // Each place to spoil: a JSON pointer and the (parent key, key) pair it stands for.
        std::vector<json::json_pointer> places;
        std::function<void(const json&, const json::json_pointer&, const std::string&)> walk =
            [&](const json& j, const json::json_pointer& at, const std::string& parentKey) {
                if (j.is_object()) {
                    for (auto& [k, v] : j.items()) {
                        if (seen.insert(parentKey + "/" + k).second) places.push_back(at / k);
                        walk(v, at / k, k);
                    }
                } else if (j.is_array()) {
                    for (size_t i = 0; i < j.size() && i < 3; ++i) walk(j[i], at / i, parentKey);
                }
            };
        walk(doc, json::json_pointer(), "");
        for (const auto& place : places) {
            for (const json& wrong : wrongs) {
                json spoilt = doc;
                if (spoilt[place] == wrong) continue;
                spoilt[place] = wrong;
                std::vector<eng::LayoutError> errors;
                EXPECT_NO_THROW(eng::buildLayout(spoilt, registry, "screens/" + name, errors))
                    << name << " " << place.to_string() << " = " << wrong.dump();
                for (auto& e : errors) EXPECT_EQ(e.file, "screens/" + name);
                ++tried;
            }
        }
    }
    EXPECT_GT(tried, 1000);
}
