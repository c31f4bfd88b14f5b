// SDL2_mixer backend of AudioOut. The sounds are rendered by the synthesiser
// at start-up and handed to the mixer as raw chunks in the device's own format
// (44.1 kHz, 16-bit stereo), so no file is read and nothing is resampled.
// The music is a chunk looping forever on a reserved channel rather than a
// Mix_Music stream: a chunk loops sample-exactly, where a decoded stream may
// leave a gap at the loop point.
#include "engine/audio/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/Synth.h"

namespace eng {

namespace {

constexpr int kMusicChannel = 0;
constexpr int kChannelCount = 17;  // the music channel and sixteen for overlapping effects

int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

class SdlAudio : public AudioOut {
public:
    ~SdlAudio() override {
        // The mixer's channel calls are only valid while it is open.
        if (opened_) {
            Mix_HaltChannel(-1);
            for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
            Mix_CloseAudio();
        }
        chunks_.clear();
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open(std::string& error) {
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
        if (!Mix_QuerySpec(&rate, &format, &channels) || rate != synth::kSampleRate || format != AUDIO_S16SYS ||
            channels != synth::kChannels) {
            // Raw chunks in another format would play at the wrong speed.
            error = "audio device opened in an unexpected format";
            return false;
        }
        Mix_AllocateChannels(kChannelCount);
        Mix_ReserveChannels(1);  // channel 0 is the music's; effects take the others
        sounds_ = synth::renderAll();
        for (auto& stored : sounds_) {
            Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(stored.pcm.data()),
                                                 static_cast<Uint32>(stored.pcm.size() * sizeof(int16_t)));
            if (!chunk) {
                error = std::string("could not load sound ") + stored.name + ": " + Mix_GetError();
                return false;
            }
            chunks_[stored.name] = chunk;
        }
        return true;
    }

    void playEffect(std::string_view name, float volume) override {
        Mix_Chunk* chunk = find(name);
        if (!chunk || name == "music") return;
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
        setMusicVolume(volume);
        if (musicPlaying() && name == music_) return;
        Mix_Chunk* chunk = find(name);
        if (!chunk) return;
        Mix_HaltChannel(kMusicChannel);
        if (Mix_PlayChannel(kMusicChannel, chunk, -1) >= 0) music_ = std::string(name);
    }

    void setMusicVolume(float volume) override { Mix_Volume(kMusicChannel, mixVolume(volume)); }

    void stopMusic() override {
        Mix_HaltChannel(kMusicChannel);
        music_.clear();
    }

    bool musicPlaying() const override { return !music_.empty() && Mix_Playing(kMusicChannel) != 0; }

private:
    Mix_Chunk* find(std::string_view name) const {
        auto it = chunks_.find(name);
        return it == chunks_.end() ? nullptr : it->second;
    }

    bool initialised_ = false, opened_ = false;
    // The chunks point into these buffers, which are never touched after loading.
    std::vector<synth::Sound> sounds_;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    std::string music_;
};

}  // namespace

std::unique_ptr<AudioOut> createSdlAudio(std::string& error) {
    auto audio = std::make_unique<SdlAudio>();
    if (!audio->open(error)) return nullptr;
    return audio;
}

}  // namespace eng
