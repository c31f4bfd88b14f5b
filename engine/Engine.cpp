// The frame loop, screen loading, tasks, contacts and the UI step.
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/Resources.h"

namespace eng {

// Runs the game frame by frame over two element trees, one for the current screen and one for the
// elements that survive a screen change. frame takes in the platform's input, and simulate passes
// it through the UI, starts, updates, tasks and contacts in that order. loadScreen only leaves a
// request in pending_; applyLoad swaps the tree once the steps are done. The wake list, the named
// instances, the tasks and the contact pairs refer to things inside the trees, so destroyTree
// clears them before the elements are freed.
Engine::Engine(Platform& platform, const BehaviourRegistry& registry, std::vector<ScreenInfo> screens,
               uint64_t seed)
    : platform_(platform),
      registry_(registry),
      screens_(std::move(screens)),
      store_(std::make_unique<SettingsStore>(platform.storeBackend())),
      random_(seed),
      screenRoot_(std::make_unique<Element>("screen")),
      survivorRoot_(std::make_unique<Element>("survivors")) {
    screenRoot_->attachTo(this);
    survivorRoot_->attachTo(this);
}

Engine::~Engine() {
    // A store still dirty after this last flush has failed to save, and the log is the only place
    // left to say so.
    store_->flush();
    if (store_->dirty())
        logLine("vulmek: the settings could not be saved before quitting (" +
                platform_.storeBackend().lastError() + "); the changes since the last save are lost.");
    // Tear down without running any more game code.
    for (auto& t : tasks_) t.task.reset();
    tasks_.clear();
    live_.clear();
    screenRoot_.reset();
    survivorRoot_.reset();
}

// ------------------------------------------------------------------ screens

const ScreenInfo* Engine::screenInfo(std::string_view name) const {
    for (auto& s : screens_)
        if (s.name == name) return &s;
    return nullptr;
}

const ScreenInfo* Engine::screenInfo(int number) const {
    for (auto& s : screens_)
        if (s.number == number) return &s;
    return nullptr;
}

// Only notes the request. A second request in the same frame replaces the first, and an unknown
// number leaves an earlier request standing.
void Engine::loadScreen(int number) {
    if (auto* s = screenInfo(number))
        pending_ = *s;
    else
        log("engine: no screen number " + std::to_string(number));
}

void Engine::loadScreen(std::string_view name) {
    if (auto* s = screenInfo(name))
        pending_ = *s;
    else
        log("engine: no screen named \"" + std::string(name) + "\"");
}

// Applies the load at once instead of at the end of a frame, so the screen stands before the next
// frame runs.
void Engine::boot(int screenNumber) {
    loadScreen(screenNumber);
    if (pending_) applyLoad();
}

// Unhooks a tree from the engine, then frees it. For each behaviour the tasks stop first, then
// onDestroy runs while the elements around it still exist, then its instance names go.
void Engine::destroyTree(std::unique_ptr<Element> root) {
    if (!root) return;
    root->visit([&](Element& e) {
        for (auto& b : e.behaviours()) {
            stopTasksOf(b.get());
            // A behaviour that never woke gets no onDestroy, since its awake never ran.
            if (b->awoken_) b->onDestroy();
            dropInstance(b.get());
        }
        contacts_.forget(e.id());
    });
    // Membership is found by walking up the parents, so this has to happen before root is freed.
    std::erase_if(live_, [&](Behaviour* b) {
        for (Element* e = &b->element(); e; e = e->parent())
            if (e == root.get()) return true;
        return false;
    });
    root.reset();
    contactListDirty_ = true;
}

void Engine::applyLoad() {
    // Copied and cleared first, so that a loadScreen called from an onDestroy or awake below
    // counts as a new request and is kept for the next load.
    ScreenInfo next = *pending_;
    pending_.reset();
    // These may point into the tree that is about to go, so a press held across the change is
    // forgotten.
    uiPressed_ = uiScroll_ = uiGliding_ = nullptr;
    uiDragging_ = false;
    uiTrail_.clear();
    destroyTree(std::move(screenRoot_));
    screenRoot_ = builder_ ? builder_(*this, next) : nullptr;
    // With no builder, or a builder that returns nothing, an empty element takes the place,
    // because the other methods use screenRoot_ without testing it.
    if (!screenRoot_) screenRoot_ = std::make_unique<Element>("screen");
    screenRoot_->name = next.name;
    screenRoot_->attachTo(this);
    current_ = next;
    // callHandlers, contactStep and uiStep compare this count around their calls to notice that
    // the screen has been replaced.
    ++loads_;
    contactListDirty_ = true;
    // Waking comes last, when the whole tree is attached and current_ is set, so an awake can look
    // up other elements of the new screen.
    wake(*screenRoot_);
}

void Engine::keepAcrossScreens(Element& e) {
    // A direct child of the survivors is already kept. Otherwise ownership passes from the old
    // parent to the survivors, and the element keeps its address and its children.
    if (e.parent() == survivorRoot_.get()) return;
    Element* p = e.parent();
    if (!p) return;
    auto owned = p->detach(&e);
    survivorRoot_->addChild(std::move(owned));
}

Element* Engine::instantiate(std::unique_ptr<Element> e, Element* parent) {
    // Without a parent the element joins the current screen, and is destroyed with it.
    Element* added = (parent ? parent : screenRoot_.get())->addChild(std::move(e));
    contactListDirty_ = true;
    // Under an inactive parent nothing wakes here; that is left to a later activation.
    if (added->activeInHierarchy()) wake(*added);
    return added;
}

// ------------------------------------------------------------------ finding

Element* Engine::find(std::string_view name, bool includeInactive) {
    if (auto* e = screenRoot_->findByName(name, includeInactive)) return e;
    return survivorRoot_->findByName(name, includeInactive);
}

Element* Engine::findWithTag(std::string_view tag, bool includeInactive) {
    if (auto* e = screenRoot_->findByTag(tag, includeInactive)) return e;
    return survivorRoot_->findByTag(tag, includeInactive);
}

std::vector<Element*> Engine::findAllWithTag(std::string_view tag, bool includeInactive) {
    std::vector<Element*> out;
    screenRoot_->findAllByTag(tag, out, includeInactive);
    survivorRoot_->findAllByTag(tag, out, includeInactive);
    return out;
}

void Engine::forEachBehaviour(const std::function<void(Behaviour&)>& f) {
    auto each = [&](Element& e) {
        for (auto& b : e.behaviours()) f(*b);
    };
    screenRoot_->visit(each);
    survivorRoot_->visit(each);
}

// ------------------------------------------------------------------ handlers

bool Engine::callHandler(std::string_view name) {
    // The screen is asked before the survivors, and only the first active behaviour in tree order
    // that offers the name is called. The call waits until the visit is over, because a handler
    // may change the tree being walked.
    for (Element* root : {screenRoot_.get(), survivorRoot_.get()}) {
        Behaviour* target = nullptr;
        root->visit(
            [&](Element& e) {
                if (target || !e.activeInHierarchy()) return;
                for (auto& b : e.behaviours())
                    if (!target && b->hasHandler(name)) target = b.get();
            },
            false);
        if (target) return target->callHandler(name);
    }
    log("engine: no handler \"" + std::string(name) + "\" on this screen");
    return false;
}

bool Engine::sendMessage(Element& target, std::string_view name) {
    bool any = false;
    std::vector<Behaviour*> bs;
    // The pointers are copied because a handler may add a behaviour and so move the list. The |=
    // below does not stop at the first success, so each behaviour gets the message.
    for (auto& b : target.behaviours()) bs.push_back(b.get());
    for (auto* b : bs) any |= b->callHandler(name);
    return any;
}

void Engine::callHandlers(const std::vector<HandlerRef>& refs) {
    const uint64_t loadsBefore = loads_;
    for (auto& r : refs) {
        // Once a load has gone through, the rest of the list belonged to the old screen and is
        // skipped.
        if (loads_ != loadsBefore) break;
        // An empty target means whichever behaviour offers the handler. A named target is found
        // even while inactive, so a button can reach a hidden element.
        if (r.target.empty()) {
            callHandler(r.handler);
        } else if (Element* t = find(r.target, true)) {
            if (!sendMessage(*t, r.handler))
                log("engine: \"" + r.target + "\" has no handler \"" + r.handler + "\"");
        } else {
            log("engine: no element \"" + r.target + "\" for handler \"" + r.handler + "\"");
        }
    }
}

// ------------------------------------------------------------------ behaviours

void Engine::wake(Element& root) {
    // Works in two passes: behaviours are first marked, numbered and listed, and only then does
    // awake run. An awake that creates elements causes a nested wake, which passes over those
    // already marked, so none wakes twice. Inactive branches are left for later.
    std::vector<Behaviour*> woken;
    root.visit(
        [&](Element& e) {
            for (auto& b : e.behaviours())
                if (!b->awoken_) {
                    b->awoken_ = true;
                    b->order_ = behaviourOrder_++;
                    live_.push_back(b.get());
                    woken.push_back(b.get());
                }
        },
        false);
    for (Behaviour* b : woken) b->awake();
}

void Engine::onDeactivated(Element& root) {
    // The visit takes inactive children by default, so the tasks of the whole subtree stop.
    root.visit([&](Element& e) {
        for (auto& b : e.behaviours()) stopTasksOf(b.get());
    });
}

void Engine::onBehaviourDestroyed(Behaviour* b) {
    stopTasksOf(b);
    std::erase(live_, b);
    dropInstance(b);
}

void Engine::dropInstance(const Behaviour* b) {
    std::erase_if(instances_, [b](const auto& entry) { return entry.second == b; });
}

// ------------------------------------------------------------------ instances

void Engine::setInstance(std::string_view name, Behaviour* b) {
    instances_.insert_or_assign(std::string(name), b);
}

void Engine::clearInstance(std::string_view name, const Behaviour* b) {
    auto it = instances_.find(name);
    // Only the current holder of the name can clear it: if a newer behaviour has registered itself
    // meanwhile, the older one going away leaves that entry alone.
    if (it != instances_.end() && it->second == b) instances_.erase(it);
}

Behaviour* Engine::instance(std::string_view name) const {
    auto it = instances_.find(name);
    return it == instances_.end() ? nullptr : it->second;
}

bool Engine::toStderrOnce(std::string_view key, std::string_view line) {
    // The key alone decides: a second line under the same key is not written, even when its text
    // differs.
    if (!saidOnce_.emplace(key).second) return false;
    logLine(line);
    return true;
}

// ------------------------------------------------------------------ tasks

TaskId Engine::addTask(Behaviour* owner, Task t) {
    if (t.done()) return 0;  // finished within its first step
    t.stamp(time_, frame_);
    const TaskId id = nextTask_++;
    tasks_.push_back({id, owner, std::move(t)});
    return id;
}

void Engine::stopTask(TaskId id) {
    for (auto& t : tasks_)
        if (t.id == id && !t.dead) {
            // Marked and not erased, because runTasks may be walking the list by index; its sweep
            // at the end of the pass removes the entry.
            t.dead = true;
            // A task stopping itself finishes its current step; others go at once.
            if (id != runningTask_) t.task.reset();
        }
}

void Engine::stopTasksOf(const Behaviour* owner) {
    for (auto& t : tasks_)
        if (t.owner == owner && !t.dead) {
            t.dead = true;
            // The running task is spared here as well, since freeing it in the middle of its own
            // step would take away what it is running on.
            if (t.id != runningTask_) t.task.reset();
        }
}

bool Engine::taskRunning(TaskId id) const {
    for (auto& t : tasks_)
        if (t.id == id) return !t.dead && !t.task.done();
    return false;
}

size_t Engine::taskCount() const {
    size_t n = 0;
    // Adds 1 or 0 for each entry, so tasks that are dead but not yet swept are left out.
    for (auto& t : tasks_) n += !t.dead && !t.task.done();
    return n;
}

void Engine::runTasks() {
    inTaskPass_ = true;
    // Tasks started during the pass are appended and, having just suspended, wait for the next frame.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i].dead) continue;
        if (!tasks_[i].task.ready(time_, frame_)) continue;
        // Lets stopTask and stopTasksOf tell the task now in its step from the others.
        runningTask_ = tasks_[i].id;
        // Resuming may append to tasks_, so index again afterwards.
        tasks_[i].task.resume();
        tasks_[i].task.stamp(time_, frame_);
        runningTask_ = 0;
        if (tasks_[i].task.done()) tasks_[i].dead = true;
        // A task stopped during its own step is released here, now that the step has returned.
        if (tasks_[i].dead) tasks_[i].task.reset();
    }
    inTaskPass_ = false;
    std::erase_if(tasks_, [](const TaskEntry& t) { return t.dead || t.task.done(); });
}

