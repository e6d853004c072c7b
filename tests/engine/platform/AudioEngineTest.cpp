/*
 * Exercises sound playback through the static AudioEngine calls, first on a silent device that
 * only keeps state and then on a real mixer whose output goes to a file. The fixture gives each
 * test a temporary asset folder, a fresh FileUtils rooted in it and a log sink that collects
 * lines. Sounds are looked up by name through that root, and effects are then followed by the
 * handle that playEffect returns, where 0 means nothing was started. Because the engine, the log
 * sink, the trace sink and FileUtils are shared by the whole process, teardown has to put them
 * back before the next test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "support/TempDir.h"

using engine::testing::TempDir;

using engine::AudioEngine;

namespace {

// A mono 16-bit PCM WAV of `seconds` of a square wave: enough for the mixer
// to decode and play. (The game ships OGG; the decoder is the mixer's own.)
std::string squareWav(double seconds) {
    const uint32_t rate = 22050;
    // The count is cut to a whole number: 0.1 seconds gives 2205 samples, which is 4410 bytes of
    // body.
    const auto samples = static_cast<uint32_t>(seconds * rate);
    std::string body;
    for (uint32_t i = 0; i < samples; ++i) {
        // The sign flips every 25 samples, so a full wave takes 50 and the tone is 22050 / 50 =
        // 441 Hz.
        int16_t s = (i / 25) % 2 ? 8000 : -8000;
        body.append(reinterpret_cast<const char*>(&s), 2);
    }
    // The explicit length keeps zero bytes that a plain C string would end at. Bytes are copied in
    // the host's order, which matches the WAV format on a little-endian machine.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // The 36 counts what follows the RIFF size field apart from the samples: 4 for WAVE, 24 for
    // the fmt chunk with its header and 8 for the data header. With 4410 bytes of samples the
    // field holds 4446. The byte rate is rate * 2 because a mono frame is one 16-bit sample.
    return "RIFF" + u32(36 + static_cast<uint32_t>(body.size())) + "WAVE" + "fmt " + u32(16) + u16(1) +
           u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" +
           u32(static_cast<uint32_t>(body.size())) + body;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this and writes to a member, so TearDown must put the old one back
        // before the fixture is destroyed.
        oldSink = engine::setLogSink([this](const std::string& l) { logged.push_back(l); });
        // Dropping the instance first gives a new one without search paths or a root left by an
        // earlier test.
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir / "assets");
        // The silent device does not decode, so any bytes make a sound file.
        dir.write("assets/Sound/android/bg.ogg", "music");
        dir.write("assets/Sound/android/music-play.ogg", "music");
        dir.write("assets/Sound/android/button.ogg", "effect");
        dir.write("assets/Sound/android/time.ogg", "effect");
        AudioEngine::useSilentDevice();
    }
    void TearDown() override {
        AudioEngine::end();
        // Volumes are set through static calls, so a value left by one test could reach the next.
        // The engine is ended once more after the setters, while the log sink and FileUtils are
        // still in place.
        AudioEngine::setMusicVolume(1);
        AudioEngine::setEffectsVolume(1);
        AudioEngine::end();
        engine::Trace::setSink(nullptr);
        engine::FileUtils::destroyInstance();
        engine::setLogSink(oldSink);
    }

    TempDir dir;
    std::vector<std::string> logged;
    engine::LogSink oldSink;
};

}  // namespace

TEST_F(AudioTest, SilentDeviceHandsOutDistinctNonZeroHandles) {
    EXPECT_FALSE(AudioEngine::isRealDevice());
    std::set<unsigned int> handles;
    for (int i = 0; i < 200; ++i) {
        unsigned int h =
            AudioEngine::playEffect(i % 2 ? "Sound/android/button.ogg" : "Sound/android/time.ogg");
        EXPECT_NE(h, 0u);
        handles.insert(h);
    }
    // A set keeps only distinct values, so a size of 200 proves that no handle was reused, even
    // though just two files alternate.
    EXPECT_EQ(handles.size(), 200u);
    EXPECT_TRUE(logged.empty());
}

TEST_F(AudioTest, SilentDeviceKeepsMusicAndEffectState) {
    AudioEngine::preloadMusic("Sound/android/bg.ogg");
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
    AudioEngine::playMusic("Sound/android/bg.ogg", true);
    EXPECT_TRUE(AudioEngine::isMusicPlaying());
    AudioEngine::stopMusic();
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
    // Music may be named by its full path as well as by a path below the asset folder.
    AudioEngine::playMusic(
        engine::FileUtils::getInstance()->fullPathForFilename("Sound/android/music-play.ogg"));
    EXPECT_TRUE(AudioEngine::isMusicPlaying());
    AudioEngine::stopMusic(true);
    EXPECT_FALSE(AudioEngine::isMusicPlaying());

    unsigned int loop1 = AudioEngine::playEffect("Sound/android/time.ogg", true);
    unsigned int loop2 = AudioEngine::playEffect("Sound/android/time.ogg", true);
    unsigned int once = AudioEngine::playEffect("Sound/android/button.ogg");
    EXPECT_TRUE(AudioEngine::isEffectPlaying(loop1));
    EXPECT_TRUE(AudioEngine::isEffectPlaying(loop2));
    // The silent device plays nothing, so an effect that doesn't loop counts as finished at once.
    // Only looping effects stay active until they are stopped.
    EXPECT_FALSE(AudioEngine::isEffectPlaying(once));
    AudioEngine::stopEffect(loop1);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(loop1));
    EXPECT_TRUE(AudioEngine::isEffectPlaying(loop2));
    AudioEngine::stopEffect(loop1);  // twice, and unknown handles, are harmless
    AudioEngine::stopEffect(0);
    AudioEngine::stopEffect(987654);
    // This loop uses the other file, so the checks after unloadEffect show that only sounds of the
    // unloaded file are stopped.
    unsigned int loop3 = AudioEngine::playEffect("Sound/android/button.ogg", true);
    AudioEngine::unloadEffect("Sound/android/time.ogg");
    EXPECT_FALSE(AudioEngine::isEffectPlaying(loop2));
    EXPECT_TRUE(AudioEngine::isEffectPlaying(loop3));
    AudioEngine::stopAllEffects();
    EXPECT_FALSE(AudioEngine::isEffectPlaying(loop3));
}

TEST_F(AudioTest, VolumesAreKeptWithinZeroAndOne) {
    struct Case {
        float set;
        float got;
    };
    // Values outside the range are clamped, so 1.5 reads back as 1 and -0.2 as 0. The comparison
    // is exact, so 0.8 must come back as the same float and not rounded to some coarser scale.
    for (const Case& c : std::vector<Case>{{0.8f, 0.8f}, {0.0f, 0.0f}, {1.5f, 1.0f}, {-0.2f, 0.0f}}) {
        AudioEngine::setMusicVolume(c.set);
        AudioEngine::setEffectsVolume(c.set);
        EXPECT_EQ(AudioEngine::getMusicVolume(), c.got);
        EXPECT_EQ(AudioEngine::getEffectsVolume(), c.got);
    }
}

TEST_F(AudioTest, MissingFilesAreLoggedAndPlayNothing) {
    AudioEngine::preloadMusic("Sound/android/none.ogg");
    AudioEngine::playMusic("Sound/android/none.ogg", true);
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
    EXPECT_EQ(AudioEngine::playEffect("Sound/android/none.ogg"), 0u);
    EXPECT_EQ(AudioEngine::playEffect(""), 0u);
    AudioEngine::preloadEffect("Sound/android/none.ogg");
    AudioEngine::unloadEffect("Sound/android/none.ogg");
    // Six calls are made above and five lines are expected, so one of them passes without a
    // message. The fatal assertion also guards the access to logged[0] below.
    ASSERT_EQ(logged.size(), 5u);
    EXPECT_NE(logged[0].find("Sound/android/none.ogg"), std::string::npos);
}

TEST_F(AudioTest, TracesNameSoundsRelativeToTheAssetFolder) {
    std::vector<std::string> lines;
    engine::Trace::setSink([&](const std::string& l) { lines.push_back(l); });
    // A fixed time makes each line start with 0.000, so whole lines can be compared.
    engine::Trace::setTime(0);
    std::string full = engine::FileUtils::getInstance()->fullPathForFilename("Sound/android/bg.ogg");
    // The full path goes in, yet the trace must show it relative to the asset folder, which keeps
    // the lines independent of the temporary folder's name.
    AudioEngine::playMusic(full, true);
    AudioEngine::stopMusic();
    unsigned int h = AudioEngine::playEffect("Sound/android/time.ogg", true);
    unsigned int g = AudioEngine::playEffect("Sound/android/button.ogg");
    AudioEngine::stopEffect(h);
    unsigned int k = AudioEngine::playEffect("Sound/android/time.ogg", true);
    // Only the last loop is still active here: the first was stopped by its handle and the effect
    // without a loop had already finished. That is why a single effect-stop line ends the list.
    AudioEngine::stopAllEffects();
    // Handles are taken from the calls, so the test fixes the order and wording of the lines but
    // no particular handle numbers.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "0.000 music-play Sound/android/bg.ogg loop=1",
                         "0.000 music-stop",
                         "0.000 effect-play Sound/android/time.ogg handle=" + std::to_string(h) + " loop=1",
                         "0.000 effect-play Sound/android/button.ogg handle=" + std::to_string(g) + " loop=0",
                         "0.000 effect-stop " + std::to_string(h),
                         "0.000 effect-play Sound/android/time.ogg handle=" + std::to_string(k) + " loop=1",
                         "0.000 effect-stop " + std::to_string(k),
                     }));
}

// SDL's "disk" driver is a real device that writes the mix to a file, so the
// mixer path runs without a sound card.
TEST_F(AudioTest, MixerDeviceTracksWhatIsSounding) {
    dir.write("assets/Sound/short.wav", squareWav(0.1));
    dir.write("assets/Sound/long.wav", squareWav(2.0));
    dir.write("assets/Sound/broken.wav", "RIFF not really");
    const char* oldDriver = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer only tells whether the variable was set, which an empty copy could not.
    std::string saved = oldDriver ? oldDriver : "";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", (dir / "mix.raw").c_str(), 1);
    // Leaving silent mode comes after the variables are set, since the driver is chosen when the
    // device is opened.
    AudioEngine::useSilentDevice(false);
    bool real = AudioEngine::isRealDevice();
    if (!real) {
        // GTEST_SKIP returns from the test, so the variable has to be restored before it.
        if (oldDriver) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        GTEST_SKIP() << "SDL has no disk audio driver here";
    }

    unsigned int shortOne = AudioEngine::playEffect("Sound/short.wav");
    std::vector<unsigned int> loops;
    // Forty loops on top of the short sound must all run side by side under their own handles,
    // which gives the 41 distinct values checked below.
    for (int i = 0; i < 40; ++i)
        loops.push_back(AudioEngine::playEffect("Sound/long.wav", true, 1, i % 2 ? -1 : 1));
    std::set<unsigned int> distinct(loops.begin(), loops.end());
    distinct.insert(shortOne);
    EXPECT_EQ(distinct.size(), 41u);
    EXPECT_EQ(distinct.count(0u), 0u);
    for (unsigned int h : loops) EXPECT_TRUE(AudioEngine::isEffectPlaying(h));

    AudioEngine::stopEffect(loops[3]);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(loops[3]));
    EXPECT_TRUE(AudioEngine::isEffectPlaying(loops[4]));

    // The short sound has to end by itself as the mixer plays on. Polling stops as soon as it
    // does, and the deadline turns a sound that never ends into a failure instead of a hang.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (AudioEngine::isEffectPlaying(shortOne) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(AudioEngine::isEffectPlaying(shortOne));

    AudioEngine::playMusic("Sound/long.wav", true);
    EXPECT_TRUE(AudioEngine::isMusicPlaying());
    AudioEngine::stopMusic();
    EXPECT_FALSE(AudioEngine::isMusicPlaying());

    // The file exists here but can't be decoded, and the result is the same as for a missing one:
    // handle 0 and no music.
    EXPECT_EQ(AudioEngine::playEffect("Sound/broken.wav"), 0u);
    AudioEngine::playMusic("Sound/broken.wav");
    EXPECT_FALSE(AudioEngine::isMusicPlaying());

    AudioEngine::stopAllEffects();
    // This list includes the loop that was stopped earlier, so stopping everything must not bring
    // it back.
    for (unsigned int h : loops) EXPECT_FALSE(AudioEngine::isEffectPlaying(h));
    AudioEngine::end();
    if (oldDriver)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
}
