// A real engine on the headless platform, with a few test behaviours.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/headless/HeadlessPlatform.h"

namespace test {

// A behaviour whose hooks are lambdas, so each test says what it needs.
class Probe : public eng::Behaviour {
  public:
    // Each may stay empty: the hooks below test their function before calling it.
    std::function<void(Probe&)> onAwake, onStart, onUpdate;
    std::function<void(Probe&, eng::Element&)> onBegin, onEnd;
    int priority = 0;
    // Borrowed, not owned, so the vector must outlive the calls to note(); while it is null,
    // nothing is recorded.
    std::vector<std::string>* journal = nullptr;
    std::string label;

    // The entry is written before the lambda runs, so whatever the lambda records itself comes
    // after "label:awake". start() and the contact hooks keep the same order.
    void awake() override {
        note("awake");
        if (onAwake) onAwake(*this);
    }
    void start() override {
        note("start");
        if (onStart) onStart(*this);
    }
    // Leaves no journal entry, so tests can run extra frames without changing the expected list.
    void update() override {
        if (onUpdate) onUpdate(*this);
    }
    void onContactBegin(eng::Element& o) override {
        note("begin:" + o.name);
        if (onBegin) onBegin(*this, o);
    }
    void onContactEnd(eng::Element& o) override {
        note("end:" + o.name);
        if (onEnd) onEnd(*this, o);
    }
    int startPriority() const override { return priority; }
    void note(const std::string& what) {
        if (journal) journal->push_back(label + ":" + what);
    }
    using eng::Behaviour::handler;
};

struct Harness {
    // A plain pointer to the backend that platform owns. It is declared before platform because
    // members are initialised in declaration order and platform's initialiser reads it.
    eng::MemoryStoreBackend* storeBackend;
    eng::HeadlessPlatform platform;
    eng::BehaviourRegistry registry;
    std::unique_ptr<eng::Engine> engine;
    // Trees to hand out, by screen name, on each load.
    std::function<std::unique_ptr<eng::Element>(const eng::ScreenInfo&)> make;

    Harness()
        : storeBackend(new eng::MemoryStoreBackend),
          platform(std::unique_ptr<eng::StoreBackend>(storeBackend)) {
        platform.echoLog = false;
        engine = std::make_unique<eng::Engine>(
            platform, registry,
            std::vector<eng::ScreenInfo>{{0, "first", ""}, {1, "second", ""}, {2, "third", ""}});
        // The lambda reads make at each load, so a test can set it after construction, before
        // boot(). It captures this, so a Harness must stay where it was built.
        engine->setScreenBuilder([this](eng::Engine&, const eng::ScreenInfo& s) {
            return make ? make(s) : std::make_unique<eng::Element>("root");
        });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame();
    }
};

// An element with one probe behaviour.
inline std::unique_ptr<eng::Element> probeElement(const std::string& name, Probe** out = nullptr) {
    auto e = std::make_unique<eng::Element>(name);
    // The element owns the probe, so the pointer handed out through out lasts no longer than the
    // element keeps it.
    auto* p = static_cast<Probe*>(e->addBehaviour(std::make_unique<Probe>()));
    p->label = name;
    if (out) *out = p;
    return e;
}

}  // namespace test
