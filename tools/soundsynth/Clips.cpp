/*
 * Each recipe function mixes one sound into a silent buffer of doubles, layering glass, bell,
 * noise and sine partials. Amplitudes inside a recipe are only relative, because Finish rescales
 * the result to a set peak before rounding to 16 bits. MakeAllClips pairs each result with a file
 * name, and WriteAllClips encodes and writes them. Recipes that use noise seed their own
 * generator, so editing one leaves the others unchanged, but an extra draw shifts everything
 * random after it in that recipe. Buffers keep their length: a note ringing past the end is
 * dropped, except in the music loop, where it wraps.
 */
#include "tools/soundsynth/Clips.h"

#include <algorithm>
#include <fstream>
#include <functional>

#include "tools/soundsynth/Synth.h"

namespace Brimwell::SoundSynth {

namespace {

constexpr int Rate = 44100;
// Half the rate halves the size of the longest clip. Its highest partial, at sixteen times a
// 246.94 Hz chord note, is about 3951 Hz, well under the 11025 Hz this rate can carry.
constexpr int MusicRate = 22050;
constexpr double Peak = static_cast<double>(PeakLimit) / 32767.0;

Buffer Silence(double seconds, int rate = Rate) { return Buffer(SamplesFor(seconds, rate), 0.0); }

// A 12 ms burst that takes 529 draws from the caller's generator, so adding or moving a click
// changes any noise drawn after it. With a 3 ms decay it is down to e^-4, about 2%, at its end.
void Click(Buffer& out, double at, double amplitude, Noise& noise) {
    AddNoise(out, Rate, at, 0.012, 1800, 9000, amplitude, 0.0003, 0.003, noise);
}

Buffer Tap(double pitch) {
    Buffer out = Silence(0.25);
    Noise noise(11);
    AddGlass(out, Rate, 0.0, pitch, 1.0, 0.05);
    Click(out, 0.0, 0.6, noise);
    return out;
}

Buffer Clink(double pitch) {
    Buffer out = Silence(0.4);
    Noise noise(12);
    AddGlass(out, Rate, 0.0, pitch, 1.0, 0.09);
    AddGlass(out, Rate, 0.004, pitch * 1.013, 0.4, 0.07);
    Click(out, 0.0, 0.4, noise);
    return out;
}

// Liquid into a bottle: a bed of splashing noise and glugs whose pitch rises as the bottle fills.
Buffer Pour(double seconds, std::uint32_t seed) {
    // A glug can start just before `seconds` and lasts 50 ms, and the noise bed runs 100 ms over,
    // so the extra 0.15 s lets both finish.
    Buffer out = Silence(seconds + 0.15);
    Noise noise(seed);
    AddNoise(out, Rate, 0.0, seconds + 0.1, 200, 1400, 0.45, 0.05, seconds * 0.8, noise);
    double at = 0.01;
    while (at < seconds) {
        // Fill runs from near 0 to just under 1 and moves the base pitch from 320 towards 800 Hz.
        // Halfway through, a glug starts at 560 Hz, give or take 60.
        const double fill = at / seconds;
        Partial glug;
        glug.from = 320.0 + 480.0 * fill + 60.0 * noise.Next();
        glug.to = glug.from * 1.6;
        glug.amplitude = 0.5 + 0.25 * noise.Unit();
        glug.attack = 0.004;
        glug.decay = 0.018;
        AddPartial(out, Rate, at, 0.05, glug);
        // Glugs start 45 to 75 ms apart while each lasts 50 ms, so some may overlap slightly and
        // others leave a gap. The step is never zero, which ends the loop.
        at += 0.045 + 0.03 * noise.Unit();
    }
    return out;
}

Buffer Chime() {
    Buffer out = Silence(1.2);
    const double notes[] = {1046.50, 1318.51, 1567.98};
    for (int i = 0; i < 3; ++i) AddBell(out, Rate, 0.07 * i, notes[i], 1.0 - 0.15 * i, 0.35);
    return out;
}

Buffer Buzz() {
    Buffer out = Silence(0.35);
    for (const double at : {0.0, 0.11}) {
        for (int harmonic = 1; harmonic <= 7; harmonic += 2) {
            Partial p;
            p.from = 150.0 * harmonic;
            p.to = 138.0 * harmonic;
            p.amplitude = 1.0 / (harmonic * harmonic);
            p.attack = 0.006;
            p.decay = 0.06;
            AddPartial(out, Rate, at, 0.2, p);
        }
    }
    return out;
}

Buffer Undo() {
    Buffer out = Silence(0.45);
    AddGlass(out, Rate, 0.0, 2600, 0.9, 0.06);
    AddGlass(out, Rate, 0.065, 1950, 1.0, 0.08);
    return out;
}

Buffer Hint() {
    Buffer out = Silence(0.8);
    AddBell(out, Rate, 0.0, 880, 0.5, 0.25);
    const double pings[] = {1800, 2200, 2700, 3300, 4000};
    for (int i = 0; i < 5; ++i) AddGlass(out, Rate, 0.035 * i, pings[i], 0.8 - 0.1 * i, 0.08);
    return out;
}

Buffer ExtraBottle() {
    Buffer out = Silence(0.6);
    Noise noise(13);
    AddGlass(out, Rate, 0.0, 520, 1.0, 0.12);
    AddNoise(out, Rate, 0.0, 0.08, 60, 400, 1.2, 0.001, 0.03, noise);
    AddGlass(out, Rate, 0.09, 2600, 0.6, 0.08);
    return out;
}

Buffer StageComplete() {
    Buffer out = Silence(1.9);
    const double notes[] = {523.25, 659.26, 783.99, 1046.50};
    for (int i = 0; i < 4; ++i) AddBell(out, Rate, 0.09 * i, notes[i], 0.8, 0.25);
    // The full chord lands at 0.36 s, one step after the fourth note. Its lowest partials are
    // still at about 15% of their level when the buffer ends, so the edge fade in Finish is what
    // keeps the cut from clicking.
    for (const double n : notes) AddBell(out, Rate, 0.36, n, 0.45, 0.8);
    return out;
}

Buffer Star(double pitch) {
    Buffer out = Silence(0.8);
    AddBell(out, Rate, 0.0, pitch, 1.0, 0.3);
    AddGlass(out, Rate, 0.02, pitch * 2.0, 0.3, 0.06);
    return out;
}

// Two notes 50 ms apart, the second higher and longer, with a short inharmonic shimmer on top of
// it. `scale` moves every pitch together and leaves the timing alone, so callers can vary the coin
// without changing its rhythm.
void AddCoin(Buffer& out, double at, double scale, double amplitude) {
    Partial first;
    first.from = first.to = 1975.53 * scale;
    first.amplitude = amplitude * 0.7;
    first.attack = 0.001;
    first.decay = 0.06;
    AddPartial(out, Rate, at, 0.3, first);
    Partial second;
    second.from = second.to = 2637.02 * scale;
    second.amplitude = amplitude;
    second.attack = 0.001;
    second.decay = 0.22;
    AddPartial(out, Rate, at + 0.05, 0.9, second);
    Partial shimmer = second;
    shimmer.from = shimmer.to = 2637.02 * scale * 2.76;
    shimmer.amplitude = amplitude * 0.2;
    shimmer.decay = 0.05;
    AddPartial(out, Rate, at + 0.05, 0.3, shimmer);
}

Buffer Coin(double scale) {
    Buffer out = Silence(0.7);
    AddCoin(out, 0.0, scale, 1.0);
    return out;
}

Buffer Reward() {
    Buffer out = Silence(1.2);
    Noise noise(14);
    for (int i = 0; i < 7; ++i) AddCoin(out, 0.07 * i + 0.02 * noise.Unit(), 0.94 + 0.12 * noise.Unit(), 0.6);
    AddBell(out, Rate, 0.0, 1046.50, 0.4, 0.4);
    return out;
}

// A brass-like note: the first six harmonics at 1/k, a soft attack.
void AddHorn(Buffer& out, double at, double pitch, double amplitude, double decay, double length) {
    for (int k = 1; k <= 6; ++k) {
        Partial p;
        p.from = p.to = pitch * k;
        p.amplitude = amplitude / k;
        p.attack = 0.02;
        // Higher harmonics die sooner, so the note starts bright and mellows: with a decay of 0.25
        // s the first gets about 0.19 s and the sixth about 0.09 s.
        p.decay = decay / (1.0 + 0.3 * k);
        AddPartial(out, Rate, at, length, p);
    }
}

Buffer Fanfare() {
    Buffer out = Silence(2.1);
    const double lead[] = {392.00, 523.25, 659.26, 783.99};
    for (int i = 0; i < 4; ++i) AddHorn(out, 0.12 * i, lead[i], 0.7, 0.25, 0.4);
    for (const double n : {523.25, 659.26, 783.99, 1046.50}) AddHorn(out, 0.5, n, 0.45, 0.9, 1.55);
    AddBell(out, Rate, 0.5, 2093.0, 0.25, 0.5);
    return out;
}

Buffer Toggle() {
    Buffer out = Silence(0.12);
    Noise noise(15);
    Click(out, 0.0, 0.8, noise);
    Partial pip;
    pip.from = 1400;
    pip.to = 1100;
    pip.amplitude = 0.8;
    pip.attack = 0.001;
    pip.decay = 0.02;
    AddPartial(out, Rate, 0.002, 0.11, pip);
    return out;
}

Buffer Reveal() {
    Buffer out = Silence(0.85);
    Noise noise(16);
    // The long attack makes the noise swell rather than strike. The decay already runs during
    // those 0.12 s, so the envelope peaks at about 62% of full level.
    AddNoise(out, Rate, 0.0, 0.8, 4000, 9000, 0.5, 0.12, 0.25, noise);
    const double pings[] = {3500, 4200, 5000};
    for (int i = 0; i < 3; ++i) AddGlass(out, Rate, 0.05 + 0.06 * i, pings[i], 0.6, 0.07);
    return out;
}

Buffer IceCrack() {
    Buffer out = Silence(0.35);
    Noise noise(17);
    for (int i = 0; i < 6; ++i) {
        AddNoise(out, Rate, 0.15 * noise.Unit(), 0.02, 1500, 8000, 0.9 + 0.4 * noise.Unit(), 0.0002, 0.004, noise);
    }
    AddGlass(out, Rate, 0.0, 3100, 0.5, 0.03);
    return out;
}

Buffer IceBreak() {
    Buffer out = Silence(0.9);
    Noise noise(18);
    AddNoise(out, Rate, 0.0, 0.6, 1000, 10000, 1.0, 0.001, 0.12, noise);
    for (int i = 0; i < 14; ++i) {
        AddGlass(out, Rate, 0.25 * noise.Unit(), 2500 + 3500 * noise.Unit(), 0.35, 0.05 + 0.07 * noise.Unit());
    }
    return out;
}

Buffer LockClick() {
    Buffer out = Silence(0.4);
    Noise noise(19);
    for (const double at : {0.0, 0.06}) {
        AddNoise(out, Rate, at, 0.015, 2000, 7000, 1.0, 0.0002, 0.003, noise);
        Partial tick;
        tick.from = tick.to = 3200;
        tick.amplitude = 0.4;
        tick.attack = 0.0005;
        tick.decay = 0.01;
        AddPartial(out, Rate, at, 0.05, tick);
    }
    for (const double pitch : {1800.0, 2700.0}) {
        Partial ring;
        ring.from = ring.to = pitch;
        ring.amplitude = 0.25;
        ring.attack = 0.001;
        ring.decay = 0.15;
        AddPartial(out, Rate, 0.06, 0.33, ring);
    }
    return out;
}

Buffer Fuse() {
    Buffer out = Silence(0.9);
    Noise noise(20);
    AddNoise(out, Rate, 0.0, 0.55, 3000, 9000, 0.6, 0.03, 0.3, noise);
    for (int i = 0; i < 10; ++i) {
        AddNoise(out, Rate, 0.5 * noise.Unit(), 0.01, 2000, 9000, 0.7, 0.0002, 0.002, noise);
    }
    // The click comes as the hiss ends at 0.55 s, and the ding follows 10 ms later.
    Click(out, 0.55, 0.8, noise);
    Partial ding;
    ding.from = ding.to = 1200;
    ding.amplitude = 0.5;
    ding.attack = 0.001;
    ding.decay = 0.15;
    AddPartial(out, Rate, 0.56, 0.33, ding);
    return out;
}

Buffer Boom() {
    Buffer out = Silence(1.6);
    Noise noise(21);
    Partial body;
    body.from = 110;
    // The glide is exponential, so it covers equal ratios in equal times: halfway through its 1.55
    // s the pitch is about 65 Hz, not the 74 Hz midpoint.
    body.to = 38;
    body.amplitude = 1.0;
    body.attack = 0.003;
    body.decay = 0.45;
    AddPartial(out, Rate, 0.0, 1.55, body);
    AddNoise(out, Rate, 0.0, 1.4, 40, 900, 2.2, 0.002, 0.3, noise);
    AddNoise(out, Rate, 0.0, 0.3, 900, 6000, 0.5, 0.001, 0.05, noise);
    return out;
}

Buffer Purchase() {
    Buffer out = Silence(1.3);
    AddCoin(out, 0.0, 1.0, 0.7);
    AddCoin(out, 0.08, 1.12, 0.6);
    for (const double n : {783.99, 987.77, 1174.66}) AddBell(out, Rate, 0.18, n, 0.45, 0.35);
    return out;
}

// Adds `note` into a loop of out.size() samples starting at `start`, wrapping round the end, so a
// note that rings past the end of the loop sounds again at its start and the loop is seamless.
void AddWrapped(Buffer& out, std::size_t start, const Buffer& note) {
    // The modulo also handles a note longer than the loop, which wraps more than once. In a loop
    // of 10 samples, a note of 4 starting at 8 goes to 8, 9, 0 and 1. `out` must not be empty.
    for (std::size_t i = 0; i < note.size(); ++i) out[(start + i) % out.size()] += note[i];
}

// 16 s in 4/4 at 90 beats a minute: four chords of a soft pad under a plucked arpeggio.
Buffer MusicLoop() {
    constexpr double Beat = 60.0 / 90.0;
    constexpr double Bar = 4 * Beat;
    // Six bars of four beats give 6 * 4 * 60 / 90 = 16 s, or 352800 samples at MusicRate. Each bar
    // takes its own row of `chords`.
    constexpr int Bars = 6;
    Buffer out = Silence(Bars * Bar, MusicRate);
    // Cmaj7, Am7, Fmaj7, G6, Em7, Fmaj7 as frequencies from the bass up.
    const double chords[Bars][4] = {
        {130.81, 164.81, 196.00, 246.94}, {110.00, 130.81, 164.81, 196.00}, {87.31, 130.81, 164.81, 220.00},
        {98.00, 123.47, 146.83, 164.81},  {82.41, 123.47, 146.83, 196.00},  {87.31, 130.81, 164.81, 220.00},
    };
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 3, 2};
    for (int bar = 0; bar < Bars; ++bar) {
        // The pad swells over the bar and overlaps the next by one beat on each side.
        const double padLength = Bar + 2 * Beat;
        Buffer pad = Silence(padLength, MusicRate);
        for (const double f : chords[bar]) {
            for (const double detune : {1.0, 1.004}) {
                Partial p;
                p.from = p.to = f * 2.0 * detune;
                p.amplitude = 0.12;
                p.attack = 0.001;
                // A decay this long leaves the tone practically flat over the 4 s pad, so the
                // window below does the shaping.
                p.decay = 1000.0;
                AddPartial(pad, MusicRate, 0.0, padLength, p);
            }
        }
        for (std::size_t i = 0; i < pad.size(); ++i) {
            // Half a cycle of sine, squared, rises from 0 to 1 in the middle and falls back, so a
            // pad enters and leaves without a step.
            const double window = SineCycles(0.5 * static_cast<double>(i) / static_cast<double>(pad.size()));
            pad[i] *= window * window;
        }
        // The first pad starts a beat before the loop does, at -0.67 s. Adding a whole loop keeps
        // the time positive for SamplesFor, which returns an unsigned count, and the modulo below
        // brings later bars back into the loop: bar 0 starts at 15.33 s, sample 338100.
        const double padStart = bar * Bar - Beat + Bars * Bar;
        AddWrapped(out, SamplesFor(padStart, MusicRate) % out.size(), pad);

        for (int step = 0; step < 8; ++step) {
            Buffer pluck = Silence(1.6, MusicRate);
            const double f = chords[bar][pattern[step]] * 4.0;
            Partial tone;
            tone.from = tone.to = f;
            tone.amplitude = step == 0 ? 0.5 : 0.35;
            tone.attack = 0.004;
            tone.decay = 0.35;
            AddPartial(pluck, MusicRate, 0.0, 1.6, tone);
            Partial overtone = tone;
            overtone.from = overtone.to = f * 4.0;
            overtone.amplitude *= 0.15;
            overtone.decay = 0.08;
            AddPartial(pluck, MusicRate, 0.0, 0.5, overtone);
            // The last pluck starts at 15.67 s and rings for 1.6 s, so about 1.27 s of it wraps
            // into the start of the loop.
            AddWrapped(out, SamplesFor(bar * Bar + step * Beat / 2.0, MusicRate), pluck);
        }
        Buffer bass = Silence(Bar, MusicRate);
        Partial low;
        low.from = low.to = chords[bar][0];
        low.amplitude = 0.45;
        low.attack = 0.01;
        low.decay = 0.9;
        AddPartial(bass, MusicRate, 0.0, Bar, low);
        AddWrapped(out, SamplesFor(bar * Bar, MusicRate), bass);
    }
    return out;
}

// The fade comes before the scaling, so the peak is measured on what is finally kept. A clip at
// another rate gets no fade, because the music would dip at its seam each time round. A one-shot
// clip added at a different rate would skip the fade too.
Clip Finish(std::string name, Buffer samples, int rate = Rate, double peak = Peak) {
    if (rate == Rate) FadeEdges(samples, rate, 0.002);
    Normalize(samples, peak);
    return Clip{std::move(name), rate, ToPcm16(samples)};
}

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    // Low byte first: 44100 is 0xAC44 and goes out in four bytes as 44, AC, 00, 00.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu));
}

}  // namespace

