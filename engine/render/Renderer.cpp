// The renderer: distance-field shapes, pictures, text and particles into the
// scene target, then the retro-TV pass into the output.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/camera/CameraSource.h"
#include "engine/render/LivePicture.h"
#include "engine/render/Particles.h"

namespace eng {

namespace {

// Kinds of quad, shared with the shape shader.
constexpr float kTextured = 0, kRounded = 1, kDisc = 2, kRing = 3, kOutline = 4, kGlyph = 5, kSpark = 6,
                kRect = 7;
// 8192 quads use vertices 0 to 32767, which fit the uint16_t indices filled in init(); more than
// 16384 quads would wrap them. quad() flushes before a batch grows past this count.
constexpr size_t kMaxQuads = 8192;  // 4 vertices each, 16-bit indices

// Positions arrive in scene target pixels and leave in clip space: with a target 1000 wide, x 0
// becomes -1, 500 becomes 0 and 1000 becomes 1. The y axis is not flipped, so it runs upwards, as
// in the scissor rectangles. The local coordinates are interpolated over the quad, and the
// fragment shader measures its distances in them.
const char* kShapeVs = R"(#version 100
attribute vec2 a_pos;
attribute vec2 a_local;
attribute vec2 a_half;
attribute vec4 a_color;
attribute vec4 a_params;
attribute vec2 a_uv;
uniform vec2 u_target;
varying vec2 v_local;
varying vec2 v_half;
varying vec4 v_color;
varying vec4 v_params;
varying vec2 v_uv;
void main() {
    v_local = a_local;
    v_half = a_half;
    v_color = a_color;
    v_params = a_params;
    v_uv = a_uv;
    gl_Position = vec4(a_pos / u_target * 2.0 - 1.0, 0.0, 1.0);
}
)";

// a_params carries kind, p1, p2 and soft from quad(). The box and ellipse functions return a
// signed distance in pixels, negative inside, and smoothstep turns it into coverage over aa pixels
// on both sides of the edge. The result is premultiplied by alpha, which the blend function set in
// drawItems() relies on. VARIANT has to be defined before the source, as init() does.
const char* kShapeFs = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_tex;
uniform float u_plain;  // 1 while the batch's texture is the white one: no fetch needed
varying vec2 v_local;
varying vec2 v_half;
varying vec4 v_color;
varying vec4 v_params;
varying vec2 v_uv;
const float EDGE = 128.0 / 255.0;

float sdBox(vec2 p, vec2 b, float r) {
    r = clamp(r, 0.0, min(b.x, b.y));
    vec2 q = abs(p) - b + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float sdEllipse(vec2 p, vec2 b) {
    float m = min(b.x, b.y);
    return (length(p / max(b, vec2(0.001))) - 1.0) * m;
}

// Four variants of one shader (VARIANT), so no fragment runs the others' code:
// 0 plain pictures and rectangles, 1 distance-field shapes, 2 glyphs, 3 sparks.
void main() {
    vec4 col = v_color;
    float aa = 0.65 + v_params.w;
    float a = 1.0;
#if VARIANT == 0
    if (u_plain < 0.5) col *= texture2D(u_tex, v_uv);
    if (v_params.x > 6.5) a = 1.0 - smoothstep(-aa, aa, sdBox(v_local, v_half, 0.0));
#elif VARIANT == 1
    float kind = v_params.x;
    if (kind < 1.5) {
        a = 1.0 - smoothstep(-aa, aa, sdBox(v_local, v_half, v_params.y));
        if (u_plain < 0.5) col *= texture2D(u_tex, v_uv);
    } else if (kind < 2.5) {
        a = 1.0 - smoothstep(-aa, aa, sdEllipse(v_local, v_half));
        if (u_plain < 0.5) col *= texture2D(u_tex, v_uv);
    } else if (kind < 3.5) {
        float w = v_params.z * 0.5;
        a = 1.0 - smoothstep(-aa, aa, abs(sdEllipse(v_local, v_half) + w) - w);
    } else {
        float w = v_params.z * 0.5;
        a = 1.0 - smoothstep(-aa, aa, abs(sdBox(v_local, v_half - vec2(w), v_params.y - w)) - w);
    }
    // A soft top light on filled shapes, as on glossy game tiles.
    if (kind < 2.5 && v_params.w < 0.5)
        col.rgb *= 1.0 + 0.07 * clamp(v_local.y / max(v_half.y, 1.0), -1.0, 1.0);
#elif VARIANT == 2
    // v_params.z widens the glyph past its edge: an outline drawn under it.
    a = smoothstep(EDGE - v_params.z - v_params.y, EDGE - v_params.z + v_params.y, texture2D(u_tex, v_uv).a);
#else
    float r = length(v_local) / max(v_half.x, 0.001);
    a = exp(-r * r * 6.0) * 0.8 + (1.0 - smoothstep(0.08, 0.22, r)) * 0.5;
    col.rgb = mix(col.rgb, vec3(1.0), (1.0 - smoothstep(0.0, 0.25, r)) * 0.55);
#endif
    a *= col.a;
    gl_FragColor = vec4(min(col.rgb, vec3(1.0)) * a, a);
}
)";

// Shared by the television and the copy program: corners from -1 to 1 become picture coordinates
// from 0 to 1, with 0 at the bottom left.
const char* kTvVs = R"(#version 100
attribute vec2 a_pos;
varying vec2 v_uv;
void main() {
    v_uv = a_pos * 0.5 + 0.5;
    gl_Position = vec4(a_pos, 0.0, 1.0);
}
)";

// The retro television: curvature, colour fringe, glow, scan lines, tube
// reflection, glass highlight, vignette, grain, static. The layers the game
// switches (static, scan lines, the reflection, a fringe wider than a pixel)
// are in the program only when defined (see Renderer::startTv).
const char* kTvFs = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_scene;
uniform sampler2D u_refl;
uniform vec4 u_rect;     // the layout's area in scene texture coordinates
uniform vec4 u_clamp;    // the first and last texel centres of the screen's part of the scene texture
uniform vec2 u_out;      // picture size, output pixels
uniform vec2 u_texel;    // one scene pixel in picture coordinates
uniform float u_time;
uniform vec2 u_static;   // (unused), amount
uniform vec3 u_scan;     // (unused), lines, depth
uniform vec2 u_fringe;   // radial and horizontal pull, output pixels
uniform vec2 u_reflOn;   // (unused), strength
uniform vec4 u_reflRect; // the part of the reflected picture that covers the glass
uniform vec4 u_preset;   // curvature, vignette, glow, grain
uniform vec4 u_bezel;
varying vec2 v_uv;

float hash(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}
vec3 scene(vec2 uv) {
    return texture2D(u_scene, clamp(u_rect.xy + uv * u_rect.zw, u_clamp.xy, u_clamp.zw)).rgb;
}

void main() {
    vec2 cc = v_uv - 0.5;
    float k = u_preset.x * 4.0;
    vec2 uv = 0.5 + cc * (1.0 + k * dot(cc, cc)) / (1.0 + k * 0.25);

    // The tube's rounded, curved edge.
    vec2 px = (uv - 0.5) * u_out;
    float rad = min(u_out.x, u_out.y) * 0.06;
    vec2 q = abs(px) - u_out * 0.5 + vec2(rad);
    float edge = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - rad;
    float mask = 1.0 - smoothstep(-2.0, 0.5, edge);

    float t = u_time;
    vec2 tnoise = vec2(fract(t * 7.31) * 311.0, fract(t * 3.17) * 173.0);
#ifdef STATIC_NOISE
    float row = floor(uv.y * u_out.y / 3.0);
    uv.x += (hash(vec2(row, tnoise.x)) - 0.5) * 0.014 * u_static.y;
#endif

    vec2 off = (cc * 2.0 * u_fringe.x + vec2(u_fringe.y, 0.0)) / u_out;
#ifdef WIDE_FRINGE
    vec3 col = vec3(scene(uv + off).r, scene(uv).g, scene(uv - off).b);
#else
    // Pulled apart by less than a pixel: the middle channel is read between the two others.
    vec3 fa = scene(uv + off), fb = scene(uv - off);
    vec3 col = vec3(fa.r, 0.5 * (fa.g + fb.g), fb.b);
#endif

    // Bloom from two taps across the pixel and the pixel itself: cheap enough
    // for a software renderer, and the tube is soft anyway.
    vec2 g = u_texel * 2.5;
    vec3 bl = 0.25 * (scene(uv + g) + scene(uv + vec2(-g.x, -g.y * 0.5))) + 0.5 * col;
    col += u_preset.z * bl * bl;

#ifdef SCAN_LINES
    float s = 0.5 + 0.5 * sin(uv.y * u_scan.y * 6.2831853);
    col *= (1.0 - u_scan.z * (1.0 - s)) * (1.0 + u_scan.z * 0.3);
#endif

#ifdef REFLECTION
    vec2 ruv = u_reflRect.xy + vec2(1.0 - uv.x, 1.0 - uv.y) * u_reflRect.zw;
    vec3 r = texture2D(u_refl, ruv).rgb;
    float lum = dot(r, vec3(0.299, 0.587, 0.114));
    r = mix(vec3(lum), r, 0.6);
    float glass = 0.6 + 0.4 * (1.0 - smoothstep(0.0, 0.75, length(cc - vec2(-0.15, 0.2))));
    col = 1.0 - (1.0 - col) * (1.0 - r * u_reflOn.y * glass);
#endif

    // The glass catches the room's light in one soft patch.
    float hl = 1.0 - smoothstep(0.0, 0.42, length((cc - vec2(-0.2, 0.3)) * vec2(1.0, 1.7)));
    col += vec3(0.04, 0.045, 0.05) * hl * hl;

    float vd = clamp(dot(cc, cc) * 2.0, 0.0, 1.0);
    col *= 1.0 - u_preset.y * vd * (0.6 + 0.4 * vd);

    vec2 cell = floor(v_uv * u_out);
    col += (hash(cell + tnoise) - 0.5) * u_preset.w;

#ifdef STATIC_NOISE
    float sn = hash(floor(v_uv * u_out / 1.5) + tnoise.yx);
    float band = smoothstep(0.0, 0.2, abs(fract(v_uv.y * 1.3 - t * 1.9) - 0.5));
    col = mix(col, vec3(sn) * (0.7 + 0.3 * band), u_static.y);
#endif

    col = mix(u_bezel.rgb, col, mask);
    gl_FragColor = vec4(col, 1.0);
}
)";

// The filter switched off: the layout's area of the scene, as drawn.
const char* kCopyFs = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_scene;
uniform vec4 u_rect;
varying vec2 v_uv;
void main() {
    gl_FragColor = vec4(texture2D(u_scene, u_rect.xy + v_uv * u_rect.zw).rgb, 1.0);
}
)";

// Alpha is left alone, so a pressed button gets darker without becoming see-through.
Color multiply(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace

// Finds the largest centred rectangle of the given width-to-height ratio. For an output of
// 1000x1000 and aspect 0.45 the output is too wide (1 > 0.45), so the height stays 1000, the width
// becomes 450 and x is 275, which leaves bars at the sides.
PixelRect letterboxRect(IVec2 size, float aspect) {
    PixelRect r;
    // This also keeps the divisions below from meeting a zero height or aspect. Callers test the
    // width and height of the result before dividing by them.
    if (size.x <= 0 || size.y <= 0 || aspect <= 0) return r;
    if (static_cast<float>(size.x) / static_cast<float>(size.y) > aspect) {
        r.h = size.y;
        // At least one pixel remains, however extreme the aspect, so an output with a size does
        // not give an empty picture.
        r.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(size.y) * aspect)));
    } else {
        r.w = size.x;
        r.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(size.x) / aspect)));
    }
    // Integer division puts an odd left-over pixel on the far side: with 551 spare pixels, 275 lie
    // before the picture and 276 after it.
    r.x = (size.x - r.w) / 2;
    r.y = (size.y - r.h) / 2;
    return r;
}

// init() starts the shader programs without waiting for them. With waitLater set, the wait is put
// off until the first call that needs the programs: draw(), drawAmbient(), drawChanged() and
// readOutput() each begin with ready().
Renderer::Renderer(gl::ProcLookup lookup, const TextSystem::Reader& read, bool waitLater) : read_(read) {
    ok_ = init(lookup, read);
    // While this is set, the shader and program objects still belong to started_, and the
    // destructor frees them from there.
    startPending_ = ok_;
    if (!waitLater) ready();
}

Renderer::~Renderer() {
    if (!gl::loaded()) return;
    if (startPending_)
        for (Program& p : started_) {
            gl::DeleteShader(p.vs);
            gl::DeleteShader(p.fs);
            gl::DeleteProgram(p.id);
        }
    for (auto& [name, t] : pictures_) gl::DeleteTextures(1, &t.id);
    for (auto& [camera, l] : live_)
        if (l.texture.id) gl::DeleteTextures(1, &l.texture.id);
    unsigned texs[] = {white_, atlas_, sceneTex_, keptTex_};
    for (unsigned t : texs)
        if (t) gl::DeleteTextures(1, &t);
    if (sceneFbo_) gl::DeleteFramebuffers(1, &sceneFbo_);
    if (keptFbo_) gl::DeleteFramebuffers(1, &keptFbo_);
    unsigned bufs[] = {vbo_, ibo_, fullVbo_};
    for (unsigned b : bufs)
        if (b) gl::DeleteBuffers(1, &b);
    for (unsigned p : shapePrograms_)
        if (p) gl::DeleteProgram(p);
    for (TvProgram& t : tv_) {
        if (t.pending) {
            gl::DeleteShader(t.started.vs);
            gl::DeleteShader(t.started.fs);
            gl::DeleteProgram(t.started.id);
        }
        if (t.id) gl::DeleteProgram(t.id);
    }
    if (copyProgram_) gl::DeleteProgram(copyProgram_);
}