// ------------------------------------------------------------------ contacts

void Engine::contactStep() {
    // Both trees are walked again only after something has marked the list. Inactive elements are
    // listed too, so switching one on needs no rebuild.
    if (contactListDirty_) {
        contactElements_.clear();
        auto add = [&](Element& e) {
            if (e.contact) contactElements_.push_back(&e);
        };
        screenRoot_->visit(add);
        survivorRoot_->visit(add);
        contactListDirty_ = false;
    }
    const uint64_t loadsBefore = loads_;
    for (auto& ev : contacts_.step(contactElements_)) {
        // After a load the remaining events may point at elements of the old screen.
        if (loads_ != loadsBefore) break;
        // Each side's behaviours see the other element.
        for (auto [self, other] : {std::pair{ev.a, ev.b}, std::pair{ev.b, ev.a}}) {
            // Copied because a contact handler may add behaviours; those not yet awake are not
            // told.
            std::vector<Behaviour*> bs;
            for (auto& b : self->behaviours())
                if (b->awoken_) bs.push_back(b.get());
            for (auto* b : bs) {
                if (ev.begin)
                    b->onContactBegin(*other);
                else
                    b->onContactEnd(*other);
            }
        }
    }
}

std::vector<RayHit> Engine::raycast(Vec2 origin, Vec2 dir, float length) {
    // Collected afresh, because contactElements_ can be out of date until the next contactStep.
    std::vector<Element*> all;
    auto add = [&](Element& e) {
        if (e.contact) all.push_back(&e);
    };
    screenRoot_->visit(add);
    survivorRoot_->visit(add);
    return eng::raycast(all, origin, dir, length);
}

