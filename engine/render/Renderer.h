// The renderer: draws the current screen and the surviving elements into an
// off-screen picture at the platform's rendering resolution, then shows it
// through the retro-TV filter, letterboxed to the layout's aspect, in the
// output (the window, or an off-screen target for screenshots).
//
// GLES 2.0 / WebGL 1 only. Create it with a current context; it loads the
// GL entry points through the lookup it is given.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Font.h"
#include "engine/render/Gl.h"
#include "engine/render/Image.h"
#include "engine/render/TvFilter.h"

namespace eng {

// A rectangle in output pixels, origin bottom-left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Where a picture of `aspect` (width / height) sits, centred and as large as
// fits, in an output of `size` pixels.
PixelRect letterboxRect(IVec2 size, float aspect);

class Renderer : public Presenter {
  public:
    // Needs a current GL context; `lookup` finds its entry points. With
    // `waitLater` nothing waits for the GPU while the renderer starts: the
    // programs are linked and the atlas sent, and their results (link
    // status, uniform places, errors) are asked for when the first frame is
    // drawn, so a browser's GPU process compiles while the game starts; ok()
    // then tells a failed shader only after that frame.
    Renderer(gl::ProcLookup lookup, const TextSystem::Reader& read, bool waitLater = false);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False (with the reason) when the context lacks something or a shader or font failed.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    // The output: framebuffer 0 is the window; its size in pixels.
    void setOutput(unsigned framebuffer, IVec2 size) {
        outputFbo_ = framebuffer;
        outputSize_ = size;
    }
    IVec2 outputSize() const { return outputSize_; }
    // Where the picture lands in the output (the rest is the bezel).
    PixelRect pictureRect(const Engine& engine) const;
    // Output pixels (origin bottom-left) to the platform's screen pixels
    // (origin bottom-left), through the letterbox.
    Vec2 outputToScreen(const Engine& engine, Vec2 px) const;

    // Presenter: advances the particles by the frame's time and draws.
    void present(Engine& engine) override;
    // Draws without advancing time (screenshots); particles seen for the first time are warmed up.
    void draw(Engine& engine, float dt);

    // A hash of everything the next frame would show (elements, camera,
    // filter settings): equal signatures mean an identical picture, except
    // for what animates by itself (see motion()).
    uint64_t sceneSignature(Engine& engine);

    // What changes on its own in a picture whose signature stays the same.
    enum class Motion {
        Still,    // nothing: the last picture stands
        Ambient,  // looping sparkles, the tube's live reflection: a few cheap redraws a second look the same
        Moving,   // static, bursts, bodies showing a live camera: every frame
    };
    Motion motion(Engine& engine);
    // The tube shows a live camera's picture.
    bool liveReflection(Engine& engine) const {
        const TvFilter& f = engine.camera().filter;
        return f.enabled && f.reflectionOn && f.reflectionCamera;
    }
    // True when the picture changes on its own: static, a live camera, particles.
    bool animating(Engine& engine) { return motion(engine) != Motion::Still; }

    // The cheap frame of a still scene (the signature unchanged since the
    // last draw()): advances the particles by dt and redraws the scene only
    // where looping sparkles were or are now, and the television only over
    // those places (over all of it when the reflection's camera brought a
    // new picture), keeping the grain of the last full frame, so everything
    // else stays exactly as it was. The output is kept in a picture of its
    // own, since a window's back buffer is lost at every swap. Without
    // `sparkles` the particles stay as they are and only a new camera picture
    // is drawn. Returns false when nothing needed drawing (the output is then as it was).
    bool drawAmbient(Engine& engine, float dt, bool sparkles = true);

    // A frame of a scene that changed in places (a tile sliding, a label, a
    // counter, particles): advances the particles by dt and draws the scene
    // and the television again only where an element's picture changed since
    // the last frame (where it was and where it is now), keeping the rest of
    // the finished picture, grain included, in the kept output picture (see
    // drawAmbient; after a whole frame, the television is drawn over all of
    // it once). What changes the television over all of the picture but not
    // the scene under it (the camera shaking by whole pixels, a filter
    // setting, static, the output's size) keeps the scene (redrawn only where
    // elements changed) and draws the television whole. What cannot be
    // bounded (the screen's size, the camera moved further than the scene's
    // margin or by a part of a pixel, most of the picture changed) is drawn
    // whole. Either way the output shows the whole frame afterwards. Returns
    // true when it was drawn in part (see lastFrame()).
    bool drawChanged(Engine& engine, float dt);
    enum class Frame {
        Whole,      // the scene and the television over all of the picture
        SceneKept,  // the scene kept (redrawn where it changed), the television whole
        InPart,     // the scene and the television only where the picture changed
    };
    Frame lastFrame() const { return lastFrame_; }
    // What the last drawChanged() redrew: scene rectangles and their pixels (0 when drawn whole).
    size_t lastDamageRects() const { return damageRects_; }
    int64_t lastDamageArea() const { return damageArea_; }

