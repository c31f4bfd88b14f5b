// Two engines in one process (a test, a tool) keep apart everything a game
// keeps: the one behaviour of a kind, the task clock, element ids and the
// filter, the live camera pictures and the messages said once. Each of these
// was once a class-wide or global value.
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/camera/CameraSource.h"
#include "engine/render/LivePicture.h"

using namespace test;

namespace {

// The one behaviour of its kind on a screen, as the game's controllers are.
class Controller : public eng::Behaviour {
  public:
    static constexpr std::string_view kInstanceName = "Controller";
    void awake() override { engine().setInstance(kInstanceName, this); }
};

std::unique_ptr<eng::Element> controllerScreen(const eng::ScreenInfo& s) {
    auto root = std::make_unique<eng::Element>("root");
    if (s.name == "first") root->addChild("controller")->addBehaviour(std::make_unique<Controller>());
    return root;
}

}  // namespace

TEST(TwoEngines, EachFindsItsOwnControllerAndLosesItWithItsScreen) {
    Harness a, b;
    a.make = b.make = controllerScreen;
    a.engine->boot(0);
    b.engine->boot(0);
    Controller* ca = a.engine->instance<Controller>();
    Controller* cb = b.engine->instance<Controller>();
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(cb, nullptr);
    EXPECT_NE(ca, cb);
    EXPECT_EQ(&ca->engine(), a.engine.get());
    // A wrong type under the name finds nothing rather than a wrong object.
    EXPECT_EQ(a.engine->instance<Probe>("Controller"), nullptr);

    a.engine->loadScreen(1);  // a's controller goes with its screen; b's stays
    a.frames(1);
    EXPECT_EQ(a.engine->instance<Controller>(), nullptr);
    EXPECT_EQ(b.engine->instance<Controller>(), cb);
    b.engine->clearInstance(Controller::kInstanceName, ca);  // not b's entry: kept
    EXPECT_EQ(b.engine->instance<Controller>(), cb);
    b.engine->clearInstance(Controller::kInstanceName, cb);
    EXPECT_EQ(b.engine->instance<Controller>(), nullptr);
}

TEST(TwoEngines, TaskWaitsRunOnTheirOwnEnginesClock) {
    // Engine a has run two seconds when b starts: a wait of one second begun
    // on b must take one second of b's time, not end at once.
    Harness a, b;
    std::vector<std::string> journal;
    Probe* pb = nullptr;
    b.make = [&](const eng::ScreenInfo&) {
        auto root = std::make_unique<eng::Element>("root");
        root->addChild(probeElement("waiter", &pb));
        return root;
    };
    a.engine->boot(0);
    a.frames(60);
    b.engine->boot(0);
    ASSERT_NE(pb, nullptr);
    auto waiter = [&]() -> eng::Task {
        co_await eng::wait(1.0);
        journal.push_back("done at " + std::to_string(b.engine->frameCount()));
    };
    pb->startTask(waiter());
    for (int i = 0; i < 40; ++i) {
        a.frames(1);  // the other engine's frames never advance b's tasks
        b.frames(1);
    }
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0], "done at 30");
}

TEST(TwoEngines, ElementIdsAndFiltersAreTheirEngines) {
    Harness a, b;
    a.engine->boot(0);
    b.engine->boot(0);
    // Ids count per engine, in the order elements join it.
    EXPECT_EQ(a.engine->screenRoot().id(), b.engine->screenRoot().id());
    eng::Element* ea = a.engine->instantiate(std::make_unique<eng::Element>("x"));
    eng::Element* eb = b.engine->instantiate(std::make_unique<eng::Element>("x"));
    EXPECT_EQ(ea->id(), eb->id());
    eng::Element* later = a.engine->instantiate(std::make_unique<eng::Element>("y"));
    EXPECT_GT(later->id(), ea->id());
    EXPECT_EQ(eng::Element("loose").id(), 0u) << "no id before it joins an engine";

    a.engine->camera().filter.staticOn = true;
    EXPECT_FALSE(b.engine->camera().filter.staticOn);
}

namespace {

// A camera that never delivers: the live-picture names only need its address.
class NoFrames : public eng::CameraSource {
  public:
    std::vector<eng::CameraDevice> devices() override { return {}; }
    bool open(const std::string&) override { return false; }
    void close() override {}
    bool latestFrame(std::vector<uint8_t>&, int&, int&) override { return false; }
};

}  // namespace

TEST(TwoEngines, LivePicturesAreTheirEngines) {
    Harness a, b;
    NoFrames ca, cb;
    const std::string name = eng::livePictureName("Rear");
    eng::setLivePicture(*a.engine, name, &ca);
    EXPECT_EQ(eng::livePicture(*a.engine, name), &ca);
    EXPECT_EQ(eng::livePicture(*b.engine, name), nullptr) << "a's camera shows on b's screens";

    // The same name on b is b's camera; forgetting it on one leaves the other's.
    eng::setLivePicture(*b.engine, name, &cb);
    EXPECT_EQ(eng::livePicture(*a.engine, name), &ca);
    EXPECT_EQ(eng::livePicture(*b.engine, name), &cb);
    eng::setLivePicture(*a.engine, name, nullptr);
    EXPECT_EQ(eng::livePicture(*a.engine, name), nullptr);
    EXPECT_EQ(eng::livePicture(*b.engine, name), &cb);
}

TEST(TwoEngines, EachSaysItsOnceMessagesOnce) {
    Harness a, b;
    testing::internal::CaptureStderr();
    const bool firstA = a.engine->toStderrOnce("levels#missing", "a: the level file is missing");
    const bool againA = a.engine->toStderrOnce("levels#missing", "a: the level file is missing");
    const bool firstB = b.engine->toStderrOnce("levels#missing", "b: the level file is missing");
    const bool otherA = a.engine->toStderrOnce("levels#summary", "a: 1 fault");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(firstA);
    EXPECT_FALSE(againA);
    EXPECT_TRUE(firstB) << "b stays silent because a said it";
    EXPECT_TRUE(otherA);
    EXPECT_EQ(said, "a: the level file is missing\nb: the level file is missing\na: 1 fault\n");
}
