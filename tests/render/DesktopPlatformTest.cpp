// The desktop backend on SDL's off-screen video driver: the window's shape,
// the pointer mapped through the letterbox to the game's pixels, touch-emulated
// mouse events ignored, the back key and the keys of keyboard play, full
// screen, and the system language.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/Engine.h"
#include "engine/desktop/DesktopPlatform.h"
#include "engine/render/Renderer.h"

// The window tests open SDL's video with Mesa, which keeps a few small allocations
// in modules it loads and unloads at run time (so no suppression can name them).
// In the sanitizer build this one binary does not count leaks; the rest still do.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

TEST(DesktopLanguage, LocaleValuesGiveTwoLetterCodes) {
    struct Case {
        const char* value;
        const char* code;
    };
    const Case cases[] = {{"fr_FR.UTF-8", "fr"}, {"de_DE", "de"}, {"es_ES@euro", "es"},
                          {"en", "en"},          {"C", ""},       {"POSIX", ""},
                          {"C.UTF-8", ""},       {"", ""}};
    for (auto& c : cases) EXPECT_EQ(eng::languageFromLocale(c.value), c.code) << c.value;
}

TEST(DesktopLanguage, FirstSetOfLcAllLcMessagesLang) {
    struct Case {
        const char *all, *messages, *lang, *code;
    };
    const Case cases[] = {{"fr_FR.UTF-8", "de_DE", "es_ES", "fr"},
                          {nullptr, "de_DE.UTF-8", "es_ES", "de"},
                          {"", "", "es_ES.UTF-8", "es"},
                          {nullptr, nullptr, nullptr, ""}};
    for (auto& c : cases) {
        auto set = [](const char* var, const char* v) {
            if (v)
                setenv(var, v, 1);
            else
                unsetenv(var);
        };
        set("LC_ALL", c.all);
        set("LC_MESSAGES", c.messages);
        set("LANG", c.lang);
        EXPECT_EQ(eng::systemLanguageFromEnvironment(), c.code);
    }
}

class DesktopWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        eng::DesktopOptions o;
        o.storePath = ::testing::TempDir() + "vulmek_desktop_test.json";
        o.camera = false;
        o.audio = false;
        o.dataRoot = VULMEK_SOURCE_DIR;
        platform = std::make_unique<eng::DesktopPlatform>(o);
        std::string error;
        if (!platform->open(error)) GTEST_SKIP() << "no off-screen SDL window here: " << error;
        engine =
            std::make_unique<eng::Engine>(*platform, registry, std::vector<eng::ScreenInfo>{{0, "T", ""}});
        engine->setScreenBuilder(
            [](eng::Engine&, const eng::ScreenInfo&) { return std::make_unique<eng::Element>("T"); });
        engine->boot(0);
        platform->setResolution(720, 1600, true);
    }
    void TearDown() override {
        engine.reset();
        platform.reset();
        unsetenv("SDL_VIDEODRIVER");
    }
    void push(SDL_Event ev) { SDL_PushEvent(&ev); }
    SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.which = which;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = x;
        ev.button.y = y;
        return ev;
    }
    eng::PointerFrame step() {
        platform->pumpEvents(*engine);
        platform->beginFrame();
        return platform->pointer();
    }

    eng::BehaviourRegistry registry;
    std::unique_ptr<eng::DesktopPlatform> platform;
    std::unique_ptr<eng::Engine> engine;
};

TEST_F(DesktopWindow, PortraitWindowAndTheGamesFullScreenRequestLeavesItAlone) {
    const eng::IVec2 out = platform->renderer().outputSize();
    EXPECT_NEAR(static_cast<double>(out.y) / out.x, 19.5 / 9, 0.02);
    EXPECT_TRUE(platform->fullscreen()) << "the game asked for it";
    EXPECT_FALSE(platform->windowFullscreen()) << "the player decides on a desktop";
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.scancode = SDL_SCANCODE_F11;
    push(f11);
    step();
    EXPECT_TRUE(platform->windowFullscreen());
}

TEST_F(DesktopWindow, ALandscapeResolutionIsTurnedUprightForThePortraitWindow) {
    platform->setResolution(1371, 771, true);
    EXPECT_EQ(platform->screenSize(), (eng::IVec2{771, 1371}));
    platform->setResolution(771, 1714, true);
    EXPECT_EQ(platform->screenSize(), (eng::IVec2{771, 1714}));
    // The display itself is reported as it is.
    const eng::IVec2 native = platform->nativeDisplaySize();
    SDL_Rect bounds{};
    SDL_GetDisplayBounds(0, &bounds);
    EXPECT_EQ(native, (eng::IVec2{bounds.w, bounds.h}));
}

