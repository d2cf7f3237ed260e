/*
 * Mixes decaying sines and filtered noise into a caller's buffer, then finishes it for 16-bit
 * output, using its own sine, exponential and logarithm. AddPartial and AddNoise do the sample
 * work, while AddGlass and AddBell only stack partials; each adds to what the buffer holds and
 * drops what would fall past its end. Envelopes and glides advance by a constant factor per
 * sample, so Exp runs just a few times per note. Mixed samples may exceed 1 and need Normalize
 * before ToPcm16, which clamps.
 */
#include "tools/soundsynth/Synth.h"

#include <algorithm>

namespace Brimwell::SoundSynth {

double SineCycles(double x) {
    // Reduce to -0.5..0.5 cycles, fold into -0.25..0.25, then an odd Taylor series to x^15.
    x -= static_cast<double>(static_cast<std::int64_t>(x));
    if (x > 0.5) x -= 1.0;
    if (x < -0.5) x += 1.0;
    // sin(pi - a) equals sin(a), so 0.4 cycles folds to 0.1 and the series only sees angles up to
    // pi / 2, where the first term it leaves out is below 1e-11.
    if (x > 0.25) x = 0.5 - x;
    if (x < -0.25) x = -0.5 - x;
    const double t = 2.0 * Pi * x;
    const double t2 = t * t;
    double term = t;
    double sum = t;
    for (int n = 1; n <= 7; ++n) {
        term = -term * t2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double Exp(double x) {
    if (x < -700.0) return 0.0;
    constexpr double Ln2 = 0.69314718055994530942;
    // Splits x into n ln 2 + r with |r| at most about 0.35, where the series converges fast. For x
    // = 1, n is 1, r is 0.307 and the result is 1.359 * 2.
    const auto n = static_cast<std::int64_t>(x / Ln2 + (x >= 0 ? 0.5 : -0.5));
    const double r = x - static_cast<double>(n) * Ln2;
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k <= 16; ++k) {
        term = term * r / static_cast<double>(k);
        sum += term;
    }
    double scale = 1.0;
    for (std::int64_t i = 0; i < (n < 0 ? -n : n); ++i) scale *= 2.0;
    return n < 0 ? sum / scale : sum * scale;
}

double Ln(double x) {
    constexpr double Ln2 = 0.69314718055994530942;
    if (x <= 0) return -1e300;
    double exponent = 0;
    // Brings x into 1..2 and counts the powers of two: 8 becomes 1 with exponent 3, so the result
    // is 3 ln 2.
    while (x >= 2.0) {
        x /= 2.0;
        exponent += 1;
    }
    while (x < 1.0) {
        x *= 2.0;
        exponent -= 1;
    }
    // ln x = 2 atanh((x - 1) / (x + 1)), |z| <= 1/3 here.
    const double z = (x - 1.0) / (x + 1.0);
    const double z2 = z * z;
    double term = z;
    double sum = 0;
    for (int k = 0; k < 30; ++k) {
        sum += term / static_cast<double>(2 * k + 1);
        term *= z2;
    }
    return 2.0 * sum + exponent * Ln2;
}

double Noise::Next() { return Unit() * 2.0 - 1.0; }

// The state must never be zero, or the shifts would keep it there. The constructor replaces a zero
// seed, and these steps never turn a nonzero state into zero, so the result is above 0 and at most
// 1.
double Noise::Unit() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 4294967295.0;
}

std::size_t SamplesFor(double seconds, int rate) {
    // Adding a half rounds to the nearest sample: 0.012 s at 44100 is 529.2, so 529. Times must
    // not be negative, since the result is unsigned.
    return static_cast<std::size_t>(seconds * static_cast<double>(rate) + 0.5);
}

void AddPartial(Buffer& out, int rate, double start, double length, const Partial& p) {
    const std::size_t first = SamplesFor(start, rate);
    const std::size_t count = SamplesFor(length, rate);
    // Returning here keeps the glide below from dividing by zero.
    if (count == 0) return;
    // Exponential glide and decay as per-sample factors, found once per note.
    const double glide = p.from == p.to ? 1.0 : Exp((Ln(p.to) - Ln(p.from)) / static_cast<double>(count));
    const double fall = Exp(-1.0 / (p.decay * static_cast<double>(rate)));
    const double attackSamples = std::max(1.0, p.attack * static_cast<double>(rate));
    // The last few milliseconds ramp down, so a note cut at its length ends without a click.
    const std::size_t release = std::min(count / 2, SamplesFor(0.005, rate));
    double frequency = p.from;
    double phase = 0;
    double envelope = 1;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = first + i;
        if (at >= out.size()) break;
        // The decay runs from the first sample, under the attack as well, so a long attack peaks
        // below full amplitude.
        const double rise = static_cast<double>(i) < attackSamples ? static_cast<double>(i) / attackSamples : 1.0;
        const std::size_t left = count - i;
        const double tail = left < release ? static_cast<double>(left) / static_cast<double>(release) : 1.0;
        out[at] += p.amplitude * rise * tail * envelope * SineCycles(phase);
        phase += frequency / static_cast<double>(rate);
        if (phase >= 1.0) phase -= 1.0;
        frequency *= glide;
        envelope *= fall;
    }
}