float Engine::pixelsPerUnit() const {
    const IVec2 s = platform_.screenSize();
    // The smaller ratio lets the whole design area fit: a 1080 x 1920 screen over a 10 x 20 design
    // gives min(108, 96) = 96 pixels per unit, with room left at the sides.
    return std::min(s.x / camera_.design.x, s.y / camera_.design.y);
}

Vec2 Engine::screenToWorld(Vec2 px) const {
    const IVec2 s = platform_.screenSize();
    const float k = pixelsPerUnit();
    // A screen without width or height has no scale, and this avoids dividing by 0.
    if (k <= 0) return camera_.position;
    // The middle of the screen falls on the camera's position plus offset. At 96 pixels per unit
    // and 1080 wide, pixel 636 lies 96 past the middle, which is 1 unit to the right.
    return {camera_.position.x + camera_.offset.x + (px.x - s.x * 0.5f) / k,
            camera_.position.y + camera_.offset.y + (px.y - s.y * 0.5f) / k};
}

Vec2 Engine::worldToScreen(Vec2 w) const {
    const IVec2 s = platform_.screenSize();
    const float k = pixelsPerUnit();
    // The inverse of screenToWorld: 1 unit right of the centre gives 96 + 540 = 636.
    return {(w.x - camera_.position.x - camera_.offset.x) * k + s.x * 0.5f,
            (w.y - camera_.position.y - camera_.offset.y) * k + s.y * 0.5f};
}

