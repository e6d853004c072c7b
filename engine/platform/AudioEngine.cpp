// SDL2_mixer behind a small static API, with a silent stand-in device.
#include "engine/platform/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

constexpr int kInitialChannels = 16;
constexpr int kMixVolumeMax = MIX_MAX_VOLUME;

struct Effect {
    std::string path;  // full path, the key of its chunk
    bool loop = false;
    int channel = -1;  // -1 on the silent device
    float gain = 1.0f;
};

struct AudioState {
    bool opened = false;
    bool silent = false;
    bool silentRequested = false;
    bool paused = false;

    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;

    std::unordered_map<std::string, Mix_Music*> music;  // full path -> data (null on the silent device)
    std::string musicPath;
    bool silentMusicPlaying = false;

    std::unordered_map<std::string, Mix_Chunk*> chunks;  // full path -> data (null on the silent device)
    std::unordered_map<unsigned int, Effect> effects;    // handles that may still sound
    std::vector<unsigned int> channelHandle;             // channel -> handle last started there
    unsigned int nextHandle = 1;
};

AudioState& state() {
    static AudioState s;
    return s;
}

// The mixer's functions. Outside the browser its library is opened with the
// first sound device, not with the program: it brings a few dozen codec and
// sound-server libraries, and a start without sound (headless, the tests)
// need not wait for them, nor a start with sound before its window is up.
struct Mixer {
    decltype(&::Mix_Init) init = nullptr;
    decltype(&::Mix_Quit) quit = nullptr;
    decltype(&::Mix_OpenAudio) openAudio = nullptr;
    decltype(&::Mix_CloseAudio) closeAudio = nullptr;
    decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&::Mix_LoadMUS) loadMusic = nullptr;
    decltype(&::Mix_LoadWAV) loadChunk = nullptr;
    decltype(&::Mix_FreeMusic) freeMusic = nullptr;
    decltype(&::Mix_FreeChunk) freeChunk = nullptr;
    decltype(&::Mix_PlayMusic) playMusic = nullptr;
    decltype(&::Mix_PlayingMusic) playingMusic = nullptr;
    decltype(&::Mix_HaltMusic) haltMusic = nullptr;
    decltype(&::Mix_VolumeMusic) volumeMusic = nullptr;
    decltype(&::Mix_PlayChannel) playChannel = nullptr;
    decltype(&::Mix_Playing) playing = nullptr;
    decltype(&::Mix_HaltChannel) haltChannel = nullptr;
    decltype(&::Mix_Volume) volume = nullptr;
    decltype(&::Mix_SetPanning) setPanning = nullptr;
};

Mixer gMix;
std::string gMixerLibrary = MENDORA_MIXER_LIBRARY;

#ifdef __EMSCRIPTEN__
std::string openMixer() {
    gMix = {&::Mix_Init,
            &::Mix_Quit,
            &::Mix_OpenAudio,
            &::Mix_CloseAudio,
            &::Mix_AllocateChannels,
            &::Mix_LoadMUS,
            &::Mix_LoadWAV,
            &::Mix_FreeMusic,
            &::Mix_FreeChunk,
            &::Mix_PlayMusic,
            &::Mix_PlayingMusic,
            &::Mix_HaltMusic,
            &::Mix_VolumeMusic,
            &::Mix_PlayChannel,
            &::Mix_Playing,
            &::Mix_HaltChannel,
            &::Mix_Volume,
            &::Mix_SetPanning};
    return "";
}
#else
template <class Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// "" once every function is at hand (the library stays open for the
// process); otherwise what is missing.
std::string openMixer() {
    if (gMix.init) return "";
    void* library = dlopen(gMixerLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        return why ? why : "cannot open " + gMixerLibrary;
    }
    Mixer m;
    if (find(library, "Mix_Init", m.init) && find(library, "Mix_Quit", m.quit) &&
        find(library, "Mix_OpenAudio", m.openAudio) && find(library, "Mix_CloseAudio", m.closeAudio) &&
        find(library, "Mix_AllocateChannels", m.allocateChannels) &&
        find(library, "Mix_LoadMUS", m.loadMusic) && find(library, "Mix_LoadWAV", m.loadChunk) &&
        find(library, "Mix_FreeMusic", m.freeMusic) && find(library, "Mix_FreeChunk", m.freeChunk) &&
        find(library, "Mix_PlayMusic", m.playMusic) && find(library, "Mix_PlayingMusic", m.playingMusic) &&
        find(library, "Mix_HaltMusic", m.haltMusic) && find(library, "Mix_VolumeMusic", m.volumeMusic) &&
        find(library, "Mix_PlayChannel", m.playChannel) && find(library, "Mix_Playing", m.playing) &&
        find(library, "Mix_HaltChannel", m.haltChannel) && find(library, "Mix_Volume", m.volume) &&
        find(library, "Mix_SetPanning", m.setPanning)) {
        gMix = m;
        return "";
    }
    dlclose(library);
    return gMixerLibrary + " lacks a function this game calls (too old a version?)";
}
#endif

