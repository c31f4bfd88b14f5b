// Behaviour components: the game's classes attach these to screen elements.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/Task.h"

namespace eng {

class Element;
class Engine;
class Fields;
using TaskId = uint64_t;

class Behaviour {
  public:
    Behaviour() = default;
    virtual ~Behaviour();
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    // Called once when the element first exists while active (after the whole
    // screen is built, so other elements can be found).
    virtual void awake() {}
    // Called once before the first update, in start-priority order.
    virtual void start() {}
    virtual void update() {}
    virtual void onContactBegin(Element& /*other*/) {}
    virtual void onContactEnd(Element& /*other*/) {}
    virtual void onDestroy() {}
    // Lower starts first; equal priorities start in creation order.
    virtual int startPriority() const { return 0; }
    // Fields given by the screen layout; called before awake. Read them with
    // the typed reads of `Fields`: a key no read asks for is reported as unknown.
    virtual void configure(Fields& /*fields*/) {}

    Element& element() const { return *element_; }
    Engine& engine() const;
    bool started() const { return started_; }
    bool awoken() const { return awoken_; }
    bool enabled = true;

    // Timed tasks owned by this behaviour.
    TaskId startTask(Task t);
    void stopTask(TaskId id);
    void stopAllTasks();
    bool taskRunning(TaskId id) const;

    // Public handlers callable by name (buttons, messages).
    bool hasHandler(std::string_view name) const;
    bool callHandler(std::string_view name);

  protected:
    void handler(std::string name, std::function<void()> fn) { handlers_[std::move(name)] = std::move(fn); }

  private:
    friend class Element;
    friend class Engine;
    Element* element_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    uint64_t order_ = 0;
    std::map<std::string, std::function<void()>, std::less<>> handlers_;
};

// Creates behaviours by their registered class name (screen layouts name them).
class BehaviourRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Behaviour>()>;
    void add(std::string name, Factory f) { factories_[std::move(name)] = std::move(f); }
    template <class T>
    void add(std::string name) {
        add(std::move(name), [] { return std::make_unique<T>(); });
    }
    std::unique_ptr<Behaviour> create(std::string_view name) const;
    bool has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

  private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace eng