// ------------------------------------------------------------------ UI step

namespace {
bool rectContains(const Element& e, Vec2 p) {
    const Vec3 s = e.worldScale();
    const Vec3 c = e.worldPosition();
    // The absolute value keeps a mirrored element, one with negative scale, touchable; an element
    // without width or height contains nothing.
    const float hw = std::fabs(e.size.x * s.x) * 0.5f, hh = std::fabs(e.size.y * s.y) * 0.5f;
    return hw > 0 && hh > 0 && p.x >= c.x - hw && p.x <= c.x + hw && p.y >= c.y - hh && p.y <= c.y + hh;
}
// Whether a press at p reaches the element: inside its rectangle grown by
// its touch margin. `away` is how far p lies outside the drawn rectangle
// (0 inside it), so that the nearer of two controls takes a press where
// their margins meet.
bool touchContains(const Element& e, Vec2 p, float* away = nullptr) {
    const Vec3 s = e.worldScale();
    const Vec3 c = e.worldPosition();
    const float hw = std::fabs(e.size.x * s.x) * 0.5f, hh = std::fabs(e.size.y * s.y) * 0.5f;
    if (hw <= 0 || hh <= 0) return false;
    const float mx = e.touchMargin.x * std::fabs(s.x), my = e.touchMargin.y * std::fabs(s.y);
    // How far p lies beyond each side, 0 within it. At scale 1, with half width 50 and margin 10,
    // a press 56 from the centre gives 6 and is taken, while one at 61 gives 11 and is not.
    const float dx = std::max(0.0f, std::fabs(p.x - c.x) - hw),
                dy = std::max(0.0f, std::fabs(p.y - c.y) - hh);
    if (dx > mx || dy > my) return false;
    if (away) *away = std::hypot(dx, dy);
    return true;
}
bool interactive(const Element& e) {
    return (e.button && e.button->pressable) || e.toggle || e.slider || (e.scroll && e.scroll->enabled);
}
float maxScrollOffset(const Element& e) {
    // Content 900 high in a view of 600 scrolls up to 300; content shorter than the view gives 0
    // and stays put.
    return std::max(0.0f, e.scroll->contentHeight - std::fabs(e.size.y));
}

// The glide after a release: the speed halves about every 0.23 s, and stops
// below a crawl or at either end of the list.
constexpr float kGlideDecay = 3.0f;    // per second
constexpr float kGlideStop = 20.0f;    // world units per second
constexpr float kCatchSpeed = 150.0f;  // a press on a list faster than this only stops it
constexpr double kGlideWindow = 0.1;   // seconds of the drag whose speed the glide takes on
}  // namespace

