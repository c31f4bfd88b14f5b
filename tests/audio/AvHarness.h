// A real engine on the headless platform for the sound and presentation
// classes, with the two fakes at the platform seam: an audio output that
// records what it is asked to play, and a camera service with a chosen list
// of devices. Screens are built from layout JSON given per screen name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/audio/AudioOut.h"
#include "engine/camera/CameraSource.h"
#include "engine/headless/HeadlessPlatform.h"
#include "shell/audio/AudioPresentation.h"

namespace avtest {

struct AudioCall {
    std::string what;  // "effect", "music", "musicVolume", "stop"
    std::string name;
    float volume = 0;
};

class RecordingAudio : public eng::AudioOut {
  public:
    std::vector<AudioCall> calls;
    std::string music;
    float musicVolume = -1;

    void playEffect(std::string_view name, float volume) override {
        calls.push_back({"effect", std::string(name), volume});
    }
    void playMusic(std::string_view name, float volume) override {
        calls.push_back({"music", std::string(name), volume});
        music = std::string(name);
        musicVolume = volume;
    }
    void setMusicVolume(float volume) override {
        calls.push_back({"musicVolume", "", volume});
        musicVolume = volume;
    }
    void stopMusic() override {
        calls.push_back({"stop", "", 0});
        music.clear();
    }
    bool musicPlaying() const override { return !music.empty(); }

    std::vector<AudioCall> effects() const {
        std::vector<AudioCall> out;
        for (auto& c : calls)
            if (c.what == "effect") out.push_back(c);
        return out;
    }
    int count(const std::string& what) const {
        int n = 0;
        for (auto& c : calls) n += c.what == what;
        return n;
    }
};

class FakeCamera : public eng::CameraSource {
  public:
    std::vector<eng::CameraDevice> list;
    std::vector<std::string> opened;
    bool openWorks = true;
    std::vector<eng::CameraDevice> devices() override { return list; }
    bool open(const std::string& name) override {
        opened.push_back(name);
        return openWorks;
    }
    void close() override {}
    bool latestFrame(std::vector<uint8_t>&, int&, int&) override { return false; }
};

class AvPlatform : public eng::HeadlessPlatform {
  public:
    using eng::HeadlessPlatform::HeadlessPlatform;
    FakeCamera* cameraSource = nullptr;
    eng::CameraSource* camera() override { return cameraSource; }
};

// Screens of the test: numbers and names as in the game where it matters.
inline std::vector<eng::ScreenInfo> screens() {
    return {{0, "Preload", ""},     {1, "Accueil", ""},     {2, "Options", ""},        {3, "EasyGrid", ""},
            {4, "NotEasyGrid", ""}, {5, "EasyGrid2nd", ""}, {6, "NotEasyGrid2nd", ""}, {7, "Mode", ""}};
}

// The two players as the first screen carries them.
inline const char* kPlayers = R"([
    { "name": "SoundScript", "tag": "soundmanager", "behaviours": ["AudioSource", "SoundScript"] },
    { "name": "Soundtrack", "tag": "audiosource",
      "behaviours": [{ "class": "AudioSource", "fields": { "clip": "music", "loop": true, "playOnAwake": true } },
                     "Soundtrack"] } ])";

struct Harness {
    eng::MemoryStoreBackend* store;
    AvPlatform platform;
    RecordingAudio audio;
    eng::BehaviourRegistry registry;
    std::map<std::string, std::string> layouts;  // screen name -> JSON array of elements
    std::vector<eng::LayoutError> errors;
    std::unique_ptr<eng::Engine> engine;

    explicit Harness(eng::StoreMap saved = firstRunVolumes(), uint64_t seed = 0x5eed)
        : store(new eng::MemoryStoreBackend), platform(std::unique_ptr<eng::StoreBackend>(store)) {
        store->saved = std::move(saved);
        platform.echoLog = false;
        platform.audioOut = &audio;
        vulmek::registerAudioPresentation(registry);
        layouts["Preload"] = kPlayers;
        engine = std::make_unique<eng::Engine>(platform, registry, screens(), seed);
        engine->setScreenBuilder(
            [this](eng::Engine&, const eng::ScreenInfo& s) -> std::unique_ptr<eng::Element> {
                auto it = layouts.find(s.name);
                const std::string text = "{\"screen\": \"" + s.name + "\", \"elements\": " +
                                         (it == layouts.end() ? std::string("[]") : it->second) + "}";
                return eng::buildLayoutFromText(text, registry, s.name + ".json", errors);
            });
    }

    static eng::StoreMap firstRunVolumes() { return {{"volume", 0.3f}, {"volumesound", 0.3f}}; }

    void boot(int screen = 0) {
        engine->boot(screen);
        engine->frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame();
    }
    // Loads a screen and runs the frame in which it starts.
    void go(const std::string& name) {
        engine->loadScreen(name);
        engine->frame();  // applies the load at its end
        engine->frame();  // the new screen starts
    }
};

}  // namespace avtest