    // The last output frame's pixels, rows top to bottom.
    bool readOutput(ImageRgba& out);

    TextSystem& text() { return text_; }
    uint64_t framesDrawn() const { return frames_; }
    // Quads drawn in the last frame (benchmarks).
    size_t lastQuadCount() const { return lastQuads_; }
    // Called after each pass of a whole frame with its name ("scene",
    // "television"), so a benchmark can finish and time the passes apart.
    // The pixels the last frame's quads covered, by shader variant (plain, shapes, glyphs, sparks).
    const double* lastQuadPixels() const { return lastQuadPixels_; }
    // The scene target's pixels (the screen and its margin).
    IVec2 sceneTargetSize() const { return sceneSize_; }
    void setPassHook(std::function<void(const char* pass)> hook) { passHook_ = std::move(hook); }

  private:
    struct Vertex {
        float x, y;        // target pixels
        float lx, ly;      // pixels from the shape's centre
        float hx, hy;      // half size, pixels
        float r, g, b, a;  // straight alpha
        float kind, p1, p2, soft;
        float u, v;
    };
    struct Texture {
        unsigned id = 0;
        int w = 0, h = 0;
    };
    struct ClipRect {
        bool on = false;
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const ClipRect& o) const {
            return on == o.on && (!on || (x == o.x && y == o.y && w == o.w && h == o.h));
        }
    };
    struct DrawItem {
        int order;
        uint32_t seq;
        Element* element;
        ClipRect clip;
        Vec2 shift;  // pixels: a picture set in a text is drawn at the text's place for it
    };
    struct CachedText {
        std::string text;
        float fontSize, bestFitMax;
        bool bold, bestFit, signs;
        int inlineAt;
        float inlineWidth;
        Align align;
        Vec2 box;
        uint64_t generation;
        uint64_t lastFrame;
        TextLayout layout;
    };