// Wheel and glide; the drag itself is in uiStep.
void Engine::scrollStep(Vec2 world) {
    // A glide outlives the press that began it, so its list may have been switched off or hidden
    // since.
    if (uiGliding_ &&
        (!uiGliding_->scroll || !uiGliding_->scroll->enabled || !uiGliding_->activeInHierarchy()))
        uiGliding_ = nullptr;
    // While a finger holds this list, the drag moves it instead. uiScroll_ stays set after a
    // release, which is why held is tested as well.
    if (uiGliding_ && !(uiScroll_ == uiGliding_ && pointer_.held)) {
        auto& sv = *uiGliding_->scroll;
        const float to = sv.offset + sv.velocity * dt_;
        sv.offset = std::clamp(to, 0.0f, maxScrollOffset(*uiGliding_));
        // The exponential makes the slowing independent of the frame rate: two frames of 0.01 s
        // slow the list as much as one of 0.02 s.
        sv.velocity *= std::exp(-kGlideDecay * dt_);
        // An offset that differs from the one aimed at was clamped, so an end of the list is
        // reached.
        if (sv.offset != to || std::fabs(sv.velocity) < kGlideStop) {
            sv.velocity = 0;
            uiGliding_ = nullptr;
        }
    }
    if (pointer_.wheel != 0) {
        // The topmost enabled scroll view under the pointer, as a press would find it.
        Element* best = nullptr;
        int bestOrder = 0;
        for (Element* root : {screenRoot_.get(), survivorRoot_.get()})
            root->visit(
                [&](Element& e) {
                    if (e.scroll && e.scroll->enabled && rectContains(e, world) &&
                        (!best || e.drawOrder >= bestOrder)) {
                        best = &e;
                        bestOrder = e.drawOrder;
                    }
                },
                false);
        if (best) {
            auto& sv = *best->scroll;
            sv.velocity = 0;
            if (uiGliding_ == best) uiGliding_ = nullptr;
            // The wheel's distance is divided by the scale to give world units: 48 at 96 pixels
            // per unit moves the list 0.5. The tiny floor prevents a division by 0.
            sv.offset = std::clamp(sv.offset + pointer_.wheel / std::max(pixelsPerUnit(), 1e-6f), 0.0f,
                                   maxScrollOffset(*best));
        }
    }
}