namespace {
// Desktop GL 2.1 speaks GLSL 1.20, which has no precision statements.
std::string forContext(const char* src) {
    // Returns the shader source in the dialect of the current context, so a context has to be
    // current and gl loaded before compile() is called.
    std::string s = src;
    const char* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
    // An ES context takes the sources as written. If no version string comes back, the source is
    // treated as desktop GLSL.
    if (version && std::string(version).find("OpenGL ES") != std::string::npos) return s;
    // Replaces until nothing is found. This ends because none of the replacements below contains
    // the text it replaces.
    auto replace = [&](const std::string& from, const std::string& to) {
        for (size_t p; (p = s.find(from)) != std::string::npos;) s.replace(p, from.size(), to);
    };
    replace("#version 100", "#version 120");
    // Both precision statements go, which leaves the #ifdef around them with empty branches; that
    // is still valid GLSL.
    replace("precision highp float;", "");
    replace("precision mediump float;", "");
    return s;
}
}  // namespace

// Starts one program and returns its ids, still unchecked. The result has to go through finish()
// once, which checks it and releases the two shaders.
Renderer::Program Renderer::compile(const char* vs, const char* fs, const char* what, const char* defines) {
    // No status is asked for here: a browser answers each question with a
    // round trip to its GPU process, so every program is started first and
    // checked once all are under way (see finish()).
    auto stage = [&](GLenum type, const char* text) -> unsigned {
        std::string source = forContext(text);
        // Definitions go just after the #version line.
        const size_t eol = source.find('\n');
        // GLSL wants #version ahead of any other directive, so the definitions cannot simply be
        // put at the front of the source.
        if (defines && *defines && eol != std::string::npos) source.insert(eol + 1, defines);
        const char* src = source.c_str();
        unsigned sh = gl::CreateShader(type);
        // The null length array tells GL that the text ends at its NUL. GL copies the text, so the
        // local string may go when the lambda returns.
        gl::ShaderSource(sh, 1, &src, nullptr);
        gl::CompileShader(sh);
        return sh;
    };
    Program p;
    p.what = what;
    p.vs = stage(GL_VERTEX_SHADER, vs);
    p.fs = stage(GL_FRAGMENT_SHADER, fs);
    p.id = gl::CreateProgram();
    gl::AttachShader(p.id, p.vs);
    gl::AttachShader(p.id, p.fs);
    const char* attrs[] = {"a_pos", "a_local", "a_half", "a_color", "a_params", "a_uv"};
    // Locations take effect only at linking, so they are bound first. The fixed numbers 0 to 5 let
    // flush(), filterPass() and showKept() set up attributes without asking each program; a_pos
    // has to stay at 0 because the full-screen passes use that one alone.
    for (unsigned i = 0; i < 6; ++i) gl::BindAttribLocation(p.id, i, attrs[i]);
    gl::LinkProgram(p.id);
    return p;
}

// Waits for the driver's verdict on a started program, then releases its shaders. Returns the
// program's id, or 0 after a failure, with the reason in error_.
unsigned Renderer::finish(Program& p) {
    GLint linked = 0;
    gl::GetProgramiv(p.id, GL_LINK_STATUS, &linked);
    // Only the first failure is described; a later one leaves error_ as it is.
    if (!linked && error_.empty()) {
        // Which stage failed, in the driver's words.
        for (unsigned sh : {p.vs, p.fs}) {
            GLint okc = 0;
            gl::GetShaderiv(sh, GL_COMPILE_STATUS, &okc);
            if (okc) continue;
            // Zero-filled, so the message is still a valid string if the driver writes nothing.
            // Longer logs are cut to the buffer.
            char log[2048] = {};
            gl::GetShaderInfoLog(sh, sizeof log, nullptr, log);
            error_ = std::string("the ") + p.what + " shader does not compile: " + log;
            break;
        }
        // Neither stage reported a failure, so the trouble lies between them and the program's own
        // log tells about it.
        if (error_.empty()) {
            char log[2048] = {};
            gl::GetProgramInfoLog(p.id, sizeof log, nullptr, log);
            error_ = std::string("the ") + p.what + " shader does not link: " + log;
        }
    }
    // The shaders are still attached, so GL only marks them here and frees them together with the
    // program. A linked program keeps working without them.
    gl::DeleteShader(p.vs);
    gl::DeleteShader(p.fs);
    if (!linked) {
        gl::DeleteProgram(p.id);
        p.id = 0;
    }
    return p.id;
}

bool Renderer::init(gl::ProcLookup lookup, const TextSystem::Reader& read) {
    const char* missing = nullptr;
    if (!gl::load(lookup, &missing)) {
        error_ = std::string("the GL context lacks ") + (missing ? missing : "its entry points");
        return false;
    }
    if (!text_.load(read, error_)) return false;
    // The programs a first screen draws with, started now; the sparks' and
    // the plain copy's when first needed (a browser's GPU process compiles
    // every program before it shows the first frame).
    for (int v = 0; v < kVariants; ++v)
        if (v != kSparkVariant) started_[v] = startShape(v);
    // Every screen starts with its scan lines swept: the first frame's television.
    startTv(kTvScan);

    gl::GenBuffers(1, &vbo_);
    gl::GenBuffers(1, &ibo_);
    std::vector<uint16_t> idx(kMaxQuads * 6);
    for (size_t q = 0; q < kMaxQuads; ++q) {
        const auto b = static_cast<uint16_t>(q * 4);
        const uint16_t six[] = {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                                b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)};
        std::memcpy(&idx[q * 6], six, sizeof six);
    }
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)),
                   idx.data(), GL_STATIC_DRAW);
    gl::GenBuffers(1, &fullVbo_);
    const float full[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    gl::BindBuffer(GL_ARRAY_BUFFER, fullVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof full, full, GL_STATIC_DRAW);

    auto makeTex = [](unsigned& id, int w, int h, const void* px, GLint filter) {
        gl::GenTextures(1, &id);
        gl::BindTexture(GL_TEXTURE_2D, id);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    };
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    const uint8_t white[4] = {255, 255, 255, 255};
    makeTex(white_, 1, 1, white, GL_NEAREST);
    makeTex(atlas_, TextSystem::kAtlasSize, TextSystem::kAtlasSize, text_.atlasPixels().data(), GL_LINEAR);
    text_.clearAtlasDirty();
    verts_.reserve(kMaxQuads * 4);
    // Sent now, a browser's GPU process compiles the programs and takes the
    // atlas while the game goes on; kept, they would wait for the first frame.
    gl::Flush();
    return true;
}

void Renderer::startTv(int layers) {
    TvProgram& t = tv_[layers];
    if (t.tried) return;
    t.tried = true;
    std::string defines;
    if (layers & kTvStatic) defines += "#define STATIC_NOISE\n";
    if (layers & kTvScan) defines += "#define SCAN_LINES\n";
    if (layers & kTvReflection) defines += "#define REFLECTION\n";
    if (layers & kTvWideFringe) defines += "#define WIDE_FRINGE\n";
    t.started = compile(kTvVs, kTvFs, "television", defines.c_str());
    t.pending = true;
}

Renderer::TvProgram* Renderer::tvProgram(int layers) {
    TvProgram& t = tv_[layers];
    startTv(layers);
    if (t.pending) {
        t.pending = false;
        t.id = finish(t.started);
        if (!t.id) return nullptr;
        const unsigned p = t.id;
        t.scene = gl::GetUniformLocation(p, "u_scene");
        t.refl = gl::GetUniformLocation(p, "u_refl");
        t.rect = gl::GetUniformLocation(p, "u_rect");
        t.out = gl::GetUniformLocation(p, "u_out");
        t.texel = gl::GetUniformLocation(p, "u_texel");
        t.time = gl::GetUniformLocation(p, "u_time");
        t.stat = gl::GetUniformLocation(p, "u_static");
        t.scan = gl::GetUniformLocation(p, "u_scan");
        t.fringe = gl::GetUniformLocation(p, "u_fringe");
        t.reflOn = gl::GetUniformLocation(p, "u_reflOn");
        t.reflRect = gl::GetUniformLocation(p, "u_reflRect");
        t.clamp = gl::GetUniformLocation(p, "u_clamp");
        t.preset = gl::GetUniformLocation(p, "u_preset");
        t.bezel = gl::GetUniformLocation(p, "u_bezel");
    }
    return t.id ? &t : nullptr;
}

void Renderer::startAhead() {
    // A screen settled, the flash of static between screens, a play screen's start.
    static constexpr int kAhead[] = {0, kTvStatic, kTvScan | kTvWideFringe, kTvWideFringe};
    const int refl = liveReflectionSeen_ ? kTvReflection : 0;
    for (int layers : kAhead)
        if (!tv_[layers | refl].tried) {
            startTv(layers | refl);
            gl::Flush();
            return;
        }
}

int Renderer::tvLayers(const TvFilter& f, bool reflection) const {
    int layers = 0;
    if (f.staticOn) layers |= kTvStatic;
    if (f.scanLinesOn) layers |= kTvScan;
    if (f.reflectionOn && reflection) layers |= kTvReflection;
    // The colour fringe pulls the channels apart by this much at most; within
    // a pixel the middle channel is read between the two others.
    const float fringe = (f.fringeOn ? std::max(0.0f, f.fringeStrength) : 0.0f) + f.presetFringe;
    if (fringe * 0.009f * static_cast<float>(outputSize_.y) > kNarrowFringePx) layers |= kTvWideFringe;
    return layers;
}

Renderer::Program Renderer::startShape(int v) {
    const std::string def = "#define VARIANT " + std::to_string(v) + "\n";
    return compile(kShapeVs, kShapeFs, "shape", def.c_str());
}

bool Renderer::finishShape(int v) {
    shapePrograms_[v] = finish(started_[v]);
    started_[v] = {};
    if (!shapePrograms_[v]) return false;
    uShapeTarget_[v] = gl::GetUniformLocation(shapePrograms_[v], "u_target");
    uShapeTex_[v] = gl::GetUniformLocation(shapePrograms_[v], "u_tex");
    uShapePlain_[v] = gl::GetUniformLocation(shapePrograms_[v], "u_plain");
    return true;
}

unsigned Renderer::shapeProgram(int v) {
    if (!shapePrograms_[v] && !shapeTried_[v]) {
        shapeTried_[v] = true;
        if (!started_[v].id) started_[v] = startShape(v);
        finishShape(v);
    }
    return shapePrograms_[v];
}

unsigned Renderer::copyProgram() {
    if (!copyProgram_ && !copyTried_) {
        copyTried_ = true;
        Program p = compile(kTvVs, kCopyFs, "copy");
        copyProgram_ = finish(p);
        uCopyScene_ = gl::GetUniformLocation(copyProgram_, "u_scene");
        uCopyRect_ = gl::GetUniformLocation(copyProgram_, "u_rect");
    }
    return copyProgram_;
}

bool Renderer::completeStart() {
    bool linked = true;
    for (int v = 0; v < kVariants; ++v)
        if (v != kSparkVariant) linked = finishShape(v) && linked;
    if (!linked || !tvProgram(kTvScan)) return false;
    if (const GLenum err = gl::GetError(); err != GL_NO_ERROR) {
        error_ = "the GL context reported error " + std::to_string(err) + " while the renderer started";
        return false;
    }
    return true;
}

namespace {
// A picture to draw into: the texture (made on first use) sized anew, and its framebuffer.
void makeTarget(unsigned& tex, unsigned& fbo, IVec2 size, GLint filter) {
    // An existing texture or framebuffer keeps its id and only gets new storage. Both are left
    // bound, so callers reset boundTex_ and bind the framebuffer they want before drawing.
    if (!tex) gl::GenTextures(1, &tex);
    gl::BindTexture(GL_TEXTURE_2D, tex);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Null data reserves storage with undefined contents, so callers also mark whatever they knew
    // about the old picture as invalid.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (!fbo) gl::GenFramebuffers(1, &fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
}
}  // namespace

// Makes the scene target fit the screen, with a margin on every side so that a small camera shake
// can move the visible window without the scene being drawn again. Does nothing while the screen
// size stays the same.
void Renderer::ensureSceneTarget(IVec2 screen) {
    if (sceneFbo_ && screen == sceneScreen_) return;
    // Room for a shake of a few percent of the screen.
    margin_ = std::max(8, std::min(screen.x, screen.y) / 48);
    sceneScreen_ = screen;
    sceneSize_ = {screen.x + 2 * margin_, screen.y + 2 * margin_};
    makeTarget(sceneTex_, sceneFbo_, sceneSize_, GL_LINEAR);
    // makeTarget() bound a texture behind the batcher's back.
    boundTex_ = 0;
    // The new storage holds no scene yet. Clearing both flags sends drawAmbient() and
    // drawChanged() through a whole draw first.
    sceneDrawn_ = false;
    drawnValid_ = false;
}

// The camera's offset in whole pixels. Rounding keeps a shaken scene aligned texel to texel with
// the target, so moving the window does not blur it.
IVec2 Renderer::offsetPixels(Engine& engine) const {
    const Camera& cam = engine.camera();
    const float k = engine.pixelsPerUnit();
    return {static_cast<int>(std::lround(cam.offset.x * k)), static_cast<int>(std::lround(cam.offset.y * k))};
}

