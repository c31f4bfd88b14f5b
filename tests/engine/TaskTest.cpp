// Timed tasks: first step at once, order, waits, and death with the owner.
#include <gtest/gtest.h>

#include "Harness.h"

using namespace test;

namespace {

// The log is held by reference and must outlive each resume, while the name is copied into the
// coroutine. A suspension follows the last push too, so 3 steps need three resumes before the task
// ends.
eng::Task ticker(std::vector<std::string>& log, std::string name, int steps) {
    for (int i = 0; i < steps; ++i) {
        log.push_back(name + std::to_string(i));
        co_await eng::nextFrame();
    }
}

eng::Task waiter(std::vector<double>& times, double seconds, eng::Engine& e) {
    co_await eng::wait(seconds);
    times.push_back(e.time());
}

// A screen with one element, "owner", whose probe behaviour owns the tasks;
// booted and run for the given number of frames.
struct OwnerScreen {
    Harness h;
    // Both pointers are filled when boot builds the screen through make. The lambda captures this,
    // so the struct must not be moved or copied afterwards.
    Probe* p = nullptr;
    eng::Element* owner = nullptr;
    explicit OwnerScreen(int frames = 1) {
        h.make = [this](const eng::ScreenInfo&) {
            auto root = std::make_unique<eng::Element>("root");
            owner = root->addChild(probeElement("owner", &p));
            return root;
        };
        h.engine->boot(0);
        h.frames(frames);
    }
};

}  // namespace

TEST(Tasks, FirstStepRunsInsideTheStartingCallThenOncePerFrameInStartOrder) {
    OwnerScreen scene(1);
    Harness& h = scene.h;
    Probe* p = scene.p;
    std::vector<std::string> log;
    p->startTask(ticker(log, "a", 3));
    EXPECT_EQ(log, (std::vector<std::string>{"a0"}));  // before startTask returned
    p->startTask(ticker(log, "b", 3));
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0"}));
    h.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0", "a1", "b1"}));
    // The first of these frames logs a2 and b2. The second resumes both tasks past their last
    // suspension, so the loops end and the count drops to 0; the others show that nothing more is
    // logged.
    h.frames(5);
    EXPECT_EQ(log.size(), 6u);
    EXPECT_EQ(h.engine->taskCount(), 0u);
}

TEST(Tasks, ATaskStartedDuringTheTaskPassWaitsForTheNextFrame) {
    OwnerScreen scene(1);
    Harness& h = scene.h;
    Probe* p = scene.p;
    std::vector<std::string> log;
    // The coroutine reaches log through the closure, so the lambda is kept in a named local that
    // outlives the task's resumes.
    auto spawner = [&](Probe& owner) -> eng::Task {
        co_await eng::nextFrame();
        log.push_back("spawn");
        owner.startTask(ticker(log, "child", 2));
    };
    p->startTask(spawner(*p));
    h.frames(1);
    // child0 appears in the same frame because startTask runs the first step itself; only child1
    // has to wait.
    EXPECT_EQ(log, (std::vector<std::string>{"spawn", "child0"}));
    h.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"spawn", "child0", "child1"}));
}

TEST(Tasks, AWaitOfNSecondsResumesOnTheFirstFrameAtLeastNSecondsLater) {
    struct Case {
        double seconds;
        int framesLater;  // at 1/30 s per frame
    };
    // At 1/30 s per frame, 0.05 s is 1.5 frames and rounds up to 2, and 0.35 s is 10.5 and gives
    // 11. 0.1 s is exactly 3, so rounding error in the clock must not add a fourth. Zero still
    // costs one frame.
    for (Case c : {Case{0.0, 1}, Case{0.05, 2}, Case{0.1, 3}, Case{1.0 / 13.0, 3}, Case{0.35, 11},
                   Case{0.4, 12}, Case{1.5, 45}}) {
        OwnerScreen scene(3);
        Harness& h = scene.h;
        Probe* p = scene.p;
        std::vector<double> times;
        const uint64_t startFrame = h.engine->frameCount();
        p->startTask(waiter(times, c.seconds, *h.engine));
        uint64_t resumedAt = 0;
        // The cap is well above the longest case, 45 frames, so a wait that never ends fails the
        // assertion below instead of hanging.
        for (int i = 0; i < 100 && times.empty(); ++i) {
            h.frames(1);
            if (!times.empty()) resumedAt = h.engine->frameCount();
        }
        ASSERT_FALSE(times.empty()) << c.seconds;
        EXPECT_EQ(static_cast<int>(resumedAt - startFrame), c.framesLater) << "wait " << c.seconds;
    }
}

TEST(Tasks, DieWithTheirOwnerOnAScreenLoadAndWhenTheElementIsDeactivated) {
    OwnerScreen scene(1);
    Harness& h = scene.h;
    Probe* p = scene.p;
    std::vector<std::string> log;
    eng::Element* owner = scene.owner;
    p->startTask(ticker(log, "t", 100));
    owner->setActive(false);
    h.frames(3);
    EXPECT_EQ(log.size(), 1u) << "a deactivated element's tasks stop";
    owner->setActive(true);
    p->startTask(ticker(log, "u", 100));
    h.frames(1);
    EXPECT_EQ(log.back(), "u1");
    h.engine->loadScreen(1);
    h.frames(1);  // the load applies at the end of this frame, after the task ran once more
    // Counted after the load frame, because u2 is still logged in it. From here p and owner point
    // into the old screen and must not be used.
    const size_t before = log.size();
    h.frames(5);
    EXPECT_EQ(log.size(), before) << "no task resumes after its owner is gone";
    EXPECT_EQ(h.engine->taskCount(), 0u);
}

TEST(Tasks, ATaskThatStopsItselfFinishesItsStepAndNeverResumes) {
    OwnerScreen scene(1);
    Harness& h = scene.h;
    Probe* p = scene.p;
    int steps = 0;
    eng::TaskId self = 0;
    auto selfStopper = [&]() -> eng::Task {
        // The id is assigned only once startTask returns, and the first step runs inside that
        // call, so the task must suspend before it reads self.
        co_await eng::nextFrame();
        p->stopTask(self);
        ++steps;  // still runs: the step ends at the next suspension
        co_await eng::nextFrame();
        ++steps;
    };
    self = p->startTask(selfStopper());
    h.frames(4);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(p->taskRunning(self));
}
