// Synthesis of the game's sounds. Everything is built from sines with soft
// envelopes and gently filtered noise, kept below about 3 kHz of strong
// content so the sounds stay calm on phone speakers. Each sound is rendered in
// float, normalised to a fixed peak well under full scale, then rounded to
// 16 bits. The music is rendered into a circular buffer: every note's tail and
// every echo that runs past the end is added to the beginning, so the loop
// point is a continuation of the same signal, not a splice.
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng::synth {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRate = kSampleRate;

struct Stereo {
    std::vector<float> l, r;
    bool circular = false;
    explicit Stereo(size_t frames, bool wrap = false) : l(frames, 0.f), r(frames, 0.f), circular(wrap) {}
    size_t size() const { return l.size(); }
    // Adds one frame; outside the buffer it is dropped, or wrapped for a loop.
    void add(long long i, double left, double right) {
        const long long n = static_cast<long long>(l.size());
        if (circular) {
            i %= n;
            if (i < 0) i += n;
        } else if (i < 0 || i >= n) {
            return;
        }
        l[static_cast<size_t>(i)] += static_cast<float>(left);
        r[static_cast<size_t>(i)] += static_cast<float>(right);
    }
};

double midiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Equal-power pan, -1 left … +1 right.
void panGains(double pan, double& gl, double& gr) {
    const double a = (pan + 1.0) * kPi / 4.0;
    gl = std::cos(a);
    gr = std::sin(a);
}

// Smooth ramp from 0 to 1 over x in [0, 1] (smoothstep: no corner at either end).
double ramp(double x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    return x * x * (3.0 - 2.0 * x);
}

// A sine oscillator by rotation: exact enough in double over a few seconds and
// far cheaper than calling sin for every sample of the music.
struct Rotor {
    double c, s, x = 1, y = 0;
    explicit Rotor(double hz, double phase = 0)
        : c(std::cos(2 * kPi * hz / kRate)), s(std::sin(2 * kPi * hz / kRate)) {
        x = std::cos(phase);
        y = std::sin(phase);
    }
    double next() {
        const double v = y;
        const double nx = x * c - y * s;
        y = x * s + y * c;
        x = nx;
        return v;
    }
};

// A pitched note with a few partials, each decaying at its own rate.
struct Partial {
    double ratio;  // of the fundamental
    double amp;    // relative level
    double decay;  // time constant in seconds; 0 = no decay
};

struct NoteShape {
    double attack = 0.005;  // seconds, raised cosine
    double hold = 0;        // seconds at full level before the decay starts
    double length = 1.0;    // total seconds, the release included
    double release = 0.05;  // raised-cosine fade over the last seconds
};

// True once the caller asked the rendering to give up.
bool stopped(const std::atomic<bool>* stop) {
    return stop && stop->load(std::memory_order_relaxed);
}

// Adds one note; a note of the music gives up part way when `stop` is raised,
// so a game that quits during the start-up does not wait for a whole chord.
void addNote(Stereo& out, double startSec, double hz, double gain, double pan, const NoteShape& shape,
             const std::vector<Partial>& partials, double detuneCents = 0,
             const std::atomic<bool>* stop = nullptr) {
    double gl, gr;
    panGains(pan, gl, gr);
    const long long start = std::llround(startSec * kRate);
    const long long frames = std::llround(shape.length * kRate);
    const double f = hz * std::pow(2.0, detuneCents / 1200.0);
    std::vector<Rotor> rot;
    std::vector<double> decayStep, level;
    for (const auto& p : partials) {
        // Partials above 6 kHz would only add harshness; they are left out.
        if (f * p.ratio > 6000.0) {
            rot.emplace_back(0.0);
            decayStep.push_back(0);
            level.push_back(0);
            continue;
        }
        rot.emplace_back(f * p.ratio, 0.0);
        decayStep.push_back(p.decay > 0 ? std::exp(-1.0 / (p.decay * kRate)) : 1.0);
        level.push_back(p.amp);
    }
    const long long holdFrames = std::llround(shape.hold * kRate);
    const long long attackFrames = std::llround(shape.attack * kRate);
    const long long releaseFrom = frames - std::llround(shape.release * kRate);
    const long long n = static_cast<long long>(out.size());
    long long at = start;
    if (out.circular) at = ((at % n) + n) % n;
    for (long long i = 0; i < frames; ++i, ++at) {
        if ((i & 4095) == 0 && stopped(stop)) return;
        if (out.circular && at == n) at = 0;
        if (!out.circular && (at < 0 || at >= n)) continue;
        const double t = static_cast<double>(i) / kRate;
        double env = gain;
        if (i < attackFrames) env *= ramp(t / shape.attack);
        if (i >= releaseFrom) env *= ramp((shape.length - t) / shape.release);
        double v = 0;
        for (size_t k = 0; k < rot.size(); ++k) {
            v += level[k] * rot[k].next();
            if (i >= holdFrames) level[k] *= decayStep[k];
        }
        v *= env;
        out.l[static_cast<size_t>(at)] += static_cast<float>(v * gl);
        out.r[static_cast<size_t>(at)] += static_cast<float>(v * gr);
    }
}

// Deterministic white noise in [-1, 1].
struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed ? seed : 1u) {}
    double next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<double>(s) / 2147483647.5 - 1.0;
    }
};

