// Element tree: transforms, activation and searches.
#include "engine/Element.h"

#include "engine/Behaviour.h"
#include "engine/Engine.h"

namespace eng {

// Keeps a tree in which each parent owns its children and behaviours, and a child holds a plain
// pointer back. World transforms and the effective active state are worked out on every call by
// walking up those pointers, so changing a local value needs no refresh. The engine pointer
// travels downwards instead, through attachTo when a child is added. The findBy searches go depth
// first, testing an element before its children.
Element::Element(std::string n) : name(std::move(n)) {}

Element::~Element() {
    // Behaviours go before children so that none of them sees a half-destroyed subtree.
    behaviours_.clear();
    children_.clear();
}

bool Element::activeInHierarchy() const {
    for (const Element* e = this; e; e = e->parent_)
        if (!e->active_) return false;
    return true;
}

void Element::setActive(bool on) {
    if (active_ == on) return;
    // Read before the flag changes, to compare with the state after it. Under an inactive parent
    // both are false, so the engine is told nothing.
    const bool wasActive = activeInHierarchy();
    active_ = on;
    if (!engine_) return;
    const bool isActive = activeInHierarchy();
    if (!wasActive && isActive) engine_->wake(*this);
    if (wasActive && !isActive) engine_->onDeactivated(*this);
}

void Element::attachTo(Engine* e) {
    engine_ = e;
    // An id is given once and kept, even if the element is later attached again.
    if (e && id_ == 0) id_ = e->newElementId();
    for (auto& c : children_) c->attachTo(e);
}

Element* Element::addChild(std::unique_ptr<Element> child) {
    child->parent_ = this;
    child->attachTo(engine_);
    children_.push_back(std::move(child));
    return children_.back().get();
}

Element* Element::addChild(std::string childName) {
    return addChild(std::make_unique<Element>(std::move(childName)));
}

// Searches direct children only and hands ownership to the caller. The subtree keeps its engine
// pointer and ids.
std::unique_ptr<Element> Element::detach(Element* c) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == c) {
            auto out = std::move(*it);
            children_.erase(it);
            out->parent_ = nullptr;
            return out;
        }
    }
    return nullptr;
}

Vec3 Element::worldScale() const {
    Vec3 s = localScale;
    for (const Element* p = parent_; p; p = p->parent_) s = s.scaled(p->localScale);
    return s;
}

Vec3 Element::worldRotation() const {
    Vec3 r = localRotation;
    // Angles are simply added per axis, and worldPosition does not apply them to child offsets.
    for (const Element* p = parent_; p; p = p->parent_) r = r + p->localRotation;
    return r;
}

Vec3 Element::worldPosition() const {
    if (!parent_) return localPosition;
    // With a parent at x 10 and scale 2, a child at local x 3 lands at 16.
    return parent_->worldPosition() + localPosition.scaled(parent_->worldScale());
}

void Element::setWorldPosition(Vec3 p) {
    if (!parent_) {
        localPosition = p;
        return;
    }
    const Vec3 ps = parent_->worldScale(), pp = parent_->worldPosition();
    // On an axis where the parent's scale is 0, every local value lands on the parent, so 0 is
    // stored instead of dividing.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    localPosition = {div(p.x - pp.x, ps.x), div(p.y - pp.y, ps.y), div(p.z - pp.z, ps.z)};
}

Behaviour* Element::addBehaviour(std::unique_ptr<Behaviour> b) {
    b->element_ = this;
    behaviours_.push_back(std::move(b));
    return behaviours_.back().get();
}

Element* Element::findByName(std::string_view n, bool includeInactive) {
    // An inactive element hides its whole subtree, but inactive ancestors of the starting element
    // are not looked at.
    if (!includeInactive && !active_) return nullptr;
    if (name == n) return this;
    for (auto& c : children_)
        if (auto* f = c->findByName(n, includeInactive)) return f;
    return nullptr;
}

Element* Element::findByTag(std::string_view t, bool includeInactive) {
    if (!includeInactive && !active_) return nullptr;
    if (tag == t) return this;
    for (auto& c : children_)
        if (auto* f = c->findByTag(t, includeInactive)) return f;
    return nullptr;
}

void Element::findAllByTag(std::string_view t, std::vector<Element*>& out, bool includeInactive) {
    if (!includeInactive && !active_) return;
    if (tag == t) out.push_back(this);
    for (auto& c : children_) c->findAllByTag(t, out, includeInactive);
}

Element* Element::child(std::string_view n) const {
    // All direct children are tried before any deeper one, and active flags are ignored.
    for (auto& c : children_)
        if (c->name == n) return c.get();
    for (auto& c : children_)
        if (auto* f = c->child(n)) return f;
    return nullptr;
}

}  // namespace eng