std::vector<Clip> MakeAllClips() {
    std::vector<Clip> clips;
    clips.push_back(Finish("tap_1.wav", Tap(2100)));
    clips.push_back(Finish("tap_2.wav", Tap(2350)));
    clips.push_back(Finish("clink_1.wav", Clink(2900)));
    clips.push_back(Finish("clink_2.wav", Clink(3300)));
    clips.push_back(Finish("pour_short.wav", Pour(0.35, 31)));
    clips.push_back(Finish("pour_medium.wav", Pour(0.6, 32)));
    clips.push_back(Finish("pour_long.wav", Pour(0.9, 33)));
    clips.push_back(Finish("chime.wav", Chime()));
    clips.push_back(Finish("buzz.wav", Buzz(), Rate, Peak * 0.7));
    clips.push_back(Finish("undo.wav", Undo()));
    clips.push_back(Finish("hint.wav", Hint()));
    clips.push_back(Finish("bottle.wav", ExtraBottle()));
    clips.push_back(Finish("complete.wav", StageComplete()));
    clips.push_back(Finish("star_1.wav", Star(1318.51)));
    clips.push_back(Finish("star_2.wav", Star(1661.22)));
    clips.push_back(Finish("star_3.wav", Star(1975.53)));
    clips.push_back(Finish("coin_1.wav", Coin(1.0)));
    clips.push_back(Finish("coin_2.wav", Coin(1.06)));
    clips.push_back(Finish("reward.wav", Reward()));
    clips.push_back(Finish("fanfare.wav", Fanfare()));
    clips.push_back(Finish("toggle.wav", Toggle()));
    clips.push_back(Finish("reveal.wav", Reveal()));
    clips.push_back(Finish("ice_crack.wav", IceCrack()));
    clips.push_back(Finish("ice_break.wav", IceBreak()));
    clips.push_back(Finish("lock_click.wav", LockClick()));
    clips.push_back(Finish("fuse.wav", Fuse()));
    clips.push_back(Finish("boom.wav", Boom()));
    clips.push_back(Finish("purchase.wav", Purchase()));
    clips.push_back(Finish("music_loop.wav", MusicLoop(), MusicRate, Peak * 0.8));
    return clips;
}