// Records the camera for which the scene target is about to be drawn. drawWhole() calls it before
// sceneItems(), because placeCamera() builds its transform from the anchor.
void Renderer::anchorHere(Engine& engine) {
    anchorPos_ = engine.camera().position;
    anchorPx_ = offsetPixels(engine);
}

// Tells whether the scene target can still serve the present camera. The position has to match
// exactly, while the offset may differ from the anchor by up to the margin: with a margin of 22
// pixels a shift of 22 is still covered and 23 is not.
bool Renderer::anchorHolds(Engine& engine) const {
    const Vec2 p = engine.camera().position;
    if (p.x != anchorPos_.x || p.y != anchorPos_.y) return false;
    const IVec2 o = offsetPixels(engine);
    return std::abs(o.x - anchorPx_.x) <= margin_ && std::abs(o.y - anchorPx_.y) <= margin_;
}

// Sets the transform used by toPixels(), and the shift by which filterPass() moves its window. The
// scene keeps the place it has at the anchor; only shift_ follows the shake. It has to run before
// anything converts world positions in a frame.
void Renderer::placeCamera(Engine& engine) {
    ppu_ = engine.pixelsPerUnit();
    camOrigin_ = engine.camera().position;
    // The screen's centre, less the anchor's offset in whole pixels.
    sceneHalf_ = {static_cast<float>(sceneScreen_.x) * 0.5f + static_cast<float>(margin_ - anchorPx_.x),
                  static_cast<float>(sceneScreen_.y) * 0.5f + static_cast<float>(margin_ - anchorPx_.y)};
    const IVec2 o = offsetPixels(engine);
    // Zero directly after anchorHere(), and within the margin for as long as anchorHolds() is
    // true.
    shift_ = {o.x - anchorPx_.x, o.y - anchorPx_.y};
}

// Where the picture sits inside the output, with the design's proportions. A design without a
// height falls back to 0.45. The const_cast serves only to read the camera.
PixelRect Renderer::pictureRect(const Engine& engine) const {
    const Vec2 d = const_cast<Engine&>(engine).camera().design;
    return letterboxRect(outputSize_, d.y > 0 ? d.x / d.y : 0.45f);
}

// Maps an output pixel, for example of a pointer, to the screen by undoing the letterbox. If the
// picture is 450 wide at x 275, output x 500 gives tx 0.5, the middle of the design's area on the
// screen. Points on the bars give values outside that area and are not clamped. The curve of the
// television is not taken into account.
Vec2 Renderer::outputToScreen(const Engine& engine, Vec2 px) const {
    Engine& e = const_cast<Engine&>(engine);
    const PixelRect r = pictureRect(engine);
    const IVec2 s = e.platform().screenSize();
    const float k = e.pixelsPerUnit();
    const Vec2 d = e.camera().design * k;
    // Without a picture there is nothing to map to, and the divisions below would be by zero, so
    // the point comes back as it was.
    if (r.w <= 0 || r.h <= 0) return px;
    const float tx = (px.x - static_cast<float>(r.x)) / static_cast<float>(r.w);
    const float ty = (px.y - static_cast<float>(r.y)) / static_cast<float>(r.h);
    return {(static_cast<float>(s.x) - d.x) * 0.5f + tx * d.x,
            (static_cast<float>(s.y) - d.y) * 0.5f + ty * d.y};
}

// World units to scene target pixels, margin included. With the camera at 0, 100 pixels per unit
// and sceneHalf_.x at 562, world x 1 lands on 662. Valid once placeCamera() has run for the frame.
Vec2 Renderer::toPixels(Vec2 w) const {
    return {(w.x - camOrigin_.x) * ppu_ + sceneHalf_.x, (w.y - camOrigin_.y) * ppu_ + sceneHalf_.y};
}

// A batch has one texture, so the quads gathered so far are sent with the old one before the
// change. Code that binds a texture by itself sets boundTex_ to 0, which makes the next call here
// take effect.
void Renderer::useTexture(unsigned id) {
    if (id == boundTex_) return;
    flush();
    boundTex_ = id;
}

// The scissor rectangle belongs to the whole batch, so waiting quads go out under the old one
// first.
void Renderer::setClip(const ClipRect& clip) {
    if (clip == clip_) return;
    flush();
    clip_ = clip;
}

void Renderer::quad(Vec2 c, Vec2 half, Vec2 qh, Color col, float kind, float p1, float p2, float soft,
                    float u0, float v0, float u1, float v1) {
    // Nothing of it in the picture (a panel waiting off screen), or outside the part being redrawn.
    if (quadOutside(c, qh, {0, 0, sceneSize_.x, sceneSize_.y})) return;
    if (measuring_) {
        measureQuad(c, half, qh, col, kind, p1, p2, soft, u0, v0, u1, v1);
        return;
    }
    if (culling_ && quadOutside(c, qh, cull_)) return;
    const int variant = kind < 0.5f || kind > 6.5f ? 0 : kind < 4.5f ? 1 : kind < 5.5f ? 2 : 3;
    if (variant != variant_) {
        flush();
        variant_ = variant;
    }
    if (verts_.size() + 16 > kMaxQuads * 4) flush();
    const float su = (u1 - u0), sv = (v1 - v0);
    // The quad may be larger than the shape (soft edges); texture coordinates follow the shape.
    auto uvx = [&](float lx) { return u0 + (lx / std::max(half.x, 1e-4f) * 0.5f + 0.5f) * su; };
    auto uvy = [&](float ly) { return v0 + (0.5f - ly / std::max(half.y, 1e-4f) * 0.5f) * sv; };
    // A part of the quad, by its local coordinates (from its centre).
    auto part = [&](float lx0, float ly0, float lx1, float ly1) {
        if (lx1 <= lx0 || ly1 <= ly0) return;
        const float lx[4] = {lx0, lx1, lx1, lx0};
        const float ly[4] = {ly0, ly0, ly1, ly1};
        for (int i = 0; i < 4; ++i) {
            // Only the corners move: the local coordinates the shader shapes
            // and textures by stay the same, so the whole quad turns.
            const Vec2 p = turned({c.x + lx[i], c.y + ly[i]});
            verts_.push_back({p.x, p.y, lx[i], ly[i], half.x, half.y, col.r, col.g, col.b, col.a, kind, p1,
                              p2, soft, uvx(lx[i]), uvy(ly[i])});
        }
        // What of it the rasteriser fills: cut to the part being drawn and the scroll view's rectangle.
        if (turn_.on) {
            quadPixels_[variant] += static_cast<double>(lx1 - lx0) * (ly1 - ly0);
            return;
        }
        float x0 = c.x + lx0, y0 = c.y + ly0, x1 = c.x + lx1, y1 = c.y + ly1;
        auto cut = [&](int rx, int ry, int rw, int rh) {
            x0 = std::max(x0, static_cast<float>(rx)), y0 = std::max(y0, static_cast<float>(ry));
            x1 = std::min(x1, static_cast<float>(rx + rw)), y1 = std::min(y1, static_cast<float>(ry + rh));
        };
        cut(0, 0, sceneSize_.x, sceneSize_.y);
        if (culling_) cut(cull_.x, cull_.y, cull_.w, cull_.h);
        if (clip_.on) cut(clip_.x, clip_.y, clip_.w, clip_.h);
        if (x1 > x0 && y1 > y0) quadPixels_[variant] += static_cast<double>(x1 - x0) * (y1 - y0);
    };
    ++quads_;
    if (!hole_.on) {
        part(-qh.x, -qh.y, qh.x, qh.y);
        return;
    }
    // The hole is covered whole by what is drawn next: the quad around it, in up to four strips.
    const float hx0 = std::max(hole_.x0, -qh.x), hy0 = std::max(hole_.y0, -qh.y);
    const float hx1 = std::min(hole_.x1, qh.x), hy1 = std::min(hole_.y1, qh.y);
    if (hx1 <= hx0 || hy1 <= hy0) {
        part(-qh.x, -qh.y, qh.x, qh.y);
        return;
    }
    part(-qh.x, -qh.y, qh.x, hy0);
    part(-qh.x, hy1, qh.x, qh.y);
    part(-qh.x, hy0, hx0, hy1);
    part(hx1, hy0, qh.x, hy1);
}

namespace {
// The result depends on the order of the words. A multiplication carries changes only towards the
// high bits, so the shift folds them back down.
inline void mixWord(uint64_t& h, uint64_t w) {
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 31;
}
inline void mixFloat(uint64_t& h, float f) {
    // Hashes the bit pattern, not the value. Zero and minus zero therefore differ, which at worst
    // redraws something that looks the same.
    uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    mixWord(h, w);
}
}  // namespace

// Stands in for drawing during measure(): widens the element's box by the quad's corners and mixes
// its parameters into the hash. drawChanged() compares that hash with the last frame's to find
// what has to be redrawn, so anything new that affects a quad's pixels belongs in here too.
void Renderer::measureQuad(Vec2 c, Vec2 half, Vec2 qh, Color col, float kind, float p1, float p2, float soft,
                           float u0, float v0, float u1, float v1) {
    Drawn& d = *measuring_;
    const float lx[4] = {-qh.x, qh.x, qh.x, -qh.x};
    const float ly[4] = {-qh.y, -qh.y, qh.y, qh.y};
    // The corners are turned first, so the box fits a rotated quad as well.
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = turned({c.x + lx[i], c.y + ly[i]});
        d.x0 = std::min(d.x0, p.x);
        d.y0 = std::min(d.y0, p.y);
        d.x1 = std::max(d.x1, p.x);
        d.y1 = std::max(d.y1, p.y);
    }
    d.any = true;
    // Everything the quad's pixels depend on.
    const float f[] = {c.x,
                       c.y,
                       half.x,
                       half.y,
                       qh.x,
                       qh.y,
                       col.r,
                       col.g,
                       col.b,
                       col.a,
                       kind,
                       p1,
                       p2,
                       soft,
                       u0,
                       v0,
                       u1,
                       v1,
                       turn_.on ? turn_.cos : 2.0f,
                       turn_.sin,
                       turn_.pivot.x,
                       turn_.pivot.y};
    // Without a turn 2.0 takes the cosine's place, a value no cosine can have, so an unturned quad
    // is told apart from a turned one.
    for (float v : f) mixFloat(d.hash, v);
    // This is the texture's id, not what it holds. New contents under the same id have to be mixed
    // in separately, as drawBody() does for camera pictures.
    mixWord(d.hash, boundTex_);
    // Two ints share one 64-bit word, x in the upper half and y in the lower. y passes through
    // uint32_t, so a negative one does not spread its sign into the upper half.
    mixWord(d.hash, clip_.on ? (static_cast<uint64_t>(clip_.x) << 32) ^ static_cast<uint32_t>(clip_.y) : 7);
    mixWord(d.hash, clip_.on ? (static_cast<uint64_t>(clip_.w) << 32) ^ static_cast<uint32_t>(clip_.h) : 7);
}

// Rotates a point about the pivot of the current element. With cos 0 and sin 1, a point 10 to the
// right of the pivot goes to 10 above it.
Vec2 Renderer::turned(Vec2 p) const {
    if (!turn_.on) return p;
    const float dx = p.x - turn_.pivot.x, dy = p.y - turn_.pivot.y;
    return {turn_.pivot.x + dx * turn_.cos - dy * turn_.sin, turn_.pivot.y + dx * turn_.sin + dy * turn_.cos};
}

// A quick test that may keep a quad which turns out to be invisible but does not drop one that
// reaches into r; one that just touches the edge counts as inside.
bool Renderer::quadOutside(Vec2 c, Vec2 qh, const PixelRect& r) const {
    // A turned quad reaches at most its half diagonal from its pivot's turn of the centre.
    float rx = qh.x, ry = qh.y;
    // A quad of half size 30 by 40 has a half diagonal of 50, so whatever its angle it stays
    // within 50 pixels of its turned centre.
    if (turn_.on) {
        c = turned(c);
        rx = ry = std::sqrt(qh.x * qh.x + qh.y * qh.y);
    }
    return c.x + rx < static_cast<float>(r.x) || c.x - rx > static_cast<float>(r.x + r.w) ||
           c.y + ry < static_cast<float>(r.y) || c.y - ry > static_cast<float>(r.y + r.h);
}

