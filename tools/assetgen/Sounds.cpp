// The game's thirty-one sounds: two looping tunes and the effects, each made to
// fit its name (a click for the button, a hiss for the spray, a "yay" for a
// happy patient, a ringing alarm clock...).
#include <cmath>

#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

using namespace vowels;

// Synthesises the audio and registers it under the file names it is to be written as. addSounds
// pairs each path with a function that returns a finished Sound; that function makes a Synth of a
// given length in seconds, adds layers of tones, noise, bells or voices at their start times, sets
// the level with normalize once all layers are in, and returns the result. The two tunes are note
// tables that share renderTune. Sounds meant to loop pass true as the Synth's second argument, and
// the layers take seeds that are fixed or computed from loop counters, so no state is shared
// between sounds.
const std::string kDir = "Sound/android/";

// Returns 0 whatever the time. The click noises in button and camera pass it where other noise
// calls pass a frequency curve.
double constant(double) { return 0; }

// --- tunes ----------------------------------------------------------------

// A tune on an eighth-note grid: melody and bass as MIDI notes, 0 for a
// rest, -1 to hold the note before.
struct Tune {
    // Quarter notes a minute, so an eighth lasts 30 / bpm seconds: 0.25 at 120.
    double bpm;
    // The tune's length comes from this list alone, so the bass needs half as many entries to end
    // with it. Both tunes have 64 here and 32 there.
    std::vector<int> melody;
    std::vector<int> bass;  // one entry per quarter note
    bool drums;
};

// Plays the melody and then the bass with optional drums into one looping Synth. The home tune's
// 64 eighths at 120 bpm make 16 seconds.
Sound renderTune(const Tune& tune) {
    double eighth = 30.0 / tune.bpm;
    double length = eighth * tune.melody.size();
    Synth s(length, true);
    for (size_t i = 0; i < tune.melody.size(); ++i) {
        int n = tune.melody[i];
        // Skips rests, and also holds, whose time has already been counted into the note before
        // them.
        if (n <= 0) continue;
        size_t held = 1;
        while (i + held < tune.melody.size() && tune.melody[i + held] == -1) ++held;
        // A note followed by one -1 lasts two eighths, 0.5 seconds at 120 bpm. The count stops at
        // the end of the list and does not carry on into the start of the loop.
        double len = eighth * held;
        // Two layers make one note: a struck sound that rings 0.25 seconds past its time, and a
        // faint square wave that stops a tenth early so that repeated notes stay apart.
        s.mallet(i * eighth, Synth::midiHz(n), len + 0.25, 0.5);
        s.note(i * eighth, len * 0.9, Synth::midiHz(n), Wave::Square, 0.06, {0.01, 0.2, 0.05});
    }
    double quarter = eighth * 2;
    for (size_t i = 0; i < tune.bass.size(); ++i) {
        // Every bass entry is played as a note one quarter long.
        s.note(i * quarter, quarter * 0.9, Synth::midiHz(tune.bass[i]), Wave::Triangle, 0.42,
               {0.005, 0.25, 0.04});
        if (tune.drums) {
            // Kick on the even quarters, clap on the odd ones, and a short high tick on both
            // eighths of each.
            if (i % 2 == 0) s.kick(i * quarter, 0.55);
            if (i % 2 == 1) s.clap(i * quarter, 0.2, static_cast<uint32_t>(i));
            // The seeds 100 + i * 2 + h differ for every tick, and with 32 quarters the claps'
            // seeds stay below 100.
            for (int h = 0; h < 2; ++h)
                s.noise(
                    i * quarter + h * eighth, 0.04, [](double) { return 8000; }, 1.5, 0.08,
                    {0.001, 0.012, 0.01}, static_cast<uint32_t>(100 + i * 2 + h));
        }
    }
    s.normalize(0.8);
    return s.sound();
}

