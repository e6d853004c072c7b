// A small synthesiser for the sound effects and tunes: tones with pitch
// curves, noise through filters, bells, formant voices and a step sequencer.
// Times in seconds, frequencies in hertz, gains linear.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/assetgen/Catalog.h"

namespace assetgen {

enum class Wave { Sine, Triangle, Square, Saw };

/// Attack, then an exponential fall with time constant `decay` (0: none),
/// and a linear release over the last `release` seconds.
struct Envelope {
    double attack = 0.005;
    double decay = 0;
    double release = 0.02;
};

/// Formant frequencies of a vowel (adult male voice).
struct Vowel {
    double f1, f2, f3;
};

namespace vowels {
inline constexpr Vowel kI{270, 2290, 3010};
inline constexpr Vowel kE{530, 1840, 2480};
inline constexpr Vowel kA{730, 1090, 2440};
inline constexpr Vowel kO{570, 840, 2410};
inline constexpr Vowel kU{300, 870, 2240};
}  // namespace vowels

class Synth {
public:
    static constexpr int kRate = 44100;

    /// A silent mono buffer `seconds` long. With `loop` every sound wraps
    /// around the end, so the buffer loops without a click.
    explicit Synth(double seconds, bool loop = false);

    double seconds() const { return static_cast<double>(samples_.size()) / kRate; }
    std::vector<float>& samples() { return samples_; }

    /// A tone whose frequency follows `freq(t)` (t from the tone's start).
    void tone(double start, double length, const std::function<double(double)>& freq, Wave wave, double gain,
              Envelope env = {});
    /// A tone at a fixed frequency.
    void note(double start, double length, double hz, Wave wave, double gain, Envelope env = {});
    /// White noise through a band-pass centred on `centre(t)` with quality `q`
    /// (`centre` returning 0 leaves the noise unfiltered).
    void noise(double start, double length, const std::function<double(double)>& centre, double q,
               double gain, Envelope env = {}, uint32_t seed = 1);
    /// A struck bell or glockenspiel bar: a few inharmonic partials that ring out.
    void bell(double start, double hz, double length, double gain);
    /// A mallet note (marimba-like): fundamental and a soft octave, quick decay.
    void mallet(double start, double hz, double length, double gain);
    /// A sung syllable: pitch `f0(t)`, formants gliding from `from` to `to`,
    /// scaled by `formantScale` (1 man, about 1.2 woman, 1.35 child).
    void voice(double start, double length, const std::function<double(double)>& f0, Vowel from, Vowel to,
               double formantScale, double gain);
    /// A kick drum and a hand clap, for the tunes.
    void kick(double start, double gain);
    void clap(double start, double gain, uint32_t seed);

    /// Scales so that the loudest sample is `peak`.
    void normalize(double peak = 0.85);
    Sound sound() const;

    /// The frequency of MIDI note `midi` (69 = 440 Hz).
    static double midiHz(int midi);

private:
    void add(long index, double value);

    std::vector<float> samples_;
    bool loop_;
};

}  // namespace assetgen
