// Contact detection between the elements' box contact areas.
//
// A box's world extent is its size times the element's world scale (scale 0
// gives no extent, so it touches nothing). Each frame the engine compares the
// overlapping pairs with those of the previous frame and delivers begin/end
// events to the behaviours of both elements, once per pair per change.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace eng {

class Element;

struct Box {
    Vec2 min, max;
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

struct RayHit {
    Element* element = nullptr;
    float distance = 0;  // 0 for areas that contain the start point
};

// The world box of an element's contact area, or false when it has no extent
// (no area, area off, inactive, or zero scale).
bool contactBox(const Element& e, Box& out);

class ContactWorld {
  public:
    struct Event {
        Element* a;
        Element* b;
        bool begin;
    };
    // Recomputes overlaps among the given elements and returns the changes,
    // ordered by element ids. Pairs whose element is gone are dropped silently.
    std::vector<Event> step(const std::vector<Element*>& elements);
    void clear() { pairs_.clear(); }
    // Forgets an element (it is being destroyed) without events.
    void forget(uint64_t id);
    const std::vector<uint64_t>& pairs() const { return pairs_; }

  private:
    std::vector<uint64_t> pairs_;  // (idLow << 32 | idHigh), sorted
};

// Every contact area crossed by the segment from origin along dir (normalised
// here) of the given length: areas containing the origin first (topmost drawn
// first, then later in the tree first), then the others nearest first.
std::vector<RayHit> raycast(const std::vector<Element*>& elements, Vec2 origin, Vec2 dir, float length);

}  // namespace eng
