// The filter settings shared by the game and the renderer.
#include "engine/render/TvFilter.h"

namespace eng {

TvFilter& tvFilter() {
    static TvFilter filter;
    return filter;
}

}  // namespace eng
