// Contact areas: begin/end events once per change to both sides, extent by
// scale, and the ray query's order.
#include <gtest/gtest.h>

#include <algorithm>

#include "Harness.h"

using namespace test;

namespace {

// Boots an engine with one probe element per box. The probes write to a shared journal, and el
// finds them by name; the elements themselves belong to the root, so el holds borrowed pointers.
struct World {
    Harness h;
    std::vector<std::string> journal;
    std::map<std::string, eng::Element*> el;

    explicit World(std::vector<std::tuple<std::string, eng::Vec2, eng::Vec2>> boxes) {
        // The boxes are copied into the callback because it is stored beyond this constructor's
        // parameter. It also captures this, so a World must stay where it was built.
        h.make = [this, boxes](const eng::ScreenInfo&) {
            auto root = std::make_unique<eng::Element>("root");
            for (auto& [name, pos, size] : boxes) {
                Probe* p = nullptr;
                auto e = probeElement(name, &p);
                p->journal = &journal;
                e->localPosition = {pos.x, pos.y, 0};
                e->contact = eng::ContactBox{size, {0, 0}, true};
                el[name] = root->addChild(std::move(e));
            }
            return root;
        };
        // Booting builds the elements, so el is filled by the time the constructor returns.
        h.engine->boot(0);
    }
    // Returns the begin and end entries and empties the whole journal, so each call covers just
    // the frames since the one before.
    std::vector<std::string> contactsOnly() {
        std::vector<std::string> out;
        for (auto& j : journal)
            if (j.find(":begin:") != std::string::npos || j.find(":end:") != std::string::npos)
                out.push_back(j);
        journal.clear();
        return out;
    }
};

}  // namespace

TEST(Contacts, BeginAndEndReachBothElementsOncePerChange) {
    // Positions are centres: the tile covers x from -20 to 20 and the circle from 80 to 120, so
    // they start apart.
    World w({{"tile", {0, 0}, {40, 40}}, {"circle", {100, 0}, {40, 40}}});
    w.h.frames(1);
    EXPECT_TRUE(w.contactsOnly().empty());

    // The tile now spans 50 to 90 and reaches 10 units into the circle.
    w.el["tile"]->localPosition.x = 70;  // overlaps the circle now
    w.h.frames(1);
    auto ev = w.contactsOnly();
    // Sorted because the test does not fix which of the two elements is told first.
    std::sort(ev.begin(), ev.end());
    EXPECT_EQ(ev, (std::vector<std::string>{"circle:begin:tile", "tile:begin:circle"}));

    w.el["tile"]->localPosition.x = 80;  // still overlapping: nothing new
    // Two frames, to show that a lasting overlap stays silent from frame to frame.
    w.h.frames(2);
    EXPECT_TRUE(w.contactsOnly().empty());

    w.el["tile"]->localPosition.x = 0;
    w.h.frames(1);
    ev = w.contactsOnly();
    std::sort(ev.begin(), ev.end());
    EXPECT_EQ(ev, (std::vector<std::string>{"circle:end:tile", "tile:end:circle"}));
}

// Each case takes b's area away in a different way and then puts it back; the contact must end and
// begin again without either element moving.
TEST(Contacts, ScaleZeroOrASwitchedOffAreaHasNoExtentAndEndsTheContact) {
    struct Case {
        const char* what;
        std::function<void(eng::Element&)> remove, restore;
    };
    std::vector<Case> cases = {
        {"scale 0",
         [](eng::Element& e) {
             e.localScale = {0, 0, 0};
         },
         [](eng::Element& e) {
             e.localScale = {1, 1, 1};
         }},
        {"area off", [](eng::Element& e) { e.contact->enabled = false; },
         [](eng::Element& e) { e.contact->enabled = true; }},
        {"inactive", [](eng::Element& e) { e.setActive(false); }, [](eng::Element& e) { e.setActive(true); }},
    };
    for (auto& c : cases) {
        // A fresh world for each case, so nothing carries over. a spans -20 to 20 and b 0 to 40,
        // so they overlap from the first frame.
        World w({{"a", {0, 0}, {40, 40}}, {"b", {20, 0}, {40, 40}}});
        w.h.frames(1);
        EXPECT_EQ(w.contactsOnly().size(), 2u) << c.what;
        c.remove(*w.el["b"]);
        w.h.frames(1);
        auto ev = w.contactsOnly();
        // Just a's event is required, as b may be inactive by then and the test makes no claim
        // about its side.
        EXPECT_NE(std::find(ev.begin(), ev.end(), "a:end:b"), ev.end()) << c.what;
        c.restore(*w.el["b"]);
        w.h.frames(1);
        ev = w.contactsOnly();
        EXPECT_NE(std::find(ev.begin(), ev.end(), "a:begin:b"), ev.end()) << c.what;
    }
}