// A state-variable band-pass filter (Chamberlin), tuned per sample.
struct BandPass {
    double low = 0, band = 0;
    double step(double in, double hz, double q) {
        const double f = 2.0 * std::sin(kPi * std::min(hz, kRate / 6.0) / kRate);
        const double high = in - low - band / q;
        band += f * high;
        low += f * band;
        return band;
    }
};

struct OnePoleLow {
    double y = 0, a;
    explicit OnePoleLow(double hz) : a(1.0 - std::exp(-2.0 * kPi * hz / kRate)) {}
    double step(double x) { return y += a * (x - y); }
};

Sound finish(std::string name, const Stereo& buf, double peakTarget, bool loop) {
    float peak = 0;
    for (size_t i = 0; i < buf.size(); ++i) peak = std::max({peak, std::fabs(buf.l[i]), std::fabs(buf.r[i])});
    const double scale = peak > 0 ? peakTarget / peak : 0.0;
    Sound s;
    s.name = std::move(name);
    s.loop = loop;
    s.pcm.resize(buf.size() * kChannels);
    for (size_t i = 0; i < buf.size(); ++i) {
        s.pcm[2 * i] = static_cast<int16_t>(std::lround(std::clamp(buf.l[i] * scale, -1.0, 1.0) * 32767.0));
        s.pcm[2 * i + 1] =
            static_cast<int16_t>(std::lround(std::clamp(buf.r[i] * scale, -1.0, 1.0) * 32767.0));
    }
    return s;
}

size_t framesFor(double seconds) {
    return static_cast<size_t>(std::llround(seconds * kRate));
}

// ---- effects

// A soft wooden "tock": a sine that drops in pitch as it dies away, a lower
// body tone under it, and a breath of filtered noise at the very start.
Sound click(std::string name, double pitch, double pan, uint32_t seed) {
    const double length = 0.09;
    Stereo buf(framesFor(length));
    double gl, gr;
    panGains(pan, gl, gr);
    Noise noise(seed);
    OnePoleLow soften(2500), soften2(2500);
    double phase = 0, phaseBody = 0;
    for (size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = pitch * (0.62 + 0.38 * std::exp(-t / 0.012));
        phase += 2 * kPi * hz / kRate;
        phaseBody += 2 * kPi * (pitch * 0.5) / kRate;
        const double env = ramp(t / 0.0015) * std::exp(-t / 0.016) * ramp((length - t) / 0.02);
        const double body =
            std::sin(phaseBody) * std::exp(-t / 0.022) * ramp(t / 0.002) * ramp((length - t) / 0.02);
        const double breath =
            soften2.step(soften.step(noise.next())) * std::exp(-t / 0.004) * ramp(t / 0.001);
        const double v = 0.8 * std::sin(phase) * env + 0.45 * body + 0.25 * breath;
        buf.add(static_cast<long long>(i), v * gl, v * gr);
    }
    return finish(std::move(name), buf, 0.5, false);
}

// A tile sliding: band-passed noise whose centre rises then settles, swelling
// and fading like air pushed aside, drifting a little from left to right.
Sound slide() {
    const double length = 0.28;
    Stereo buf(framesFor(length));
    Noise noise(0x51de);
    BandPass bp;
    OnePoleLow soften(1800), soften2(2400);
    for (size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double x = t / length;
        const double centre = 380.0 + 700.0 * std::sin(kPi * std::min(1.0, x * 1.2)) * (1.0 - 0.3 * x);
        const double env = std::pow(std::sin(kPi * x), 1.6);
        const double v = soften2.step(soften.step(bp.step(noise.next(), centre, 1.4))) * env;
        double gl, gr;
        panGains(-0.25 + 0.5 * x, gl, gr);
        buf.add(static_cast<long long>(i), v * gl, v * gr);
    }
    return finish("slide", buf, 0.42, false);
}