Sound homeTune() {
    // C, G, Am, F, C, G, F-G, C.
    Tune t{120,
           {76, 79, 84, 79, 76, 0,  79, 0,  74, 79, 83, 79, 74, 0,  71, 0,  72, 76, 81, 76, 72, 0,
            76, 79, 77, -1, 76, -1, 74, -1, 72, 0,  76, 79, 84, 86, 84, 0,  79, 0,  83, -1, 81, 79,
            74, 0,  79, 0,  81, -1, 77, -1, 79, -1, 74, -1, 72, -1, 76, -1, 72, 0,  0,  0},
           {48, 55, 48, 55, 43, 50, 43, 50, 45, 52, 45, 52, 41, 48, 41, 48,
            48, 55, 48, 55, 43, 50, 43, 50, 41, 48, 43, 50, 48, 55, 48, 43},
           false};
    return renderTune(t);
}

Sound treatmentTune() {
    // F, C, Dm, Bb, F, C, Bb-C, F: bouncy, with drums.
    Tune t{140,
           {81, 0, 77, 0,  81, 84, 81, 0,  79, 0,  76, 0,  79, 84, 79, 0,  77, 0, 74, 0,  77, 81,
            86, 0, 82, -1, 81, -1, 79, -1, 77, 0,  81, 84, 86, 84, 81, 0,  77, 0, 79, 81, 79, 76,
            72, 0, 76, 0,  74, -1, 77, -1, 79, -1, 76, -1, 77, -1, 81, -1, 77, 0, 0,  0},
           {41, 48, 41, 48, 48, 43, 48, 43, 50, 45, 50, 45, 46, 53, 46, 53,
            41, 48, 41, 48, 48, 43, 48, 43, 46, 53, 48, 43, 41, 48, 41, 48},
           true};
    return renderTune(t);
}

// --- voices ---------------------------------------------------------------

Sound happyVoice(bool woman) {
    // The woman's voice has twice the man's base pitch, and a scale of 1.22 instead of 1.
    double base = woman ? 300 : 150, scale = woman ? 1.22 : 1.0;
    Synth s(0.9);
    // The pitch climbs to 1.6 times the base near t = 0.3, then sinks to about 1.31 times at t =
    // 0.5 and stays there. For the man that is 150, 240, 196 Hz. The second voice starts before
    // this one ends and reverses the vowels.
    s.voice(
        0.02, 0.55, [base](double t) { return base * (1 + 0.6 * std::sin(std::min(t / 0.5, 1.0) * 2.6)); },
        kI, kE, scale, 0.6);
    s.voice(
        0.5, 0.32, [base](double t) { return base * (1.5 - t); }, kE, kI, scale, 0.35);
    s.normalize();
    return s.sound();
}

Sound sadVoice(bool woman) {
    double base = woman ? 330 : 170, scale = woman ? 1.22 : 1.0;
    Synth s(1.1);
    // One long falling glide from 1.05 to 0.65 times the base, 178.5 down to 110.5 Hz for the man.
    s.voice(
        0.02, 1.0, [base](double t) { return base * (1.05 - 0.4 * t); }, kA, kU, scale, 0.6);
    s.normalize(0.75);
    return s.sound();
}

Sound cheer() {
    Synth s(1.9);
    const double pitches[] = {160, 210, 260, 320, 190, 280};
    // Six people, each starting 0.05 seconds after the last and with a slightly larger scale, so
    // that they sound like a crowd and not one chord. Each slides up to 1.5 times their pitch and
    // then sinks from 1.45.
    for (int k = 0; k < 6; ++k) {
        double p = pitches[k], off = k * 0.05;
        s.voice(
            off, 0.5, [p](double t) { return p * (1 + 0.5 * std::min(t / 0.3, 1.0)); }, kU, kA,
            1.0 + k * 0.06, 0.25);
        s.voice(
            off + 0.5, 0.9, [p](double t) { return p * (1.45 - 0.25 * t); }, kE, kI, 1.0 + k * 0.06, 0.25);
    }
    // The k % 3 term makes the gaps between claps uneven, 0.13, 0.13, then 0.07 seconds, and each
    // clap has its own seed.
    for (int k = 0; k < 14; ++k) s.clap(0.2 + k * 0.11 + (k % 3) * 0.02, 0.25, 40u + k);
    s.normalize();
    return s.sound();
}

