// This file holds JavaScript (EM_JS, EM_ASM) that the C++ formatter would break.
// clang-format off
// The JavaScript side keeps its state on Module.vulmekCamera.
#include "engine/web/WebCamera.h"

#include <emscripten.h>

namespace eng {

namespace {

// Brings the browser's camera picture to the engine as RGBA pixels, by polling. Opening and the
// player's first gesture each set a flag on the shared page object, and the permission request
// goes out once both are set. The stream then plays in a video element that is never added to the
// page. Each poll draws a new video frame into a small canvas and keeps its pixels there, and a
// second call copies them into the caller's buffer, so a grab must succeed before a copy.
EM_JS(int, vulmek_camera_init, (), {
    var md = navigator.mediaDevices;
    if (!md || !md.getUserMedia || !window.isSecureContext) return 0;
    var c = { wanted: false, asked: false, stream: null, video: null, canvas: null, ctx: null,
              lastTime: -1, frames: 0, refused: false, interacted: false };
    Module.vulmekCamera = c;
    c.ask = function() {
        // Runs from both the gesture and the opening, so whichever comes last sends the request.
        // After a refusal asked stays set, so further touches do not prompt again until the camera
        // is closed.
        if (c.asked || !c.wanted || !c.interacted) return;
        c.asked = true;
        md.getUserMedia({ video: { facingMode: "user", width: { ideal: 320 }, height: { ideal: 240 } }, audio: false })
            .then(function(stream) {
                // The answer may arrive after a close, which had no stream to stop yet; without
                // this the camera would stay on.
                if (!c.wanted) { stream.getTracks().forEach(function(t) { t.stop(); }); c.asked = false; return; }
                c.stream = stream;
                var v = document.createElement("video");
                // Browsers let a muted, inline video start without a gesture of its own.
                v.muted = true;
                v.playsInline = true;
                v.setAttribute("playsinline", "");
                v.srcObject = stream;
                v.play().catch(function() {});
                c.video = v;
            })
            .catch(function(e) {
                c.refused = true;
                console.info("vulmek: no camera picture for the reflection (" + e.name + ")");
            });
    };
    var first = function() {
        c.interacted = true;
        c.ask();
    };
    ["touchend", "pointerup", "keydown"].forEach(function(t) {
        window.addEventListener(t, first, { capture: true, passive: true });
    });
    return 1;
});

// Switching off stops the tracks, which releases the camera, and resets lastTime so that a new
// stream's first frame counts as new.
EM_JS(void, vulmek_camera_want, (int on), {
    var c = Module.vulmekCamera;
    if (!c) return;
    c.wanted = !!on;
    if (on) { c.ask(); return; }
    if (c.stream) c.stream.getTracks().forEach(function(t) { t.stop(); });
    c.stream = null;
    c.video = null;
    c.asked = false;
    c.lastTime = -1;
});

// Draws the newest frame into a canvas of at most 256 pixels across; returns
// its size as width * 65536 + height, 0 when no new frame is there.
EM_JS(int, vulmek_camera_grab, (), {
    var c = Module.vulmekCamera;
    if (!c || !c.video) return 0;
    var v = c.video;
    if (v.readyState < 2 || !v.videoWidth || !v.videoHeight) return 0;
    if (v.currentTime === c.lastTime) return 0;
    c.lastTime = v.currentTime;
    var scale = Math.min(1, 256 / v.videoWidth);
    var w = Math.max(1, Math.round(v.videoWidth * scale)), h = Math.max(1, Math.round(v.videoHeight * scale));
    if (!c.canvas) {
        c.canvas = document.createElement("canvas");
        c.ctx = c.canvas.getContext("2d", { willReadFrequently: true });
    }
    if (c.canvas.width !== w || c.canvas.height !== h) { c.canvas.width = w; c.canvas.height = h; }
    c.ctx.drawImage(v, 0, 0, w, h);
    c.pixels = c.ctx.getImageData(0, 0, w, h).data;
    c.frames++;
    return w * 65536 + h;
});

EM_JS(void, vulmek_camera_copy, (unsigned char* dst), {
    var c = Module.vulmekCamera;
    HEAPU8.set(c.pixels, dst);
});

}  // namespace

WebCamera::WebCamera() { supported_ = vulmek_camera_init() != 0; }

std::vector<CameraDevice> WebCamera::devices() {
    if (!supported_) return {};
    // The browser names its cameras only after permission; one front camera is what we ask for.
    return {CameraDevice{kDeviceName, true}};
}

bool WebCamera::open(const std::string& name) {
    if (!supported_ || name != kDeviceName) return false;
    // Opening again while open sends no second request; true means the wish is recorded, not that
    // frames will come.
    if (!open_) vulmek_camera_want(1);
    open_ = true;
    return true;
}

void WebCamera::close() {
    if (open_) vulmek_camera_want(0);
    open_ = false;
}

bool WebCamera::latestFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!open_) return false;
    const int packed = vulmek_camera_grab();
    if (packed <= 0) return false;
    // A 320 by 240 video is scaled by 0.8 to 256 by 192 and arrives as 16777408, which splits back
    // into 256 and 192.
    width = packed / 65536;
    height = packed % 65536;
    // Sized before the copy, which writes four bytes per pixel straight to this memory.
    rgba.resize(static_cast<size_t>(width) * height * 4);
    vulmek_camera_copy(rgba.data());
    return true;
}

}  // namespace eng