// Two tiles becoming one: a round "bloop" that glides up an octave, with a
// small bell a fifth above just after it.
Sound merge() {
    const double length = 0.42;
    Stereo buf(framesFor(length));
    double phase = 0;
    for (size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 300.0 * std::pow(2.0, 1.0 - std::exp(-t / 0.025));
        phase += 2 * kPi * hz / kRate;
        const double env = ramp(t / 0.003) * std::exp(-t / 0.06) * ramp((length - t) / 0.05);
        const double v = (std::sin(phase) + 0.18 * std::sin(2 * phase)) * env;
        buf.add(static_cast<long long>(i), v, v);
    }
    NoteShape bell{0.003, 0.0, 0.38, 0.08};
    addNote(buf, 0.035, 900.0, 0.32, 0.15, bell, {{1, 1, 0.09}, {2, 0.2, 0.04}});
    return finish("merge", buf, 0.6, false);
}

// A circle erased: a soft swish falling in pitch under a chime that sinks a
// fourth, the whole thing thinning out as it goes.
Sound destroy() {
    const double length = 0.55;
    Stereo buf(framesFor(length));
    Noise noise(0xde57);
    BandPass bp;
    OnePoleLow soften(2200), soften2(2600);
    double phase = 0;
    for (size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double x = t / length;
        const double fall = std::exp(-t / 0.18);
        const double centre = 300.0 + 1300.0 * fall;
        const double swish =
            soften2.step(soften.step(bp.step(noise.next(), centre, 2.0))) * ramp(t / 0.01) * fall;
        const double hz = 440.0 + 220.0 * fall;  // 660 Hz sinking towards 440 Hz
        phase += 2 * kPi * hz / kRate;
        const double chime =
            (std::sin(phase) + 0.25 * std::sin(2 * phase)) * ramp(t / 0.004) * std::exp(-t / 0.16);
        const double v = (0.55 * swish + 0.6 * chime) * ramp((1.0 - x) * length / 0.06);
        double gl, gr;
        panGains(0.2 - 0.4 * x, gl, gr);
        buf.add(static_cast<long long>(i), v * gl, v * gr);
    }
    return finish("destroy", buf, 0.55, false);
}

const std::vector<Partial> kBell = {{1, 1.0, 0.55}, {2, 0.28, 0.22}, {3, 0.08, 0.12}};

// A won level: a bright rising arpeggio ending on a sustained major chord.
Sound victory() {
    const double length = 2.0;
    Stereo buf(framesFor(length));
    const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    const double pans[] = {-0.4, -0.15, 0.15, 0.4};
    for (int k = 0; k < 4; ++k) {
        NoteShape s{0.004, 0.0, 0.9, 0.2};
        addNote(buf, 0.11 * k, midiHz(notes[k]), 0.55, pans[k], s, kBell);
    }
    // The closing chord, with a soft low C under it.
    const double chordAt = 0.5;
    const int chord[] = {60, 64, 67, 72};
    const double chordPans[] = {0.0, -0.3, 0.3, 0.0};
    for (int k = 0; k < 4; ++k) {
        NoteShape s{0.01, 0.0, length - chordAt, 0.45};
        addNote(buf, chordAt, midiHz(chord[k]), 0.42, chordPans[k], s,
                {{1, 1.0, 0.9}, {2, 0.22, 0.35}, {3, 0.06, 0.2}});
    }
    NoteShape bass{0.02, 0.0, length - chordAt, 0.45};
    addNote(buf, chordAt, midiHz(48), 0.45, 0.0, bass, {{1, 1.0, 1.2}, {2, 0.15, 0.5}});
    return finish("victory", buf, 0.7, false);
}

// ---- music

// A calm loop in C major at 75 beats per minute: twelve bars of 4/4 (38.4 s).
// Warm pads hold the chords, a soft bass plays the roots, a plucked arpeggio
// in eighths with a ping-pong echo moves gently over them, and a sparse bell
// melody sits on top. Bar 12 (G sus4) leads back into bar 1 (C maj7).
constexpr double kBeat = 60.0 / 75.0;
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 12;

