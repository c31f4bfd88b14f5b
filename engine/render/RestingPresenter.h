// The presenter of the window front ends (desktop and browser): draws a frame
// only when the picture would change, so a still screen costs almost nothing,
// and then, where it can, only the parts that changed (Renderer::drawChanged).
// What changes by itself on a still screen (looping sparkles, the tube's live
// reflection) is redrawn ten times a second on the renderer's cheap path, only
// where it is; static, bursts and anything that moves are drawn every frame.
// Once the screen rests (a second with nothing else), the sparkles stay as
// they were last drawn (a software renderer spends a tenth of a core on them
// even so) and the reflection follows its camera three times a second.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/Engine.h"

namespace eng {

class Renderer;

class RestingPresenter : public Presenter {
  public:
    // Redraws a second of a still screen's sparkles and reflection, then of
    // the reflection alone once the screen rests.
    static constexpr float kAmbientRate = 10;
    static constexpr float kRestingCameraRate = 3;
    // Frames with nothing but those before the screen counts as resting.
    static constexpr int kRestAfter = 30;

    // `show` puts a drawn frame on the screen (the window's swap; nothing in a browser).
    RestingPresenter(Renderer& renderer, std::function<void()> show);

    void present(Engine& engine) override;

    // Nothing but the ambient effects changed for a second: the front end may
    // tick slowly (a tenth of a second) until input arrives.
    bool resting() const { return stillFrames_ > kRestAfter; }
    // Counts, for the benchmarks and tests.
    uint64_t fullFrames() const { return full_; }  // the television drawn whole
    uint64_t keptFrames() const { return kept_; }  // of those, the scene kept (redrawn where it changed)
    uint64_t partialFrames() const { return partial_; }  // a change drawn only where it is
    uint64_t ambientFrames() const { return ambient_; }

  private:
    Renderer& renderer_;
    std::function<void()> show_;
    uint64_t last_ = 0;
    int stillFrames_ = 0;
    float pending_ = 0;  // seconds the sparkles have not been moved on by
    float camera_ = 0;   // seconds since the resting reflection was last drawn
    uint64_t full_ = 0, kept_ = 0, partial_ = 0, ambient_ = 0;
};

}  // namespace eng
