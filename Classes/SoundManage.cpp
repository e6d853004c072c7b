/*
 * Plays music and effects through AudioEngine, subject to a master switch and one switch each for
 * music and effects, all mirrored in the save store. A music request made while music is off is
 * remembered in music_ and started when a switch turns it on. Started effects are filed by sound
 * id, so they can be stopped as a group, by a caller's own handle, or through the single kept
 * handle.
 */
#include "Classes/SoundManage.h"

#include <algorithm>

#include "Classes/SaveManage.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"

using engine::AudioEngine;

namespace {
std::string fullPath(RES_SOUND_ID id) {
    return engine::FileUtils::getInstance()->fullPathForFilename(SoundMapping::getSoundPath(id));
}
}  // namespace

SoundManage::SoundManage() {
    soundOn = SaveManage::getInstance()->getBoolSave(SAVE_SOUND_ON, true);
    musicOn_ = SaveManage::getInstance()->getBoolSave(SAVE_MUSIC_ON, true);
    effectsOn_ = SaveManage::getInstance()->getBoolSave(SAVE_EFFECTS_ON, true);
    AudioEngine::preloadMusic(fullPath(SOUND_BG));
    AudioEngine::preloadMusic(fullPath(SOUND_MUSIC_PLAY));
    // SOUND_BRUSH is the first id after the two music tracks, so this covers ids 2 to 30.
    for (int id = SOUND_BRUSH; id < SOUND_COUNT; ++id)
        AudioEngine::preloadEffect(fullPath(static_cast<RES_SOUND_ID>(id)));
}

void SoundManage::setSoundOn(bool on) {
    soundOn = on;
    // Compared before the members are overwritten below, so only a channel that changes is
    // written.
    if (musicOn_ != on) SaveManage::getInstance()->setBoolSave(SAVE_MUSIC_ON, on);
    if (effectsOn_ != on) SaveManage::getInstance()->setBoolSave(SAVE_EFFECTS_ON, on);
    musicOn_ = effectsOn_ = on;
    // The three switches must be set by now, because playMusic tests them through isMusicOn.
    if (on)
        playMusic(music_);
    else if (AudioEngine::isMusicPlaying())
        AudioEngine::stopMusic();
    SaveManage::getInstance()->setBoolSave(SAVE_SOUND_ON, on);
}

// Passes on the effective state of the other channel, not its raw member: with the master off and
// effectsOn_ true, switching music on stores effects as off.
void SoundManage::setMusicOn(bool on) { setChannels(on, isEffectsOn()); }
void SoundManage::setEffectsOn(bool on) { setChannels(isMusicOn(), on); }

void SoundManage::setChannels(bool music, bool effects) {
    auto* store = SaveManage::getInstance();
    musicOn_ = music;
    effectsOn_ = effects;
    soundOn = music || effects;
    store->setBoolSave(SAVE_MUSIC_ON, music);
    store->setBoolSave(SAVE_EFFECTS_ON, effects);
    store->setBoolSave(SAVE_SOUND_ON, soundOn);
    if (music)
        playMusic(music_);
    else if (AudioEngine::isMusicPlaying())
        AudioEngine::stopMusic();
}

void SoundManage::playMusic(RES_SOUND_ID id) {
    // Only notes the track, so that setSoundOn or setChannels can start it later.
    if (!isMusicOn()) {
        music_ = id;
        return;
    }
    // A request made while a track plays is dropped and music_ keeps its value, so a change of
    // track needs stopMusic first.
    if (AudioEngine::isMusicPlaying()) return;
    music_ = id;
    AudioEngine::setMusicVolume(0.8f);
    AudioEngine::playMusic(fullPath(id), true);
}

void SoundManage::stopMusic() { AudioEngine::stopMusic(); }

unsigned int SoundManage::startEffect(RES_SOUND_ID id, bool loop) {
    unsigned int handle = AudioEngine::playEffect(fullPath(id), loop, 1.0f, 0.0f, 1.0f);
    if (handle != 0) {
        // Forget handles that finished so the list stays as long as what sounds.
        auto& handles = effectsBySound_[id];
        std::erase_if(handles, [](unsigned int h) { return !AudioEngine::isEffectPlaying(h); });
        handles.push_back(handle);
    }
    return handle;
}

void SoundManage::playSound(RES_SOUND_ID id, bool keep, bool loop) {
    if (!isEffectsOn()) return;
    unsigned int handle = startEffect(id, loop);
    // One handle is kept at a time: a newer kept effect replaces the older, which can then be
    // stopped only by its sound id.
    if (keep) keptEffect = handle;
}

unsigned int SoundManage::playOwnedSound(RES_SOUND_ID id, bool loop) {
    if (!isEffectsOn()) return 0;
    return startEffect(id, loop);
}

void SoundManage::stopOwnedSound(unsigned int handle) {
    if (handle == 0) return;
    AudioEngine::stopEffect(handle);
    // The handle is dropped from both records, so a later stopSound does not stop it again.
    if (keptEffect == handle) keptEffect = 0;
    for (auto& [id, handles] : effectsBySound_) std::erase(handles, handle);
}

void SoundManage::stopSound() {
    if (!soundOn || keptEffect == 0) return;
    AudioEngine::stopEffect(keptEffect);
    keptEffect = 0;
}

void SoundManage::stopSound(RES_SOUND_ID id) {
    if (!soundOn) return;
    auto it = effectsBySound_.find(id);
    if (it == effectsBySound_.end()) return;
    for (unsigned int handle : it->second) AudioEngine::stopEffect(handle);
    effectsBySound_.erase(it);
}

void SoundManage::setBackgroundMusicVolume(float volume) { AudioEngine::setMusicVolume(volume); }
float SoundManage::getBackgroundMusicVolume() const { return AudioEngine::getMusicVolume(); }
void SoundManage::setEffectsVolume(float volume) { AudioEngine::setEffectsVolume(volume); }
float SoundManage::getEffectsVolume() const { return AudioEngine::getEffectsVolume(); }