struct Chord {
    int bass;
    int pad[4];
};

const Chord kChords[kBars] = {
    {36, {55, 59, 60, 64}},  // Cmaj7
    {45, {55, 57, 60, 64}},  // Am7
    {41, {53, 57, 60, 64}},  // Fmaj7
    {43, {55, 59, 62, 64}},  // G6
    {40, {52, 55, 59, 62}},  // Em7
    {45, {55, 57, 60, 64}},  // Am7
    {38, {53, 57, 60, 62}},  // Dm7
    {43, {55, 59, 62, 65}},  // G7
    {41, {53, 57, 60, 64}},  // Fmaj7
    {40, {52, 55, 59, 62}},  // Em7
    {38, {53, 57, 60, 62}},  // Dm7
    {43, {55, 60, 62, 67}},  // Gsus4
};

struct MelodyNote {
    int bar;
    int eighth;
    int note;
    double beats;
};

const MelodyNote kMelody[] = {
    {0, 0, 76, 3},  {0, 6, 74, 1},  {1, 0, 72, 2},  {1, 4, 69, 2},  {2, 0, 69, 2}, {2, 4, 72, 2},
    {3, 0, 74, 4},  {4, 0, 79, 3},  {4, 6, 76, 1},  {5, 0, 76, 2},  {5, 4, 72, 2}, {6, 0, 74, 2},
    {6, 4, 72, 1},  {6, 6, 69, 1},  {7, 0, 71, 4},  {8, 0, 72, 2},  {8, 4, 76, 2}, {9, 0, 74, 4},
    {10, 0, 72, 2}, {10, 4, 69, 2}, {11, 0, 74, 3}, {11, 6, 67, 1},
};

