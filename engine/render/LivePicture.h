// Live pictures: a picture name that shows the latest frame of a camera. An
// element whose body picture is such a name shows the camera's live picture
// (the renderer polls each camera once per frame, so the tube's reflection
// and any number of bodies can share one camera). A name with a camera that
// has not delivered a frame yet shows nothing.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace eng {

class CameraSource;

namespace detail {
inline std::map<std::string, CameraSource*, std::less<>>& livePictures() {
    static std::map<std::string, CameraSource*, std::less<>> pictures;
    return pictures;
}
}  // namespace detail

// Shows `camera` under `name`; nullptr forgets the name.
inline void setLivePicture(std::string_view name, CameraSource* camera) {
    auto& m = detail::livePictures();
    if (camera)
        m.insert_or_assign(std::string(name), camera);
    else if (auto it = m.find(name); it != m.end())
        m.erase(it);
}

// The camera shown under `name`, or nullptr.
inline CameraSource* livePicture(std::string_view name) {
    if (name.empty()) return nullptr;
    auto& m = detail::livePictures();
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

// The picture name a camera device is shown under.
inline std::string livePictureName(std::string_view device) {
    return "camera:" + std::string(device);
}

}  // namespace eng
