// Ordering of the board's element lists.
#include "board/ElementState.h"

#include <algorithm>

namespace vulmek {

int32_t numberPositionOf(const eng::Element& e) {
    if (e.tag == "grille") {
        if (auto* s = e.get<CellState>()) return s->numberPosition;
    } else if (e.tag == "case") {
        if (auto* s = e.get<TileState>()) return s->numberPosition;
    } else if (e.tag == "rond") {
        if (auto* s = e.get<CircleState>()) return s->numberPosition;
    }
    return -1;
}

void ArrayToList(const std::vector<eng::Element*>& array, std::vector<eng::Element*>& list) {
    const size_t target = list.size() + array.size();
    std::vector<int32_t> pos;
    pos.reserve(array.size());
    for (auto* e : array) pos.push_back(numberPositionOf(*e));
    // The layout gives positions 0..N-1 once each. A gap or a duplicate would
    // make the plain scan loop for ever, so it also ends after the highest position.
    int32_t highest = -1;
    for (int32_t p : pos) highest = std::max(highest, p);
    for (int32_t k = 0; list.size() < target && k <= highest; ++k)
        for (size_t i = 0; i < array.size(); ++i)
            if (pos[i] == k) {
                list.push_back(array[i]);
                break;
            }
}

}  // namespace vulmek