std::vector<std::uint8_t> EncodeWav(const Clip& clip) {
    // The header takes 44 bytes. The first size field leaves out itself and the four letters
    // before it, hence 36 + dataBytes: two samples give 4 data bytes, a size of 40 and a file of
    // 48 bytes.
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    for (const char c : std::string("RIFF")) out.push_back(static_cast<std::uint8_t>(c));
    PutLittleEndian(out, 36 + dataBytes, 4);
    for (const char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
    PutLittleEndian(out, 16, 4);  // format chunk size
    PutLittleEndian(out, 1, 2);   // PCM
    PutLittleEndian(out, 1, 2);   // channels
    PutLittleEndian(out, static_cast<std::uint32_t>(clip.sampleRate), 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(clip.sampleRate) * 2, 4);  // bytes a second
    PutLittleEndian(out, 2, 2);   // bytes a frame
    PutLittleEndian(out, 16, 2);  // bits a sample
    for (const char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
    PutLittleEndian(out, dataBytes, 4);
    // Casting to unsigned keeps the two's complement bits, so -2 becomes 0xFFFE and is written as
    // FE, FF.
    for (const std::int16_t s : clip.samples) PutLittleEndian(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

bool WriteAllClips(const std::string& folder, std::string& error) {
    for (const Clip& clip : MakeAllClips()) {
        const std::string path = folder + "/" + clip.fileName;
        const std::vector<std::uint8_t> bytes = EncodeWav(clip);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A file that did not open fails its write as well, so this test covers both. Clips before
        // the failing one have already been rewritten.
        if (!file) {
            error = path + " cannot be written";
            return false;
        }
    }
    return true;
}

}  // namespace Brimwell::SoundSynth
