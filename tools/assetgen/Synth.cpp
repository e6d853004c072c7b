// Sample-by-sample synthesis into a float buffer.
#include "tools/assetgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2 * kPi;

// The phase is counted in cycles, not radians; only its fraction matters, so it may grow without
// limit. The triangle starts at -1 and the saw at -1, while the sine starts at 0. The square stops
// at 0.7, about the loudness of a full sine.
double waveAt(Wave wave, double phase) {
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTau * p);
        case Wave::Triangle:
            return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        case Wave::Square:
            return p < 0.5 ? 0.7 : -0.7;
        case Wave::Saw:
            return 2 * p - 1;
    }
    return 0;
}

// The three parts are multiplied, so a short sound can be in its decay and its release at once.
// With attack 0.01 and decay 0.2 the level is 1 at 0.01 s and about 0.37 at 0.21 s. A part set to
// 0 counts as 1.
double envelopeAt(const Envelope& e, double t, double length) {
    double a = e.attack > 0 ? std::min(1.0, t / e.attack) : 1.0;
    double d = e.decay > 0 ? std::exp(-std::max(0.0, t - e.attack) / e.decay) : 1.0;
    double r = e.release > 0 ? std::clamp((length - t) / e.release, 0.0, 1.0) : 1.0;
    return a * d * r;
}

