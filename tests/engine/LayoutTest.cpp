// Screen layouts: parts, behaviours by name, repeated grids, and clear errors.
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/Fields.h"
#include "engine/Layout.h"

using namespace test;

namespace {
// A behaviour with one field of each kind the game's behaviours read.
class Configured : public eng::Behaviour {
  public:
    // Starts at -1, a value none of the layouts below ask for, so a copy numbered 0 could not be
    // mistaken for a field that was never read.
    int number = -1;
    float speed = 0;
    eng::Color colour;
    eng::Vec3 offset;
    // The keys asked for here are the ones a layout may set: a misspelt "numberPositon" is
    // reported as not a known field. A value that can't be read leaves its member as it was, so
    // the initial values above are what a faulty layout ends up with.
    void configure(eng::Fields& fields) override {
        fields.read("numberPosition", number);
        fields.read("speed", speed);
        fields.read("colour", colour);
        fields.read("offset", offset);
    }
};
}  // namespace

// One 36-cell grid and one button cover the common parts. The grid has no "start", so its copies
// are numbered 0 to 35.
TEST(Layout, BuildsPartsBehavioursAndRepeatedGrids) {
    eng::BehaviourRegistry reg;
    // The string is the name a layout's "class" must give; it is matched as text, not taken from
    // the C++ type.
    reg.add<Configured>("Configured");
    const char* text = R"({
      "screen": "EasyGrid",
      "elements": [
        { "name": "Board", "position": [0, 100], "children": [
          { "name": "cell{i}", "tag": "grille", "position": [-115, 115], "size": [44, 44],
            "repeat": { "count": 36, "columns": 6, "step": [46, -46] },
            "body": { "shape": "rounded", "color": "6CBDCF" },
            "contact": { "size": [40, 40] },
            "behaviours": [ { "class": "Configured", "fields": { "numberPosition": "{i}" } } ] }
        ]},
        { "name": "ok", "active": false, "size": [100, 40], "rotation": -12.5,
          "button": { "onClick": ["Oktuto", { "handler": "GetClue", "target": "Hints" }] },
          "text": { "text": "OK", "fontSize": 30, "bold": true, "color": [0, 0, 0, 1] } }
      ]})";
    std::vector<eng::LayoutError> errors;
    auto root = eng::buildLayoutFromText(text, reg, "EasyGrid.json", errors);
    // The streamed message is evaluated only when the assertion fails, so errors[0] is not touched
    // while the list is empty.
    ASSERT_TRUE(errors.empty()) << errors[0].str();
    auto* board = root->child("Board");
    ASSERT_EQ(board->children().size(), 36u);
    // The cells are children of Board, yet they are looked up from the root: child() also searches
    // below the direct children.
    auto* c14 = root->child("cell14");
    // Copies fill a row before starting the next. With 6 columns, 14 = 2 * 6 + 2 is row 2, column
    // 2, so x = -115 + 92 = -23 and y = 115 - 92 = 23.
    EXPECT_FLOAT_EQ(c14->localPosition.x, -115 + 2 * 46);
    EXPECT_FLOAT_EQ(c14->localPosition.y, 115 - 2 * 46);
    // The world position adds the parent's offset: Board stands at y = 100, so the cell is at 100
    // + 23 = 123.
    EXPECT_FLOAT_EQ(c14->worldPosition().y, 100 + 115 - 2 * 46);
    EXPECT_EQ(c14->tag, "grille");
    // A six-digit colour is read as opaque, hence the FF at the end.
    EXPECT_EQ(c14->body->color.hex8(), "6CBDCFFF");
    ASSERT_NE(c14->get<Configured>(), nullptr);
    // The layout writes this number as the string "{i}". The copy's number is put in first and the
    // resulting "14" is then read into an int field.
    EXPECT_EQ(c14->get<Configured>()->number, 14);
    auto* ok = root->child("ok");
    EXPECT_FALSE(ok->activeSelf());
    // An onClick entry may be a bare handler name or an object with a handler and a target; both
    // forms land in the same list, in the order written.
    ASSERT_EQ(ok->button->onClick.size(), 2u);
    EXPECT_EQ(ok->button->onClick[1].target, "Hints");
    EXPECT_TRUE(ok->text->bold);
    // A single rotation number turns the element about z, leaving x and y at 0.
    EXPECT_EQ(ok->localRotation, (eng::Vec3{0, 0, -12.5f}));
}

