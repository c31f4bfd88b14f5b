// The retro-television filter every screen is seen through: the settings the
// game drives (four layers) and the preset look the filter keeps on its own.
// Plain data, no GL: each engine's camera carries one (engine.camera().filter),
// game code sets it and the renderer reads it on every frame.
#pragma once

#include <string>

#include "engine/Math.h"

namespace eng {

class CameraSource;

struct TvFilter {
    // ---- the layers the game drives
    bool staticOn = false;        // static noise: the flash between screens
    bool scanLinesOn = false;     // scan lines, swept at the start of a screen
    float scanLineCount = 100;    // dark lines over the picture height
    bool fringeOn = false;        // colour fringe (channels pulled apart)
    float fringeStrength = 0.3f;  // 0 = none; 0.4 is the start of a play screen
    bool reflectionOn = true;     // tube reflection on the glass
    float reflectionStrength = 0.16f;
    // What the glass reflects: a live camera (polled for new frames every
    // frame while the layer is on) or else a picture from assets/pictures/.
    CameraSource* reflectionCamera = nullptr;
    std::string reflectionPicture;

    // ---- the preset look (not changed by the game)
    bool enabled = true;                        // false = the scene as drawn, no television at all
    float curvature = 0.035f;                   // barrel distortion of the tube
    float vignette = 0.32f;                     // darkening of the corners
    float glow = 0.22f;                         // soft bloom of bright parts
    float noise = 0.028f;                       // fine grain always present
    float presetFringe = 0.05f;                 // the slight misconvergence of every tube
    float staticAmount = 0.62f;                 // how much the static covers the picture
    float scanLineDepth = 0.42f;                // how dark a scan line gets
    Color bezel{0.015f, 0.016f, 0.02f, 1};      // the window around the tube
    Color background{0.075f, 0.08f, 0.11f, 1};  // the scene's clear colour
};

}  // namespace eng
