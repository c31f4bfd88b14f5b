// The engine: owns the element trees, runs the frame, loads screens, and
// offers the services behaviours use (time, input, contacts, store, random,
// handlers by name, log).
//
// The frame, in order (Engine::frame):
//   1. read the platform's input for this frame; drive buttons, toggles, sliders, scroll views
//   2. start every behaviour that has not started yet (priority, then creation order)
//   3. update every active, enabled behaviour, in start order
//   4. resume timed tasks, in start order
//   5. contact step: begin/end events to the behaviours of both elements
//   6. present (draw) through the presenter, when one is set
//   7. apply a pending screen load (the old screen goes, the new one is built
//      and woken), then persist the store if it changed
// frame() never blocks: the platform calls it once per displayed frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Contacts.h"
#include "engine/Element.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "engine/render/TvFilter.h"

namespace eng {

struct ScreenInfo {
    int number;
    std::string name;
    std::string layout;  // layout file under screens/, "" = none
};

// Orthographic camera over a fixed design area (world units), letterboxed into
// the screen, and the retro-TV filter its picture is seen through (the
// renderer reads it every frame; game code sets the layers it drives).
struct Camera {
    Vec2 position{0, 0};
    Vec2 design{720, 1600};                           // world units visible on a 9:20 portrait screen
    Vec2 offset{0, 0};                                // animation offset (shake), added to position
    std::map<std::string, bool, std::less<>> params;  // animation parameters ("Shake", "Color")
    TvFilter filter;
    void setBool(std::string_view name, bool v) { params.insert_or_assign(std::string(name), v); }
    bool getBool(std::string_view name) const {
        auto it = params.find(name);
        return it != params.end() && it->second;
    }
};

class Presenter {
  public:
    virtual ~Presenter() = default;
    virtual void present(class Engine& engine) = 0;
};

// Builds the element tree of a screen; the engine calls it on every load.
using ScreenBuilder = std::function<std::unique_ptr<Element>(Engine&, const ScreenInfo&)>;

class Engine {
  public:
    Engine(Platform& platform, const BehaviourRegistry& registry, std::vector<ScreenInfo> screens,
           uint64_t seed = 0x5eed);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void setScreenBuilder(ScreenBuilder b) { builder_ = std::move(b); }
    void setPresenter(Presenter* p) { presenter_ = p; }
    Presenter* presenter() const { return presenter_; }

    // Loads the first screen at once (no frame has run yet).
    void boot(int screenNumber = 0);
    void frame();
    // Work to do once the current frame is over (outside every pass of it), in order.
    void afterFrame(std::function<void()> work) { afterFrame_.push_back(std::move(work)); }
    // Runs one frame of `dt` seconds that the player never sees or hears: no
    // input, nothing drawn, no sound (see unseen()). Only between frames (from
    // afterFrame work): bringing a level back to where it was, at once.
    void unseenFrame(float dt);
    bool unseen() const { return unseen_; }
    // The program may be stopped soon (a browser tab hidden, maybe never shown
    // again): what the game keeps only in memory goes into the store now. A
    // backend calls suspend() before it flushes the store.
    void onSuspend(std::function<void()> work) { onSuspend_.push_back(std::move(work)); }
    void suspend() {
        for (auto& w : onSuspend_) w();
    }

    // ---- time
    double time() const { return time_; }
    float deltaTime() const { return dt_; }
    uint64_t frameCount() const { return frame_; }

    // ---- screens
    // The request takes effect after the current frame's work; the last request wins.
    void loadScreen(int number);
    void loadScreen(std::string_view name);
    bool loadPending() const { return pending_.has_value(); }
    int screenNumber() const { return current_.number; }
    const std::string& screenName() const { return current_.name; }
    const std::vector<ScreenInfo>& screens() const { return screens_; }
    const ScreenInfo* screenInfo(std::string_view name) const;
    const ScreenInfo* screenInfo(int number) const;
    uint64_t screenLoads() const { return loads_; }
    Element& screenRoot() { return *screenRoot_; }
    Element& survivorRoot() { return *survivorRoot_; }
    // Marks a top-level element to survive screen loads (moves it under the survivors).
    void keepAcrossScreens(Element& e);
    // Adds an element tree to the current screen and wakes its behaviours.
    Element* instantiate(std::unique_ptr<Element> e, Element* parent = nullptr);
    // Call after giving an existing element a contact area at run time.
    void contactAreasChanged() { contactListDirty_ = true; }

    // ---- finding (current screen first, then survivors; active elements only unless asked)
    Element* find(std::string_view name, bool includeInactive = false);
    Element* findWithTag(std::string_view tag, bool includeInactive = false);
    std::vector<Element*> findAllWithTag(std::string_view tag, bool includeInactive = false);
    template <class T>
    T* findBehaviour() {
        T* found = nullptr;
        forEachBehaviour([&](Behaviour& b) {
            if (!found) found = dynamic_cast<T*>(&b);
        });
        return found;
    }
    void forEachBehaviour(const std::function<void(Behaviour&)>& f);

