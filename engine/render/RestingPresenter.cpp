// See RestingPresenter.h.
#include "engine/render/RestingPresenter.h"

#include "engine/render/Renderer.h"

namespace eng {

RestingPresenter::RestingPresenter(Renderer& renderer, std::function<void()> show)
    : renderer_(renderer), show_(std::move(show)) {}

void RestingPresenter::present(Engine& engine) {
    const uint64_t sig = renderer_.sceneSignature(engine);
    const Renderer::Motion motion = renderer_.motion(engine);
    const bool changed = sig != last_;
    last_ = sig;
    pending_ += engine.deltaTime();
    // A change is drawn twice: a window has two buffers, both must hold it.
    if (changed || motion == Renderer::Motion::Moving || stillFrames_ < 2) {
        stillFrames_ = (changed || motion == Renderer::Motion::Moving) ? 0 : stillFrames_ + 1;
        // Only what changed is drawn again when that can be told (a tile
        // sliding, a label, particles); else the whole frame.
        if (renderer_.drawChanged(engine, pending_)) {
            ++partial_;
        } else {
            ++full_;
            if (renderer_.lastFrame() == Renderer::Frame::SceneKept) ++kept_;
        }
        pending_ = 0;
        if (show_) show_();
        return;
    }
    ++stillFrames_;
    if (motion == Renderer::Motion::Still) {
        pending_ = 0;
        return;
    }
    if (resting()) {
        // The sparkles keep their last picture; their time waits with them.
        pending_ = 0;
        if (!renderer_.liveReflection(engine)) return;
        camera_ += engine.deltaTime();
        if (camera_ + 1e-4f < 1.0f / kRestingCameraRate) return;
        camera_ = 0;
        if (renderer_.drawAmbient(engine, 0, false)) {
            ++ambient_;
            if (show_) show_();
        }
        return;
    }
    if (pending_ + 1e-4f < 1.0f / kAmbientRate) return;
    const bool drew = renderer_.drawAmbient(engine, pending_);
    pending_ = 0;
    if (drew) {
        ++ambient_;
        if (show_) show_();
    }
}

}  // namespace eng