TEST(Layout, RepeatNumbersItsCopiesFromItsStart) {
    // A level list: buttons 1 … 12 in rows of 5, their labels and handlers
    // numbered like the buttons; the first copy sits where the element says.
    eng::BehaviourRegistry reg;
    reg.add<Configured>("Configured");
    const char* text = R"({"elements": [
        {"name": "level{i}", "position": [-256, 450], "text": {"text": "{i}"},
         "button": {"onClick": ["Level{i}"]},
         "behaviours": [{"class": "Configured", "fields": {"numberPosition": "{i}"}}],
         "repeat": {"start": 1, "count": 12, "columns": 5, "step": [128, -120]}}]})";
    std::vector<eng::LayoutError> errors;
    auto root = eng::buildLayoutFromText(text, reg, "Easy.json", errors);
    ASSERT_TRUE(errors.empty()) << errors[0].str();
    ASSERT_EQ(root->children().size(), 12u);
    // "start" shifts the numbers, not the count: 12 copies from 1 end at 12, so neither 0 nor 13
    // exists.
    EXPECT_EQ(root->child("level0"), nullptr);
    EXPECT_EQ(root->child("level13"), nullptr);
    struct Copy {
        const char* name;
        float x, y;
        int number;
    };
    // These are the corners where row and column arithmetic can slip. The place comes from the
    // copy's index, number - 1: level5 is index 4, x = -256 + 4 * 128 = 256; level6 is index 5 and
    // wraps to row 1, y = 450 - 120 = 330; level12 is index 11 = 2 * 5 + 1, so x = -128 and y =
    // 450 - 240 = 210.
    for (Copy c : {Copy{"level1", -256, 450, 1}, Copy{"level5", 256, 450, 5}, Copy{"level6", -256, 330, 6},
                   Copy{"level12", -128, 210, 12}}) {
        auto* e = root->child(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->localPosition, (eng::Vec3{c.x, c.y, 0})) << c.name;
        EXPECT_EQ(e->text->text, std::to_string(c.number)) << c.name;
        EXPECT_EQ(e->button->onClick[0].handler, "Level" + std::to_string(c.number));
        EXPECT_EQ(e->get<Configured>()->number, c.number) << c.name;
    }
}

TEST(Layout, ATouchMarginIsOneNumberForEverySideOrAnXYPair) {
    eng::BehaviourRegistry reg;
    struct Case {
        // Raw JSON pasted into the layout text, so the same field can be tried as a number and as
        // an array.
        const char* margin;
        eng::Vec2 expected;
    };
    for (Case c : {Case{"12", {12, 12}}, Case{"[20, 8.5]", {20, 8.5f}}, Case{"0", {0, 0}}}) {
        const std::string text =
            std::string(R"({"elements": [ {"name": "t", "size": [130, 66], "touchMargin": )") + c.margin +
            R"(, "toggle": {}} ]})";
        std::vector<eng::LayoutError> errors;
        auto root = eng::buildLayoutFromText(text, reg, "Touch.json", errors);
        ASSERT_TRUE(errors.empty()) << errors[0].str();
        auto* t = root->child("t");
        EXPECT_EQ(t->touchMargin, c.expected) << c.margin;
        // the drawing keeps its own size
        EXPECT_EQ(t->size, (eng::Vec2{130, 66})) << c.margin;
    }
}