void Renderer::flush() {
    if (verts_.empty()) return;
    if (boundTex_ == atlas_ && text_.atlasDirty()) {
        // Only the rows new glyphs went into: a whole atlas is 4 MB, and a
        // browser copies every byte to its GPU process.
        const int first = text_.atlasDirtyFirstRow(),
                  end = std::min(text_.atlasDirtyEndRow(), TextSystem::kAtlasSize);
        if (end > first) {
            gl::BindTexture(GL_TEXTURE_2D, atlas_);
            gl::TexSubImage2D(
                GL_TEXTURE_2D, 0, 0, first, TextSystem::kAtlasSize, end - first, GL_RGBA, GL_UNSIGNED_BYTE,
                text_.atlasPixels().data() + static_cast<size_t>(first) * TextSystem::kAtlasSize * 4);
        }
        text_.clearAtlasDirty();
    }
    if (clip_.on || culling_) {
        // A scroll view's rectangle, and on the cheap path the part being redrawn.
        int x0 = clip_.on ? clip_.x : 0, y0 = clip_.on ? clip_.y : 0;
        int x1 = clip_.on ? clip_.x + std::max(0, clip_.w) : sceneSize_.x;
        int y1 = clip_.on ? clip_.y + std::max(0, clip_.h) : sceneSize_.y;
        if (culling_) {
            x0 = std::max(x0, cull_.x);
            y0 = std::max(y0, cull_.y);
            x1 = std::min(x1, cull_.x + cull_.w);
            y1 = std::min(y1, cull_.y + cull_.h);
        }
        gl::Enable(GL_SCISSOR_TEST);
        gl::Scissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
        gl::Disable(GL_SCISSOR_TEST);
    }
    const int v = variant_ < 0 ? 0 : variant_;
    gl::UseProgram(shapeProgram(v));
    gl::Uniform2f(uShapeTarget_[v], static_cast<float>(sceneSize_.x), static_cast<float>(sceneSize_.y));
    gl::Uniform1i(uShapeTex_[v], 0);
    gl::Uniform1f(uShapePlain_[v], boundTex_ == white_ || boundTex_ == 0 ? 1.0f : 0.0f);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, boundTex_ ? boundTex_ : white_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(Vertex)), verts_.data(),
                   GL_STREAM_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(Vertex);
    const int sizes[6] = {2, 2, 2, 4, 4, 2};
    size_t off = 0;
    for (unsigned i = 0; i < 6; ++i) {
        gl::EnableVertexAttribArray(i);
        gl::VertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(off));
        off += static_cast<size_t>(sizes[i]) * sizeof(float);
    }
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(verts_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    verts_.clear();
}

// Returns a picture by name, loading it at its first use. A name that fails is remembered, so the
// reader is not asked for it again in each frame. Null means there is no such picture, and callers
// then draw plain colour.
const Renderer::Texture* Renderer::picture(const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = pictures_.find(name);
    if (it != pictures_.end()) return &it->second;
    if (missingPictures_.count(name)) return nullptr;
    ImageRgba img;
    std::string err;
    // Pictures of the game's look live in assets/pictures, the tutorial's drawings in assets/tutorial.
    auto bytes = read_("assets/pictures/" + name + ".png");
    // Tried only when the first folder has no such file; one that is found there but cannot be
    // decoded is not replaced from here.
    if (!bytes) bytes = read_("assets/tutorial/" + name + ".png");
    if (!bytes || !decodeImage(*bytes, img, err)) {
        missingPictures_[name] = true;
        return nullptr;
    }
    // Waiting quads still need the texture named by boundTex_, which is reset below, so they have
    // to go out first.
    flush();
    Texture t;
    t.w = img.width;
    t.h = img.height;
    gl::GenTextures(1, &t.id);
    gl::BindTexture(GL_TEXTURE_2D, t.id);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.w, t.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    boundTex_ = 0;  // the binding changed under the batcher
    return &pictures_.emplace(name, t).first->second;
}