// A two-pole band-pass (constant peak gain), recomputed when its centre moves.
struct BandPass {
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Changes only the coefficients and keeps the past samples, so the centre can move while sound
    // runs through. The clamp holds it between 20 Hz and 45 percent of the sample rate; q must be
    // above 0.
    void set(double centre, double q) {
        double w = kTau * std::clamp(centre, 20.0, Synth::kRate * 0.45) / Synth::kRate;
        double alpha = std::sin(w) / (2 * q);
        double a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    double run(double x) {
        double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

}  // namespace

Synth::Synth(double seconds, bool loop) : samples_(static_cast<size_t>(seconds * kRate), 0.0f), loop_(loop) {}

double Synth::midiHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Mixes by adding, so sounds may overlap in any order. In a loop of 100 samples index 105 lands on
// 5 and -3 on 97, the second modulo taking care of negatives; a looping buffer must therefore hold
// at least one sample. Without looping, whatever falls outside is dropped.
void Synth::add(long index, double value) {
    long n = static_cast<long>(samples_.size());
    if (loop_) index = ((index % n) + n) % n;
    if (index >= 0 && index < n) samples_[index] += static_cast<float>(value);
}

void Synth::tone(double start, double length, const std::function<double(double)>& freq, Wave wave,
                 double gain, Envelope env) {
    long first = static_cast<long>(start * kRate), count = static_cast<long>(length * kRate);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        // Sums the frequency step by step. Using freq(t) * t instead would give wrong pitches as
        // soon as the frequency changes.
        phase += freq(t) / kRate;
        add(first + i, gain * envelopeAt(env, t, length) * waveAt(wave, phase));
    }
}

void Synth::note(double start, double length, double hz, Wave wave, double gain, Envelope env) {
    tone(
        start, length, [hz](double) { return hz; }, wave, gain, env);
}

void Synth::noise(double start, double length, const std::function<double(double)>& centre, double q,
                  double gain, Envelope env, uint32_t seed) {
    long first = static_cast<long>(start * kRate), count = static_cast<long>(length * kRate);
    // Spreads small neighbouring seeds far apart before the shifts below. The same seed gives the
    // same noise on every run.
    uint32_t state = seed * 747796405u + 2891336453u;
    BandPass bp;
    for (long i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        double white = (state / 4294967296.0) * 2 - 1;
        double c = centre(t);
        double v = white;
        if (c > 0) {
            // The filter is retuned every 32 samples, about 0.7 ms, to save work. A centre that
            // turns positive in between is first used at the next multiple of 32.
            if (i % 32 == 0) bp.set(c, q);
            v = bp.run(white) * 2.5;
        }
        add(first + i, gain * envelopeAt(env, t, length) * v);
    }
}

void Synth::bell(double start, double hz, double length, double gain) {
    const double ratios[] = {1.0, 2.76, 5.4, 8.93};
    const double levels[] = {1.0, 0.5, 0.25, 0.12};
    // Higher partials are weaker and fade sooner: for a length of 0.8 s the time constants run
    // from 0.32 down to about 0.11 s.
    for (int k = 0; k < 4; ++k)
        note(start, length, hz * ratios[k], Wave::Sine, gain * levels[k],
             {0.002, length / (2.5 + k * 1.5), 0.02});
}

void Synth::mallet(double start, double hz, double length, double gain) {
    note(start, length, hz, Wave::Sine, gain, {0.003, 0.28, 0.03});
    note(start, length, hz * 4, Wave::Sine, gain * 0.18, {0.002, 0.05, 0.02});
    note(start, length, hz * 2, Wave::Triangle, gain * 0.15, {0.003, 0.12, 0.02});
}

void Synth::voice(double start, double length, const std::function<double(double)>& f0, Vowel from, Vowel to,
                  double formantScale, double gain) {
    long first = static_cast<long>(start * kRate), count = static_cast<long>(length * kRate);
    BandPass f1, f2, f3;
    double phase = 0;
    Envelope env{0.04, 0, 0.12};
    for (long i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        double u = std::clamp(t / length, 0.0, 1.0);
        // Glide quickly at first, like a spoken diphthong.
        double g = 1 - (1 - u) * (1 - u);
        // True for the first sample as well, so the filters are tuned before they are run.
        if (i % 32 == 0) {
            f1.set((from.f1 + (to.f1 - from.f1) * g) * formantScale, 6);
            f2.set((from.f2 + (to.f2 - from.f2) * g) * formantScale, 9);
            f3.set((from.f3 + (to.f3 - from.f3) * g) * formantScale, 12);
        }
        double vibrato = 1 + 0.012 * std::sin(kTau * 5.5 * t);
        phase += f0(t) * vibrato / kRate;
        double p = phase - std::floor(phase);
        // A glottal-like pulse: a saw softened at its drop.
        double src = (2 * p - 1) - 0.5 * std::sin(kTau * p);
        // The same pulse feeds three filters side by side, one per formant, with less weight on
        // the higher ones.
        double v = f1.run(src) * 1.0 + f2.run(src) * 0.7 + f3.run(src) * 0.35;
        add(first + i, gain * envelopeAt(env, t, length) * v * 2.2);
    }
}

// The pitch drops from 160 Hz towards 50 within a few hundredths of a second, which gives the
// thump.
void Synth::kick(double start, double gain) {
    tone(start, 0.22, [](double t) { return 50 + 110 * std::exp(-t * 30); }, Wave::Sine, gain,
         {0.001, 0.09, 0.02});
}

// Three bursts 12 ms apart, the last the loudest, like several hands not quite together. Uses the
// seeds from seed to seed + 2.
void Synth::clap(double start, double gain, uint32_t seed) {
    for (int k = 0; k < 3; ++k)
        noise(
            start + k * 0.012, 0.12, [](double) { return 1500; }, 1.2, gain * (k == 2 ? 1.0 : 0.6),
            {0.001, 0.03, 0.02}, seed + k);
}

// Also raises quiet buffers, and leaves a silent one alone to avoid dividing by zero. Anything
// mixed in afterwards can exceed the peak.
void Synth::normalize(double peak) {
    float maxAbs = 0;
    for (float v : samples_) maxAbs = std::max(maxAbs, std::fabs(v));
    if (maxAbs <= 0) return;
    float k = static_cast<float>(peak / maxAbs);
    for (float& v : samples_) v *= k;
}

Sound Synth::sound() const {
    Sound s;
    s.rate = kRate;
    s.channels = 1;
    s.samples = samples_;
    return s;
}

}  // namespace assetgen