float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

int mixVolume(float v) { return static_cast<int>(std::lround(clamp01(v) * kMixVolumeMax)); }

// Traces name sounds relative to the asset folder, so a trace reads the same
// on every machine.
std::string shownName(const std::string& fullPath) {
    const std::string& root = FileUtils::getInstance()->getDefaultResourceRootPath();
    if (!root.empty() && fullPath.compare(0, root.size(), root) == 0) return fullPath.substr(root.size());
    return fullPath;
}

std::string resolveSound(const std::string& path) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) log("AudioEngine: sound '%s' not found in the search paths", path.c_str());
    return full;
}

bool wantsSilence() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return state().silentRequested || (driver && std::strcmp(driver, "dummy") == 0);
}

#ifndef __EMSCRIPTEN__  // the browser's audio has no ALSA to quieten
// ALSA prints its own lines for every device it fails to find, a dozen of
// them on a machine without a sound card; the one line above says it all.
// SDL opens the same library later and shares its (process-wide) handler.
// NOLINTNEXTLINE(cert-dcl50-cpp): ALSA's handler type is variadic.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void quietSoundDriver() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(ErrorHandler);
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(ignoreAlsaMessage);
    // The library stays loaded for the process: SDL keeps using it.
}
#else
void quietSoundDriver() {}
#endif

// SDL numbers open devices from 1; a number that is not open reads as
// stopped. A paused SDL device still plays silence, so the device's lock is
// held too: its thread then waits and nothing reaches the sound card. The
// lock is recursive, so the mixer calls of this (main) thread still go
// through meanwhile.
void pauseOpenDevices(bool paused) {
    constexpr SDL_AudioDeviceID kMostDevices = 16;
    for (SDL_AudioDeviceID id = 1; id <= kMostDevices; ++id) {
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED) continue;
        if (paused) {
            SDL_PauseAudioDevice(id, 1);
            SDL_LockAudioDevice(id);
        } else {
            SDL_UnlockAudioDevice(id);
            SDL_PauseAudioDevice(id, 0);
        }
    }
}

void ensureOpen() {
    AudioState& s = state();
    if (s.opened) return;
    s.opened = true;
    s.silent = true;
    if (wantsSilence()) return;
    if (std::string why = openMixer(); !why.empty()) {
        log("AudioEngine: no sound mixer (%s); sound is off", why.c_str());
        return;
    }
    quietSoundDriver();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AudioEngine: no sound card (%s); sound is off", SDL_GetError());
        return;
    }
    gMix.init(MIX_INIT_OGG);
    if (gMix.openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("AudioEngine: no sound card (%s); sound is off", SDL_GetError());
        gMix.quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    s.silent = false;
    if (s.paused) pauseOpenDevices(true);
    gMix.allocateChannels(kInitialChannels);
    s.channelHandle.assign(kInitialChannels, 0);
    gMix.volumeMusic(mixVolume(s.musicVolume));
}

// Loads (or finds) the data of `full` in `loaded`; false when the file cannot
// be used. The silent device keeps a null entry, so the name still counts as loaded.
template <class Data>
bool loadSound(std::unordered_map<std::string, Data*>& loaded, const std::string& full,
               Data* (*decode)(const char*), const char* kind) {
    if (loaded.count(full)) return true;
    Data* data = nullptr;
    if (!state().silent) {
        data = decode(full.c_str());
        if (!data) {
            log("AudioEngine: cannot decode %s '%s': %s", kind, full.c_str(), SDL_GetError());
            return false;
        }
    }
    loaded.emplace(full, data);
    return true;
}