TEST(Contacts, ExtentFollowsTheParentsScale) {
    // Unscaled, b spans 35 to 75 and misses a, which ends at 20. Doubled about its centre it spans
    // 15 to 95, and both elements get a begin event.
    World w({{"a", {0, 0}, {40, 40}}, {"b", {55, 0}, {40, 40}}});
    w.h.frames(1);
    EXPECT_TRUE(w.contactsOnly().empty());
    w.el["b"]->localScale = {2, 2, 1};  // half-width 40 now reaches x = 15
    w.h.frames(1);
    EXPECT_EQ(w.contactsOnly().size(), 2u);
}

// a ends and b begins at exactly x = 20. A shared edge is no contact, so the overlap test must be
// strict.
TEST(Contacts, TouchingEdgesDoNotOverlap) {
    World w({{"a", {0, 0}, {40, 40}}, {"b", {40, 0}, {40, 40}}});
    w.h.frames(1);
    EXPECT_TRUE(w.contactsOnly().empty());
}

TEST(Raycast, ContainingAreasComeFirstTopmostFirstThenTheOthersNearestFirst) {
    World w({{"cell", {0, 0}, {46, 46}},
             {"tile", {0, 0}, {40, 40}},
             {"far", {60, 0}, {10, 10}},
             {"near", {30, 0}, {10, 10}},
             {"above", {0, 50}, {10, 10}}});
    // Both tile and cell contain the ray's origin, so the draw order decides between them and puts
    // tile first.
    w.el["tile"]->drawOrder = 2;
    w.h.frames(1);
    auto hits = w.h.engine->raycast({0, 0}, {1, 0}, 100);
    std::vector<std::string> names;
    for (auto& hit : hits) names.push_back(hit.element->name);
    // near comes before far although it was added later. above spans y from 45 to 55, so a ray
    // along y = 0 misses it.
    EXPECT_EQ(names, (std::vector<std::string>{"tile", "cell", "near", "far"}));
    // Distance is measured to the edge where the ray enters, not to the centre: 30 - 5 = 25.
    EXPECT_FLOAT_EQ(hits[2].distance, 25);

    hits = w.h.engine->raycast({0, 0}, {1, 0}, 10);  // too short for the small boxes
    // near starts at 25, beyond the length of 10. The two areas around the origin are hit whatever
    // the length.
    EXPECT_EQ(hits.size(), 2u);
}

TEST(Raycast, ScreenPointsMapToWorldThroughTheLetterboxedCamera) {
    Harness h;
    h.engine->boot(0);
    // Set after boot, so the mapping has to follow a resolution change on a running engine.
    h.platform.setResolution(771, 1714, true);
    const eng::Vec2 centre = h.engine->screenToWorld({771 / 2.0f, 1714 / 2.0f});
    EXPECT_NEAR(centre.x, 0, 1e-3);
    EXPECT_NEAR(centre.y, 0, 1e-3);
    // 771 px across 720 units (width limits: 771/720 < 1714/1600).
    const eng::Vec2 right = h.engine->screenToWorld({771, 1714 / 2.0f});
    // The right edge is 385.5 px from the centre, and 385.5 / (771 / 720) = 360 units, half the
    // width.
    EXPECT_NEAR(right.x, 360, 1e-2);
    // Going to world and back must return the same pixel, so both directions have to use the same
    // scale and offset.
    const eng::Vec2 back = h.engine->worldToScreen(h.engine->screenToWorld({100, 200}));
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 200, 1e-3);
}