TEST(Layout, FaultsNameTheFileThePlaceAndTheField) {
    eng::BehaviourRegistry reg;
    reg.add<Configured>("Configured");
    // A case passes when the first error reported matches; later errors from the same text are not
    // looked at.
    struct Case {
        const char* text;
        const char* where;
        const char* mentions;
    };
    // Each broken layout is reported, never thrown: the reader used to end the
    // program on a wrongly typed part or name and on a number beyond double range.
    for (
        Case c : {
            // The numeric cases fail at different limits: 1e400 does not fit a double and stops
            // the parse, while 1e300 and -1e39 are valid doubles but exceed a float, whose largest
            // value is about 3.4e38.
            Case{R"({"elements": [ {"name": "x", "behaviours": ["Nope"]} ]})", "elements[0] (\"x\")",
                 "unknown behaviour class \"Nope\""},
            Case{R"({"elements": [ {"name": "x", "position": [1]} ]})", "elements[0]", "\"position\""},
            Case{R"({"elements": [ {"name": "x", "body": {"color": "12345"}} ]})", "elements[0]",
                 "\"body.color\""},
            Case{R"({"elements": [ {"name": "x", "body": {"shape": "star"}} ]})", "elements[0]", "star"},
            Case{"{\"elements\": [\n  {\"name\": \"x\",,}\n]}", "line 2", "not valid JSON"},
            Case{R"({"elements": [ {"name": "x", "body": [1]} ]})", "elements[0]",
                 "\"body\" must be an object"},
            Case{R"({"elements": [ {"name": "x", "body": {"shape": 3}} ]})", "elements[0]",
                 "\"body.shape\" is not a string"},
            Case{R"({"screen": ["x"], "elements": []})", "top level", "\"screen\" is not a string"},
            Case{"{\"elements\": [\n {\"name\": \"x\", \"order\": 1e400} ]}", "line 2", "number overflow"},
            Case{R"({"elements": [ {"name": "x", "size": [1e300, 2]} ]})", "elements[0]", "\"size\""},
            Case{R"({"elements": [ {"name": "x", "order": 2.5} ]})", "elements[0]",
                 "\"order\" is not a whole number"},
            Case{R"({"elements": [ {"name": "x", "text": {"align": "middle"}} ]})", "elements[0]", "middle"},
            Case{R"({"elements": [ {"name": "x", "positon": [1, 2]} ]})", "elements[0]",
                 "\"positon\" is not a known field"},
            Case{R"({"elements": [ {"name": "x", "body": {"colour": "FFFFFF"}} ]})", "elements[0]",
                 "\"body.colour\" is not a known"},
            Case{R"({"elements": [ {"name": "x", "button": {"onClick": [{"handler": "A", "target": 4}]}} ]})",
                 "elements[0]", "\"button.onClick.target\" is not a string"},
            Case{R"({"elements": [ {"name": "x", "button": {"onClick": 7}} ]})", "elements[0]",
                 "\"button.onClick\""},
            Case{R"({"elements": [ {"name": "x", "behaviours": [{"class": 1}]} ]})", "elements[0]",
                 "\"behaviours[0].class\" is not a string"},
            Case{R"({"elements": [ {"name": "x", "behaviours": [{"class": "Configured", "fields": [1]}]} ]})",
                 "elements[0]", "\"behaviours[0].fields\" must be an object"},
            Case{
                R"({"elements": [ {"name": "x", "behaviours": [{"class": "Configured", "fields": {"numberPosition": "two"}}]} ]})",
                "elements[0]", "\"Configured.numberPosition\" is not a number"},
            Case{
                R"({"elements": [ {"name": "x", "behaviours": [{"class": "Configured", "fields": {"speed": -1e39}}]} ]})",
                "elements[0]", "\"Configured.speed\" is out of range"},
            Case{
                R"({"elements": [ {"name": "x", "behaviours": [{"class": "Configured", "fields": {"numberPositon": 3}}]} ]})",
                "elements[0]", "\"Configured.numberPositon\" is not a known field"},
            Case{
                R"({"elements": [ {"name": "p", "children": [ {"name": "c{i}", "repeat": {"count": 2, "colums": 2}} ]} ]})",
                "elements[0] (\"p\")/children[0] (\"c{i}\")", "\"repeat.colums\" is not a known field"},
            Case{R"({"elements": [ {"name": "c{i}", "repeat": {"count": 1e9}} ]})", "elements[0]",
                 "\"repeat.count\""},
            Case{R"({"elements": [ {"name": "c{i}", "repeat": {"count": 3, "step": "right"}} ]})",
                 "elements[0]", "\"repeat.step\""},
            Case{R"({"elements": [ {"name": "c{i}", "repeat": {"count": 3, "start": "one"}} ]})",
                 "elements[0]", "\"repeat.start\" is not a number"},
            Case{R"({"elements": [ {"name": "x", "touchMargin": -4} ]})", "elements[0]",
                 "\"touchMargin\" must be 0 or more"},
            Case{R"({"elements": [ {"name": "x", "touchMargin": [10, -1]} ]})", "elements[0]",
                 "\"touchMargin\" must be 0 or more"},
            Case{R"({"elements": [ {"name": "x", "touchMargin": [1, 2, 3]} ]})", "elements[0]",
                 "\"touchMargin\""},
            Case{R"({"elements": [ {"name": "x", "touchMargin": "wide"} ]})", "elements[0]",
                 "\"touchMargin\""},
        }) {
        // A fresh list for each case keeps errors[0] from being an earlier case's fault.
        std::vector<eng::LayoutError> errors;
        eng::buildLayoutFromText(c.text, reg, "Broken.json", errors);
        // This must be an ASSERT, since the next line reads errors[0]. A failure here also ends
        // the loop, leaving the remaining cases untried.
        ASSERT_FALSE(errors.empty()) << c.text;
        const std::string msg = errors[0].str();
        EXPECT_EQ(errors[0].file, "Broken.json") << msg;
        EXPECT_NE(errors[0].where.find(c.where), std::string::npos) << msg;
        // Searched in the whole formatted message, which also holds the file and the place.
        EXPECT_NE(msg.find(c.mentions), std::string::npos) << msg;
    }
}

