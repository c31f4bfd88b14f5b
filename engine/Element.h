// Screen elements: the tree every screen is made of.
//
// An element has a name, a tag, an active flag, a local position and scale,
// a draw order, ordered children, optional parts (body, text, contact box,
// button, toggle, slider, scroll view, particles) and behaviours.
//
// Search order (find by name or tag): depth-first, pre-order, children in
// their order, starting at the element searched from. The engine searches the
// current screen first and the surviving elements after it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Parts.h"

namespace eng {

class Behaviour;
class Engine;

class Element {
  public:
    explicit Element(std::string name = {});
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    std::string name;
    std::string tag;
    Vec3 localPosition{0, 0, 0};
    Vec3 localScale{1, 1, 1};
    // Degrees about x, y and z. The renderer turns what the element draws
    // (body, picture, text) about z by its world rotation; it does not move
    // the element's position or its children's positions.
    Vec3 localRotation{0, 0, 0};
    Vec2 size{0, 0};  // the element's rectangle in local units (body, text box, touch area)
    // How far, in local units, a press may land beyond each side of that
    // rectangle and still reach the element's button, toggle or slider: a
    // control drawn smaller than a fingertip keeps its look and still takes
    // the touch. Where two such areas meet, the nearer control takes it.
    Vec2 touchMargin{0, 0};
    int drawOrder = 0;
    // A picture set in a running text: when that element's text keeps a place
    // for it (Text::inlineAt), this element and its children are drawn with
    // this element's position on the middle of that place. Same screen only.
    Element* inlineHost = nullptr;

    std::optional<Body> body;
    std::optional<Text> text;
    std::optional<ContactBox> contact;
    std::optional<Button> button;
    std::optional<Toggle> toggle;
    std::optional<Slider> slider;
    std::optional<ScrollView> scroll;
    std::optional<ParticleEffect> particles;

    // Unique within its engine and increasing in the order elements joined it
    // (a tree joins parent first, children in order), used for stable
    // ordering; 0 until the element joins an engine.
    uint64_t id() const { return id_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    // Activating wakes behaviours that have never been awake; deactivating
    // stops the timed tasks of every behaviour in the subtree.
    void setActive(bool on);

    Element* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Element>>& children() const { return children_; }
    Element* addChild(std::unique_ptr<Element> child);
    Element* addChild(std::string childName);
    std::unique_ptr<Element> detach(Element* child);

    // World transform: positions are composed through parents' scale.
    Vec3 worldPosition() const;
    Vec3 worldScale() const;
    // The sum of this element's and its ancestors' rotations, degrees.
    Vec3 worldRotation() const;
    void setWorldPosition(Vec3 p);

    Behaviour* addBehaviour(std::unique_ptr<Behaviour> b);
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
    template <class T>
    T* get() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getInChildren() const;  // this element first, then descendants in search order

    // Finds in this subtree (including this element), in search order.
    Element* findByName(std::string_view n, bool includeInactive = false);
    Element* findByTag(std::string_view t, bool includeInactive = false);
    void findAllByTag(std::string_view t, std::vector<Element*>& out, bool includeInactive = false);
    // Direct or deeper child by name, inactive ones included (as a designer's "transform.Find").
    Element* child(std::string_view n) const;

    template <class F>
    void visit(F&& f, bool includeInactive = true) {
        if (!includeInactive && !active_) return;
        f(*this);
        for (auto& c : children_) c->visit(f, includeInactive);
    }

    Engine* engine() const { return engine_; }

  private:
    friend class Engine;
    void attachTo(Engine* e);
    uint64_t id_ = 0;
    bool active_ = true;
    Element* parent_ = nullptr;
    Engine* engine_ = nullptr;
    std::vector<std::unique_ptr<Element>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

template <class T>
T* Element::getInChildren() const {
    if (auto* t = get<T>()) return t;
    for (auto& c : children_)
        if (auto* t = c->getInChildren<T>()) return t;
    return nullptr;
}

}  // namespace eng
