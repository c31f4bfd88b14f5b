// Behaviour plumbing: tasks and handlers by name.
#include "engine/Behaviour.h"

#include "engine/Element.h"
#include "engine/Engine.h"

namespace eng {

// Passes task calls on to the engine, and finds handlers and factories by name. The engine is
// reached through the element, so task calls work only once the behaviour sits on an element
// attached to an engine, which rules out its constructor. The destructor checks both links itself,
// because a behaviour may die without ever being attached.
Behaviour::~Behaviour() {
    if (element_ && element_->engine()) element_->engine()->onBehaviourDestroyed(this);
}

Engine& Behaviour::engine() const {
    return *element_->engine();
}

TaskId Behaviour::startTask(Task t) {
    return engine().addTask(this, std::move(t));
}
void Behaviour::stopTask(TaskId id) {
    engine().stopTask(id);
}
void Behaviour::stopAllTasks() {
    engine().stopTasksOf(this);
}
bool Behaviour::taskRunning(TaskId id) const {
    return engine().taskRunning(id);
}

bool Behaviour::hasHandler(std::string_view name) const {
    return handlers_.find(name) != handlers_.end();
}

bool Behaviour::callHandler(std::string_view name) {
    auto it = handlers_.find(name);
    if (it == handlers_.end()) return false;
    auto fn = it->second;  // the handler may replace the table (a screen load does not)
    fn();
    return true;
}

// An unregistered name gives nullptr, to be checked before Element::addBehaviour, which
// dereferences its argument.
std::unique_ptr<Behaviour> BehaviourRegistry::create(std::string_view name) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    return it->second();
}

}  // namespace eng