bool loadMusic(const std::string& full) { return loadSound(state().music, full, gMix.loadMusic, "music"); }

bool loadChunk(const std::string& full) { return loadSound(state().chunks, full, gMix.loadChunk, "effect"); }

bool effectSounding(unsigned int handle, const Effect& e) {
    const AudioState& s = state();
    if (s.silent) return e.loop;
    return e.channel >= 0 && static_cast<size_t>(e.channel) < s.channelHandle.size() &&
           s.channelHandle[static_cast<size_t>(e.channel)] == handle && gMix.playing(e.channel) != 0;
}

int freeChannel() {
    AudioState& s = state();
    int count = static_cast<int>(s.channelHandle.size());
    for (int c = 0; c < count; ++c)
        if (gMix.playing(c) == 0) return c;
    int grown = gMix.allocateChannels(count * 2);
    s.channelHandle.resize(static_cast<size_t>(grown), 0);
    return grown > count ? count : -1;
}

void applyEffectVolume(const Effect& e) {
    if (e.channel >= 0) gMix.volume(e.channel, mixVolume(state().effectsVolume * clamp01(e.gain)));
}

void stopHandle(unsigned int handle) {
    AudioState& s = state();
    auto it = s.effects.find(handle);
    if (it == s.effects.end()) return;
    if (!s.silent && effectSounding(handle, it->second)) gMix.haltChannel(it->second.channel);
    s.effects.erase(it);
}

}  // namespace

void AudioEngine::init() { ensureOpen(); }

void AudioEngine::end() {
    AudioState& s = state();
    if (!s.opened) return;
    // Closing waits for the device's thread, which waits for the lock a pause holds.
    if (s.paused && !s.silent) pauseOpenDevices(false);
    if (!s.silent) {
        gMix.haltChannel(-1);
        gMix.haltMusic();
    }
    for (auto& [path, m] : s.music)
        if (m) gMix.freeMusic(m);
    for (auto& [path, c] : s.chunks)
        if (c) gMix.freeChunk(c);
    if (!s.silent) {
        gMix.closeAudio();
        gMix.quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool silentRequested = s.silentRequested;
    float musicVolume = s.musicVolume;
    float effectsVolume = s.effectsVolume;
    s = AudioState();
    s.silentRequested = silentRequested;
    s.musicVolume = musicVolume;
    s.effectsVolume = effectsVolume;
}

void AudioEngine::useSilentDevice(bool silent) {
    if (state().opened && state().silent != silent) end();
    state().silentRequested = silent;
}

bool AudioEngine::isRealDevice() {
    ensureOpen();
    return !state().silent;
}

void AudioEngine::useMixerLibrary(const std::string& file) {
    if (state().opened && !state().silent) return;
    gMixerLibrary = file;
    gMix = Mixer();
}

void AudioEngine::pauseAll() {
    AudioState& s = state();
    if (s.paused) return;
    s.paused = true;
    if (s.opened && !s.silent) pauseOpenDevices(true);
}

void AudioEngine::resumeAll() {
    AudioState& s = state();
    if (!s.paused) return;
    s.paused = false;
    if (s.opened && !s.silent) pauseOpenDevices(false);
}

bool AudioEngine::isPaused() { return state().paused; }

void AudioEngine::preloadMusic(const std::string& path) {
    ensureOpen();
    std::string full = resolveSound(path);
    if (!full.empty()) loadMusic(full);
}

void AudioEngine::playMusic(const std::string& path, bool loop) {
    ensureOpen();
    AudioState& s = state();
    std::string full = resolveSound(path);
    if (full.empty() || !loadMusic(full)) return;
    if (s.silent) {
        s.silentMusicPlaying = true;
    } else {
        gMix.haltMusic();
        gMix.volumeMusic(mixVolume(s.musicVolume));
        if (gMix.playMusic(s.music[full], loop ? -1 : 1) != 0) {
            log("AudioEngine: cannot play music '%s': %s", full.c_str(), SDL_GetError());
            return;
        }
    }
    s.musicPath = full;
    Trace::event("music-play", "%s loop=%d", shownName(full).c_str(), loop ? 1 : 0);
}

void AudioEngine::stopMusic(bool releaseData) {
    ensureOpen();
    AudioState& s = state();
    if (!s.silent) gMix.haltMusic();
    s.silentMusicPlaying = false;
    if (releaseData && !s.musicPath.empty()) {
        auto it = s.music.find(s.musicPath);
        if (it != s.music.end()) {
            if (it->second) gMix.freeMusic(it->second);
            s.music.erase(it);
        }
        s.musicPath.clear();
    }
    Trace::event("music-stop", "%s", "");
}

bool AudioEngine::isMusicPlaying() {
    ensureOpen();
    return state().silent ? state().silentMusicPlaying : gMix.playingMusic() != 0;
}

void AudioEngine::setMusicVolume(float volume) {
    ensureOpen();
    state().musicVolume = clamp01(volume);
    if (!state().silent) gMix.volumeMusic(mixVolume(state().musicVolume));
}

float AudioEngine::getMusicVolume() { return state().musicVolume; }

void AudioEngine::preloadEffect(const std::string& path) {
    ensureOpen();
    std::string full = resolveSound(path);
    if (!full.empty()) loadChunk(full);
}

unsigned int AudioEngine::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan,
                                     float gain) {
    ensureOpen();
    AudioState& s = state();
    std::string full = resolveSound(path);
    if (full.empty() || !loadChunk(full)) return 0;

    Effect e{full, loop, -1, gain};
    unsigned int handle = s.nextHandle++;
    if (s.nextHandle == 0) s.nextHandle = 1;  // 0 always means "nothing"

    if (!s.silent) {
        e.channel = freeChannel();
        if (e.channel < 0) {
            log("AudioEngine: no free channel for '%s'", full.c_str());
            return 0;
        }
        applyEffectVolume(e);
        float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
        auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
        auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
        gMix.setPanning(e.channel, left, right);
        if (gMix.playChannel(e.channel, s.chunks[full], loop ? -1 : 0) < 0) {
            log("AudioEngine: cannot play effect '%s': %s", full.c_str(), SDL_GetError());
            return 0;
        }
        auto& previous = s.channelHandle[static_cast<size_t>(e.channel)];
        s.effects.erase(previous);  // that effect has finished; its channel is reused
        previous = handle;
    }
    // On the silent device a one-shot effect is over at once; only loops are remembered.
    if (!s.silent || loop) s.effects.emplace(handle, std::move(e));
    Trace::event("effect-play", "%s handle=%u loop=%d", shownName(full).c_str(), handle, loop ? 1 : 0);
    return handle;
}

