// SDL2_mixer backend of AudioOut. The sounds are rendered by the synthesiser
// at start-up and handed to the mixer as raw chunks in the device's own format
// (44.1 kHz, 16-bit stereo), so no file is read and nothing is resampled.
// The effects are rendered while the device opens; the music, a third of a
// second of synthesis, on a background thread that touches nothing but its
// own buffer: the game's thread takes the finished buffer over (under the
// mutex, once the atomic flag says it is there) and makes every mixer call.
// The music is a chunk looping forever on a reserved channel rather than a
// Mix_Music stream: a chunk loops sample-exactly, where a decoded stream may
// leave a gap at the loop point.
//
// At the game's exit the sound does not wait for the device to drain (SDL's
// close sleeps two buffers, some 50 ms, and the driver may add its own): the
// mix fades to silence within the next buffer and the device, silent, is left
// to the system to close with the process (endForExit).
#include "engine/audio/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/audio/Synth.h"

namespace eng {

namespace {

constexpr int kMusicChannel = 0;
constexpr int kChannelCount = 17;             // the music channel and sixteen for overlapping effects
constexpr std::string_view kMusic = "music";  // the one sound made in the background

int mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// ALSA prints every step of a failed probe to stderr through its error handler.
// SDL loads the library itself when it probes; loading it first (the same copy)
// lets the game give it a handler that says nothing. Without ALSA there is
// nothing to quieten.
void alsaSaysNothing(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(ErrorHandler);
    static void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);  // kept for the whole run
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&alsaSaysNothing);
}

class SdlAudio : public SdlAudioOut {
  public:
    ~SdlAudio() override {
        // The music may still be being made: ask it to give up, and wait.
        stopRequested_.store(true, std::memory_order_relaxed);
        if (background_.joinable()) background_.join();
        // The mixer's channel calls are only valid while it is open.
        if (opened_) {
            // (Under the device's lock: after these the mixer neither reads a
            // chunk nor calls back into this object.)
            Mix_HaltChannel(-1);
            Mix_SetPostMix(nullptr, nullptr);
            for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
            if (!leftForExit_) Mix_CloseAudio();
        }
        chunks_.clear();
        if (initialised_ && !leftForExit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool endForExit() override {
        if (!opened_ || leftForExit_) return leftForExit_;
        leftForExit_ = true;
        std::unique_lock<std::mutex> lock(fadeMutex_);
        fade_.store(kFadeAsked, std::memory_order_release);
        // One buffer is some 23 ms; a device that does not play (paused, or
        // stuck) is silent already and keeps nobody waiting for long.
        return fadeDone_.wait_for(lock, std::chrono::milliseconds(120),
                                  [this] { return fade_.load(std::memory_order_acquire) == kFaded; });
    }

    void observeOutput(std::function<void(const int16_t*, size_t)> observer) override {
        std::lock_guard<std::mutex> lock(observerMutex_);
        observer_ = std::move(observer);
    }

    bool open(std::string& error, SdlAudioOptions options) {
        if (!options.verbose) quietAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("no audio: ") + SDL_GetError();
            return false;
        }
        initialised_ = true;
        // No allowed changes: SDL converts to whatever the hardware wants, and
        // the mixer keeps the format the chunks are rendered in.
        if (Mix_OpenAudioDevice(synth::kSampleRate, AUDIO_S16SYS, synth::kChannels, 1024, nullptr, 0) != 0) {
            error = std::string("no audio device: ") + Mix_GetError();
            return false;
        }
        opened_ = true;
        int rate = 0, channels = 0;
        Uint16 format = 0;
        if (!Mix_QuerySpec(&rate, &format, &channels) || rate != synth::kSampleRate ||
            format != AUDIO_S16SYS || channels != synth::kChannels) {
            // Raw chunks in another format would play at the wrong speed.
            error = "audio device opened in an unexpected format";
            return false;
        }
        Mix_SetPostMix(&SdlAudio::afterMix, this);
        Mix_AllocateChannels(kChannelCount);
        Mix_ReserveChannels(1);  // channel 0 is the music's; effects take the others
        // The effects first, here: together they take a few milliseconds, and
        // the game may play one from its very first frame.
        for (const auto& name : synth::soundNames())
            if (name != kMusic && !load(synth::render(name), error)) return false;
        try {
            background_ = std::thread([this, before = std::move(options.beforeBackground)] {
                if (before) before();
                synth::Sound music = synth::render(kMusic, &stopRequested_);
                std::lock_guard<std::mutex> lock(mutex_);
                finished_ = std::move(music);
                finishedFlag_.store(true, std::memory_order_release);
            });
        } catch (const std::system_error&) {
            // No thread to be had: make the music here, as the start-up always did.
            if (!load(synth::render(kMusic), error)) return false;
        }
        return true;
    }

    void update() override {
        if (background_.joinable() && finishedFlag_.load(std::memory_order_acquire)) takeOver();
    }

    bool loading() const override { return background_.joinable(); }

    void finishLoading() override {
        if (background_.joinable()) takeOver();
    }

    void playEffect(std::string_view name, float volume) override {
        update();
        // An effect with no buffer is skipped: an unknown name, or the music,
        // which is no effect. (Every effect's buffer exists once the device is
        // open; an effect made later would likewise be skipped when asked for
        // in the first frames, before its buffer existed.)
        Mix_Chunk* chunk = find(name);
        if (!chunk || name == kMusic) return;
        // The volume is set on a free channel before the effect starts on
        // it: set after, the mixer could already have played its first
        // samples at the level of the channel's previous effect. With every
        // channel busy the new effect is dropped: over sixteen effects at
        // once it would not be heard anyway.
        for (int channel = kMusicChannel + 1; channel < kChannelCount; ++channel) {
            if (Mix_Playing(channel)) continue;
            Mix_Volume(channel, mixVolume(volume));
            Mix_PlayChannel(channel, chunk, 0);
            return;
        }
    }

    void playMusic(std::string_view name, float volume) override {
        update();
        setMusicVolume(volume);
        if (musicPlaying() && name == music_) return;
        Mix_Chunk* chunk = find(name);
        if (!chunk) {
            // Still being made: it starts, at the volume set by then, as soon
            // as update() takes its buffer over. Until then it counts as
            // playing, so asking for it again does not restart anything.
            if (name == kMusic && loading()) {
                Mix_HaltChannel(kMusicChannel);
                music_ = std::string(name);
                waiting_ = true;
            }
            return;
        }
        Mix_HaltChannel(kMusicChannel);
        waiting_ = false;
        if (Mix_PlayChannel(kMusicChannel, chunk, -1) >= 0) music_ = std::string(name);
    }

    void setMusicVolume(float volume) override { Mix_Volume(kMusicChannel, mixVolume(volume)); }

    void stopMusic() override {
        Mix_HaltChannel(kMusicChannel);
        music_.clear();
        waiting_ = false;
    }

    bool musicPlaying() const override {
        return !music_.empty() && (waiting_ || Mix_Playing(kMusicChannel) != 0);
    }

  private:
    // The device's thread, after the mixer made a buffer: once the exit asked
    // for it, that buffer fades linearly to nothing and every one after is silent.
    static void afterMix(void* self, Uint8* stream, int bytes) {
        auto& a = *static_cast<SdlAudio*>(self);
        auto* samples = reinterpret_cast<int16_t*>(stream);
        const size_t count = static_cast<size_t>(std::max(0, bytes)) / sizeof(int16_t);
        const int fade = a.fade_.load(std::memory_order_acquire);
        if (fade == kFaded) {
            std::memset(stream, 0, static_cast<size_t>(std::max(0, bytes)));
        } else if (fade == kFadeAsked) {
            const size_t frames = count / synth::kChannels;
            for (size_t f = 0; f < frames; ++f) {
                const float k = 1.0f - static_cast<float>(f + 1) / static_cast<float>(frames);
                for (int c = 0; c < synth::kChannels; ++c) {
                    int16_t& v = samples[f * synth::kChannels + static_cast<size_t>(c)];
                    v = static_cast<int16_t>(std::lround(static_cast<float>(v) * k));
                }
            }
            {
                std::lock_guard<std::mutex> lock(a.fadeMutex_);
                a.fade_.store(kFaded, std::memory_order_release);
            }
            a.fadeDone_.notify_all();
        }
        std::lock_guard<std::mutex> lock(a.observerMutex_);
        if (a.observer_) a.observer_(samples, count);
    }

    Mix_Chunk* find(std::string_view name) const {
        auto it = chunks_.find(name);
        return it == chunks_.end() ? nullptr : it->second;
    }

    // Keeps the sound and gives the mixer a chunk over its samples. A sound
    // with no samples (rendering gave up) gets no chunk and stays silent.
    bool load(synth::Sound sound, std::string& error) {
        if (sound.pcm.empty()) return true;
        sounds_.push_back(std::move(sound));
        synth::Sound& stored = sounds_.back();
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(stored.pcm.data()),
                                             static_cast<Uint32>(stored.pcm.size() * sizeof(int16_t)));
        if (!chunk) {
            error = std::string("could not load sound ") + stored.name + ": " + Mix_GetError();
            sounds_.pop_back();
            return false;
        }
        chunks_[stored.name] = chunk;
        return true;
    }