void AddGlass(Buffer& out, int rate, double start, double pitch, double amplitude, double decay) {
    static constexpr double Ratios[] = {1.0, 2.32, 4.25, 6.63};
    static constexpr double Levels[] = {1.0, 0.55, 0.3, 0.16};
    for (int i = 0; i < 4; ++i) {
        Partial p;
        p.from = p.to = pitch * Ratios[i];
        p.amplitude = amplitude * Levels[i];
        p.attack = 0.0008;
        // Higher partials fade sooner: a decay of 0.05 s gives 0.05, 0.026, 0.018 and 0.014 s. The
        // shared length of seven decays leaves the lowest at about 0.1%.
        p.decay = decay / (1.0 + 0.9 * i);
        AddPartial(out, rate, start, std::min(decay * 7.0, 3.0), p);
    }
}

void AddBell(Buffer& out, int rate, double start, double pitch, double amplitude, double decay) {
    static constexpr double Ratios[] = {1.0, 2.0, 2.76, 5.4};
    static constexpr double Levels[] = {1.0, 0.5, 0.35, 0.12};
    for (int i = 0; i < 4; ++i) {
        Partial p;
        p.from = p.to = pitch * Ratios[i];
        p.amplitude = amplitude * Levels[i];
        p.attack = 0.002;
        p.decay = decay / (1.0 + 0.6 * i);
        AddPartial(out, rate, start, std::min(decay * 6.0, 4.0), p);
    }
}

// Draws one value from `noise` for each sample written, so changing a length shifts the sequence
// for whatever uses the generator afterwards.
void AddNoise(Buffer& out, int rate, double start, double length, double low, double high, double amplitude,
              double attack, double decay, Noise& noise) {
    const std::size_t first = SamplesFor(start, rate);
    const std::size_t count = SamplesFor(length, rate);
    // One-pole coefficients: 1 - e^(-2 pi f / rate).
    const double aHigh = 1.0 - Exp(-2.0 * Pi * high / static_cast<double>(rate));
    const double aLow = 1.0 - Exp(-2.0 * Pi * low / static_cast<double>(rate));
    const double fall = Exp(-1.0 / (decay * static_cast<double>(rate)));
    const double attackSamples = std::max(1.0, attack * static_cast<double>(rate));
    const std::size_t release = std::min(count / 2, SamplesFor(0.005, rate));
    double rough = 0;
    double smooth = 0;
    double floor = 0;
    double envelope = 1;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = first + i;
        if (at >= out.size()) break;
        // Two poles above the band, one below it.
        rough += aHigh * (noise.Next() - rough);
        smooth += aHigh * (rough - smooth);
        floor += aLow * (smooth - floor);
        const double rise = static_cast<double>(i) < attackSamples ? static_cast<double>(i) / attackSamples : 1.0;
        const std::size_t left = count - i;
        const double tail = left < release ? static_cast<double>(left) / static_cast<double>(release) : 1.0;
        out[at] += amplitude * rise * tail * envelope * (smooth - floor);
        envelope *= fall;
    }
}

void Normalize(Buffer& samples, double peak) {
    double largest = 0;
    for (const double s : samples) largest = std::max(largest, s < 0 ? -s : s);
    if (largest <= 0) return;
    const double scale = peak / largest;
    for (double& s : samples) s *= scale;
}

void FadeEdges(Buffer& samples, int rate, double seconds) {
    // Capping at half the buffer keeps the two ramps from overlapping in a short clip.
    const std::size_t count = std::min(SamplesFor(seconds, rate), samples.size() / 2);
    for (std::size_t i = 0; i < count; ++i) {
        const double gain = static_cast<double>(i) / static_cast<double>(count);
        samples[i] *= gain;
        samples[samples.size() - 1 - i] *= gain;
    }
}

std::vector<std::int16_t> ToPcm16(const Buffer& samples) {
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size());
    for (const double s : samples) {
        // The clamp keeps the cast in range. The cast cuts toward zero, so a half is added away
        // from zero first: -100.6 becomes -101.1 and then -101.
        const double scaled = std::clamp(s, -1.0, 1.0) * 32767.0;
        pcm.push_back(static_cast<std::int16_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5));
    }
    return pcm;
}

}  // namespace Brimwell::SoundSynth
