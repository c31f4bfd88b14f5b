// Screen layouts: parts, behaviours by name, repeated grids, and clear errors.
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/Layout.h"

using namespace test;

TEST(Layout, BuildsPartsBehavioursAndRepeatedGrids) {
    eng::BehaviourRegistry reg;
    reg.add<Probe>("Probe");
    const char* text = R"({
      "screen": "EasyGrid",
      "elements": [
        { "name": "Board", "position": [0, 100], "children": [
          { "name": "cell{i}", "tag": "grille", "position": [-115, 115], "size": [44, 44],
            "repeat": { "count": 36, "columns": 6, "step": [46, -46] },
            "body": { "shape": "rounded", "color": "6CBDCF" },
            "contact": { "size": [40, 40] },
            "behaviours": [ { "class": "Probe", "fields": { "numberPosition": "{i}" } } ] }
        ]},
        { "name": "ok", "active": false, "size": [100, 40], "rotation": -12.5,
          "button": { "onClick": ["Oktuto", { "handler": "GetClue", "target": "Hints" }] },
          "text": { "text": "OK", "fontSize": 30, "bold": true, "color": [0, 0, 0, 1] } }
      ]})";
    std::vector<eng::LayoutError> errors;
    auto root = eng::buildLayoutFromText(text, reg, "EasyGrid.json", errors);
    ASSERT_TRUE(errors.empty()) << errors[0].str();
    auto* board = root->child("Board");
    ASSERT_EQ(board->children().size(), 36u);
    auto* c14 = root->child("cell14");
    EXPECT_FLOAT_EQ(c14->localPosition.x, -115 + 2 * 46);
    EXPECT_FLOAT_EQ(c14->localPosition.y, 115 - 2 * 46);
    EXPECT_FLOAT_EQ(c14->worldPosition().y, 100 + 115 - 2 * 46);
    EXPECT_EQ(c14->tag, "grille");
    EXPECT_EQ(c14->body->color.hex8(), "6CBDCFFF");
    ASSERT_NE(c14->get<Probe>(), nullptr);
    auto* ok = root->child("ok");
    EXPECT_FALSE(ok->activeSelf());
    ASSERT_EQ(ok->button->onClick.size(), 2u);
    EXPECT_EQ(ok->button->onClick[1].target, "Hints");
    EXPECT_TRUE(ok->text->bold);
    EXPECT_EQ(ok->localRotation, (eng::Vec3{0, 0, -12.5f}));
}

TEST(Layout, FaultsNameTheFileAndThePlace) {
    eng::BehaviourRegistry reg;
    struct Case {
        const char* text;
        const char* mentions;
    };
    for (Case c : {Case{R"({"elements": [ {"name": "x", "behaviours": ["Nope"]} ]})", "unknown behaviour class \"Nope\""},
                   Case{R"({"elements": [ {"name": "x", "position": [1]} ]})", "\"position\""},
                   Case{R"({"elements": [ {"name": "x", "body": {"color": "12345"}} ]})", "colour"},
                   Case{R"({"elements": [ {"name": "x", "body": {"shape": "star"}} ]})", "star"},
                   Case{"{\"elements\": [\n  {\"name\": \"x\",,}\n]}", "line 2"}}) {
        std::vector<eng::LayoutError> errors;
        eng::buildLayoutFromText(c.text, reg, "Broken.json", errors);
        ASSERT_FALSE(errors.empty()) << c.text;
        const std::string msg = errors[0].str();
        EXPECT_NE(msg.find("Broken.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.mentions), std::string::npos) << msg;
    }
}