Sound music(const std::atomic<bool>* stop) {
    const Sound none{"music", {}, true};
    const double length = kBars * kBar;
    const size_t frames = framesFor(length);
    Stereo dry(frames, true), send(frames, true);

    // Pads: two slightly detuned voices per chord tone, spread left and right,
    // swelling in and crossfading into the next bar's chord.
    const std::vector<Partial> padTone = {{1, 1.0, 0}, {2, 0.12, 0}, {3, 0.03, 0}};
    for (int b = 0; b < kBars; ++b) {
        if (stopped(stop)) return none;
        for (int k = 0; k < 4; ++k) {
            const double hz = midiHz(kChords[b].pad[k]);
            NoteShape s{0.9, 0, kBar + 1.4, 1.4};
            const double spread = 0.35 + 0.1 * k;
            addNote(dry, b * kBar, hz, 0.07, -spread, s, padTone, -4.0, stop);
            addNote(dry, b * kBar, hz, 0.07, spread, s, padTone, +4.0, stop);
        }
    }
    // Bass: the root on beat 1, held, and again softly on beat 4.
    const std::vector<Partial> bassTone = {{1, 1.0, 1.6}, {2, 0.25, 0.5}, {3, 0.05, 0.3}};
    for (int b = 0; b < kBars; ++b) {
        if (stopped(stop)) return none;
        const double hz = midiHz(kChords[b].bass);
        addNote(dry, b * kBar, hz, 0.30, 0.0, NoteShape{0.025, 0.05, 3 * kBeat, 0.25}, bassTone, 0, stop);
        addNote(dry, b * kBar + 3 * kBeat, hz, 0.18, 0.0, NoteShape{0.025, 0.0, kBeat + 0.2, 0.3}, bassTone,
                0, stop);
    }
    // Arpeggio: chord tones an octave above the pad, in eighths.
    const int order[8] = {0, 2, 1, 3, 2, 1, 3, 2};
    const double accent[8] = {1.0, 0.6, 0.8, 0.6, 0.9, 0.55, 0.8, 0.5};
    const std::vector<Partial> pluck = {{1, 1.0, 0.45}, {2, 0.35, 0.15}, {3, 0.08, 0.08}};
    for (int b = 0; b < kBars; ++b) {
        if (stopped(stop)) return none;
        for (int e = 0; e < 8; ++e) {
            const double at = b * kBar + e * kBeat / 2;
            const double hz = midiHz(kChords[b].pad[order[e]] + 12);
            const double pan = (e % 2 == 0) ? -0.3 : 0.3;
            NoteShape s{0.006, 0, 1.6, 0.4};
            addNote(send, at, hz, 0.11 * accent[e], pan, s, pluck, 0, stop);
        }
    }
    // Melody: a bell that rings a little past its written length.
    for (const auto& m : kMelody) {
        if (stopped(stop)) return none;
        const double at = m.bar * kBar + m.eighth * kBeat / 2;
        NoteShape s{0.008, 0, m.beats * kBeat + 1.2, 0.8};
        addNote(send, at, midiHz(m.note), 0.16, 0.05, s, {{1, 1.0, 1.1}, {2, 0.2, 0.35}, {4, 0.04, 0.12}}, 0,
                stop);
    }
    if (stopped(stop)) return none;
    // The arpeggio and melody sound dry as well as through the echo.
    for (size_t i = 0; i < frames; ++i) {
        dry.l[i] += send.l[i];
        dry.r[i] += send.r[i];
    }
    // Ping-pong echo of the arpeggio and melody, a dotted eighth apart,
    // taken round the loop so the echoes of the last bar sound in the first.
    const long long delay = std::llround(0.75 * kBeat * kRate);
    const long long n = static_cast<long long>(frames);
    if (stopped(stop)) return none;
    OnePoleLow dullL(2400), dullR(2400);
    std::vector<float> wetL(frames), wetR(frames);
    for (size_t i = 0; i < frames; ++i) {
        wetL[i] = static_cast<float>(dullL.step(send.l[i]));
        wetR[i] = static_cast<float>(dullR.step(send.r[i]));
    }
    // The filters above start from silence; a second pass over the start with
    // the state the end left keeps the echo path continuous at the seam.
    for (size_t i = 0; i < frames / 8; ++i) {
        wetL[i] = static_cast<float>(dullL.step(send.l[i]));
        wetR[i] = static_cast<float>(dullR.step(send.r[i]));
    }
    double g = 1.0;
    for (int tap = 1; tap <= 5; ++tap) {
        if (stopped(stop)) return none;
        g *= 0.38;
        const bool swap = tap % 2 == 1;
        long long src = ((-tap * delay) % n + n) % n;
        for (long long i = 0; i < n; ++i, ++src) {
            if (src == n) src = 0;
            const float sl = wetL[static_cast<size_t>(src)], sr = wetR[static_cast<size_t>(src)];
            dry.l[static_cast<size_t>(i)] += static_cast<float>(g * (swap ? sr : sl));
            dry.r[static_cast<size_t>(i)] += static_cast<float>(g * (swap ? sl : sr));
        }
    }
    if (stopped(stop)) return none;
    // A slow swell of the whole mix, four cycles per loop so it wraps cleanly.
    for (long long i = 0; i < n; ++i) {
        const double swell =
            0.92 + 0.08 * std::sin(2 * kPi * 4.0 * static_cast<double>(i) / static_cast<double>(n));
        dry.l[static_cast<size_t>(i)] *= static_cast<float>(swell);
        dry.r[static_cast<size_t>(i)] *= static_cast<float>(swell);
    }
    if (stopped(stop)) return none;
    return finish("music", dry, 0.5, true);
}

}  // namespace

const std::vector<std::string>& soundNames() {
    static const std::vector<std::string> names = {"Click1",  "Click2",  "slide", "merge",
                                                   "destroy", "victory", "music"};
    return names;
}

Sound render(std::string_view name, const std::atomic<bool>* stop) {
    if (name == "Click1") return click("Click1", 1000.0, -0.05, 0xc11c1);
    if (name == "Click2") return click("Click2", 820.0, 0.05, 0xc11c2);
    if (name == "slide") return slide();
    if (name == "merge") return merge();
    if (name == "destroy") return destroy();
    if (name == "victory") return victory();
    if (name == "music") return music(stop);
    return Sound{std::string(name), {}, false};
}

std::vector<Sound> renderAll() {
    std::vector<Sound> out;
    for (const auto& n : soundNames()) out.push_back(render(n));
    return out;
}

std::string toWav(const Sound& s) {
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(s.pcm.size() * sizeof(int16_t));
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(kChannels);
    u32(kSampleRate);
    u32(kSampleRate * kChannels * 2);
    u16(kChannels * 2);
    u16(16);
    out += "data";
    u32(dataBytes);
    for (int16_t v : s.pcm) u16(static_cast<uint16_t>(v));
    return out;
}

}  // namespace eng::synth
