// This file holds JavaScript (EM_JS, EM_ASM) that the C++ formatter would break.
// clang-format off
// The JavaScript side keeps its state on Module.vulmekAudio; the browser
// tests read it (effectsStarted, ctx.state) to check that sound starts.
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
    // Browsers refuse to start sound before the player touches the page, so
    // the context is made at the first gesture; until then only the samples
    // are kept, and the music asked for is started then.
    var a = { ctx: null, pcm: {}, buffers: {}, music: null, musicGain: null, pendingMusic: null,
              hidden: document.hidden, effectsStarted: 0 };
    Module.vulmekAudio = a;
    a.resume = function() {
        if (a.ctx && !a.hidden && a.ctx.state !== "running") a.ctx.resume().catch(function(e) {
            console.info("vulmek: audio not resumed yet: " + e);
        });
    };
    a.unlock = function() {
        if (!a.ctx) {
            try {
                a.ctx = new AC({ latencyHint: "interactive" });
            } catch (e) {
                console.info("vulmek: no audio output (" + e + ")");
                return;
            }
            a.makeBuffers();
            if (a.pendingMusic) a.startMusic(a.pendingMusic.name, a.pendingMusic.volume);
        }
        a.resume();
    };
    // Each sound becomes an AudioBuffer once, as soon as there is a context.
    a.makeBuffers = function() {
        for (var name in a.pcm) {
            var p = a.pcm[name];
            var buf = a.ctx.createBuffer(2, p.l.length, p.rate);
            buf.getChannelData(0).set(p.l);
            buf.getChannelData(1).set(p.r);
            a.buffers[name] = buf;
        }
        a.pcm = {};
    };
    a.startMusic = function(name, volume) {
        if (a.music) { try { a.music.stop(); } catch (e) {} }
        a.music = null;
        a.musicGain = null;
        a.pendingMusic = { name: name, volume: volume };
        var buf = a.ctx && a.buffers[name];
        if (!buf) return;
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
    };
    ["touchend", "pointerup", "mousedown", "keydown"].forEach(function(t) {
        window.addEventListener(t, a.unlock, { capture: true, passive: true });
    });
    document.addEventListener("visibilitychange", function() {
        a.hidden = document.hidden;
        if (!a.ctx) return;
        if (a.hidden) a.ctx.suspend().catch(function() {});
        else a.resume();
    });
    return 1;
});

EM_JS(void, vulmek_audio_add, (const char* name, const short* pcm, int frames, int rate), {
    var n = Math.max(1, frames);
    var l = new Float32Array(n), r = new Float32Array(n);
    var base = pcm >> 1;
    for (var i = 0; i < frames; i++) {
        l[i] = HEAP16[base + 2 * i] / 32768;
        r[i] = HEAP16[base + 2 * i + 1] / 32768;
    }
    var a = Module.vulmekAudio, key = UTF8ToString(name);
    a.pcm[key] = { l: l, r: r, rate: rate };
    a.soundsReady = (a.soundsReady || 0) + 1;
    if (a.ctx) {
        a.makeBuffers();
        if (a.pendingMusic && a.pendingMusic.name === key && !a.music) a.startMusic(key, a.pendingMusic.volume);
    }
});

EM_JS(void, vulmek_audio_effect, (const char* name, float volume), {
    var a = Module.vulmekAudio;
    var buf = a && a.ctx && a.buffers[UTF8ToString(name)];
    if (!buf || a.ctx.state !== "running") return;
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
    if (a) a.startMusic(UTF8ToString(name), volume);
});

EM_JS(void, vulmek_audio_music_volume, (float volume), {
    var a = Module.vulmekAudio;
    if (a && a.pendingMusic) a.pendingMusic.volume = volume;
    if (a && a.musicGain) a.musicGain.gain.value = Math.max(0, volume);
});

EM_JS(void, vulmek_audio_stop_music, (), {
    var a = Module.vulmekAudio;
    if (!a) return;
    a.pendingMusic = null;
    if (a.music) {
        try { a.music.stop(); } catch (e) {}
        a.music = null;
        a.musicGain = null;
    }
});

}  // namespace

WebAudio::WebAudio() { available_ = vulmek_audio_init() != 0; }

bool WebAudio::renderNext() {
    const auto& names = synth::soundNames();
    if (!available_ || rendered_ >= names.size()) return false;
    const synth::Sound s = synth::render(names[rendered_++]);
    vulmek_audio_add(s.name.c_str(), s.pcm.data(), static_cast<int>(s.frames()), synth::kSampleRate);
    return rendered_ < names.size();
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