// --- effects --------------------------------------------------------------

Sound button() {
    Synth s(0.12);
    // Falls from 900 to 600 Hz within its tenth of a second.
    s.tone(0, 0.1, [](double t) { return 900 - 3000 * t; }, Wave::Sine, 0.8, {0.001, 0.03, 0.02});
    s.noise(0, 0.02, constant, 1, 0.15, {0.0005, 0.004, 0.005});
    s.normalize(0.8);
    return s.sound();
}

Sound startChime() {
    Synth s(1.0);
    const int notes[] = {72, 76, 79, 84};
    // A rising C major chord. Later bells are shorter by nearly as much as they start later, so
    // all four end between 0.80 and 0.83 seconds.
    for (int i = 0; i < 4; ++i) s.bell(i * 0.09, Synth::midiHz(notes[i]), 0.8 - i * 0.08, 0.5);
    s.tone(0, 0.35, [](double t) { return 300 + 1600 * t; }, Wave::Triangle, 0.12, {0.01, 0, 0.1});
    s.normalize();
    return s.sound();
}

Sound brush() {
    Synth s(0.5);
    s.noise(
        0, 0.45, [](double t) { return 2500 + 3000 * std::sin(t * 7); }, 2.0, 0.6, {0.08, 0, 0.2}, 3);
    s.normalize(0.6);
    return s.sound();
}

Sound camera() {
    Synth s(0.45);
    s.noise(0, 0.03, constant, 1, 0.8, {0.0005, 0.01, 0.01}, 5);
    s.noise(
        0.12, 0.18, [](double) { return 3000; }, 1.0, 0.5, {0.002, 0.05, 0.05}, 6);
    s.tone(0.12, 0.05, [](double) { return 1800; }, Wave::Square, 0.15, {0.001, 0.01, 0.01});
    s.normalize();
    return s.sound();
}

Sound drip(int drops) {
    // Each drop adds 0.18 seconds, the spacing used below, so the last one always has room: two
    // drops give 0.56 seconds.
    Synth s(0.2 + drops * 0.18);
    for (int i = 0; i < drops; ++i)
        s.tone(i * 0.18, 0.12, [i](double t) { return 700 + i * 80 + 2200 * t * t * 40; }, Wave::Sine, 0.7,
               {0.002, 0.04, 0.02});
    s.normalize();
    return s.sound();
}

Sound dropFall() {
    Synth s(0.5);
    // The falling pitch is still sounding when the short rising plop enters at 0.3 seconds.
    s.tone(0, 0.45, [](double t) { return 900 * std::exp(-t * 4); }, Wave::Sine, 0.7, {0.005, 0.2, 0.05});
    s.tone(0.3, 0.12, [](double t) { return 300 + 900 * t; }, Wave::Sine, 0.4, {0.002, 0.04, 0.03});
    s.normalize();
    return s.sound();
}

// A seamless loop of running water: noise whose ends wrap around.
Sound shower() {
    // The two curves below swing through two and four whole cycles in the 2 seconds, so their
    // pitch at the end meets the pitch at the start. A change of length must keep the cycles
    // whole.
    Synth s(2.0, true);
    s.noise(
        0, 2.0, [](double t) { return 3200 + 600 * std::sin(t * 3.14159 * 2); }, 0.7, 0.5, {0, 0, 0}, 8);
    s.noise(
        0, 2.0, [](double t) { return 900 + 200 * std::sin(t * 3.14159 * 4); }, 1.5, 0.25, {0, 0, 0}, 9);
    // Twenty droplets 0.1 seconds apart fill the loop evenly; their pitches repeat every five.
    for (int i = 0; i < 20; ++i)
        s.tone(i * 0.1, 0.05, [i](double t) { return 1200 + (i % 5) * 150 + 4000 * t; }, Wave::Sine, 0.12,
               {0.002, 0.015, 0.01});
    s.normalize(0.6);
    return s.sound();
}

