/*
 * Exercises the game's sound manager on a silent audio device and judges it by the state it
 * reports and by collected trace lines, so tests count entries such as "music-play" and
 * "effect-stop" instead of listening. A restart is imitated by destroying the manager, reloading
 * the stored settings from the same data folder and asking for the instance again. That order
 * matters: a pointer taken before the destroy is stale, and only a new instance shows what was
 * really stored. Tests that need counts from a certain moment clear the collected lines first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/GameTestEnv.h"
#include "Classes/SaveManage.h"
#include "Classes/SoundManage.h"
#include "engine/base/Trace.h"
#include "engine/platform/AudioEngine.h"

using engine::AudioEngine;

class SoundManageTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        // The sounds themselves come from the built content pack.
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(MENDORA_BUILT_ASSETS);
        // The resource root has to be set before this lookup. A skip returns from here, so neither
        // the silent device nor the sink is installed, yet TearDown still runs.
        if (!engine::FileUtils::getInstance()->isFileExist("Sound/android/button.ogg"))
            GTEST_SKIP() << "the content pack is not built at " << MENDORA_BUILT_ASSETS;
        AudioEngine::useSilentDevice();
        // Drops the first word of each line, so "x music-play a" is kept as "music-play a". A line
        // without a space stays whole, because npos + 1 wraps to 0.
        engine::Trace::setSink(
            [this](const std::string& line) { trace_.push_back(line.substr(line.find(' ') + 1)); });
    }
    void TearDown() override {
        // The sink's lambda holds this fixture's pointer, so it is removed before anything else is
        // torn down and cannot outlive trace_.
        engine::Trace::setSink(nullptr);
        SoundManage::destroyInstance();
        SaveManage::destroyInstance();
        AudioEngine::end();
        GameDataTest::TearDown();
    }
    int count(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 matches only at the start of the line. The prefix may carry an
        // argument too, such as an effect's handle after "effect-stop ".
        for (const auto& l : trace_) n += l.rfind(prefix, 0) == 0;
        return n;
    }
    /// The music the last "music-play" line started, or "".
    std::string musicPlayed() const {
        // Searches from the newest line back. 11 is the length of "music-play " with its space, so
        // the file and its options are returned.
        for (auto l = trace_.rbegin(); l != trace_.rend(); ++l)
            if (l->rfind("music-play ", 0) == 0) return l->substr(11);
        return "";
    }
    std::vector<std::string> trace_;
};

TEST_F(SoundManageTest, AFreshInstallHasSoundOnAndMusicIsNotRestartedWhilePlaying) {
    auto* sound = SoundManage::getInstance();
    EXPECT_TRUE(sound->isSoundOn());
    sound->playMusic(SOUND_BG);
    sound->playMusic(SOUND_MUSIC_PLAY);  // music already plays: nothing changes
    EXPECT_EQ(count("music-play"), 1);
    EXPECT_NEAR(AudioEngine::getMusicVolume(), 0.8f, 1e-6);
    // Without this stop the next request would be ignored like the one above.
    sound->stopMusic();
    sound->playMusic(SOUND_MUSIC_PLAY);
    // The trace was not cleared, so this is the first start plus the one after the stop.
    EXPECT_EQ(count("music-play"), 2);
    EXPECT_NE(trace_.back().find("music-play.ogg loop=1"), std::string::npos);
}

TEST_F(SoundManageTest, SwitchingOffStopsMusicIsStoredAndHonouredAfterARestart) {
    auto* sound = SoundManage::getInstance();
    sound->playMusic(SOUND_BG);
    sound->setSoundOn(false);
    EXPECT_FALSE(AudioEngine::isMusicPlaying());

    SoundManage::destroyInstance();
    // Makes the settings come from the folder again, so the values checked below were written
    // there and not just held in memory.
    engine::UserDefault::resetForPath(dataDir_.string());
    sound = SoundManage::getInstance();
    EXPECT_FALSE(sound->isSoundOn());
    trace_.clear();
    sound->playMusic(SOUND_BG);
    sound->playSound(SOUND_BUTTON, false, false);
    // Counts cannot be negative, so a sum of 0 means neither music nor an effect started.
    EXPECT_EQ(count("music-play") + count("effect-play"), 0);

    sound->setSoundOn(true);  // the music the screen asked for while it was off
    EXPECT_EQ(count("music-play"), 1);
    EXPECT_NE(musicPlayed().find("/bg.ogg loop=1"), std::string::npos) << musicPlayed();
    // The default is the opposite of the expected value, so a missing key fails the check.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("IS_SOUND_ON", false));
}

TEST_F(SoundManageTest, SoundSwitchedBackOnResumesTheMusicOfTheScreenThatIsUp) {
    struct Case {
        RES_SOUND_ID screenMusic;
        const char* file;
    } cases[] = {{SOUND_BG, "bg.ogg"}, {SOUND_MUSIC_PLAY, "music-play.ogg"}};
    auto* sound = SoundManage::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Needed from the second pass on: the first case's music is still playing then, and
        // playMusic would leave it running.
        sound->stopMusic();  // a screen starting its own music, as the scenes do
        sound->playMusic(c.screenMusic);
        sound->setSoundOn(false);
        trace_.clear();
        sound->setSoundOn(true);
        ASSERT_EQ(count("music-play"), 1);
        // The leading slash makes the whole file name match, not just its ending.
        EXPECT_NE(musicPlayed().find(std::string("/") + c.file + " loop=1"), std::string::npos)
            << musicPlayed();
    }
}

TEST_F(SoundManageTest, MusicAndEffectsSwitchOneByOneAndTheSoundSwitchMeansBoth) {
    // Rows build on each other: each starts from the state the row before left in the store, the
    // first from a fresh install with both on. The expected sound value is true when music or
    // effects is on, as after "music off", where effects alone keep it true.
    struct Step {
        const char* what;
        int action;  // 0 music, 1 effects, 2 the sound switch
        bool on;
        bool music, effects, sound;  // afterwards
    } steps[] = {
        {"music off", 0, false, false, true, true},
        {"effects off too", 1, false, false, false, false},
        {"effects back on", 1, true, false, true, true},
        {"the sound switch on: both", 2, true, true, true, true},
        {"the sound switch off", 2, false, false, false, false},
        {"music on from all off", 0, true, true, false, true},
    };
    auto* sound = SoundManage::getInstance();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        trace_.clear();
        if (s.action == 0) sound->setMusicOn(s.on);
        if (s.action == 1) sound->setEffectsOn(s.on);
        if (s.action == 2) sound->setSoundOn(s.on);
        EXPECT_EQ(sound->isMusicOn(), s.music);
        EXPECT_EQ(sound->isEffectsOn(), s.effects);
        EXPECT_EQ(sound->isSoundOn(), s.sound);
        // No row calls playMusic, so the rows that turn music on also show that the switch starts
        // music without a screen having asked for it.
        EXPECT_EQ(AudioEngine::isMusicPlaying(), s.music);
        sound->playSound(SOUND_BUTTON, false, false);
        EXPECT_EQ(count("effect-play"), s.effects ? 1 : 0);

        // What is stored is what a restart finds.
        SoundManage::destroyInstance();
        engine::UserDefault::resetForPath(dataDir_.string());
        sound = SoundManage::getInstance();
        EXPECT_EQ(sound->isMusicOn(), s.music);
        EXPECT_EQ(sound->isEffectsOn(), s.effects);
        EXPECT_EQ(sound->isSoundOn(), s.sound);
    }
}

TEST_F(SoundManageTest, AnOlderStoreWithOnlyTheSoundSwitchKeepsItsMeaning) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "sound on" : "sound off");
        // The manager has to go before the key is written, so that the next instance reads the new
        // value.
        SoundManage::destroyInstance();
        engine::UserDefault::getInstance()->setBoolForKey("IS_SOUND_ON", on);
        SoundManage* sound = SoundManage::getInstance();
        EXPECT_EQ(sound->isMusicOn(), on);
        EXPECT_EQ(sound->isEffectsOn(), on);
    }
}

TEST_F(SoundManageTest, KeptEffectRules) {
    auto* sound = SoundManage::getInstance();
    sound->playSound(SOUND_TIME, true, true);
    unsigned int first = sound->getKeptEffect();
    // 0 stands for no kept effect, so a real handle must differ from it.
    ASSERT_NE(first, 0u);
    sound->playSound(SOUND_HUASA, true, true);  // replaces the kept handle; the first loop goes on
    unsigned int second = sound->getKeptEffect();
    EXPECT_NE(second, first);
    EXPECT_TRUE(AudioEngine::isEffectPlaying(first));

    sound->setSoundOn(false);
    // The handle survives this call, which is why the same stop works once sound is on again.
    sound->stopSound();  // nothing while sound is off
    EXPECT_EQ(sound->getKeptEffect(), second);
    sound->setSoundOn(true);
    sound->stopSound();
    EXPECT_EQ(sound->getKeptEffect(), 0u);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(second));
    // Its handle was replaced, so the stop without an id did not reach it.
    EXPECT_TRUE(AudioEngine::isEffectPlaying(first));
}

TEST_F(SoundManageTest, StopSoundByIdStopsEveryEffectOfThatSound) {
    auto* sound = SoundManage::getInstance();
    sound->playSound(SOUND_HUASA, true, true);
    unsigned int shower = sound->getKeptEffect();
    sound->playSound(SOUND_TIME, false, true);
    sound->stopSound(SOUND_HUASA);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(shower));
    // Exactly one stop: the SOUND_TIME effect started in between is not touched.
    EXPECT_EQ(count("effect-stop"), 1);
    sound->stopSound(SOUND_HUASA);  // nothing left of it
    EXPECT_EQ(count("effect-stop"), 1);
}

TEST_F(SoundManageTest, AnOwnedEffectLeavesTheKeptOneAloneAndStopsEvenWithSoundSwitchedOff) {
    auto* sound = SoundManage::getInstance();
    sound->playSound(SOUND_TIME, true, true);
    const unsigned int clock = sound->getKeptEffect();
    const unsigned int light = sound->playOwnedSound(SOUND_GUANGZHAO, true);
    const unsigned int smoke = sound->playOwnedSound(SOUND_ITEM_SPRAY, true);
    ASSERT_NE(light, 0u);
    ASSERT_NE(smoke, light);
    EXPECT_EQ(sound->getKeptEffect(), clock);

    sound->setSoundOn(false);  // loops started before keep going; their owners can still end them
    // With sound off nothing starts and the caller gets 0.
    EXPECT_EQ(sound->playOwnedSound(SOUND_HUASA, true), 0u);
    sound->stopOwnedSound(light);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(light));
    EXPECT_EQ(count("effect-stop " + std::to_string(light)), 1);
    // An owner that got 0 can pass it back without checking; the effects still running are
    // unaffected.
    sound->stopOwnedSound(0);
    sound->setSoundOn(true);
    sound->stopOwnedSound(smoke);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(smoke));
    EXPECT_TRUE(AudioEngine::isEffectPlaying(clock));
    EXPECT_EQ(sound->getKeptEffect(), clock);
    sound->stopSound(SOUND_GUANGZHAO);  // the owned loops are still known by their sound
    // Still 1: this loop had already been stopped by its handle, so stopping by sound adds no
    // second line for it.
    EXPECT_EQ(count("effect-stop " + std::to_string(light)), 1);
}