// Walks the tree depth first and lists what has to be drawn, parents before their children. An
// inactive element hides its whole subtree. The clip and the shift are passed down, so children of
// a scroll view or of an inline element inherit them.
void Renderer::collect(Element& e, const ClipRect& clip, std::vector<DrawItem>& out, uint32_t& seq,
                       Vec2 shift) {
    if (!e.activeSelf()) return;
    // An element set into a line of text is moved onto the gap its host's layout left for it. With
    // the host at x 2, the gap's centre at 0.5, scale 1, the element at 0 and 100 pixels per unit,
    // the shift is 250 pixels. It replaces an inherited shift and is not added to it.
    if (Element* host = e.inlineHost; host && host->text && host->text->inlineAt >= 0) {
        const TextLayout& l = textLayout(*host);
        if (l.hasInline) {
            const Vec3 hp = host->worldPosition(), hs = host->worldScale(), p = e.worldPosition();
            shift = {(hp.x + l.inlineCentre.x * hs.x - p.x) * ppu_,
                     (hp.y + l.inlineCentre.y * hs.y - p.y) * ppu_};
        }
    }
    // Elements without anything to draw are left out, but their children are still visited below.
    if (e.body || e.text || e.particles || e.toggle || e.slider)
        out.push_back({e.drawOrder, seq++, &e, clip, shift});
    if (e.children().empty()) return;
    ClipRect inner = clip;
    if (e.scroll) {
        // A scroll view shows its content only inside its own rectangle.
        const Vec3 p = e.worldPosition(), s = e.worldScale();
        const Vec2 c = toPixels({p.x, p.y});
        const float hw = std::fabs(e.size.x * s.x) * 0.5f * ppu_,
                    hh = std::fabs(e.size.y * s.y) * 0.5f * ppu_;
        // Rounded outwards, so a pixel partly covered at the edge is not cut off.
        int x0 = static_cast<int>(std::floor(c.x - hw)), y0 = static_cast<int>(std::floor(c.y - hh));
        int x1 = static_cast<int>(std::ceil(c.x + hw)), y1 = static_cast<int>(std::ceil(c.y + hh));
        // A scroll view inside another one shows only what both let through.
        if (clip.on) {
            x0 = std::max(x0, clip.x);
            y0 = std::max(y0, clip.y);
            x1 = std::min(x1, clip.x + clip.w);
            y1 = std::min(y1, clip.y + clip.h);
        }
        // If nothing is left the clip stays on with size 0, so the content disappears; switching
        // it off would show all of it.
        inner = {true, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    // The element itself was listed with the outer clip; the narrower one holds for its children
    // alone.
    for (auto& c : e.children()) collect(*c, inner, out, seq, shift);
}

void Renderer::drawBody(Engine& engine, Element& e, Vec2 c, Vec2 half) {
    const Body& b = *e.body;
    Color col = b.color;
    if (e.button && e.button->pressed && e.button->pressable) col = multiply(col, 0.8f);
    if (e.button && !e.button->pressable) col.a *= 0.55f;
    if (col.a <= 0.001f) return;
    const float m = std::min(half.x, half.y);
    const float radius = b.cornerRadius * 2 * m;
    const float outline = std::max(1.0f, b.outlineWidth * ppu_ * std::fabs(e.worldScale().y));
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    const Texture* pic = nullptr;
    if (CameraSource* camera = livePicture(engine, b.picture)) {
        // A live camera picture: nothing until the camera's first frame; then
        // mirrored, as a reflection is, and cropped to cover the shape
        // without being stretched.
        pic = liveTexture(camera);
        // A new camera frame changes the body's picture, not its quads.
        if (measuring_) mixWord(measuring_->hash, live_[camera].updates);
        if (!pic) return;
        const float pa = static_cast<float>(pic->w) / static_cast<float>(std::max(1, pic->h));
        const float sa = half.x / std::max(half.y, 1e-4f);
        float cw = 1, ch = 1;
        if (pa > sa)
            cw = sa / pa;
        else
            ch = pa / sa;
        u0 = 0.5f + cw * 0.5f;
        u1 = 0.5f - cw * 0.5f;
        v0 = 0.5f - ch * 0.5f;
        v1 = 0.5f + ch * 0.5f;
    } else {
        pic = picture(b.picture);
    }
    // A soft shadow grounds filled tiles and discs.
    if ((b.shape == Shape::RoundedRect || b.shape == Shape::Disc) && col.a > 0.5f && m > 5 && !pic) {
        const float soft = m * 0.16f;
        useTexture(white_);
        const Vec2 sc{c.x, c.y - m * 0.07f};
        // The light comes from above whatever the tile's turn: the shadow
        // turns about its own centre and stays below the tile.
        const Vec2 pivot = turn_.pivot;
        turn_.pivot = sc;
        // The quad ends where the shadow does: past its smoothing (0.65 + soft,
        // see the shape shader) from the edge, a pixel more to be sure. (An
        // oval's distance runs slower along its long axis: scaled by it.)
        const float reach = 0.65f + soft + 1.0f;
        const Vec2 grow =
            b.shape == Shape::Disc ? Vec2{half.x * reach / m, half.y * reach / m} : Vec2{reach, reach};
        // Under an opaque tile the shadow never shows: only its rim is drawn
        // (the tile's inside, a smoothing width in from its edge and corners,
        // covers it whole). A turned tile turns about another point: drawn whole.
        if (col.a >= 1.0f && !turn_.on) {
            const float aa = 0.65f + 1.0f;
            const float dy = c.y - sc.y;
            float ix = 0, iy = 0;
            if (b.shape == Shape::Disc) {
                const float k = std::max(0.0f, (1.0f - aa / m) * 0.7071f);
                ix = half.x * k, iy = half.y * k;
            } else {
                const float r = std::clamp(radius, 0.0f, m);
                ix = half.x - 0.3f * r - aa, iy = half.y - 0.3f * r - aa;
            }
            if (ix > 0 && iy > 0) hole_ = {true, -ix, dy - iy, ix, dy + iy};
        }
        quad(sc, half, {half.x + std::min(soft * 2, grow.x), half.y + std::min(soft * 2, grow.y)},
             {0, 0, 0, 0.26f * col.a}, b.shape == Shape::Disc ? kDisc : kRounded, radius, 0, soft);
        hole_ = {};
        turn_.pivot = pivot;
    }
    useTexture(pic ? pic->id : white_);
    switch (b.shape) {
        case Shape::Rect:
            quad(c, half, half, col, kRect, 0, 0, 0, u0, v0, u1, v1);
            break;
        case Shape::RoundedRect:
            quad(c, half, half, col, kRounded, radius, 0, 0, u0, v0, u1, v1);
            break;
        case Shape::Disc:
            quad(c, half, half, col, kDisc, 0, 0, 0, u0, v0, u1, v1);
            break;
        case Shape::Ring:
            quad(c, half, half, col, kRing, 0, outline, 0);
            break;
        case Shape::RoundedOutline:
            quad(c, half, half, col, kOutline, radius, outline, 0);
            break;
    }
}

// Returns the element's glyph layout, made again only when something it depends on has changed. A
// new text property that affects the layout needs a place in the comparison and in the copies
// below, or a stale layout stays in use.
const TextLayout& Renderer::textLayout(Element& e) {
    const Text& t = *e.text;
    auto& cache = textCache_[e.id()];
    if (cache.text != t.text || cache.fontSize != t.fontSize || cache.bestFitMax != t.bestFitMax ||
        cache.bold != t.bold || cache.bestFit != t.bestFit || cache.signs != t.signsAtDigitHeight ||
        cache.inlineAt != t.inlineAt || cache.inlineWidth != t.inlineWidth || cache.align != t.align ||
        !(cache.box == e.size) || cache.generation != text_.atlasGeneration()) {
        cache.text = t.text;
        cache.fontSize = t.fontSize;
        cache.bestFitMax = t.bestFitMax;
        cache.bold = t.bold;
        cache.bestFit = t.bestFit;
        cache.signs = t.signsAtDigitHeight;
        cache.inlineAt = t.inlineAt;
        cache.inlineWidth = t.inlineWidth;
        cache.align = t.align;
        cache.box = e.size;
        cache.layout = text_.layout(t, e.size);
        // Read after layout(), so that if that call itself starts a new generation, the new one is
        // stored and not the old.
        cache.generation = text_.atlasGeneration();
    }
    // Tells forgetOldTexts() that the layout is still in use.
    cache.lastFrame = frames_;
    return cache.layout;
}

void Renderer::drawTextPart(Engine&, Element& e, Vec2 c, Vec3 scale) {
    const Text& t = *e.text;
    if (!t.visible || t.text.empty() || t.color.a <= 0.001f) return;
    const TextLayout& l = textLayout(e);
    if (l.glyphs.empty()) return;
    const float sx = scale.x * ppu_, sy = scale.y * ppu_;
    const float fontPx = l.fontSize * std::fabs(sy);
    const float s = fontPx / TextSystem::kBasePx;  // screen pixels per atlas pixel
    const float smooth = std::clamp(TextSystem::kDistPerPixel * 0.7f / std::max(s, 1e-3f), 0.008f, 0.3f);
    Color col = t.color;
    if (e.button && !e.button->pressable) col.a *= 0.6f;
    useTexture(atlas_);
    // Light labels on light tiles (white on orange) get a soft dark shadow, so
    // they still read through the television's glow.
    const float lum = 0.299f * col.r + 0.587f * col.g + 0.114f * col.b;
    if (t.outline.a > 0) {
        // About a twentieth of the em around every glyph, under it: the same width on
        // a sign grown to the digits' height, whose field is drawn larger.
        const Color ring{t.outline.r, t.outline.g, t.outline.b, t.outline.a * col.a};
        for (const PlacedGlyph& g : l.glyphs) {
            const Vec2 a{c.x + g.x0 * sx, c.y + g.y0 * sy}, b{c.x + g.x1 * sx, c.y + g.y1 * sy};
            const Vec2 half{std::fabs(b.x - a.x) * 0.5f, std::fabs(b.y - a.y) * 0.5f};
            const float u0 = sx >= 0 ? g.u0 : g.u1, u1 = sx >= 0 ? g.u1 : g.u0;
            const float v0 = sy >= 0 ? g.v0 : g.v1, v1 = sy >= 0 ? g.v1 : g.v0;
            const float atlasW = std::fabs(g.u1 - g.u0) * TextSystem::kAtlasSize;
            const float grown = atlasW > 0 ? half.x * 2 / atlasW / std::max(s, 1e-3f) : 1;
            const float edge =
                std::clamp(2.4f / std::max(grown, 1.0f), 0.8f, 4.0f) * TextSystem::kDistPerPixel;
            quad({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}, half, half, ring, kGlyph, smooth, edge, 0, u0, v0,
                 u1, v1);
        }
    } else if (lum > 0.7f && fontPx > 9) {
        const float dy = std::max(1.0f, fontPx * 0.035f);
        const Color shade{0.05f, 0.06f, 0.1f, 0.3f * col.a};
        const float soft = std::min(0.35f, smooth * 3.0f);
        // Turned text keeps its shadow straight below it, as tiles do.
        const Vec2 pivot = turn_.pivot;
        turn_.pivot = {c.x, c.y - dy};
        for (const PlacedGlyph& g : l.glyphs) {
            const Vec2 a{c.x + g.x0 * sx, c.y + g.y0 * sy - dy}, b{c.x + g.x1 * sx, c.y + g.y1 * sy - dy};
            const Vec2 half{std::fabs(b.x - a.x) * 0.5f, std::fabs(b.y - a.y) * 0.5f};
            const float u0 = sx >= 0 ? g.u0 : g.u1, u1 = sx >= 0 ? g.u1 : g.u0;
            const float v0 = sy >= 0 ? g.v0 : g.v1, v1 = sy >= 0 ? g.v1 : g.v0;
            quad({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}, half, half, shade, kGlyph, soft, 0, 0, u0, v0, u1,
                 v1);
        }
        turn_.pivot = pivot;
    }
    for (const PlacedGlyph& g : l.glyphs) {
        const Vec2 a{c.x + g.x0 * sx, c.y + g.y0 * sy}, b{c.x + g.x1 * sx, c.y + g.y1 * sy};
        const Vec2 mid{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
        const Vec2 half{std::fabs(b.x - a.x) * 0.5f, std::fabs(b.y - a.y) * 0.5f};
        // Mirrored scales flip the texture coordinates with the quad.
        const float u0 = sx >= 0 ? g.u0 : g.u1, u1 = sx >= 0 ? g.u1 : g.u0;
        const float v0 = sy >= 0 ? g.v0 : g.v1, v1 = sy >= 0 ? g.v1 : g.v0;
        quad(mid, half, half, col, kGlyph, smooth, 0, 0, u0, v0, u1, v1);
    }
}

// Draws an effect's sparks from their world positions, so the element's own shift and turn do not
// apply. The effect is only read here; advanceParticles() and advanceEffect() move it.
void Renderer::drawParticles(Engine&, Element& e) {
    const ParticleEffect& fx = *e.particles;
    if (fx.particles.empty()) return;
    useTexture(white_);
    for (const Particle& p : fx.particles) {
        // A particle without a lifetime gets 0, which makes it invisible below. The alpha is 0 at
        // both ends of the range; at t 0.9 it is 0.8 * 0.94, about 0.75.
        const float t = p.maxLife > 0 ? std::clamp(p.life / p.maxLife, 0.0f, 1.0f) : 0;
        // Fade in quickly, fade out slowly; sparkles twinkle.
        float alpha = std::min(1.0f, (1 - t) * 8) * std::pow(t, 0.6f);
        // The factor swings between 0.2 and 1. The position shifts the phase, so that neighbours
        // do not blink together.
        if (fx.loop) alpha *= 0.6f + 0.4f * std::sin(p.life * 17.0f + p.pos.x);
        // At most size * ppu_ * 1.6, or 1.6 pixels for tiny ones. sparkleBounds() counts on this
        // limit; a larger spark here would leave traces outside the redrawn places.
        const float r = std::max(1.0f, p.size * ppu_ * (0.55f + 0.45f * t)) * 1.6f;
        Color c = p.color;
        c.a *= alpha;
        if (c.a <= 0.002f) continue;
        quad(toPixels(p.pos), {r, r}, {r, r}, c, kSpark, 0, 0, 0);
    }
}

// Draws one element without its children, which have list entries of their own. measure() and
// drawItems() both come through here, so that what is measured is what is drawn.
void Renderer::drawElement(Engine& engine, Element& e, Vec2 shift) {
    const Vec3 s = e.worldScale();
    const Vec3 p = e.worldPosition();
    const Vec2 c = toPixels({p.x, p.y}) + shift;
    // An element scaled to nothing on one axis shows no body or text, but its particles are still
    // drawn.
    const bool present = s.x != 0 && s.y != 0;
    const Vec2 half{std::fabs(e.size.x * s.x) * 0.5f * ppu_, std::fabs(e.size.y * s.y) * 0.5f * ppu_};
    // Body, picture and text turn about the element's centre by its world
    // rotation about z; particles live in world space and do not.
    const float degrees = std::fmod(e.worldRotation().z, 360.0f);
    turn_ = {};
    // Full turns come out as 0 and skip the rotation altogether.
    if (degrees != 0) {
        const float rad = degrees * 3.14159265f / 180.0f;
        turn_ = {true, std::cos(rad), std::sin(rad), c};
    }
    if (present && half.x > 0 && half.y > 0) {
        // A toggle or slider is drawn in place of the body, which then only lends its colour.
        if (e.toggle) {
            // A switch: a pill track, green when on, and a white knob.
            const Color on = e.body ? e.body->color : Color{0.5608f, 0.8863f, 0.3137f, 1};
            const Color off{0.32f, 0.34f, 0.40f, 1};
            useTexture(white_);
            const float m = std::min(half.x, half.y);
            quad({c.x, c.y - m * 0.08f}, half, {half.x + m * 0.3f, half.y + m * 0.3f}, {0, 0, 0, 0.25f},
                 kRounded, m, 0, m * 0.12f);
            quad(c, half, half, e.toggle->isOn ? on : off, kRounded, m, 0, 0);
            const float kr = m * 0.78f;
            // The knob's centre stays m away from the end: on a switch of half size 60 by 30 it
            // sits 30 pixels right or left of the centre.
            const float kx = e.toggle->isOn ? c.x + half.x - m : c.x - half.x + m;
            quad({kx, c.y}, {kr, kr}, {kr, kr}, {1, 1, 1, 1}, kDisc, 0, 0, 0);
        } else if (e.slider) {
            const Slider& sl = *e.slider;
            const float range = sl.maxValue - sl.minValue;
            // Equal limits would divide by zero, so the knob then rests at the start.
            const float v = range != 0 ? clamp01((sl.value - sl.minValue) / range) : 0;
            const float th = std::max(2.0f, half.y * 0.28f);
            const float kr = half.y * 0.9f;
            // The knob's path is shortened by its radius at both ends, so it stays inside the
            // element. With half size 100 by 20 the radius is 18 and the centre moves between -82
            // and 82.
            const float x0 = c.x - half.x + kr, x1 = c.x + half.x - kr;
            const float kx = x0 + (x1 - x0) * v;
            const Color fill = e.body ? e.body->color : Color{0.4235f, 0.7412f, 0.8118f, 1};
            useTexture(white_);
            quad(c, {half.x, th}, {half.x, th}, {0.18f, 0.2f, 0.26f, 1}, kRounded, th, 0, 0);
            // Half the width of the filled part, which runs from the left end to the knob's
            // centre. At the lowest value it is still 9 pixels in that example, hidden partly
            // under the knob.
            const float fw = (kx - (c.x - half.x)) * 0.5f;
            quad({c.x - half.x + fw, c.y}, {fw, th}, {fw, th}, fill, kRounded, th, 0, 0);
            quad({kx, c.y - kr * 0.1f}, {kr, kr}, {kr * 1.3f, kr * 1.3f}, {0, 0, 0, 0.3f}, kDisc, 0, 0,
                 kr * 0.15f);
            quad({kx, c.y}, {kr, kr}, {kr, kr}, {1, 1, 1, 1}, kDisc, 0, 0, 0);
        } else if (e.body && e.body->visible) {
            drawBody(engine, e, c, half);
        }
    }
    if (present && e.text) drawTextPart(engine, e, c, s);
    // Reset before the particles, which must not turn with the element, and so that no rotation
    // leaks into the next one.
    turn_ = {};
    if (e.particles) drawParticles(engine, e);
}

// Returns the texture with the camera's latest picture, or null until its first frame has come.
// When no new frame has arrived the previous picture stays in use.
const Renderer::Texture* Renderer::liveTexture(CameraSource* camera) {
    if (!camera) return nullptr;
    LiveTexture& l = live_[camera];
    // A camera hands out each new frame once: poll it once per frame and let
    // every user of its picture share the texture.
    if (l.polledFrame != frames_) {
        l.polledFrame = frames_;
        int w = 0, h = 0;
        if (camera->latestFrame(cameraPixels_, w, h) && w > 0 && h > 0 &&
            cameraPixels_.size() >= static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
            // Quads waiting in the batch may show this very texture; they are drawn before its
            // contents change.
            flush();
            Texture& t = l.texture;
            if (!t.id) gl::GenTextures(1, &t.id);
            gl::BindTexture(GL_TEXTURE_2D, t.id);
            // A changed size needs new storage; otherwise the pixels are replaced in place, which
            // spares an allocation for each frame.
            if (w != t.w || h != t.h) {
                gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                               cameraPixels_.data());
                t.w = w;
                t.h = h;
            } else {
                gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                                  cameraPixels_.data());
            }
            boundTex_ = 0;  // the binding changed under the batcher
            l.hasFrame = true;
            // The texture keeps its id from frame to frame, so this count is how drawBody() and
            // keptNeedsWholeFilter() notice a new picture.
            ++l.updates;
        }
    }
    return l.hasFrame ? &l.texture : nullptr;
}

void Renderer::filterPass(Engine& engine, unsigned fbo, const std::vector<PixelRect>* only) {
    TvFilter& f = engine.camera().filter;
    // The glass reflects the live camera when there is one, else the preset's picture.
    const Texture* refl = nullptr;
    if (f.reflectionOn)
        refl = f.reflectionCamera ? liveTexture(f.reflectionCamera) : picture(f.reflectionPicture);
    const unsigned reflTex = refl ? refl->id : 0;
    const int reflW = refl ? refl->w : 1, reflH = refl ? refl->h : 1;

    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::Viewport(0, 0, outputSize_.x, outputSize_.y);
    if (!only) {
        gl::ClearColor(f.bezel.r, f.bezel.g, f.bezel.b, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT);
    }
    const PixelRect r = pictureRect(engine);
    if (r.w <= 0 || r.h <= 0) return;
    gl::Viewport(r.x, r.y, r.w, r.h);
    // The layout's area inside the screen (the rest of a wider screen is
    // cropped), where the camera's shift puts the screen in the scene target.
    const Vec2 d = engine.camera().design * ppu_;
    const float sw = static_cast<float>(sceneSize_.x), sh = static_cast<float>(sceneSize_.y);
    const float scw = static_cast<float>(sceneScreen_.x), sch = static_cast<float>(sceneScreen_.y);
    const float ax = std::min(d.x, scw), ay = std::min(d.y, sch);
    const float sx0 = static_cast<float>(margin_ + shift_.x), sy0 = static_cast<float>(margin_ + shift_.y);
    const float areaRect[4] = {(sx0 + (scw - ax) * 0.5f) / sw, (sy0 + (sch - ay) * 0.5f) / sh, ax / sw,
                               ay / sh};
    // Nothing beyond the screen is read: its edge texels stand for what lies past it.
    const float clampRect[4] = {std::max(areaRect[0], (sx0 + 0.5f) / sw),
                                std::max(areaRect[1], (sy0 + 0.5f) / sh),
                                std::min(areaRect[0] + areaRect[2], (sx0 + scw - 0.5f) / sw),
                                std::min(areaRect[1] + areaRect[3], (sy0 + sch - 0.5f) / sh)};
    gl::BindBuffer(GL_ARRAY_BUFFER, fullVbo_);
    for (unsigned i = 1; i < 6; ++i) gl::DisableVertexAttribArray(i);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // The whole picture, or only the output over the given scene rectangles.
    auto drawOver = [&](const std::vector<PixelRect>* rects) {
        if (!rects) {
            gl::DrawArrays(GL_TRIANGLES, 0, 6);
            return;
        }
        gl::Enable(GL_SCISSOR_TEST);
        for (const PixelRect& sr : *rects) {
            const PixelRect o = outputRectOf(engine, sr);
            if (o.w <= 0 || o.h <= 0) continue;
            gl::Scissor(o.x, o.y, o.w, o.h);
            gl::DrawArrays(GL_TRIANGLES, 0, 6);
        }
        gl::Disable(GL_SCISSOR_TEST);
    };
    if (f.enabled && f.reflectionOn && f.reflectionCamera && reflTex) liveReflectionSeen_ = true;
    // (A television program that failed cannot happen with a driver that
    // compiled the others: the picture is then shown plain.)
    const TvProgram* tv = f.enabled ? tvProgram(tvLayers(f, reflTex != 0)) : nullptr;
    if (!tv) {
        gl::UseProgram(copyProgram());
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, sceneTex_);
        boundTex_ = 0;
        gl::Uniform1i(uCopyScene_, 0);
        gl::Uniform4f(uCopyRect_, areaRect[0], areaRect[1], areaRect[2], areaRect[3]);
        drawOver(only);
        return;
    }
    gl::UseProgram(tv->id);
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, reflTex ? reflTex : white_);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, sceneTex_);
    boundTex_ = 0;
    gl::Uniform1i(tv->scene, 0);
    gl::Uniform1i(tv->refl, 1);
    gl::Uniform4f(tv->rect, areaRect[0], areaRect[1], areaRect[2], areaRect[3]);
    gl::Uniform4f(tv->clamp, clampRect[0], clampRect[1], clampRect[2], clampRect[3]);
    gl::Uniform2f(tv->out, static_cast<float>(r.w), static_cast<float>(r.h));
    gl::Uniform2f(tv->texel, 1.0f / std::max(1.0f, d.x), 1.0f / std::max(1.0f, d.y));
    gl::Uniform1f(tv->time, filterTime_);
    gl::Uniform2f(tv->stat, f.staticOn ? 1.0f : 0.0f, std::clamp(f.staticAmount, 0.0f, 1.0f));
    // Few, wide lines look like blinds at full depth: they are drawn lighter.
    const float lineDepth =
        std::clamp(f.scanLineDepth, 0.0f, 1.0f) * std::clamp(f.scanLineCount / 300.0f, 0.5f, 1.0f);
    gl::Uniform3f(tv->scan, f.scanLinesOn ? 1.0f : 0.0f, std::max(0.0f, f.scanLineCount), lineDepth);
    gl::Uniform4f(tv->preset, f.curvature, f.vignette, f.glow, f.noise);
    const float outH = static_cast<float>(r.h);
    const float fringe = (f.fringeOn ? std::max(0.0f, f.fringeStrength) : 0.0f) + f.presetFringe;
    gl::Uniform2f(tv->fringe, fringe * 0.006f * outH, fringe * 0.003f * outH);
    gl::Uniform2f(tv->reflOn, f.reflectionOn && reflTex ? 1.0f : 0.0f, f.reflectionStrength);
    {
        // The reflection covers the glass without being stretched: a landscape
        // camera picture shows its middle part on a portrait tube.
        const float pa = static_cast<float>(std::max(1, reflW)) / static_cast<float>(std::max(1, reflH));
        const float ga = static_cast<float>(r.w) / static_cast<float>(r.h);
        float cw = 1, ch = 1;
        if (pa > ga)
            cw = ga / pa;
        else
            ch = pa / ga;
        gl::Uniform4f(tv->reflRect, (1 - cw) * 0.5f, (1 - ch) * 0.5f, cw, ch);
    }
    gl::Uniform4f(tv->bezel, f.bezel.r, f.bezel.g, f.bezel.b, 1);
    drawOver(only);
}