Sound sparkleChime() {
    Synth s(1.0);
    const int notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) s.bell(i * 0.06, Synth::midiHz(notes[i]), 0.8, 0.4);
    s.normalize();
    return s.sound();
}

Sound spray(double length) {
    Synth s(length + 0.05);
    s.noise(
        0, length, [](double t) { return 6000 + 1500 * t; }, 0.8, 0.7, {0.02, 0, 0.12}, 11);
    s.normalize(0.6);
    return s.sound();
}

Sound shimmer() {
    Synth s(1.0);
    // The tones start at 600, 902 and 1204 Hz. The odd 302 keeps them just off a pure 2:3:4 chord,
    // which makes the sound waver.
    for (int k = 0; k < 3; ++k)
        s.tone(0, 0.9,
               [k](double t) { return (600 + k * 302) * (1 + 0.8 * t) * (1 + 0.02 * std::sin(t * 60)); },
               Wave::Triangle, 0.2, {0.05, 0, 0.3});
    s.normalize(0.7);
    return s.sound();
}

Sound laser() {
    Synth s(0.4);
    // The added 200 is a floor that the decaying part sinks towards, so the pitch never nears
    // zero.
    s.tone(0, 0.35, [](double t) { return 1800 * std::exp(-t * 7) + 200; }, Wave::Square, 0.4,
           {0.002, 0.15, 0.05});
    s.normalize(0.7);
    return s.sound();
}

Sound fanfare() {
    Synth s(1.8);
    const int notes[] = {67, 72, 76, 79};
    for (int i = 0; i < 4; ++i) {
        double at = i * 0.14;
        // The first three notes last 0.16 seconds at a spacing of 0.14, so they just overlap; the
        // fourth is held.
        double len = i == 3 ? 1.0 : 0.16;
        s.note(at, len, Synth::midiHz(notes[i]), Wave::Saw, 0.15, {0.01, 0, 0.08});
        // Tuned half a percent above the saw wave, so that the two beat slowly against each other
        // and sound fuller.
        s.note(at, len, Synth::midiHz(notes[i]) * 1.005, Wave::Square, 0.1, {0.01, 0, 0.08});
        s.mallet(at, Synth::midiHz(notes[i] + 12), len + 0.3, 0.35);
    }
    for (int i = 0; i < 6; ++i) s.bell(0.6 + i * 0.08, Synth::midiHz(84 + (i % 3) * 4), 0.9, 0.18);
    s.normalize();
    return s.sound();
}

Sound alarmClock() {
    Synth s(1.3);
    // Each stroke lasts 0.1 seconds but the next comes after 0.065, so the two pitches run
    // together into a ring.
    for (int i = 0; i < 18; ++i) s.bell(i * 0.065, i % 2 ? 2200 : 2000, 0.1, 0.4);
    s.normalize(0.7);
    return s.sound();
}

Sound whoosh() {
    Synth s(0.8);
    s.noise(
        0, 0.45, [](double t) { return 400 + 5000 * t; }, 1.5, 0.5, {0.15, 0, 0.15}, 13);
    s.bell(0.35, Synth::midiHz(84), 0.45, 0.5);
    s.bell(0.42, Synth::midiHz(91), 0.4, 0.4);
    s.normalize();
    return s.sound();
}

