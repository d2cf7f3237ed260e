#pragma once
// Building blocks of the clip synthesizer, in plain double arithmetic: +, -, *, / and nothing from the
// maths library, so the same code gives the same samples on every compiler and processor. A Buffer is
// one channel of samples, -1..1 before it is scaled and rounded to 16 bits.
#include <cstdint>
#include <vector>

namespace Brimwell::SoundSynth {

using Buffer = std::vector<double>;

inline constexpr double Pi = 3.14159265358979323846;

// sin(2 pi x), x in cycles.
double SineCycles(double x);
// e^x for |x| up to about 700.
double Exp(double x);
// The natural logarithm of x > 0.
double Ln(double x);

// A small deterministic noise source (xorshift32): the same seed gives the same noise everywhere.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
    // Uniform in -1..1.
    double Next();
    // Uniform in 0..1.
    double Unit();

private:
    std::uint32_t state_;
};

// Samples for `seconds` at `rate`.
std::size_t SamplesFor(double seconds, int rate);

// Adds a decaying sine: frequency glides exponentially from `from` to `to` Hz over the note, the
// amplitude rises over `attack` seconds and then falls by e every `decay` seconds.
struct Partial {
    double from = 440;
    double to = 440;
    double amplitude = 1;
    double attack = 0.002;
    double decay = 0.2;
};
void AddPartial(Buffer& out, int rate, double start, double length, const Partial& partial);

// A struck glass: inharmonic partials over `pitch` Hz, each shorter than the one below.
void AddGlass(Buffer& out, int rate, double start, double pitch, double amplitude, double decay);
// A bell: partials at 1, 2, 2.76, 5.4 over `pitch` with long decays.
void AddBell(Buffer& out, int rate, double start, double pitch, double amplitude, double decay);

// Adds filtered noise: a one-pole band between `low` and `high` Hz, shaped by attack and decay.
void AddNoise(Buffer& out, int rate, double start, double length, double low, double high, double amplitude,
              double attack, double decay, Noise& noise);

// Scales the buffer so its largest magnitude is `peak` (no change for silence).
void Normalize(Buffer& samples, double peak);
// Fades the first and last `seconds` to zero, so no clip starts or ends with a click.
void FadeEdges(Buffer& samples, int rate, double seconds);
// Rounds -1..1 to 16-bit samples, halves away from zero.
std::vector<std::int16_t> ToPcm16(const Buffer& samples);

}  // namespace Brimwell::SoundSynth
