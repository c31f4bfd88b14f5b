// Scripted input is queued for the next frame and seen by that frame only.
#include "engine/headless/HeadlessPlatform.h"

#include <iostream>

namespace eng {

HeadlessPlatform::HeadlessPlatform(std::unique_ptr<StoreBackend> store, IVec2 nativeSize,
                                   std::string language)
    : store_(std::move(store)), native_(nativeSize), screen_(nativeSize), language_(std::move(language)) {}

// A press then a release before one beginFrame() give that frame both down and up, the release's
// position, and held false.
void HeadlessPlatform::pointerDown(Vec2 p) {
    next_.down = true;
    next_.position = p;
    held_ = true;
}

void HeadlessPlatform::pointerUp(Vec2 p) {
    next_.up = true;
    next_.position = p;
    held_ = false;
}

void HeadlessPlatform::pointerMove(Vec2 p) {
    next_.position = p;
}

void HeadlessPlatform::wheel(Vec2 p, float dy) {
    next_.position = p;
    // Turns add up until the next frame: 30 then 20 arrive as 50.
    next_.wheel += dy;
}

double HeadlessPlatform::beginFrame() {
    frame_ = next_;
    // Held comes from held_, which outlasts the queue, so a press lasts over later frames until
    // pointerUp().
    frame_.held = held_;
    next_ = {};
    // Without this the pointer would lose its place in frames with no new input.
    next_.position = frame_.position;
    back_ = backNext_;
    backNext_ = false;
    keys_ = std::move(keysNext_);
    // A moved-from string's content is unspecified, so it is emptied before new keys are appended.
    keysNext_.clear();
    keysDown_ = std::move(keysDownNext_);
    keysDownNext_.clear();
    return frameSeconds;
}

void HeadlessPlatform::log(std::string_view line) {
    logLines.emplace_back(line);
    if (echoLog) std::cerr << "log: " << line << "\n";
}

}  // namespace eng