Sound germGone() {
    Synth s(0.6);
    s.tone(0, 0.22, [](double t) { return 1400 - 4000 * t; }, Wave::Triangle, 0.5, {0.002, 0, 0.05});
    // Takes over at 500 Hz while the first tone, on its way down to 520, is still ending, so the
    // fall seems to go on in one piece.
    s.tone(0.18, 0.3, [](double t) { return 500 * std::exp(-t * 5); }, Wave::Sine, 0.6, {0.002, 0.1, 0.05});
    s.noise(
        0.2, 0.08, [](double) { return 1200; }, 1, 0.3, {0.001, 0.02, 0.02}, 17);
    s.normalize();
    return s.sound();
}

// Tick-tock, one second, loops.
Sound ticking() {
    Synth s(1.0, true);
    // Half a second apart in a one second loop, so the beat stays even across the seam. The first
    // is the higher tick, the second the lower tock.
    for (int i = 0; i < 2; ++i) {
        s.noise(
            i * 0.5, 0.03, [i](double) { return i ? 2500 : 3500; }, 4, 0.6, {0.0005, 0.008, 0.01}, 20u + i);
        s.note(i * 0.5, 0.04, i ? 1300 : 1700, Wave::Sine, 0.2, {0.0005, 0.01, 0.01});
    }
    s.normalize(0.6);
    return s.sound();
}

Sound buzz() {
    Synth s(0.8);
    // The pitch sways between 90 and 130 Hz, almost five times a second.
    s.tone(0, 0.75, [](double t) { return 110 + 20 * std::sin(t * 30); }, Wave::Saw, 0.35, {0.03, 0, 0.1});
    s.noise(
        0, 0.75, [](double) { return 2000; }, 2, 0.15, {0.03, 0, 0.1}, 23);
    s.normalize(0.6);
    return s.sound();
}

Sound bubbles() {
    Synth s(0.9);
    // i * 97 % 300 scatters the starting pitches, 350, 447, 544, 641, 438 and so on, without a
    // random generator, so they come out the same on every run.
    for (int i = 0; i < 9; ++i)
        s.tone(i * 0.085, 0.08, [i](double t) { return 350 + (i * 97 % 300) + 6000 * t; }, Wave::Sine, 0.5,
               {0.003, 0.03, 0.02});
    s.normalize();
    return s.sound();
}

Sound squirt() {
    Synth s(0.5);
    s.noise(
        0, 0.35, [](double t) { return 1500 + 2500 * t; }, 3, 0.5, {0.01, 0, 0.1}, 25);
    s.tone(0, 0.3, [](double t) { return 500 + 400 * t; }, Wave::Sine, 0.2, {0.01, 0, 0.1});
    s.normalize(0.7);
    return s.sound();
}

Sound squeakyWipe() {
    Synth s(0.7);
    // Two wipes, the second 300 Hz higher. Each rises by 800 Hz to its peak and then drops below
    // where it began.
    for (int i = 0; i < 2; ++i)
        s.tone(i * 0.3, 0.25, [i](double t) { return 1200 + i * 300 + 800 * std::sin(t * 14); },
               Wave::Triangle, 0.35, {0.02, 0, 0.05});
    s.noise(
        0, 0.6, [](double) { return 5000; }, 1, 0.1, {0.02, 0, 0.1}, 27);
    s.normalize(0.7);
    return s.sound();
}

Sound dabs() {
    Synth s(0.6);
    // A seed of its own keeps each dab from being a copy of the last.
    for (int i = 0; i < 3; ++i)
        s.noise(
            i * 0.18, 0.1, [](double) { return 700; }, 1.2, 0.6, {0.005, 0.03, 0.03}, 30u + i);
    s.normalize(0.7);
    return s.sound();
}

Sound squish() {
    Synth s(0.7);
    s.tone(0, 0.5, [](double t) { return 220 + 300 * t + 40 * std::sin(t * 40); }, Wave::Sine, 0.5,
           {0.02, 0, 0.1});
    s.noise(
        0, 0.5, [](double t) { return 600 + 800 * t; }, 2, 0.25, {0.02, 0, 0.1}, 33);
    s.normalize(0.7);
    return s.sound();
}

