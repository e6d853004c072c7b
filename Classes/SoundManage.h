// The one place that plays sound: music, effects, and the user's switch.
#pragma once

#include <map>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/SoundMapping.h"
#include "engine/base/Ref.h"

class SoundManage : public lum::Singleton<SoundManage, engine::Ref> {
public:
    bool isSoundOn() const { return soundOn; }
    /// Stores the switch; on starts the music of the screen that is up (the
    /// last one asked for), off stops the music. It switches music and sound
    /// effects together.
    void setSoundOn(bool on);
    /// Music and sound effects one by one (the parents' page); the sound
    /// switch is on while either is.
    bool isMusicOn() const { return soundOn && musicOn_; }
    bool isEffectsOn() const { return soundOn && effectsOn_; }
    void setMusicOn(bool on);
    void setEffectsOn(bool on);

    /// Starts a track looped unless sound is off or any music already plays.
    void playMusic(RES_SOUND_ID id);
    void stopMusic();

    /// Plays an effect (nothing while sound is off); `keep` remembers its
    /// handle for stopSound().
    void playSound(RES_SOUND_ID id, bool keep, bool loop);
    /// Stops the kept effect (nothing while sound is off).
    void stopSound();
    /// Stops every effect of that sound still playing (nothing while sound is off).
    void stopSound(RES_SOUND_ID id);
    /// Plays an effect whose handle the caller keeps and stops itself with
    /// stopOwnedSound; the kept effect is left alone. 0 while sound is off.
    unsigned int playOwnedSound(RES_SOUND_ID id, bool loop);
    /// Stops one effect by its handle, whatever the switch says (a loop
    /// started before sound was switched off must still end); 0 does nothing.
    void stopOwnedSound(unsigned int handle);

    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const;
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;

    unsigned int getKeptEffect() const { return keptEffect; }

private:
    /// Plays and remembers the handle under its sound; 0 when it cannot play.
    unsigned int startEffect(RES_SOUND_ID id, bool loop);

    friend class lum::Singleton<SoundManage, engine::Ref>;
    /// Reads the stored switch and preloads every sound.
    SoundManage();

    /// Stores the three switches and starts or stops the music to match.
    void setChannels(bool music, bool effects);

    bool soundOn = true;
    bool musicOn_ = true;
    bool effectsOn_ = true;
    // The track the screens asked for last, playing or held back while the
    // sound is off: switching the sound on resumes it, not the home music.
    RES_SOUND_ID music_ = SOUND_MUSIC_PLAY;
    unsigned int keptEffect = 0;
    std::map<int, std::vector<unsigned int>> effectsBySound_;
};