// A whole frame, with the particles moved on by the engine's own time step.
void Renderer::present(Engine& engine) {
    draw(engine, engine.deltaTime());
}

namespace {
// Every setting of the television that shows in the picture.
std::array<float, 21> filterSettings(const TvFilter& f) {
    // frameKey() and sceneSignature() both hash this list, so a setting left out could change
    // without the picture being filtered again. The reflection's picture and camera are no
    // numbers, so frameKey() adds them itself.
    return {f.staticOn ? 1.f : 0.f,
            f.scanLinesOn ? 1.f : 0.f,
            f.scanLineCount,
            f.fringeOn ? 1.f : 0.f,
            f.fringeStrength,
            f.reflectionOn ? 1.f : 0.f,
            f.reflectionStrength,
            f.enabled ? 1.f : 0.f,
            f.curvature,
            f.vignette,
            f.glow,
            f.noise,
            f.presetFringe,
            f.staticAmount,
            f.scanLineDepth,
            f.bezel.r,
            f.bezel.g,
            f.bezel.b,
            f.background.r,
            f.background.g,
            f.background.b};
}
}  // namespace

namespace {
// FNV-1a over 32-bit words: a still screen asks for it every tick.
struct SignatureHash {
    uint64_t h = 1469598103934665603ull;
    // The word goes in before the multiplication, so the same words in another order give another
    // result.
    void word(uint32_t w) { h = (h ^ w) * 1099511628211ull; }
    void f(float v) {
        uint32_t w;
        std::memcpy(&w, &v, sizeof w);
        word(w);
    }
    // Takes four bytes at a time, copied out because the pointer need not be aligned. The last
    // word holds the number of left-over bytes in its top byte and the bytes themselves below:
    // "abcde" gives the word "abcd", then a count of 1 with "e". It is written even when nothing
    // is left over, which marks where the data ends.
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            uint32_t w;
            std::memcpy(&w, b + i, sizeof w);
            word(w);
        }
        uint32_t tail = static_cast<uint32_t>(n - i) << 24;
        for (size_t k = 0; i < n; ++i, ++k) tail |= static_cast<uint32_t>(b[i]) << (8 * k);
        word(tail);
    }
    void color(const Color& c) {
        f(c.r);
        f(c.g);
        f(c.b);
        f(c.a);
    }
};

// What an active element and its active subtree show. The local transforms
// are hashed, not the world ones (a world transform is its ancestors' locals
// composed, each hashed on the way down), and each subtree is bracketed, so
// an element moved to another parent changes the signature too.
void signElement(SignatureHash& h, const Element& e) {
    h.word(0x5eed0001u);
    h.f(e.localPosition.x);
    h.f(e.localPosition.y);
    h.f(e.localScale.x);
    h.f(e.localScale.y);
    h.f(e.size.x);
    h.f(e.size.y);
    h.word(static_cast<uint32_t>(e.drawOrder));
    // Only the turn about z is used when drawing.
    h.f(e.localRotation.z);
    if (e.body) {
        h.color(e.body->color);
        h.bytes(e.body->picture.data(), e.body->picture.size());
        // One float carries two facts: a visible body adds 10 to the number of its shape.
        h.f(static_cast<float>(e.body->shape) + (e.body->visible ? 10.f : 0.f));
    }
    if (e.text) {
        h.bytes(e.text->text.data(), e.text->text.size());
        h.color(e.text->color);
        // The flags are added to the size: 40 units, visible and bold, give 6040.
        h.f(e.text->fontSize + (e.text->visible ? 1000.f : 0.f) + (e.text->bold ? 5000.f : 0.f));
    }
    // The four combinations of the two flags give 0, 1, 2 and 3.
    if (e.button) h.f((e.button->pressed ? 1.f : 0.f) + (e.button->pressable ? 2.f : 0.f));
    if (e.toggle) h.f(e.toggle->isOn ? 1.f : 0.f);
    if (e.slider) h.f(e.slider->value);
    if (e.scroll) h.f(e.scroll->offset);
    // A looping sparkle's particles come and go by themselves (see motion()).
    if (e.particles)
        h.f((e.particles->loop ? 0.f : static_cast<float>(e.particles->particles.size())) +
            (e.particles->playing ? 0.5f : 0.f) + (e.particles->loop ? 0.25f : 0.f));
    for (const auto& c : e.children())
        if (c->activeSelf()) signElement(h, *c);
    h.word(0x5eed0002u);
}
}  // namespace

// A number for what is on show, worked out without drawing or measuring, so two calls can be
// compared to see whether something changed. Camera, sizes, television settings and the active
// elements of both trees go in.
uint64_t Renderer::sceneSignature(Engine& engine) {
    SignatureHash h;
    const Camera& cam = engine.camera();
    h.f(cam.position.x + cam.offset.x);
    h.f(cam.position.y + cam.offset.y);
    const IVec2 s = engine.platform().screenSize();
    h.word(static_cast<uint32_t>(s.x));
    h.word(static_cast<uint32_t>(s.y));
    h.word(static_cast<uint32_t>(outputSize_.x));
    h.word(static_cast<uint32_t>(outputSize_.y));
    const TvFilter& f = engine.camera().filter;
    for (float v : filterSettings(f)) h.f(v);
    // Text is hashed by its content, so a string copied to another address counts as the same.
    h.bytes(f.reflectionPicture.data(), f.reflectionPicture.size());
    for (Element* root : {&engine.screenRoot(), &engine.survivorRoot()})
        if (root->activeSelf()) signElement(h, *root);
    return h.h;
}

// Sorts the scene by how it changes on its own: Moving for things that need a new scene in each
// frame, Ambient for looping sparkles and a camera's reflection, which drawAmbient() can handle,
// and Still otherwise.
Renderer::Motion Renderer::motion(Engine& engine) {
    const TvFilter& f = engine.camera().filter;
    // Static makes new noise in each frame, so the elements need not be looked at.
    if (f.staticOn) return Motion::Moving;
    bool moving = false, ambient = f.enabled && f.reflectionOn && f.reflectionCamera;
    for (Element* root : {&engine.screenRoot(), &engine.survivorRoot()})
        root->visit(
            [&](Element& e) {
                if (const ParticleEffect* fx = e.particles ? &*e.particles : nullptr) {
                    // An effect that has stopped still counts until its last particle is gone. A
                    // loop raises only `ambient`, a burst `moving`.
                    if (fx->playing || !fx->particles.empty()) (fx->loop ? ambient : moving) = true;
                }
                if (e.body && e.body->visible && livePicture(engine, e.body->picture)) moving = true;
            },
            false);
    // One moving thing outweighs any number of ambient ones.
    return moving ? Motion::Moving : ambient ? Motion::Ambient : Motion::Still;
}

// Builds the frame's draw list, back to front. The camera is placed first, because collect() turns
// clips and inline shifts into pixels.
void Renderer::sceneItems(Engine& engine, std::vector<DrawItem>& items) {
    placeCamera(engine);
    items.clear();
    items.reserve(256);
    uint32_t seq = 0;
    const ClipRect none;
    collect(engine.screenRoot(), none, items, seq);
    // Collected second, so at equal draw order these elements lie over those of the screen root.
    collect(engine.survivorRoot(), none, items, seq);
    // The sort must be stable: with orders 5, 0, 5 the 0 comes first and the two fives keep their
    // order in the tree, so children stay above their parents.
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.order < b.order; });
}

// Runs the drawing code with measuring_ set, which yields a box and a hash for each element and
// sends nothing to the GPU's draw queue. Pictures, camera frames and text layouts needed for the
// frame are fetched on the way.
void Renderer::measure(Engine& engine, const std::vector<DrawItem>& items) {
    measured_.clear();
    // Starts from a known state, since the texture and the clip are part of the hash.
    boundTex_ = white_;
    clip_ = {};
    for (const DrawItem& it : items) {
        // By the element's address: an element drawn anew at the address of
        // one gone is told apart by what it draws.
        Drawn& d = measured_[reinterpret_cast<uintptr_t>(it.element)];
        // An element moved in front of or behind others changes no quad of its own; mixing in its
        // order makes it count as changed.
        mixWord(d.hash, static_cast<uint32_t>(it.order));
        setClip(it.clip);
        measuring_ = &d;
        drawElement(engine, *it.element, it.shift);
        measuring_ = nullptr;
        // An element scrolled wholly out of view ends up with no box and so causes no redrawing.
        if (d.any && it.clip.on) {
            // A scroll view shows only its own rectangle of it.
            d.x0 = std::max(d.x0, static_cast<float>(it.clip.x));
            d.y0 = std::max(d.y0, static_cast<float>(it.clip.y));
            d.x1 = std::min(d.x1, static_cast<float>(it.clip.x + it.clip.w));
            d.y1 = std::min(d.y1, static_cast<float>(it.clip.y + it.clip.h));
            d.any = d.x1 > d.x0 && d.y1 > d.y0;
        }
    }
    boundTex_ = white_;
    clip_ = {};
}

namespace {
// Each place redrawn in the scene costs a pass of its own (a clear and the
// draws) whatever its size: two places are drawn as one when that adds fewer
// pixels than this. (The television, dearer by the pixel, goes over each as it is.)
constexpr int64_t kMergeSlack = 64 * 64;
// With the default slack, apart rectangles stay apart. Two of 10x10 at x 0 and x 60 are covered by
// one of 70x10, which adds 500 pixels: kMergeSlack would join them, -1 does not.
int64_t mergeInside(std::vector<PixelRect>& dirty, IVec2 screen, int64_t slack = -1);
}  // namespace

// Redraws the given places of the scene target and leaves the rest as it is. It chooses elements
// by the boxes in drawn_, so those have to be those of the current frame before the call.
void Renderer::drawPieces(Engine& engine, const std::vector<DrawItem>& items,
                          const std::vector<PixelRect>& rects) {
    if (rects.empty()) return;
    // A copy, since the caller still passes its own finer rectangles to the television.
    std::vector<PixelRect> places = rects;
    mergeInside(places, sceneSize_, kMergeSlack);
    // Each rectangle draws only the elements that drew something in it (by
    // their measured boxes): a few small places cost a few elements each, not
    // the whole scene's list each.
    // Each item's measured box, looked up once for all the places.
    std::vector<const Drawn*> boxes(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        auto d = drawn_.find(reinterpret_cast<uintptr_t>(items[i].element));
        boxes[i] = d == drawn_.end() ? nullptr : &d->second;
    }
    // One flag per item, filled anew for each place and handed to drawItems().
    std::vector<uint8_t> in(items.size());
    for (const PixelRect& r : places) {
        for (size_t i = 0; i < items.size(); ++i) {
            const Drawn* d = boxes[i];
            // (Not measured: drawn, to be sure.)
            in[i] =
                !d || (d->any && d->x0 <= static_cast<float>(r.x + r.w) && d->x1 >= static_cast<float>(r.x) &&
                       d->y0 <= static_cast<float>(r.y + r.h) && d->y1 >= static_cast<float>(r.y));
        }
        drawItems(engine, items, &r, &in);
    }
}