// A warm hum that loops while the light shines.
Sound lightHum() {
    Synth s(2.0, true);
    // Three harmonics of 220 Hz, each quieter in proportion to its number. Whole cycles of both
    // the tones and their slow wobble fit in 2 seconds, so the loop joins without a jump.
    for (int k = 1; k <= 3; ++k)
        s.tone(0, 2.0, [k](double t) { return 220.0 * k * (1 + 0.004 * std::sin(t * 3.14159 * 2)); },
               Wave::Sine, 0.3 / k, {0, 0, 0});
    s.noise(
        0, 2.0, [](double) { return 3000; }, 2, 0.03, {0, 0, 0}, 35);
    s.normalize(0.5);
    return s.sound();
}

// "Not yet": two soft wooden notes stepping down, a hum more than a buzz, so
// that a locked thing answers without sounding like a mistake.
Sound notYet() {
    Synth s(0.6);
    s.mallet(0, Synth::midiHz(72), 0.3, 0.5);
    s.mallet(0.2, Synth::midiHz(67), 0.4, 0.45);
    // An octave below the second mallet note and starting with it, to give it body.
    s.note(0.2, 0.3, Synth::midiHz(55), Wave::Triangle, 0.12, {0.02, 0.12, 0.08});
    // The lowest level passed to normalize here, just under the light's hum.
    s.normalize(0.45);
    return s.sound();
}

}  // namespace

// Functions without parameters are passed as they are; the lambdas fix the argument of those that
// take one, which is how a single function serves both the man's and the woman's file.
void addSounds(Catalog& c) {
    c.sound(kDir + "bg.ogg", treatmentTune);
    c.sound(kDir + "music-play.ogg", homeTune);
    c.sound(kDir + "brush.ogg", brush);
    c.sound(kDir + "btn_start.ogg", startChime);
    c.sound(kDir + "button.ogg", button);
    c.sound(kDir + "camera.ogg", camera);
    c.sound(kDir + "diguan.ogg", [] { return drip(2); });
    c.sound(kDir + "drop.ogg", dropFall);
    c.sound(kDir + "effect_kaixin_man.ogg", [] { return happyVoice(false); });
    c.sound(kDir + "effect_kaixin_woman.ogg", [] { return happyVoice(true); });
    c.sound(kDir + "effect_nanguo_man.ogg", [] { return sadVoice(false); });
    c.sound(kDir + "effect_nanguo_woman.ogg", [] { return sadVoice(true); });
    c.sound(kDir + "huanhu.ogg", cheer);
    c.sound(kDir + "huasa.ogg", shower);
    c.sound(kDir + "item_complete.ogg", sparkleChime);
    c.sound(kDir + "item_spray.ogg", [] { return spray(0.6); });
    c.sound(kDir + "jiguang.ogg", shimmer);
    c.sound(kDir + "laser.ogg", laser);
    c.sound(kDir + "menu_complete.ogg", fanfare);
    c.sound(kDir + "naoling.ogg", alarmClock);
    c.sound(kDir + "select_role.ogg", whoosh);
    c.sound(kDir + "siwang.ogg", germGone);
    c.sound(kDir + "time.ogg", ticking);
    c.sound(kDir + "wangnengqi.ogg", buzz);
    c.sound(kDir + "yaoshui.ogg", bubbles);
    c.sound(kDir + "zhenguan.ogg", squirt);
    c.sound(kDir + "qingjingtu.ogg", squeakyWipe);
    c.sound(kDir + "mianhua.ogg", dabs);
    c.sound(kDir + "yaogao.ogg", squish);
    c.sound(kDir + "guangzhao.ogg", lightHum);
    c.sound(kDir + "not_yet.ogg", notYet);
}

}  // namespace assetgen