    // ---- the one behaviour of a kind, by its design name
    // A class of which a screen (or the whole run) has one behaviour gives its
    // design name, registers in awake or start, and is found by that name:
    //     static constexpr std::string_view kInstanceName = "GameManager";
    //     engine().setInstance(kInstanceName, this);
    //     GameManager* gm = engine().instance<GameManager>();
    // An entry goes when its behaviour goes (its screen unloads, or it is
    // destroyed) or clears it itself; a second behaviour registering under a
    // name takes it over.
    void setInstance(std::string_view name, Behaviour* b);
    // Clears the entry only while it is still `b`'s.
    void clearInstance(std::string_view name, const Behaviour* b);
    Behaviour* instance(std::string_view name) const;
    template <class T>
    T* instance(std::string_view name) const {
        return dynamic_cast<T*>(instance(name));
    }
    template <class T>
    T* instance() const {
        return instance<T>(T::kInstanceName);
    }

    // ---- state a layer keeps per engine (what would otherwise be a global):
    // created on first use, destroyed with the engine.
    template <class T>
    T& state() {
        std::shared_ptr<void>& slot = states_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // ---- handlers by name
    // Calls the handler on the first behaviour of the current screen that offers it, then the survivors.
    bool callHandler(std::string_view name);
    // Calls the handler on the behaviours of one element ("send a message").
    bool sendMessage(Element& target, std::string_view name);
    void callHandlers(const std::vector<HandlerRef>& refs);

    // ---- input of this frame
    const PointerFrame& pointer() const { return pointer_; }
    bool backKey() const { return back_; }
    const std::string& keysPressed() const { return keys_; }
    const std::vector<Key>& keysDown() const { return keysDown_; }
    bool keyDown(Key k) const {
        for (Key d : keysDown_)
            if (d == k) return true;
        return false;
    }

    // ---- contacts and camera
    std::vector<RayHit> raycast(Vec2 origin, Vec2 dir, float length);
    Camera& camera() { return camera_; }
    // Screen pixels (origin bottom-left) to world units, through the camera.
    Vec2 screenToWorld(Vec2 px) const;
    Vec2 worldToScreen(Vec2 world) const;
    // Pixels per world unit at the current resolution.
    float pixelsPerUnit() const;

    // ---- services
    Platform& platform() { return platform_; }
    SettingsStore& store() { return *store_; }
    Random& random() { return random_; }
    void log(std::string_view line) { platform_.log(line); }
    // A fault a developer starting the program from a terminal should see even when
    // the log goes elsewhere: written to stderr the first time this engine is given
    // `key` (false, and nothing written, after that). Another engine in the process
    // keeps its own keys.
    bool toStderrOnce(std::string_view key, std::string_view line);

    // ---- tasks (used by Behaviour)
    TaskId addTask(Behaviour* owner, Task t);
    void stopTask(TaskId id);
    void stopTasksOf(const Behaviour* owner);
    bool taskRunning(TaskId id) const;
    size_t taskCount() const;

    // Called by Element: the id of an element joining this engine.
    uint64_t newElementId() { return nextElementId_++; }
    // Called by Element: wakes the behaviours of a subtree that just became active.
    void wake(Element& root);
    void onDeactivated(Element& root);
    void onBehaviourDestroyed(Behaviour* b);

  private:
    void applyLoad();
    void dropInstance(const Behaviour* b);
    void destroyTree(std::unique_ptr<Element> root);
    void collect(std::vector<Behaviour*>& out);
    void uiStep();
    void contactStep();
    void runTasks();
    // Steps 1 to 5 of a frame: UI input, starts, updates, tasks, contacts.
    void simulate();
    std::vector<std::function<void()>> afterFrame_, onSuspend_;
    bool unseen_ = false;

    Platform& platform_;
    const BehaviourRegistry& registry_;
    std::vector<ScreenInfo> screens_;
    ScreenBuilder builder_;
    Presenter* presenter_ = nullptr;
    std::unique_ptr<SettingsStore> store_;
    Random random_;
    Camera camera_;

    std::unique_ptr<Element> screenRoot_, survivorRoot_;
    ScreenInfo current_{-1, "", ""};
    std::optional<ScreenInfo> pending_;
    uint64_t loads_ = 0;

    double time_ = 0;
    float dt_ = 0;
    uint64_t frame_ = 0;
    uint64_t behaviourOrder_ = 0;
    uint64_t nextElementId_ = 1;
    PointerFrame pointer_;
    bool back_ = false;
    std::string keys_;
    std::vector<Key> keysDown_;

    struct TaskEntry {
        TaskId id;
        Behaviour* owner;
        Task task;
        bool dead = false;
    };
    std::vector<TaskEntry> tasks_;
    TaskId nextTask_ = 1;
    TaskId runningTask_ = 0;
    bool inTaskPass_ = false;

    std::map<std::string, Behaviour*, std::less<>> instances_;
    std::map<std::type_index, std::shared_ptr<void>> states_;
    std::set<std::string, std::less<>> saidOnce_;  // toStderrOnce's keys

    ContactWorld contacts_;
    std::vector<Behaviour*> live_;  // awake behaviours in wake order (update order)
    std::vector<Element*> contactElements_;
    bool contactListDirty_ = true;

    // UI press tracking
    Element* uiPressed_ = nullptr;
    Element* uiScroll_ = nullptr;
    Element* uiGliding_ = nullptr;                   // the scroll view still moving after its release
    std::vector<std::pair<double, float>> uiTrail_;  // (time, offset) of the drag's last moments
    Vec2 uiPressPos_;
    float uiLastY_ = 0;
    bool uiDragging_ = false;
    void scrollStep(Vec2 world);
};

}  // namespace eng
