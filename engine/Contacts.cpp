// Overlap tracking by sort and sweep, and the ray query.
#include "engine/Contacts.h"

#include <algorithm>
#include <cmath>

#include "engine/Element.h"

namespace eng {

// Turns contact areas into world boxes and answers two questions about them: which pairs began or
// stopped overlapping, and which boxes a segment crosses. Both go through contactBox, so an
// inactive or zero-sized area is left out of each. ContactWorld keeps the sorted pair keys of its
// last step and compares them with the new ones, while raycast keeps no state. Rotation plays no
// part, as every box is aligned to the axes.
bool contactBox(const Element& e, Box& out) {
    if (!e.contact || !e.contact->enabled || !e.activeInHierarchy()) return false;
    const Vec3 s = e.worldScale();
    // A mirrored element has a negative scale: the half extents drop the sign to stay positive,
    // while the offset below keeps it and so mirrors with the element.
    const float hw = std::fabs(e.contact->size.x * s.x) * 0.5f;
    const float hh = std::fabs(e.contact->size.y * s.y) * 0.5f;
    if (hw <= 0 || hh <= 0) return false;
    const Vec3 p = e.worldPosition();
    const float cx = p.x + e.contact->offset.x * s.x, cy = p.y + e.contact->offset.y * s.y;
    out = {{cx - hw, cy - hh}, {cx + hw, cy + hh}};
    return true;
}

namespace {
// The smaller id goes in the high half, so (7, 3) and (3, 7) give the same key. Ids must fit in 32
// bits for step to get them back out.
uint64_t key(uint64_t a, uint64_t b) {
    if (a > b) std::swap(a, b);
    return (a << 32) | (b & 0xffffffffu);
}
}  // namespace

std::vector<ContactWorld::Event> ContactWorld::step(const std::vector<Element*>& elements) {
    struct Item {
        Box box;
        Element* e;
    };
    std::vector<Item> items;
    items.reserve(elements.size());
    for (Element* e : elements) {
        Box b;
        if (contactBox(*e, b)) items.push_back({b, e});
    }
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.box.min.x < b.box.min.x; });

    std::vector<uint64_t> now;
    // With left edges sorted, the inner loop can stop at the first box starting at or past this
    // one's right edge. Boxes spanning 0..2 and 2..4 only touch, so they make no pair.
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size() && items[j].box.min.x < items[i].box.max.x; ++j)
            if (items[i].box.overlaps(items[j].box)) now.push_back(key(items[i].e->id(), items[j].e->id()));
    std::sort(now.begin(), now.end());

    // Built from all the elements, not just those with a box, so that a pair still gets its end
    // event when one side was switched off or shrunk to nothing.
    std::vector<std::pair<uint64_t, Element*>> known;
    known.reserve(elements.size());
    for (Element* e : elements) known.emplace_back(e->id(), e);
    std::sort(known.begin(), known.end());
    auto lookup = [&](uint64_t id) -> Element* {
        auto it =
            std::lower_bound(known.begin(), known.end(), std::make_pair(id, static_cast<Element*>(nullptr)));
        return it != known.end() && it->first == id ? it->second : nullptr;
    };

    std::vector<Event> events;
    size_t a = 0, b = 0;
    // Merges two sorted lists. With old pairs {A, C} and new pairs {B, C}, A yields an end, B a
    // begin, and C advances both sides without an event.
    while (a < pairs_.size() || b < now.size()) {
        if (b == now.size() || (a < pairs_.size() && pairs_[a] < now[b])) {
            Element* x = lookup(pairs_[a] >> 32);
            Element* y = lookup(pairs_[a] & 0xffffffffu);
            if (x && y) events.push_back({x, y, false});
            ++a;
        } else if (a == pairs_.size() || now[b] < pairs_[a]) {
            events.push_back({lookup(now[b] >> 32), lookup(now[b] & 0xffffffffu), true});
            ++b;
        } else {
            ++a;
            ++b;
        }
    }
    // Ends before begins, so a tile that leaves one area and enters another
    // in the same frame is seen to leave first.
    std::stable_partition(events.begin(), events.end(), [](const Event& e) { return !e.begin; });
    pairs_ = std::move(now);
    return events;
}

void ContactWorld::forget(uint64_t id) {
    // Erasing keeps the remaining keys in order, which the merge in step relies on.
    std::erase_if(pairs_, [id](uint64_t k) { return (k >> 32) == id || (k & 0xffffffffu) == id; });
}

std::vector<RayHit> raycast(const std::vector<Element*>& elements, Vec2 origin, Vec2 dir, float length) {
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    if (len > 0) dir = dir * (1.0f / len);
    std::vector<RayHit> hits;
    for (Element* e : elements) {
        Box b;
        if (!contactBox(*e, b)) continue;
        if (b.contains(origin)) {
            hits.push_back({e, 0});
            continue;
        }
        // Placed after the containment test, so a zero direction still reports the areas around
        // the origin.
        if (len <= 0) continue;
        // Slab test of the segment against the box.
        float t0 = 0, t1 = length;
        const float o[2] = {origin.x, origin.y}, d[2] = {dir.x, dir.y};
        const float lo[2] = {b.min.x, b.min.y}, hi[2] = {b.max.x, b.max.y};
        bool miss = false;
        for (int k = 0; k < 2 && !miss; ++k) {
            if (std::fabs(d[k]) < 1e-12f) {
                if (o[k] < lo[k] || o[k] > hi[k]) miss = true;
            } else {
                float ta = (lo[k] - o[k]) / d[k], tb = (hi[k] - o[k]) / d[k];
                if (ta > tb) std::swap(ta, tb);
                // t0..t1 is the stretch of the segment inside the slabs tested so far. From (0, 0)
                // along x with length 10, a box at x 2..4, y -1..1 narrows it to 2..4 and hits at
                // distance 2; with length 1, t0 = 2 exceeds t1 = 1 and it misses.
                t0 = std::max(t0, ta);
                t1 = std::min(t1, tb);
                if (t0 > t1) miss = true;
            }
        }
        if (!miss) hits.push_back({e, t0});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RayHit& x, const RayHit& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        if (x.element->drawOrder != y.element->drawOrder) return x.element->drawOrder > y.element->drawOrder;
        return x.element->id() > y.element->id();
    });
    return hits;
}

}  // namespace eng