void Renderer::drawItems(Engine& engine, const std::vector<DrawItem>& items, const PixelRect* only,
                         const std::vector<uint8_t>* in) {
    const IVec2 screen = sceneSize_;
    const TvFilter& f = engine.camera().filter;
    gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    gl::Viewport(0, 0, screen.x, screen.y);
    culling_ = only != nullptr;
    if (only) {
        cull_ = *only;
        gl::Enable(GL_SCISSOR_TEST);
        gl::Scissor(cull_.x, cull_.y, cull_.w, cull_.h);
    } else {
        gl::Disable(GL_SCISSOR_TEST);
    }
    auto first = items.begin();
    PixelRect box, inside;
    const bool background = first != items.end() && clearsTheScene(*first->element, first->clip, box, inside);
    const PixelRect whole = only ? *only : PixelRect{0, 0, screen.x, screen.y};
    // What is not the background's inside (the margin, the background's edge) is the clear colour.
    const int x0 = background ? std::max(whole.x, inside.x) : 0,
              y0 = background ? std::max(whole.y, inside.y) : 0;
    const int x1 = background ? std::min(whole.x + whole.w, inside.x + inside.w) : 0,
              y1 = background ? std::min(whole.y + whole.h, inside.y + inside.h) : 0;
    gl::ClearColor(f.background.r, f.background.g, f.background.b, 1);
    if (x1 > x0 && y1 > y0) {
        // Every pixel cleared once: around the inside, then the inside.
        const int wx1 = whole.x + whole.w, wy1 = whole.y + whole.h;
        const PixelRect around[] = {{whole.x, whole.y, whole.w, y0 - whole.y},
                                    {whole.x, y1, whole.w, wy1 - y1},
                                    {whole.x, y0, x0 - whole.x, y1 - y0},
                                    {x1, y0, wx1 - x1, y1 - y0}};
        gl::Enable(GL_SCISSOR_TEST);
        for (const PixelRect& a : around)
            if (a.w > 0 && a.h > 0) {
                gl::Scissor(a.x, a.y, a.w, a.h);
                gl::Clear(GL_COLOR_BUFFER_BIT);
            }
    } else {
        gl::Clear(GL_COLOR_BUFFER_BIT);
    }
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    variant_ = -1;
    boundTex_ = white_;
    clip_ = {};
    if (background) {
        // A plain opaque rectangle under everything (a screen's background):
        // its inside is a clear, only its edge rows and columns, where it may
        // blend with the clear colour, are drawn.
        const Element& bg = *first->element;
        const Color c = bg.body->color;
        if (x1 > x0 && y1 > y0) {
            gl::Enable(GL_SCISSOR_TEST);
            gl::Scissor(x0, y0, x1 - x0, y1 - y0);
            gl::ClearColor(std::min(c.r, 1.0f), std::min(c.g, 1.0f), std::min(c.b, 1.0f), 1);
            gl::Clear(GL_COLOR_BUFFER_BIT);
        }
        const bool wasCulling = culling_;
        const PixelRect wasCull = cull_;
        const int bx1 = box.x + box.w, by1 = box.y + box.h, ix1 = inside.x + inside.w,
                  iy1 = inside.y + inside.h;
        const PixelRect strips[] = {{box.x, box.y, box.w, inside.y - box.y},
                                    {box.x, iy1, box.w, by1 - iy1},
                                    {box.x, inside.y, inside.x - box.x, inside.h},
                                    {ix1, inside.y, bx1 - ix1, inside.h}};
        for (const PixelRect& strip : strips) {
            const int sx0 = std::max(whole.x, strip.x), sy0 = std::max(whole.y, strip.y);
            const int sx1 = std::min(whole.x + whole.w, strip.x + strip.w),
                      sy1 = std::min(whole.y + whole.h, strip.y + strip.h);
            if (sx1 <= sx0 || sy1 <= sy0) continue;
            culling_ = true;
            cull_ = {sx0, sy0, sx1 - sx0, sy1 - sy0};
            drawElement(engine, *first->element, first->shift);
            flush();
        }
        culling_ = wasCulling;
        cull_ = wasCull;
        ++first;
    }
    for (auto it = first; it != items.end(); ++it) {
        if (in && !(*in)[static_cast<size_t>(it - items.begin())]) continue;
        setClip(it->clip);
        drawElement(engine, *it->element, it->shift);
    }
    flush();
    culling_ = false;
    gl::Disable(GL_SCISSOR_TEST);
}

// Tells whether an element is a plain, opaque, upright rectangle large enough to be cleared
// instead of drawn. `box` is everything it may touch and `inside` the part it covers fully; they
// mean something only when the answer is true.
bool Renderer::clearsTheScene(const Element& e, const ClipRect& clip, PixelRect& box,
                              PixelRect& inside) const {
    if (clip.on || !e.body || !e.body->visible || e.body->shape != Shape::Rect || !e.body->picture.empty())
        return false;
    // Any other part would draw over the rectangle, a button may dim or fade it, and with an alpha
    // below 1 the clear colour would show through.
    if (e.text || e.particles || e.toggle || e.slider || e.button || e.body->color.a < 1.0f) return false;
    // A scissored clear cannot be turned.
    if (std::fmod(e.worldRotation().z, 360.0f) != 0) return false;
    const Vec3 s = e.worldScale(), p = e.worldPosition();
    const Vec2 c = toPixels({p.x, p.y});
    const Vec2 half{std::fabs(e.size.x * s.x) * 0.5f * ppu_, std::fabs(e.size.y * s.y) * 0.5f * ppu_};
    // Its edge is smoothed over 0.65 px: the pixels a pixel in from it are
    // covered whole, and it draws nothing two pixels out.
    const float x0 = c.x - half.x, y0 = c.y - half.y, x1 = c.x + half.x, y1 = c.y + half.y;
    // With edges at 10.3 and 500.6 the box runs from 8 to 503 and the inside from 12 to 499.
    box.x = static_cast<int>(std::floor(x0)) - 2;
    box.y = static_cast<int>(std::floor(y0)) - 2;
    box.w = static_cast<int>(std::ceil(x1)) + 2 - box.x;
    box.h = static_cast<int>(std::ceil(y1)) + 2 - box.y;
    inside.x = static_cast<int>(std::ceil(x0)) + 1;
    inside.y = static_cast<int>(std::ceil(y0)) + 1;
    inside.w = static_cast<int>(std::floor(x1)) - 1 - inside.x;
    inside.h = static_cast<int>(std::floor(y1)) - 1 - inside.y;
    // Worth it for a large one only.
    return inside.w > 64 && inside.h > 64;
}

// Draws a complete frame: moves the particles, then the scene and the television in full. While
// the renderer is not ready nothing happens, and the particles do not move either.
void Renderer::draw(Engine& engine, float dt) {
    if (!ready()) return;
    advanceParticles(engine.screenRoot(), dt);
    advanceParticles(engine.survivorRoot(), dt);
    drawWhole(engine);
}

// Sweeps the layout cache on frame numbers divisible by 120. A layout last used in frame 100
// survives a sweep at 120 (20 frames old) and goes in one at 240 (140 frames old).
void Renderer::forgetOldTexts() {
    // The layouts of elements not drawn for a while.
    if (frames_ % 120 == 0)
        for (auto it = textCache_.begin(); it != textCache_.end();)
            it = frames_ - it->second.lastFrame > 120 ? textCache_.erase(it) : std::next(it);
}

void Renderer::drawWhole(Engine& engine) {
    const IVec2 screen = engine.platform().screenSize();
    if (screen.x <= 0 || screen.y <= 0 || outputSize_.x <= 0 || outputSize_.y <= 0) return;
    ensureSceneTarget(screen);
    // The scene target is drawn at the camera as it is.
    anchorHere(engine);
    ++frames_;
    quads_ = 0;
    std::fill(std::begin(quadPixels_), std::end(quadPixels_), 0.0);
    std::vector<DrawItem> items;
    sceneItems(engine, items);
    // What each element draws, for the next frame drawn in part.
    measure(engine, items);
    drawn_.swap(measured_);
    drawMeasured(engine, items);
}

void Renderer::drawMeasured(Engine& engine, const std::vector<DrawItem>& items) {
    drawnValid_ = true;
    drawnSceneKey_ = sceneKey(engine);
    drawItems(engine, items, nullptr);
    if (passHook_) passHook_("scene");
    lastQuads_ = quads_;
    std::copy(std::begin(quadPixels_), std::end(quadPixels_), std::begin(lastQuadPixels_));
    sceneDrawn_ = true;
    lastFrame_ = Frame::Whole;

    forgetOldTexts();
    wholeFilter(engine);
    if (passHook_) passHook_("television");
}

void Renderer::wholeFilter(Engine& engine) {
    drawnKey_ = frameKey(engine);
    filterTime_ = static_cast<float>(std::fmod(engine.time(), 1000.0)) + 0.37f;
    filterPass(engine, outputFbo_, nullptr);
    keptValid_ = false;
    // Once the start-up's frames are out (its scan-line sweep drawn: a
    // browser's GPU process compiles between them), the programs of the
    // layers to come are made a frame at a time, not when the static first flashes.
    if (frames_ > 45) startAhead();
}

namespace {

// Where a looping effect's particles are drawn, in scene pixels; false when it has none.
bool sparkleBounds(const ParticleEffect& fx, float ppu, Vec2 origin, Vec2 half, PixelRect& out) {
    // Without particles `out` is not set, so callers look at the result first.
    if (fx.particles.empty()) return false;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Particle& p : fx.particles) {
        // The largest a spark is drawn (see drawParticles), and the edge's smoothing.
        const float r = std::max(1.0f, p.size * ppu) * 1.6f + 2;
        // The same transform as toPixels(), with the camera's values passed in.
        const float x = (p.pos.x - origin.x) * ppu + half.x, y = (p.pos.y - origin.y) * ppu + half.y;
        x0 = std::min(x0, x - r);
        y0 = std::min(y0, y - r);
        x1 = std::max(x1, x + r);
        y1 = std::max(y1, y + r);
    }
    out.x = static_cast<int>(std::floor(x0));
    out.y = static_cast<int>(std::floor(y0));
    out.w = static_cast<int>(std::ceil(x1)) - out.x;
    out.h = static_cast<int>(std::ceil(y1)) - out.y;
    return true;
}