// Elements are built recursively: a layout 10,000 elements deep is refused before
// it is parsed, naming the line, the column and the path to where it goes too deep.
TEST(Layout, ElementsNestedThousandsDeepAreRefusedNotRecursed) {
    eng::BehaviourRegistry reg;
    std::string text = "{\"elements\": [\n";
    // Each round opens an object and an array, and the next loop closes them in matching order.
    // The text is therefore well-formed JSON, and its depth is the one thing to refuse.
    for (int i = 0; i < 10000; ++i) text += "{\"name\": \"e\", \"children\": [";
    for (int i = 0; i < 10000; ++i) text += "]}";
    text += "]}";
    std::vector<eng::LayoutError> errors;
    // Excessive depth yields no tree at all, unlike a single bad value, which still leaves a
    // usable root.
    EXPECT_EQ(eng::buildLayoutFromText(text, reg, "Deep.json", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // The outer object and the "elements" array are 2 levels and each element adds 2, so 31
    // elements reach 2 + 62 = 64. The 32nd opening brace is the first one too deep. One round is
    // 27 characters, which puts that brace at column 31 * 27 + 1 = 838. Changing the text built
    // above moves this column.
    EXPECT_EQ(
        errors[0].str(),
        "Deep.json: line 2, column 838 (elements[0].children[0].children...children[0].children[0]): nests "
        "deeper than 64 levels");
}

TEST(Layout, AFaultSkipsOnlyTheFaultyValue) {
    // The rest of the element and its siblings are still built, so one slip
    // does not blank the screen.
    eng::BehaviourRegistry reg;
    reg.add<Configured>("Configured");
    // Three values are wrong on purpose: "order", "body.radius" and the behaviour's "speed". Each
    // sits beside good values that must survive it.
    const char* text = R"({"screen": "S", "elements": [
        {"name": "a", "position": [1, 2], "order": "high", "body": {"shape": "disc", "radius": "big"},
         "behaviours": [{"class": "Configured", "fields": {"numberPosition": 7, "speed": "fast",
                                                           "colour": "FF0000", "offset": [1, 2]}}]},
        {"name": "b", "order": 3}]})";
    std::vector<eng::LayoutError> errors;
    auto root = eng::buildLayoutFromText(text, reg, "Half.json", errors);
    ASSERT_NE(root, nullptr);
    // One error for each bad value shows that reading goes on after a fault, within the element,
    // its body and its behaviour.
    EXPECT_EQ(errors.size(), 3u);
    auto* a = root->child("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->localPosition, (eng::Vec3{1, 2, 0}));
    EXPECT_EQ(a->drawOrder, 0);
    // The bad radius costs neither the body nor the shape given next to it.
    ASSERT_TRUE(a->body);
    EXPECT_EQ(a->body->shape, eng::Shape::Disc);
    auto* conf = a->get<Configured>();
    ASSERT_NE(conf, nullptr);
    EXPECT_EQ(conf->number, 7);
    // Still the member's initial value, while "colour" and "offset", which are read after it, are
    // set.
    EXPECT_EQ(conf->speed, 0);
    EXPECT_EQ(conf->colour.hex8(), "FF0000FF");
    // Two numbers are enough for a Vec3 field; z stays 0.
    EXPECT_EQ(conf->offset, (eng::Vec3{1, 2, 0}));
    ASSERT_NE(root->child("b"), nullptr);
    EXPECT_EQ(root->child("b")->drawOrder, 3);
}