TEST_F(DesktopWindow, MouseMapsThroughTheLetterboxAndEmulatedTouchIsIgnored) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &ww, &wh);
    const eng::PixelRect r = platform->renderer().pictureRect(*engine);
    ASSERT_GT(r.w, 0);
    // The middle of the window is the middle of the game's screen; its top-left corner of the picture is (0,
    // 1600).
    push(mouse(SDL_MOUSEBUTTONDOWN, ww / 2, wh / 2));
    auto p = step();
    EXPECT_TRUE(p.down);
    EXPECT_TRUE(p.held);
    EXPECT_NEAR(p.position.x, 360, 720.0 / r.w + 0.5);
    EXPECT_NEAR(p.position.y, 800, 1600.0 / r.h + 0.5);
    push(mouse(SDL_MOUSEBUTTONUP, r.x, wh - r.y - r.h));
    p = step();
    EXPECT_TRUE(p.up);
    EXPECT_FALSE(p.held);
    EXPECT_NEAR(p.position.x, 0, 1.0);
    EXPECT_NEAR(p.position.y, 1600, 1.0);
    // A touch arrives twice (finger and emulated mouse): only the finger counts.
    push(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    p = step();
    EXPECT_FALSE(p.down);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    push(finger);
    p = step();
    EXPECT_TRUE(p.down);
    EXPECT_NEAR(p.position.x, 360, 2.0);
    EXPECT_FALSE(step().down) << "down lasts one frame";
}

TEST_F(DesktopWindow, TheWheelScrollsForOneFrameTowardsAListsEndWhenTurnedDown) {
    const int screenH = platform->screenSize().y;
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = -2;  // two notches towards the player
    w.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    push(w);
    auto p = step();
    EXPECT_NEAR(p.wheel, 2 * screenH / 14.0f, 1.0f);
    EXPECT_EQ(step().wheel, 0) << "one frame only";
    // A "natural" touchpad reports flipped: the same gesture reads the same way.
    w.wheel.y = 2;
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    push(w);
    EXPECT_NEAR(step().wheel, 2 * screenH / 14.0f, 1.0f);
    w.wheel.which = SDL_TOUCH_MOUSEID;  // emulated from a touch: the finger already scrolls
    push(w);
    EXPECT_EQ(step().wheel, 0);
}

TEST_F(DesktopWindow, AcBackIsTheBackKeyForOneFrame) {
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    push(k);
    step();
    EXPECT_TRUE(platform->backKey());
    EXPECT_TRUE(platform->keysDown().empty());
    step();
    EXPECT_FALSE(platform->backKey());
}

TEST_F(DesktopWindow, TheKeysOfKeyboardPlayForOneFrame) {
    struct Case {
        SDL_Scancode code;
        Uint16 mod;
        std::optional<eng::Key> key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_TAB, KMOD_NONE, eng::Key::Tab},
        {SDL_SCANCODE_TAB, KMOD_LSHIFT, eng::Key::ShiftTab},
        {SDL_SCANCODE_LEFT, KMOD_NONE, eng::Key::Left},
        {SDL_SCANCODE_RIGHT, KMOD_NONE, eng::Key::Right},
        {SDL_SCANCODE_UP, KMOD_NONE, eng::Key::Up},
        {SDL_SCANCODE_DOWN, KMOD_NONE, eng::Key::Down},
        {SDL_SCANCODE_RETURN, KMOD_NONE, eng::Key::Enter},
        {SDL_SCANCODE_KP_ENTER, KMOD_NONE, eng::Key::Enter},
        // Escape is the keyboard's own, not the device back key (a play screen asks first).
        {SDL_SCANCODE_ESCAPE, KMOD_NONE, eng::Key::Escape},
        // Alt+Enter switches fullscreen; it is no Enter.
        {SDL_SCANCODE_RETURN, KMOD_LALT, std::nullopt},
    };
    for (const Case& c : cases) {
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.scancode = c.code;
        k.key.keysym.mod = c.mod;
        push(k);
        step();
        EXPECT_FALSE(platform->backKey()) << c.code;
        if (c.key) {
            ASSERT_EQ(platform->keysDown().size(), 1u) << c.code;
            EXPECT_EQ(platform->keysDown()[0], *c.key) << c.code;
        } else {
            EXPECT_TRUE(platform->keysDown().empty()) << c.code;
        }
        step();
        EXPECT_TRUE(platform->keysDown().empty()) << c.code;
        if (platform->fullscreen()) {
            push(k);  // Alt+Enter again: back to the window
            step();
        }
    }
    // A key held down repeats in SDL; a repeat is not another move.
    SDL_Event held{};
    held.type = SDL_KEYDOWN;
    held.key.keysym.scancode = SDL_SCANCODE_LEFT;
    held.key.repeat = 1;
    push(held);
    step();
    EXPECT_TRUE(platform->keysDown().empty());
}

}  // namespace
