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
    // ?noaudio: a page with no sound at all, which the benchmarks weigh the game's sound against.
    if (/[?&]noaudio(&|#|=)/.test(location.search + "#")) AC = null;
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
        if (a.ctx && !a.hidden && !a.paused && a.ctx.state !== "running") a.ctx.resume().catch(function(e) {
            console.info("vulmek: audio not resumed yet: " + e);
        });
    };
    a.unlock = function() {
        // A touch on the page's rotate screen wakes no sound under it.
        if (a.paused) return;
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
    // Each sound becomes an AudioBuffer once, as soon as there is a context,
    // at the context's own rate: a buffer at another rate would be converted
    // by the browser every time it plays, the music for as long as it plays.
    // The conversion is the browser's own (decodeAudioData of the samples as
    // a WAV file, off the page's thread); an effect is playable at once at
    // its own rate meanwhile, and the music starts when its conversion is in
    // (a few tens of milliseconds after the first touch).
    a.makeBuffers = function() {
        for (var name in a.pcm) a.makeBuffer(name, a.pcm[name]);
        a.pcm = {};
    };
    a.direct = function(p) {
        var n = Math.max(1, p.frames), buf = a.ctx.createBuffer(2, n, p.rate);
        if (p.left && buf.copyToChannel) {
            buf.copyToChannel(p.left, 0);
            buf.copyToChannel(p.right, 1);
            return buf;
        }
        var l = buf.getChannelData(0), r = buf.getChannelData(1), s = p.samples;
        for (var i = 0; i < p.frames; i++) {
            l[i] = s[2 * i] / 32768;
            r[i] = s[2 * i + 1] / 32768;
        }
        return buf;
    };
    a.makeBuffer = function(name, p) {
        var rate = a.ctx.sampleRate;
        var wrap = a.wrapFrames(p, rate);
        if (rate === p.rate || !p.frames || wrap < 0 || !a.ctx.decodeAudioData) {
            a.buffers[name] = a.direct(p);
            return;
        }
        if (!p.loop) a.buffers[name] = a.direct(p);
        a.converting = (a.converting || 0) + 1;
        var done = function(buf) {
            a.converting--;
            a.buffers[name] = buf;
            if (a.pendingMusic && a.pendingMusic.name === name && !a.music) a.startMusic(name, a.pendingMusic.volume);
        };
        // Callbacks, which every browser has; the promise too where there is one.
        var settled = false;
        var ok = function(decoded) {
            if (settled) return;
            settled = true;
            done(a.trim(decoded, p, wrap));
        };
        var failed = function(e) {
            if (settled) return;
            settled = true;
            console.info("vulmek: sound " + name + " kept at " + p.rate + " Hz (" + e + ")");
            done(a.direct(p));
        };
        var promise = a.ctx.decodeAudioData(a.wav(p, wrap), ok, failed);
        if (promise && promise.then) promise.then(ok, failed);
    };
    // A looping sound is converted with its end before its start and its
    // start after its end, so the join is converted as the loop plays it (a
    // file's edges would be taken as silence), then cut back to one turn. The
    // frames added each side map to a whole number of frames at `rate`; -1
    // when that would take more than the sound's length (a rate with no small
    // common measure): the browser then converts it as it plays, as before.
    a.wrapFrames = function(p, rate) {
        if (!p.loop) return 0;
        var gcd = function(x, y) { return y ? gcd(y, x % y) : x; };
        var step = p.rate / gcd(p.rate, rate), k = step * Math.ceil(64 / step);
        return k <= p.frames ? k : -1;
    };
    a.wav = function(p, wrap) {
        var n = p.frames + 2 * wrap, bytes = new ArrayBuffer(44 + 4 * n), v = new DataView(bytes);
        var text = function(at, t) { for (var i = 0; i < t.length; i++) v.setUint8(at + i, t.charCodeAt(i)); };
        text(0, "RIFF"); v.setUint32(4, 36 + 4 * n, true); text(8, "WAVEfmt ");
        v.setUint32(16, 16, true); v.setUint16(20, 1, true); v.setUint16(22, 2, true);
        v.setUint32(24, p.rate, true); v.setUint32(28, 4 * p.rate, true); v.setUint16(32, 4, true);
        v.setUint16(34, 16, true); text(36, "data"); v.setUint32(40, 4 * n, true);
        var out = new Int16Array(bytes, 44), s = p.samples, all = 2 * p.frames;
        if (wrap) out.set(s.subarray(all - 2 * wrap), 0);
        out.set(s, 2 * wrap);
        if (wrap) out.set(s.subarray(0, 2 * wrap), 2 * wrap + all);
        return bytes;
    };
    a.trim = function(decoded, p, wrap) {
        if (!wrap) return decoded;
        var rate = decoded.sampleRate, skip = wrap * rate / p.rate;
        var n = Math.min(Math.round(p.frames * rate / p.rate), decoded.length - skip);
        var buf = a.ctx.createBuffer(decoded.numberOfChannels, n, rate);
        for (var c = 0; c < decoded.numberOfChannels; c++)
            buf.getChannelData(c).set(decoded.getChannelData(c).subarray(skip, skip + n));
        return buf;
    };
    // One sound made, from the worker or from the game.
    a.take = function(p) {
        a.pcm[p.name] = p;
        a.soundsReady = (a.soundsReady || 0) + 1;
        if (a.ctx) {
            a.makeBuffers();
            if (a.pendingMusic && a.pendingMusic.name === p.name && !a.music) a.startMusic(p.name, a.pendingMusic.volume);
        }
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
        a.musicStarts = (a.musicStarts || 0) + 1;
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

EM_JS(void, vulmek_audio_add, (const char* name, const short* pcm, int frames, int rate, int loop), {
    // The samples as they are (16-bit, interleaved left and right), until there is a context.
    Module.vulmekAudio.take({ name: UTF8ToString(name), samples: HEAP16.slice(pcm >> 1, (pcm >> 1) + 2 * frames),
                              frames: frames, rate: rate, loop: !!loop });
});

// The sounds are made by vulmek-synth.js in a worker, off the page's thread;
// 1 when it was started. Where it cannot start or fails, `workerFailed` is
// set and the game makes the sounds itself, one per frame, as it used to.
EM_JS(int, vulmek_audio_start_worker, (), {
    var a = Module.vulmekAudio;
    if (typeof Worker === "undefined") return 0;
    var fail = function(why) {
        if (a.workerFailed) return;
        console.info("vulmek: the sounds are made on the page (" + why + ")");
        a.workerFailed = true;
        if (a.worker) a.worker.terminate();
        a.worker = null;
    };
    try {
        a.worker = new Worker("vulmek-synth.js");
    } catch (e) {
        fail(e);
        return 0;
    }
    a.worker.onmessage = function(e) {
        if (e.data.done) { a.worker = null; return; }
        a.take(e.data);
    };
    a.worker.onerror = function(e) { e.preventDefault(); fail(e.message || "the worker failed"); };
    return 1;
});

EM_JS(int, vulmek_audio_worker_failed, (), { return Module.vulmekAudio.workerFailed ? 1 : 0; });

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
    // Out of the graph once it has played.
    src.onended = function() { g.disconnect(); };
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
    if (worker_ == Worker::NotAsked) worker_ = vulmek_audio_start_worker() ? Worker::Working : Worker::Failed;
    if (worker_ == Worker::Working && vulmek_audio_worker_failed()) worker_ = Worker::Failed;
    if (worker_ == Worker::Working) return true;
    const synth::Sound s = synth::render(names[rendered_++]);
    vulmek_audio_add(s.name.c_str(), s.pcm.data(), static_cast<int>(s.frames()), synth::kSampleRate, s.loop ? 1 : 0);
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
