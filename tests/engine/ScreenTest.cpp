// Screens: deferred loads, survivors, start order, handlers by name, searches.
#include <gtest/gtest.h>

#include "Harness.h"

using namespace test;

TEST(Screens, ALoadTakesEffectAfterTheFramesWorkSoCodeAfterTheRequestRuns) {
    Harness h;
    std::vector<std::string> journal;
    h.make = [&](const eng::ScreenInfo& s) {
        auto root = std::make_unique<eng::Element>("root");
        Probe* p = nullptr;
        root->addChild(probeElement(s.name, &p));
        // The probe has not been woken while the tree is being built, so a journal set here still
        // catches its "awake".
        p->journal = &journal;
        // Only the first screen asks for a load; otherwise the second screen would request itself
        // again when it starts.
        if (s.number == 0)
            p->onStart = [&](Probe& self) {
                self.engine().loadScreen("second");
                // Records the screen name straight after the request; "first" in the expected
                // journal shows that the old screen is still current.
                journal.push_back("after request on " + self.engine().screenName());
            };
        return root;
    };
    h.engine->boot(0);
    EXPECT_EQ(h.engine->screenName(), "first");
    // This one frame runs the start hook and then carries out the load it asked for. The next
    // frame lets the new screen's probe start.
    h.frames(1);
    EXPECT_EQ(h.engine->screenName(), "second");
    EXPECT_EQ(h.engine->screenNumber(), 1);
    h.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:awake", "first:start", "after request on first",
                                                 "second:awake", "second:start"}));
}

TEST(Screens, SurvivorsKeepTheirStateAcrossLoadsAndOthersAreReplaced) {
    Harness h;
    int survivorStarts = 0, loads = 0;
    h.make = [&](const eng::ScreenInfo& s) {
        ++loads;
        auto root = std::make_unique<eng::Element>("root");
        root->addChild(probeElement("local-" + s.name));
        // The keeper is built for the first screen only, so finding it on the third means that the
        // same element was carried over, not made again.
        if (s.number == 0) {
            Probe* keeper = nullptr;
            root->addChild(probeElement("keeper", &keeper));
            keeper->onAwake = [](Probe& self) { self.engine().keepAcrossScreens(self.element()); };
            keeper->onStart = [&](Probe&) { ++survivorStarts; };
        }
        return root;
    };
    h.engine->boot(0);
    h.frames(1);
    h.engine->loadScreen(2);
    // The first frame performs the load. The second gives a survivor that was wrongly treated as
    // new the chance to start again, which survivorStarts would show.
    h.frames(2);
    EXPECT_EQ(h.engine->screenName(), "third");
    EXPECT_NE(h.engine->find("keeper"), nullptr);
    EXPECT_EQ(h.engine->find("local-first"), nullptr);
    EXPECT_NE(h.engine->find("local-third"), nullptr);
    EXPECT_EQ(survivorStarts, 1);
    // One tree for boot() and one for the requested screen; keeping an element builds nothing
    // extra.
    EXPECT_EQ(loads, 2);
}

TEST(Screens, StartFollowsPriorityThenCreationOrder) {
    Harness h;
    std::vector<std::string> journal;
    h.make = [&](const eng::ScreenInfo&) {
        auto root = std::make_unique<eng::Element>("root");
        // The builder is created second but has the lowest priority, so it starts first. The tile
        // and the circle tie at 0 and keep their creation order.
        for (auto [name, prio] : {std::pair{"tile", 0}, std::pair{"builder", -100}, std::pair{"circle", 0}}) {
            Probe* p = nullptr;
            root->addChild(probeElement(name, &p));
            p->priority = prio;
            p->journal = &journal;
        }
        return root;
    };
    h.engine->boot(0);
    // boot() has already woken the probes; their "awake" entries are dropped so that only the
    // start order is compared.
    journal.clear();
    h.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"builder:start", "tile:start", "circle:start"}));
}

TEST(Screens, HandlersAreCalledByNameOnTheFirstComponentOfferingThem) {
    Harness h;
    std::vector<std::string> calls;
    h.make = [&](const eng::ScreenInfo&) {
        auto root = std::make_unique<eng::Element>("root");
        for (const char* name : {"catalogue", "other"}) {
            Probe* p = nullptr;
            root->addChild(probeElement(name, &p));
            // The handler runs long after this loop, so it captures its own copy of the name;
            // calls is shared by reference.
            std::string n = name;
            p->handler("Level13", [&calls, n] { calls.push_back(n + ".Level13"); });
        }
        return root;
    };
    h.engine->boot(0);
    // Both probes offer "Level13", but the call stops at the first in tree order. sendMessage()
    // below addresses one element, which is how the second probe is reached.
    EXPECT_TRUE(h.engine->callHandler("Level13"));
    // A name nobody offers is answered with false.
    EXPECT_FALSE(h.engine->callHandler("Level14"));
    EXPECT_TRUE(h.engine->sendMessage(*h.engine->find("other"), "Level13"));
    EXPECT_EQ(calls, (std::vector<std::string>{"catalogue.Level13", "other.Level13"}));
}

TEST(Screens, FindByTagIsDepthFirstInTreeOrderAndSkipsInactiveElements) {
    Harness h;
    h.make = [&](const eng::ScreenInfo&) {
        auto root = std::make_unique<eng::Element>("root");
        auto* a = root->addChild("a");
        a->tag = "case";
        // Nested under a, so depth-first order puts a1 before b; a search level by level would
        // give a, b, a1.
        auto* a1 = a->addChild("a1");
        a1->tag = "case";
        auto* b = root->addChild("b");
        b->tag = "case";
        auto* hidden = root->addChild("hidden");
        hidden->tag = "case";
        hidden->setActive(false);
        return root;
    };
    h.engine->boot(0);
    std::vector<std::string> names;
    for (auto* e : h.engine->findAllWithTag("case")) names.push_back(e->name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "b"}));
    // Passing true includes inactive elements, which adds "hidden" to the three found above.
    EXPECT_EQ(h.engine->findAllWithTag("case", true).size(), 4u);
    EXPECT_EQ(h.engine->findWithTag("case")->name, "a");
}

TEST(Random, IsReproducibleBySeedAndStaysInRange) {
    eng::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const int x = a.range(0, 36);
        EXPECT_EQ(x, b.range(0, 36));
        // c is drawn in each round, and one difference in 1000 draws is enough. The comparison
        // binds tighter than |=, so the flag collects its results.
        differs |= x != c.range(0, 36);
        EXPECT_GE(x, 0);
        // The upper bound is exclusive: range(0, 36) yields 0 to 35.
        EXPECT_LT(x, 36);
    }
    EXPECT_TRUE(differs);
    // An empty range gives back its bound.
    EXPECT_EQ(a.range(5, 5), 5);
}