void AudioEngine::stopEffect(unsigned int handle) {
    ensureOpen();
    stopHandle(handle);
    Trace::event("effect-stop", "%u", handle);
}

void AudioEngine::stopAllEffects() {
    ensureOpen();
    AudioState& s = state();
    std::vector<unsigned int> handles;
    for (const auto& [h, e] : s.effects)
        if (effectSounding(h, e)) handles.push_back(h);
    std::sort(handles.begin(), handles.end());
    if (!s.silent) gMix.haltChannel(-1);
    s.effects.clear();
    for (unsigned int h : handles) Trace::event("effect-stop", "%u", h);
}

bool AudioEngine::isEffectPlaying(unsigned int handle) {
    ensureOpen();
    auto it = state().effects.find(handle);
    return it != state().effects.end() && effectSounding(handle, it->second);
}

void AudioEngine::setEffectsVolume(float volume) {
    ensureOpen();
    AudioState& s = state();
    s.effectsVolume = clamp01(volume);
    for (const auto& [h, e] : s.effects)
        if (effectSounding(h, e)) applyEffectVolume(e);
}

float AudioEngine::getEffectsVolume() { return state().effectsVolume; }

void AudioEngine::unloadEffect(const std::string& path) {
    ensureOpen();
    AudioState& s = state();
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) return;
    std::vector<unsigned int> handles;
    for (const auto& [h, e] : s.effects)
        if (e.path == full) handles.push_back(h);
    std::sort(handles.begin(), handles.end());
    for (unsigned int h : handles) {
        bool sounding = effectSounding(h, s.effects[h]);
        stopHandle(h);
        if (sounding) Trace::event("effect-stop", "%u", h);
    }
    auto it = s.chunks.find(full);
    if (it != s.chunks.end()) {
        if (it->second) gMix.freeChunk(it->second);
        s.chunks.erase(it);
    }
}

}  // namespace engine
