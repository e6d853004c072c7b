// Music and sound effects: one music channel, any number of effects.
#pragma once

#include <string>

namespace engine {

/// Static audio player. Paths go through FileUtils. Backed by SDL2_mixer
/// (OGG Vorbis); when no device can be opened, when SDL_AUDIODRIVER=dummy,
/// or after useSilentDevice(), a silent device plays nothing but keeps the
/// same state (handles, music playing, volumes), so the game behaves alike.
/// A missing or undecodable file is logged and plays nothing (handle 0).
/// Music keeps playing until stopped (a looped track) or until it ends
/// (silent device: a non-looped track counts as playing until stopped).
/// Volumes are 0..1. Main thread only.
class AudioEngine {
public:
    /// Opens the device now (otherwise the first call does). Idempotent.
    static void init();
    /// Stops everything, frees all sound data and closes the device.
    static void end();
    /// Chooses the silent device from now on (closing a real one and its
    /// sounds), or with false lets the next use try a real device again.
    static void useSilentDevice(bool silent = true);
    /// True when sounds would reach a real device.
    static bool isRealDevice();
    /// The mixer library the first real device opens (a name or path as
    /// dlopen takes it), for a package that puts it elsewhere; the device
    /// stays silent, with a log line, when it cannot be used. Ignored while
    /// a real device is open; the browser build links its mixer in.
    static void useMixerLibrary(const std::string& file);
    /// Holds the device still (nothing is played or written, every sound
    /// keeps its place) until resumeAll(); for a program gone to the background.
    static void pauseAll();
    static void resumeAll();
    static bool isPaused();

    static void preloadMusic(const std::string& path);
    /// Starts `path` on the music channel, replacing what plays there.
    static void playMusic(const std::string& path, bool loop = false);
    /// Stops the music; its data stays loaded unless `releaseData`.
    static void stopMusic(bool releaseData = false);
    static bool isMusicPlaying();
    static void setMusicVolume(float volume);
    static float getMusicVolume();

    static void preloadEffect(const std::string& path);
    /// Plays an effect; returns its handle (never 0) or 0 when it cannot
    /// play. `pitch` 1 = unchanged (accepted, not applied), `pan` -1..1
    /// left to right, `gain` 0..1 multiplies the effects volume.
    static unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                                   float pan = 0.0f, float gain = 1.0f);
    /// Stops one effect; an unknown or finished handle is ignored.
    static void stopEffect(unsigned int handle);
    static void stopAllEffects();
    /// True while the effect of `handle` is still sounding (or, on the
    /// silent device, a looped effect not yet stopped).
    static bool isEffectPlaying(unsigned int handle);
    static void setEffectsVolume(float volume);
    static float getEffectsVolume();
    /// Stops every effect of `path` and frees its data.
    static void unloadEffect(const std::string& path);
};

}  // namespace engine