void Engine::uiStep() {
    const Vec2 world = screenToWorld(pointer_.position);
    if (pointer_.down) {
        // The topmost interactive element whose touch area holds the pointer: highest draw order,
        // then the nearest drawing (a press on a drawing beats one in a neighbour's margin), then
        // last in tree order.
        Element* best = nullptr;
        int bestOrder = 0;
        float bestAway = 0;
        for (Element* root : {screenRoot_.get(), survivorRoot_.get()})
            root->visit(
                [&](Element& e) {
                    float away = 0;
                    if (!interactive(e) || !touchContains(e, world, &away)) return;
                    if (!best || e.drawOrder > bestOrder || (e.drawOrder == bestOrder && away <= bestAway)) {
                        best = &e;
                        bestOrder = e.drawOrder;
                        bestAway = away;
                    }
                },
                false);
        uiPressed_ = best;
        uiScroll_ = nullptr;
        // The nearest enabled scroll view at or above the pressed element is kept beside it, so
        // one press on a button in a list can still become a click or a drag.
        for (Element* e = best; e; e = e->parent())
            if (e->scroll && e->scroll->enabled) {
                uiScroll_ = e;
                break;
            }
        uiPressPos_ = pointer_.position;
        uiLastY_ = world.y;
        uiDragging_ = false;
        uiTrail_.clear();
        // A finger on a gliding list stops it, and that press is no tap on a button of the list.
        if (uiScroll_) {
            if (uiGliding_ == uiScroll_) {
                uiGliding_ = nullptr;
                // Counting the press as a drag from the start rules out a click on release. A list
                // at 100 units per second also stops, but there the tap still counts. The speed is
                // read here before it is zeroed below.
                if (std::fabs(uiScroll_->scroll->velocity) > kCatchSpeed) uiDragging_ = true;
            }
            uiScroll_->scroll->velocity = 0;
        }
        if (uiPressed_ && uiPressed_->button && !uiDragging_) {
            uiPressed_->button->pressed = true;
            uiPressed_->button->heldFor = 0;
        }
    } else if (uiPressed_ && uiPressed_->button && uiPressed_->button->pressed) {
        uiPressed_->button->heldFor += dt_;
    }

    if (uiPressed_ && pointer_.held) {
        // A slider takes the movement before any list around it, so dragging its knob does not
        // scroll.
        if (uiPressed_->slider) {
            auto& sl = *uiPressed_->slider;
            const Vec3 c = uiPressed_->worldPosition();
            const float w = std::fabs(uiPressed_->size.x * uiPressed_->worldScale().x);
            if (w > 0) {
                // A slider 200 wide centred on 0 with values 0 to 10 and the pointer at 50 gives
                // (50 + 100) / 200 = 0.75, so 7.5. Beyond either end the value stays at the limit.
                const float t = clamp01((world.x - (c.x - w * 0.5f)) / w);
                const float v = sl.minValue + t * (sl.maxValue - sl.minValue);
                // A finger held still changes nothing, so onChange is not repeated each frame.
                if (v != sl.value) {
                    sl.value = v;
                    callHandlers(sl.onChange);
                }
            }
        } else if (uiScroll_) {
            // Up to 12 pixels of vertical travel still count as a tap; more turns the press into a
            // drag and lets go of the button.
            if (!uiDragging_ && std::fabs(pointer_.position.y - uiPressPos_.y) > 12) {
                uiDragging_ = true;
                if (uiPressed_ && uiPressed_->button) uiPressed_->button->pressed = false;
            }
            if (uiDragging_) {
                auto& sv = *uiScroll_->scroll;
                // On the first step of a drag uiLastY_ still holds the press point, so the list
                // catches up with the finger.
                const float moved = world.y - uiLastY_;
                sv.offset = std::clamp(sv.offset + moved, 0.0f, maxScrollOffset(*uiScroll_));
                uiLastY_ = world.y;
                // The glide takes the finger's speed over its last moments before the release.
                uiTrail_.emplace_back(time_, sv.offset);
                // Drops the oldest point while the next one is also older than the window. With
                // points at 0, 0.05, 0.1 and 0.16 s the first goes, and the speed is measured from
                // 0.05.
                while (uiTrail_.size() > 2 && time_ - uiTrail_[1].first > kGlideWindow)
                    uiTrail_.erase(uiTrail_.begin());
            }
        }
    }

    // A key that is a button's shortcut presses that button, as a tap on it would.
    if (!keys_.empty()) {
        // Gathered first and called after the visit, because a click may change the trees.
        std::vector<Element*> pressed;
        for (Element* root : {screenRoot_.get(), survivorRoot_.get()})
            root->visit(
                [&](Element& e) {
                    if (e.button && e.button->pressable && !e.button->shortcut.empty() &&
                        e.button->shortcut.find_first_of(keys_) != std::string::npos)
                        pressed.push_back(&e);
                },
                false);
        const uint64_t loadsBefore = loads_;
        for (Element* e : pressed)
            if (loads_ == loadsBefore) callHandlers(e->button->onClick);
    }

    if (pointer_.up && uiPressed_) {
        Element* e = uiPressed_;
        uiPressed_ = nullptr;
        // A finger that slid off the control before lifting makes no click, nor does a control
        // hidden since the press.
        const bool click = !uiDragging_ && touchContains(*e, world) && e->activeInHierarchy();
        if (e->button) e->button->pressed = false;
        if (uiDragging_ && uiScroll_ && uiScroll_->scroll) {
            auto& sv = *uiScroll_->scroll;
            sv.velocity = 0;
            // A trail of a millisecond or less gives no speed, as the division would blow it up.
            // An offset going from 100 to 130 in 0.1 s gives 300 units per second.
            if (!uiTrail_.empty() && time_ - uiTrail_.front().first > 1e-3)
                sv.velocity = static_cast<float>((sv.offset - uiTrail_.front().second) /
                                                 (time_ - uiTrail_.front().first));
            uiGliding_ = uiScroll_;
        }
        uiTrail_.clear();
        if (click) {
            if (e->button && e->button->pressable) {
                callHandlers(e->button->onClick);
            } else if (e->toggle) {
                auto& tg = *e->toggle;
                if (!tg.group.empty() && tg.isOn) {
                    // An exclusive group keeps one toggle on.
                } else {
                    // The others of the group go off silently: only the tapped toggle's onChange
                    // is called, once the group is settled.
                    tg.isOn = !tg.isOn;
                    if (!tg.group.empty() && e->parent())
                        for (auto& sib : e->parent()->children())
                            if (sib.get() != e && sib->toggle && sib->toggle->group == tg.group)
                                sib->toggle->isOn = false;
                    callHandlers(tg.onChange);
                }
            }
        }
        uiDragging_ = false;
    }
    // Comes after the release, so a glide begun above already moves in this frame.
    scrollStep(world);
}