// The smallest rectangle around both, including any gap between them.
PixelRect unite(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that merely share an edge count as touching: one ending at 10 and one starting at 10
// are joined.
bool touch(const PixelRect& a, const PixelRect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

int64_t areaOf(const PixelRect& r) {
    // Widened before the multiplication, so large rectangles do not overflow an int.
    return static_cast<int64_t>(r.w) * r.h;
}

// Places to redraw: overlapping ones united (each pixel drawn once), and with
// `slack`, those that a rectangle around both covers with at most that many
// pixels more; cut to the picture, empty ones dropped. Returns the pixels left.
int64_t mergeInside(std::vector<PixelRect>& dirty, IVec2 screen, int64_t slack) {
    // Starts over after each union, since the grown rectangle may now reach one that was already
    // compared. Each union removes an entry, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < dirty.size() && !merged; ++i)
            for (size_t j = i + 1; j < dirty.size(); ++j)
                if (touch(dirty[i], dirty[j]) ||
                    areaOf(unite(dirty[i], dirty[j])) - areaOf(dirty[i]) - areaOf(dirty[j]) <= slack) {
                    dirty[i] = unite(dirty[i], dirty[j]);
                    dirty.erase(dirty.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
    }
    // No two rectangles overlap any more at this point, so the sum counts each pixel once.
    int64_t area = 0;
    for (PixelRect& d : dirty) {
        const int x0 = std::max(0, d.x), y0 = std::max(0, d.y);
        const int x1 = std::min(screen.x, d.x + d.w), y1 = std::min(screen.y, d.y + d.h);
        d = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        area += static_cast<int64_t>(d.w) * d.h;
    }
    dirty.erase(
        std::remove_if(dirty.begin(), dirty.end(), [](const PixelRect& d) { return d.w <= 0 || d.h <= 0; }),
        dirty.end());
    return area;
}

}  // namespace

// The reverse of the mapping in filterPass(): which output pixels can change when a rectangle of
// the scene target does. If it is too small, old pixels remain around a moved element, so a
// stronger effect in the television shader calls for a wider margin here.
PixelRect Renderer::outputRectOf(Engine& engine, const PixelRect& sr) const {
    const TvFilter& f = engine.camera().filter;
    const PixelRect r = pictureRect(engine);
    const Vec2 d = engine.camera().design * ppu_;
    if (r.w <= 0 || r.h <= 0 || d.x <= 0 || d.y <= 0) return {};
    // Scene target pixels to the picture's coordinates (0..1 over the
    // layout's area): the screen sits in the target past the margin, at the camera's shift.
    const float ox = (static_cast<float>(sceneScreen_.x) - d.x) * 0.5f +
                     static_cast<float>(margin_ + shift_.x),
                oy = (static_cast<float>(sceneScreen_.y) - d.y) * 0.5f +
                     static_cast<float>(margin_ + shift_.y);
    // With a 1200 pixel screen, a 1080 pixel design and a margin of 25, ox is 85, so scene x 625
    // gives (625 - 85) / 1080 = 0.5, the middle of the picture.
    float u0 = (static_cast<float>(sr.x) - ox) / d.x, u1 = (static_cast<float>(sr.x + sr.w) - ox) / d.x;
    float v0 = (static_cast<float>(sr.y) - oy) / d.y, v1 = (static_cast<float>(sr.y + sr.h) - oy) / d.y;
    // An output pixel shows the scene a little away from itself: the tube's
    // curve (at most `bend`), the colour fringe, the glow's taps and the
    // linear filtering. Widen by all of them.
    float bend = 0;
    // Follows the shader's curve along a radius from the centre to the corner (0.7072, half the
    // diagonal of the unit square) and keeps the largest distance between a pixel and the place it
    // reads. Without curvature this comes out as 0.
    if (f.enabled) {
        const float k = f.curvature * 4;
        for (int i = 0; i <= 32; ++i) {
            const float rho = 0.7072f * static_cast<float>(i) / 32.0f;
            bend = std::max(bend, std::fabs(rho * (1 - (1 + k * rho * rho) / (1 + k * 0.25f))));
        }
    }
    const float outH = static_cast<float>(r.h);
    // 0.009 is the sum of the radial 0.006 and the horizontal 0.003 set in filterPass().
    const float fringe =
        f.enabled ? ((f.fringeOn ? std::max(0.0f, f.fringeStrength) : 0.0f) + f.presetFringe) * 0.009f * outH
                  : 0;
    // Three output pixels and four scene pixels are added to the curve and the fringe; the glow
    // reaches 2.5 scene pixels, so its taps are covered.
    const float mx = bend + (fringe + 3) / static_cast<float>(r.w) + 4 / d.x;
    const float my = bend + (fringe + 3) / outH + 4 / d.y;
    u0 -= mx, u1 += mx, v0 -= my, v1 += my;
    int x0 = r.x + static_cast<int>(std::floor(u0 * static_cast<float>(r.w)));
    int x1 = r.x + static_cast<int>(std::ceil(u1 * static_cast<float>(r.w)));
    int y0 = r.y + static_cast<int>(std::floor(v0 * outH));
    int y1 = r.y + static_cast<int>(std::ceil(v1 * outH));
    // Cut to the picture, so a partial pass does not paint over the bars.
    x0 = std::max(x0, r.x), y0 = std::max(y0, r.y);
    x1 = std::min(x1, r.x + r.w), y1 = std::min(y1, r.y + r.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The kept output is a copy of the finished picture that lasts between frames, so that partial
// frames can repaint pieces of it. It is sized like the output and shown pixel for pixel, so it
// needs no smoothing filter.
void Renderer::ensureKeptOutput() {
    if (keptFbo_ && keptSize_ == outputSize_) return;
    makeTarget(keptTex_, keptFbo_, outputSize_, GL_NEAREST);
    keptSize_ = outputSize_;
    // New storage holds no picture yet; keptNeedsWholeFilter() reads this right after the call.
    keptValid_ = false;
    boundTex_ = 0;
}

// The cheap frame for a scene where only loops and a reflection move: redraws the places of the
// sparkles and repaints the output there. Returns false when nothing had to be drawn and the
// output was left alone. It does not look for other changes among the elements; drawChanged() does
// that.
bool Renderer::drawAmbient(Engine& engine, float dt, bool sparkles) {
    if (!ready()) return false;
    const IVec2 screen = engine.platform().screenSize();
    if (!sceneDrawn_ || screen != sceneScreen_ || outputSize_.x <= 0 || outputSize_.y <= 0 ||
        !anchorHolds(engine)) {
        draw(engine, dt);
        return true;
    }
    // The boxes below are in scene pixels, so the transform has to be current before the effects
    // are visited.
    placeCamera(engine);

    // Every effect moves on; each looping one marks where it was and is now.
    std::vector<PixelRect> dirty;
    for (Element* root : {&engine.screenRoot(), &engine.survivorRoot()})
        root->visit(
            [&](Element& e) {
                // With `sparkles` off the effects stand still and only the reflection can cause a
                // new picture.
                if (!e.particles || !sparkles) return;
                ParticleEffect& fx = *e.particles;
                PixelRect before, after;
                const bool had = sparkleBounds(fx, ppu_, camOrigin_, sceneHalf_, before);
                // Between the two boxes on purpose: the old place has to be wiped and the new one
                // drawn.
                advanceEffect(fx, e, dt);
                const bool has = sparkleBounds(fx, ppu_, camOrigin_, sceneHalf_, after);
                // One rectangle for both places; if the effect has just appeared or just ended,
                // only one of them exists.
                if (had || has) dirty.push_back(had && has ? unite(before, after) : had ? before : after);
                if (has) {
                    // The next frame drawn in part redraws all the places the sparkles have been.
                    Drawn& d = drawn_[reinterpret_cast<uintptr_t>(&e)];
                    // The element's box has to grow before drawPieces(), which leaves out elements
                    // whose box lies outside the place being redrawn.
                    d.any = true;
                    d.x0 = std::min(d.x0, static_cast<float>(after.x));
                    d.y0 = std::min(d.y0, static_cast<float>(after.y));
                    d.x1 = std::max(d.x1, static_cast<float>(after.x + after.w));
                    d.y1 = std::max(d.y1, static_cast<float>(after.y + after.h));
                    d.hash = ~d.hash;
                }
            },
            false);
    mergeInside(dirty, sceneSize_);

    // Moved on before the reflection's camera is asked, as it is polled once per frame number.
    ++frames_;
    const bool wholeFilter = keptNeedsWholeFilter(engine);
    if (dirty.empty() && !wholeFilter) return false;

    if (!dirty.empty()) {
        std::vector<DrawItem> items;
        sceneItems(engine, items);
        drawPieces(engine, items, dirty);
    }
    // Goes into the kept picture, which still holds the parts that are not repainted.
    filterPass(engine, keptFbo_, wholeFilter ? nullptr : &dirty);
    keptValid_ = true;
    showKept();
    return true;
}

// Decides whether the kept picture can be repaired in places or has to be filtered whole. It also
// polls the reflection's camera, records its count and makes sure that the kept target exists, so
// it is called once per frame, ahead of filterPass().
bool Renderer::keptNeedsWholeFilter(Engine& engine) {
    // A new camera picture on the glass changes all of it.
    const TvFilter& f = engine.camera().filter;
    bool whole = false;
    if (f.enabled && f.reflectionOn && f.reflectionCamera) {
        // Polled first, so the count read next includes a frame that has just come in.
        liveTexture(f.reflectionCamera);
        const uint64_t u = live_[f.reflectionCamera].updates;
        if (u != reflUpdates_) whole = true;
        reflUpdates_ = u;
    }
    ensureKeptOutput();
    // keptValid_ is false after a whole frame went straight to the output, and after
    // ensureKeptOutput() made new storage.
    return whole || !keptValid_;
}

void Renderer::showKept() {
    gl::BindFramebuffer(GL_FRAMEBUFFER, outputFbo_);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::Viewport(0, 0, outputSize_.x, outputSize_.y);
    gl::UseProgram(copyProgram());
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, keptTex_);
    boundTex_ = 0;
    gl::Uniform1i(uCopyScene_, 0);
    gl::Uniform4f(uCopyRect_, 0, 0, 1, 1);
    gl::BindBuffer(GL_ARRAY_BUFFER, fullVbo_);
    for (unsigned i = 1; i < 6; ++i) gl::DisableVertexAttribArray(i);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl::DrawArrays(GL_TRIANGLES, 0, 6);
}

// Covers what changes the whole scene target without showing in the element hashes alone, such as
// the background colour and the scale. The camera's place is left to anchorHolds(), and the
// output's size is absent because the scene does not depend on it.
uint64_t Renderer::sceneKey(Engine& engine) const {
    uint64_t h = 1469598103934665603ull;
    const Camera& cam = engine.camera();
    const TvFilter& f = cam.filter;
    const IVec2 screen = engine.platform().screenSize();
    const float v[] = {cam.design.x,
                       cam.design.y,
                       engine.pixelsPerUnit(),
                       static_cast<float>(screen.x),
                       static_cast<float>(screen.y),
                       f.background.r,
                       f.background.g,
                       f.background.b};
    for (float x : v) mixFloat(h, x);
    return h;
}

// Covers what the television pass depends on apart from the scene itself. drawChanged() filters
// the whole picture again when it differs from the last whole pass.
uint64_t Renderer::frameKey(Engine& engine) const {
    uint64_t h = 1469598103934665603ull;
    const Camera& cam = engine.camera();
    const TvFilter& f = cam.filter;
    const IVec2 screen = engine.platform().screenSize();
    const IVec2 o = offsetPixels(engine);
    // The offset goes in as whole pixels, so a shake too small to move the picture by a pixel does
    // not cost a new pass.
    const float v[] = {cam.position.x,
                       cam.position.y,
                       static_cast<float>(o.x),
                       static_cast<float>(o.y),
                       cam.design.x,
                       cam.design.y,
                       engine.pixelsPerUnit(),
                       static_cast<float>(screen.x),
                       static_cast<float>(screen.y),
                       static_cast<float>(outputSize_.x),
                       static_cast<float>(outputSize_.y)};
    for (float x : v) mixFloat(h, x);
    for (float x : filterSettings(f)) mixFloat(h, x);
    // The address tells which camera is used; new frames from the same one are noticed through its
    // update count.
    mixWord(h, reinterpret_cast<uintptr_t>(f.reflectionCamera));
    for (char c : f.reflectionPicture) mixWord(h, static_cast<unsigned char>(c));
    // Another output framebuffer holds none of what was drawn so far.
    mixWord(h, outputFbo_);
    return h;
}

bool Renderer::drawChanged(Engine& engine, float dt) {
    damageRects_ = 0;
    damageArea_ = 0;
    if (!ready()) return false;
    advanceParticles(engine.screenRoot(), dt);
    advanceParticles(engine.survivorRoot(), dt);
    const IVec2 screen = engine.platform().screenSize();
    if (screen.x <= 0 || screen.y <= 0 || outputSize_.x <= 0 || outputSize_.y <= 0) return false;
    const TvFilter& f = engine.camera().filter;
    // A frame with the television over all of it goes straight to the
    // output: the kept picture is brought up to it by the next frame drawn in
    // part (the television over all of it), so a run of them (a camera
    // shake, the first frames of a screen) costs no copy each.
    auto whole = [&] {
        drawWhole(engine);
        return false;
    };
    // A new screen size or scale, the camera moved to another place or
    // shaken further than the scene target's margin: the whole scene changes.
    lastFrame_ = Frame::Whole;
    if (!drawnValid_ || !sceneDrawn_ || screen != sceneScreen_ || sceneKey(engine) != drawnSceneKey_ ||
        !anchorHolds(engine))
        return whole();

    // A new frame: each camera is polled once in it, while it is measured.
    ++frames_;
    quads_ = 0;
    std::fill(std::begin(quadPixels_), std::end(quadPixels_), 0.0);
    std::vector<DrawItem> items;
    sceneItems(engine, items);
    measure(engine, items);
    // Each element whose quads changed, came or went: where it was and where it is.
    std::vector<PixelRect> dirty;
    auto add = [&](const Drawn& d) {
        if (!d.any) return;
        // A pixel more on each side for the edge's smoothing and the rounding of the rasteriser.
        const int x0 = static_cast<int>(std::floor(d.x0)) - 1, y0 = static_cast<int>(std::floor(d.y0)) - 1;
        const int x1 = static_cast<int>(std::ceil(d.x1)) + 1, y1 = static_cast<int>(std::ceil(d.y1)) + 1;
        dirty.push_back({x0, y0, x1 - x0, y1 - y0});
    };
    for (const auto& [id, now] : measured_) {
        auto was = drawn_.find(id);
        if (was == drawn_.end()) {
            add(now);
        } else if (was->second.hash != now.hash) {
            add(was->second);
            add(now);
        }
    }
    for (const auto& [id, was] : drawn_)
        if (!measured_.count(id)) add(was);
    drawn_.swap(measured_);
    const int64_t area = mergeInside(dirty, sceneSize_);
    // Most of the picture changed: one whole frame costs less than the pieces
    // (the elements just measured are what it draws).
    if (area * 10 > static_cast<int64_t>(screen.x) * screen.y * 6) {
        drawMeasured(engine, items);
        return false;
    }
    // Static changes every pixel of every frame; a camera shifted, a filter
    // setting or the output's size changes all of the television, but not the
    // scene under it: that is drawn again only where it changed.
    if (f.staticOn || frameKey(engine) != drawnKey_) {
        drawPieces(engine, items, dirty);
        lastQuads_ = quads_;
        std::copy(std::begin(quadPixels_), std::end(quadPixels_), std::begin(lastQuadPixels_));
        wholeFilter(engine);
        forgetOldTexts();
        damageRects_ = dirty.size();
        damageArea_ = area;
        lastFrame_ = Frame::SceneKept;
        return false;
    }

    const bool wholeFilter = keptNeedsWholeFilter(engine);
    drawPieces(engine, items, dirty);
    lastQuads_ = quads_;
    std::copy(std::begin(quadPixels_), std::end(quadPixels_), std::begin(lastQuadPixels_));
    if (!dirty.empty() || wholeFilter) filterPass(engine, keptFbo_, wholeFilter ? nullptr : &dirty);
    keptValid_ = true;
    showKept();
    forgetOldTexts();
    damageRects_ = dirty.size();
    damageArea_ = area;
    lastFrame_ = Frame::InPart;
    return true;
}

// Reads the finished output into an image, top row first. Returns false when the renderer is not
// ready or the output has no size. ReadPixels waits for the GPU to finish, so this is slow.
bool Renderer::readOutput(ImageRgba& out) {
    if (!ready() || outputSize_.x <= 0 || outputSize_.y <= 0) return false;
    gl::BindFramebuffer(GL_FRAMEBUFFER, outputFbo_);
    out.width = outputSize_.x;
    out.height = outputSize_.y;
    std::vector<uint8_t> rows(static_cast<size_t>(out.width) * out.height * 4);
    gl::ReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    out.pixels.resize(rows.size());
    const size_t stride = static_cast<size_t>(out.width) * 4;
    // GL delivers the bottom row first, so the rows are turned over: in an image 4 high, row 0
    // comes from row 3.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(&out.pixels[static_cast<size_t>(y) * stride],
                    &rows[static_cast<size_t>(out.height - 1 - y) * stride], stride);
    return true;
}

}  // namespace eng