    // Game thread: waits for the background thread (finished already, when
    // called from update()), loads its sound and starts the music if it was
    // asked for in the meantime.
    void takeOver() {
        background_.join();
        std::optional<synth::Sound> music;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            music = std::move(finished_);
            finished_.reset();
        }
        std::string ignored;  // no chunk: the music stays silent, as a failed device would
        if (music) load(std::move(*music), ignored);
        if (!waiting_) return;
        waiting_ = false;
        Mix_Chunk* chunk = find(music_);
        if (!chunk || Mix_PlayChannel(kMusicChannel, chunk, -1) < 0) music_.clear();
    }

    bool initialised_ = false, opened_ = false;
    bool leftForExit_ = false;  // endForExit(): the device stays open for the process's end
    static constexpr int kPlaying = 0, kFadeAsked = 1, kFaded = 2;
    std::atomic<int> fade_{kPlaying};
    std::mutex fadeMutex_;
    std::condition_variable fadeDone_;
    std::mutex observerMutex_;
    std::function<void(const int16_t*, size_t)> observer_;  // tests: the output as it leaves the mixer
    // The chunks point into these buffers, which are never touched after
    // loading (a list: adding one moves no other).
    std::list<synth::Sound> sounds_;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    std::string music_;     // the track playing, or waiting for its sound
    bool waiting_ = false;  // music_ is asked for but its sound is still being made

    // Shared with the background thread; it writes finished_ once, under the
    // mutex, then raises finishedFlag_.
    std::thread background_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> finishedFlag_{false};
    std::mutex mutex_;
    std::optional<synth::Sound> finished_;
};

}  // namespace

std::unique_ptr<SdlAudioOut> createSdlAudio(std::string& error, SdlAudioOptions options) {
    auto audio = std::make_unique<SdlAudio>();
    if (!audio->open(error, std::move(options))) return nullptr;
    return audio;
}

}  // namespace eng