// ------------------------------------------------------------------ the frame

void Engine::frame() {
    dt_ = static_cast<float>(platform_.beginFrame());
    time_ += dt_;
    ++frame_;
    // Input is read once, so the steps of a frame agree on it.
    pointer_ = platform_.pointer();
    back_ = platform_.backKey();
    keys_ = platform_.keysPressed();
    keysDown_ = platform_.keysDown();
    // What another copy of the game saved meanwhile is seen by this frame's code.
    store_->poll();
    simulate();

    // 6. draw
    if (presenter_) presenter_->present(*this);

    // 7. screen change, then persist what changed
    if (pending_) applyLoad();
    // Comes after the screen change, so what the old screen's onDestroy and the new one's awake
    // stored is included.
    store_->flushWithBackoff(time_);

    // 8. work asked for once the frame is over
    while (!afterFrame_.empty()) {
        // The list is swapped out before it runs, since work may ask for more; that is then done
        // in another round of the same frame.
        std::vector<std::function<void()>> work;
        work.swap(afterFrame_);
        for (auto& w : work) w();
    }
}

// The steps frame and unseenFrame share. Contacts come last, so they are judged on the positions
// that updates and tasks have left.
void Engine::simulate() {
    // 1. UI input
    uiStep();

    // 2. start, by priority then creation order
    std::vector<Behaviour*> toStart;
    // Collected before the first start runs, so behaviours woken by a start wait for the next
    // frame.
    for (Behaviour* b : live_)
        if (!b->started_ && b->enabled && b->element().activeInHierarchy()) toStart.push_back(b);
    std::stable_sort(toStart.begin(), toStart.end(), [](Behaviour* a, Behaviour* b) {
        if (a->startPriority() != b->startPriority()) return a->startPriority() < b->startPriority();
        return a->order_ < b->order_;
    });
    for (Behaviour* b : toStart) {
        if (b->started_) continue;
        b->started_ = true;
        b->start();
    }

    // 3. update, in wake order; behaviours woken during the pass wait for their start
    for (size_t i = 0; i < live_.size(); ++i) {
        // live_ may grow during an update, and an index stays usable when it does.
        Behaviour* b = live_[i];
        if (b->started_ && b->enabled && b->element().activeInHierarchy()) b->update();
    }

    // 4. tasks
    runTasks();

    // 5. contacts
    contactStep();
}

// Advances the game by dt without platform input, drawing or saving. The pointer keeps its place
// with nothing pressed, and a requested screen is still loaded, but work queued in afterFrame_
// waits for the next frame call.
void Engine::unseenFrame(float dt) {
    dt_ = dt;
    time_ += dt_;
    ++frame_;
    const Vec2 at = pointer_.position;
    pointer_ = {};
    pointer_.position = at;
    back_ = false;
    keys_.clear();
    keysDown_.clear();
    unseen_ = true;
    simulate();
    // Lowered before the load, so the awake calls of a new screen run with it off.
    unseen_ = false;
    if (pending_) applyLoad();
}

}  // namespace eng