    bool init(gl::ProcLookup lookup, const TextSystem::Reader& read);
    struct Program {
        unsigned id = 0, vs = 0, fs = 0;
        const char* what = "";
    };
    static constexpr int kVariants = 4;  // plain, shapes, glyphs, sparks
    static constexpr int kSparkVariant = 3;
    // The shape programs started by init() (the sparks' when first drawn), checked by completeStart().
    Program started_[kVariants];
    bool shapeTried_[kVariants] = {}, copyTried_ = false;
    Program startShape(int v);
    bool finishShape(int v);
    // The program of a shape variant, or of the plain copy, made when first needed.
    unsigned shapeProgram(int v);
    unsigned copyProgram();
    bool startPending_ = false;
    bool completeStart();
    // ok(), finishing the start first if it waits.
    bool ready() {
        if (startPending_) {
            startPending_ = false;
            ok_ = completeStart();
        }
        return ok_;
    }
    // Starts a program; finish() checks it (0 and error_ set when it failed).
    Program compile(const char* vs, const char* fs, const char* what, const char* defines = nullptr);
    unsigned finish(Program& p);
    void ensureSceneTarget(IVec2 screen);
    void collect(Element& e, const ClipRect& clip, std::vector<DrawItem>& out, uint32_t& seq,
                 Vec2 shift = {});
    void drawElement(Engine& engine, Element& e, Vec2 shift = {});
    const TextLayout& textLayout(Element& e);  // of e's text part, laid out again when it changed
    void drawBody(Engine& engine, Element& e, Vec2 c, Vec2 half);
    void drawTextPart(Engine& engine, Element& e, Vec2 c, Vec3 scale);
    void drawParticles(Engine& engine, Element& e);
    void quad(Vec2 c, Vec2 half, Vec2 quadHalf, Color col, float kind, float p1, float p2, float soft,
              float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
    void useTexture(unsigned id);
    void setClip(const ClipRect& clip);
    void flush();
    Vec2 toPixels(Vec2 world) const;
    const Texture* picture(const std::string& name);
    // The camera's latest picture, nullptr until it has delivered one.
    const Texture* liveTexture(CameraSource* camera);
    // The elements to draw, in drawing order.
    void sceneItems(Engine& engine, std::vector<DrawItem>& items);
    // The items into the scene target; with `only`, just that rectangle of it
    // (and with `in`, only the items marked in it).
    void drawItems(Engine& engine, const std::vector<DrawItem>& items, const PixelRect* only,
                   const std::vector<uint8_t>* in = nullptr);
    // The items into each of those rectangles of the scene target.
    void drawPieces(Engine& engine, const std::vector<DrawItem>& items, const std::vector<PixelRect>& rects);
    // Every 120 frames, the text layouts of elements not drawn for as long are dropped.
    void forgetOldTexts();
    // The whole frame: scene, filter, into the output (particles not advanced).
    void drawWhole(Engine& engine);
    // The rest of a whole frame once its items are measured (drawn_ holds them).
    void drawMeasured(Engine& engine, const std::vector<DrawItem>& items);
    // Where each element draws and a hash of what it draws (see Drawn).
    void measure(Engine& engine, const std::vector<DrawItem>& items);
    // Everything outside the elements that decides the picture: camera, sizes, filter.
    uint64_t frameKey(Engine& engine) const;
    // What of that decides the scene under the television (its size, scale, clear colour).
    uint64_t sceneKey(Engine& engine) const;
    // The camera's offset in whole scene pixels: a shake is drawn a pixel at a
    // time, so a scene drawn before it can be shown shifted.
    IVec2 offsetPixels(Engine& engine) const;
    // The scene target's camera becomes the engine's camera as it is now.
    void anchorHere(Engine& engine);
    // The scene target, drawn at its camera, still holds what the engine's
    // camera sees now: the same place and the offset within the margin.
    bool anchorHolds(Engine& engine) const;
    // The drawing's mapping of world to scene target pixels (the target's camera) and the shift.
    void placeCamera(Engine& engine);
    // The television over all of the picture, into the output, its grain at the engine's clock.
    void wholeFilter(Engine& engine);
    // The kept picture (made when missing) needs the television over all of
    // it: it does not show the last frame, or the glass's camera brought a new picture.
    bool keptNeedsWholeFilter(Engine& engine);
    // The kept picture to the output as it is.
    void showKept();
    // The television into `fbo` (the output, or the kept output picture);
    // with `only`, just over those rectangles of the scene.
    void filterPass(Engine& engine, unsigned fbo, const std::vector<PixelRect>* only);
    // The output rectangle (output pixels) that shows a rectangle of the scene, filter included.
    PixelRect outputRectOf(Engine& engine, const PixelRect& scene) const;
    void ensureKeptOutput();
    bool quadOutside(Vec2 c, Vec2 qh, const PixelRect& r) const;
    // A point (target pixels) turned with the element being drawn.
    Vec2 turned(Vec2 p) const;
    // A quad of the element being measured: its box and what it draws, into measuring_.
    void measureQuad(Vec2 c, Vec2 half, Vec2 qh, Color col, float kind, float p1, float p2, float soft,
                     float u0, float v0, float u1, float v1);
    // A plain opaque rectangle, first to be drawn: its inside is drawn as a
    // clear; `box` gets its pixels (edge smoothing included) and `inside` the
    // pixels it covers whole.
    bool clearsTheScene(const Element& e, const ClipRect& clip, PixelRect& box, PixelRect& inside) const;

    bool ok_ = false;
    std::string error_;
    std::function<void(const char*)> passHook_;
    TextSystem::Reader read_;
    TextSystem text_;

    unsigned shapePrograms_[kVariants] = {};
    int variant_ = -1;  // the variant of the batch being built
    unsigned vbo_ = 0, ibo_ = 0, fullVbo_ = 0;
    unsigned white_ = 0, atlas_ = 0;
    // The scene target is the screen with a margin on every side, drawn at
    // its own camera (the anchor): a camera shaking within the margin shows
    // the same picture shifted, the television reading it at the shift.
    unsigned sceneFbo_ = 0, sceneTex_ = 0;
    IVec2 sceneSize_{0, 0};    // the target's pixels
    IVec2 sceneScreen_{0, 0};  // the screen it holds
    int margin_ = 0;           // pixels around the screen on each side
    Vec2 anchorPos_;           // the camera's place the target is drawn at
    IVec2 anchorPx_{0, 0};     // and its offset, scene pixels
    IVec2 shift_{0, 0};        // the camera's offset now less the anchor's, scene pixels
    uint64_t drawnSceneKey_ = 0;
    Frame lastFrame_ = Frame::Whole;
    unsigned outputFbo_ = 0;
    IVec2 outputSize_{0, 0};
    std::map<std::string, Texture, std::less<>> pictures_;
    std::map<std::string, bool, std::less<>> missingPictures_;
    // Live camera pictures (the tube's reflection, bodies showing a live
    // picture): one texture per camera, polled once per frame.
    struct LiveTexture {
        Texture texture;
        uint64_t polledFrame = 0;
        bool hasFrame = false;
        uint64_t updates = 0;  // frames taken from the camera
    };
    std::map<const CameraSource*, LiveTexture> live_;
    std::vector<uint8_t> cameraPixels_;

    // Per-frame state.
    std::vector<Vertex> verts_;
    unsigned boundTex_ = 0;
    ClipRect clip_;
    size_t quads_ = 0, lastQuads_ = 0;
    double quadPixels_[kVariants] = {}, lastQuadPixels_[kVariants] = {};
    // The turn of the element being drawn: quads are rotated about `pivot`
    // (target pixels) by the angle, their shape and texture with them.
    struct Turn {
        bool on = false;
        float cos = 1, sin = 0;
        Vec2 pivot;
    };
    Turn turn_;
    // A part of the next quad (its local coordinates) that what follows covers whole: not drawn.
    struct Hole {
        bool on = false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    Hole hole_;
    float ppu_ = 1;
    Vec2 camOrigin_;  // world point at the scene's centre
    Vec2 sceneHalf_;
    uint64_t frames_ = 0;
    std::map<uint64_t, CachedText> textCache_;

    // The cheap path of a still scene (drawAmbient).
    bool culling_ = false;
    PixelRect cull_;            // only quads touching it are drawn (scene pixels)
    bool sceneDrawn_ = false;   // the scene target holds a whole scene
    float filterTime_ = 0.37f;  // the filter's clock of the last full frame (grain, static)
    unsigned keptFbo_ = 0, keptTex_ = 0;
    IVec2 keptSize_{0, 0};
    bool keptValid_ = false;    // the kept output picture shows the last frame
    uint64_t reflUpdates_ = 0;  // camera frames in the kept picture's reflection

    // What each element drew in the last frame: the box of its quads (scene
    // pixels, inside its scroll view's rectangle) and a hash of the quads
    // themselves (place, size, colour, shape, texture, clip, turn), so a frame
    // can tell which elements' pictures changed.
    struct Drawn {
        bool any = false;
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        uint64_t hash = 0;
    };
    std::map<uintptr_t, Drawn> drawn_;  // by element, of the last frame drawn
    std::map<uintptr_t, Drawn> measured_;
    Drawn* measuring_ = nullptr;  // the element being measured: quads are only measured
    bool drawnValid_ = false;     // drawn_ describes the scene target's picture
    uint64_t drawnKey_ = 0;       // frameKey() of that picture
    size_t damageRects_ = 0;
    int64_t damageArea_ = 0;

    // Uniform locations.
    int uShapeTarget_[kVariants] = {-1, -1, -1, -1}, uShapeTex_[kVariants] = {-1, -1, -1, -1},
        uShapePlain_[kVariants] = {-1, -1, -1, -1};
    // The television is one program per set of layers switched on (the
    // layers off are not in it at all: a software renderer runs every branch),
    // each made when first needed or started ahead while frames are drawn.
    enum TvLayer { kTvStatic = 1, kTvScan = 2, kTvReflection = 4, kTvWideFringe = 8, kTvVariants = 16 };
    struct TvProgram {
        Program started;
        bool pending = false, tried = false;
        unsigned id = 0;
        int scene = -1, refl = -1, rect = -1, out = -1, time = -1, stat = -1, scan = -1, fringe = -1,
            reflOn = -1, preset = -1, texel = -1, bezel = -1, reflRect = -1, clamp = -1;
    };
    TvProgram tv_[kTvVariants];
    bool liveReflectionSeen_ = false;  // a live camera's picture has been on the glass
    // A fringe within this many output pixels reads two pictures, not three.
    static constexpr float kNarrowFringePx = 1.0f;
    // The layers of the television as `f` shows them now (with the reflection's picture there or not).
    int tvLayers(const TvFilter& f, bool reflection) const;
    void startTv(int layers);
    // The program of those layers, made now if it was not started, checked if it waits; nullptr when it
    // failed.
    TvProgram* tvProgram(int layers);
    // Starts one program the next screens are likely to need, if one is left.
    void startAhead();
    unsigned copyProgram_ = 0;
    int uCopyScene_ = -1, uCopyRect_ = -1;
};

}  // namespace eng
