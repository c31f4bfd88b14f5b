// Resumption rules of timed tasks.
#include "engine/Task.h"

namespace eng {

void Task::stamp(double now, uint64_t frame) {
    if (done()) return;
    auto& p = h_.promise();
    if (p.stamped) return;
    p.stamped = true;
    p.suspendedFrame = frame;
    p.resumeAt = now + p.seconds;
}

bool Task::ready(double now, uint64_t frame) const {
    if (done()) return false;
    const auto& p = h_.promise();
    if (frame <= p.suspendedFrame) return false;
    switch (p.wait) {
        case Wait::None:
        case Wait::Frame:
            return true;
        case Wait::Seconds:
            // Frame times are sums of 1/30 s steps; allow for their rounding so
            // that a 0.1 s wait is three frames, not four.
            return now + 1e-7 >= p.resumeAt;
        case Wait::Until:
            return !p.until || p.until();
    }
    return true;
}

}  // namespace eng
