// The tube reflection from the device's camera.
#include "shell/presentation/CameraReflex.h"

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/camera/CameraSource.h"
#include "engine/render/LivePicture.h"
#include "shell/presentation/ScreenFilter.h"

namespace vulmek {

std::string startWebcam(eng::Behaviour& owner, eng::CameraSource*& camera) {
    camera = nullptr;
    eng::CameraSource* source = owner.engine().platform().camera();
    if (!source) return {};
    const auto devices = source->devices();
    if (devices.empty()) return {};
    const eng::CameraDevice* chosen = &devices.front();
    for (const auto& d : devices)
        if (d.frontFacing) {
            chosen = &d;
            break;
        }
    owner.engine().log("Using " + chosen->name + " as webcam");
    // The filter's camera is already streaming this device when an earlier
    // screen started it; opening it again would only blank the picture.
    const FilterState& f = filterState(owner.engine());
    const bool running = f.reflectionCamera == source && f.reflectionDevice == chosen->name;
    if (!running && !source->open(chosen->name)) return {};
    camera = source;
    return chosen->name;
}

void CameraReflexNew::start() {
    eng::CameraSource* camera = nullptr;
    webcam = startWebcam(*this, camera);
    if (camera) setReflection(engine(), camera, webcam);
}

void CameraReflex::start() {
    webcam = startWebcam(*this, picture);
    if (!picture) return;  // no camera: the display stays as it is drawn
    // The display's glass shows the live picture: its body's picture names it.
    const std::string name = eng::livePictureName(webcam);
    eng::setLivePicture(engine(), name, picture);
    eng::Element& display = element();
    if (!display.body) display.body.emplace();
    display.body->picture = name;
}

void CameraReflex::onDestroy() {
    if (!picture) return;
    const std::string name = eng::livePictureName(webcam);
    if (eng::livePicture(engine(), name) == picture) eng::setLivePicture(engine(), name, nullptr);
}

}  // namespace vulmek
