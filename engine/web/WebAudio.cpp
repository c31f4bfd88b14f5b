// The JavaScript side keeps its state on Module.vulmekAudio.
#include "engine/web/WebAudio.h"

#include <emscripten.h>

#include <string>

#include "engine/audio/Synth.h"

namespace eng {

namespace {

EM_JS(int, vulmek_audio_init, (), {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) {
        console.info("vulmek: no Web Audio in this browser; the game is silent");
        return 0;
    }
    var a = { ctx: new AC({ latencyHint: "interactive" }), buffers: {}, music: null, musicGain: null,
              unlocked: false, hidden: document.hidden };
    Module.vulmekAudio = a;
    var resume = function() {
        if (!a.hidden && a.ctx.state !== "running") a.ctx.resume().catch(function(e) {
            console.info("vulmek: audio not resumed yet: " + e);
        });
    };
    var unlock = function() {
        a.unlocked = true;
        resume();
    };
    // The first gesture starts the sound; later ones resume it if the browser suspended it.
    ["touchend", "pointerup", "mousedown", "keydown"].forEach(function(t) {
        window.addEventListener(t, unlock, { capture: true, passive: true });
    });
    document.addEventListener("visibilitychange", function() {
        a.hidden = document.hidden;
        if (a.hidden) a.ctx.suspend().catch(function() {});
        else if (a.unlocked) resume();
    });
    return 1;
});

EM_JS(void, vulmek_audio_add, (const char* name, const short* pcm, int frames, int rate), {
    var a = Module.vulmekAudio;
    var buf = a.ctx.createBuffer(2, Math.max(1, frames), rate);
    var l = buf.getChannelData(0), r = buf.getChannelData(1);
    var base = pcm >> 1;
    for (var i = 0; i < frames; i++) {
        l[i] = HEAP16[base + 2 * i] / 32768;
        r[i] = HEAP16[base + 2 * i + 1] / 32768;
    }
    a.buffers[UTF8ToString(name)] = buf;
});

EM_JS(void, vulmek_audio_effect, (const char* name, float volume), {
    var a = Module.vulmekAudio;
    var buf = a && a.buffers[UTF8ToString(name)];
    if (!buf) return;
    var src = a.ctx.createBufferSource();
    src.buffer = buf;
    var g = a.ctx.createGain();
    g.gain.value = Math.max(0, volume);
    src.connect(g);
    g.connect(a.ctx.destination);
    src.start();
    a.effectsStarted = (a.effectsStarted || 0) + 1;
});

EM_JS(void, vulmek_audio_music, (const char* name, float volume), {
    var a = Module.vulmekAudio;
    var buf = a && a.buffers[UTF8ToString(name)];
    if (!buf) return;
    if (a.music) { try { a.music.stop(); } catch (e) {} }
    var src = a.ctx.createBufferSource();
    src.buffer = buf;
    src.loop = true;
    var g = a.ctx.createGain();
    g.gain.value = Math.max(0, volume);
    src.connect(g);
    g.connect(a.ctx.destination);
    src.start();
    a.music = src;
    a.musicGain = g;
});

EM_JS(void, vulmek_audio_music_volume, (float volume), {
    var a = Module.vulmekAudio;
    if (a && a.musicGain) a.musicGain.gain.value = Math.max(0, volume);
});

EM_JS(void, vulmek_audio_stop_music, (), {
    var a = Module.vulmekAudio;
    if (a && a.music) {
        try { a.music.stop(); } catch (e) {}
        a.music = null;
        a.musicGain = null;
    }
});

}  // namespace

WebAudio::WebAudio() {
    available_ = vulmek_audio_init() != 0;
    if (!available_) return;
    for (const auto& name : synth::soundNames()) {
        const synth::Sound s = synth::render(name);
        vulmek_audio_add(s.name.c_str(), s.pcm.data(), static_cast<int>(s.frames()), synth::kSampleRate);
    }
}

void WebAudio::playEffect(std::string_view name, float volume) {
    if (available_) vulmek_audio_effect(std::string(name).c_str(), volume);
}

void WebAudio::playMusic(std::string_view name, float volume) {
    if (!available_) return;
    if (music_ == name) {
        setMusicVolume(volume);
        return;
    }
    music_ = std::string(name);
    vulmek_audio_music(music_.c_str(), volume);
}

void WebAudio::setMusicVolume(float volume) {
    if (available_) vulmek_audio_music_volume(volume);
}

void WebAudio::stopMusic() {
    music_.clear();
    if (available_) vulmek_audio_stop_music();
}

}  // namespace eng
