// Live pictures: a picture name that shows the latest frame of a camera. An
// element whose body picture is such a name shows the camera's live picture
// (the renderer polls each camera once per frame, so the tube's reflection
// and any number of bodies can share one camera). A name with a camera that
// has not delivered a frame yet shows nothing.
//
// The names belong to the engine whose screens show them: a second engine in
// the same process (a test, a tool) has its own and never sees another's camera.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/Engine.h"

namespace eng {

class CameraSource;

// The live pictures of one engine, by name (kept as that engine's state).
struct LivePictures {
    std::map<std::string, CameraSource*, std::less<>> byName;
};

// Shows `camera` under `name` on `engine`'s screens; nullptr forgets the name.
inline void setLivePicture(Engine& engine, std::string_view name, CameraSource* camera) {
    auto& m = engine.state<LivePictures>().byName;
    if (camera)
        m.insert_or_assign(std::string(name), camera);
    else if (auto it = m.find(name); it != m.end())
        m.erase(it);
}

// The camera `engine` shows under `name`, or nullptr.
inline CameraSource* livePicture(Engine& engine, std::string_view name) {
    if (name.empty()) return nullptr;
    const auto& m = engine.state<LivePictures>().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

// The picture name a camera device is shown under.
inline std::string livePictureName(std::string_view device) {
    return "camera:" + std::string(device);
}

}  // namespace eng
