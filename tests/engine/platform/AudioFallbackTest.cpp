// A machine whose sound card cannot be opened still plays the game: the
// engine says why once and carries on with the silent device.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "support/TempDir.h"

using engine::AudioEngine;

namespace {

// Points SDL at another audio driver for the test's lifetime.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old;
        ::setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (saved_)
            ::setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

private:
    std::optional<std::string> saved_;
};

std::uintmax_t bytesWritten(const std::string& file) {
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    return ec ? 0 : size;
}

}  // namespace

TEST(AudioFallback, AnUnopenableDeviceIsLoggedAndTheSilentOneKeepsTheState) {
    engine::testing::TempDir dir;
    dir.write("assets/Sound/android/bg.ogg", "music");
    dir.write("assets/Sound/android/button.ogg", "effect");
    engine::FileUtils::destroyInstance();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir / "assets");
    std::vector<std::string> logged;
    auto oldSink = engine::setLogSink([&](const std::string& line) { logged.push_back(line); });
    {
        AudioDriver noCard("no-such-sound-card");
        AudioEngine::end();
        AudioEngine::useSilentDevice(false);

        EXPECT_FALSE(AudioEngine::isRealDevice());
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("no sound card"), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find("sound is off"), std::string::npos) << logged[0];

        AudioEngine::playMusic("Sound/android/bg.ogg", true);
        EXPECT_TRUE(AudioEngine::isMusicPlaying());
        unsigned int loop = AudioEngine::playEffect("Sound/android/button.ogg", true);
        unsigned int once = AudioEngine::playEffect("Sound/android/button.ogg");
        EXPECT_NE(loop, 0u);
        EXPECT_NE(once, 0u);
        EXPECT_NE(loop, once);
        EXPECT_TRUE(AudioEngine::isEffectPlaying(loop));
        AudioEngine::stopEffect(loop);
        EXPECT_FALSE(AudioEngine::isEffectPlaying(loop));
        AudioEngine::stopMusic();
        EXPECT_FALSE(AudioEngine::isMusicPlaying());
        EXPECT_EQ(logged.size(), 1u) << "the device is tried once, not at every sound";
        AudioEngine::end();
    }
    engine::setLogSink(oldSink);
    engine::FileUtils::destroyInstance();
}

#ifndef __EMSCRIPTEN__
// The mixer library is opened with the first real device: one that cannot be
// opened, or lacks the mixer's functions, leaves the sound off with one line
// saying why, and the game plays on; the right one afterwards gives sound.
TEST(AudioFallback, AMixerLibraryThatCannotBeUsedLeavesTheSoundOff) {
    engine::testing::TempDir dir;
    dir.write("assets/Sound/android/button.ogg", "effect");
    engine::FileUtils::destroyInstance();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir / "assets");
    struct Case {
        const char* library;
        const char* logged;
    };
    // libm opens but has no mixer in it.
    const Case cases[] = {{"libmendora-no-such-mixer.so.0", "libmendora-no-such-mixer.so.0"},
                          {"libm.so.6", "libm.so.6 lacks a function"}};
    AudioDriver disk("disk");
    ::setenv("SDL_DISKAUDIOFILE", (dir / "device.raw").c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        std::vector<std::string> logged;
        auto oldSink = engine::setLogSink([&](const std::string& line) { logged.push_back(line); });
        AudioEngine::end();
        AudioEngine::useMixerLibrary(c.library);
        AudioEngine::useSilentDevice(false);
        EXPECT_FALSE(AudioEngine::isRealDevice());
        EXPECT_NE(AudioEngine::playEffect("Sound/android/button.ogg"), 0u);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("no sound mixer"), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find(c.logged), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find("sound is off"), std::string::npos) << logged[0];
        engine::setLogSink(oldSink);
    }
    AudioEngine::end();
    AudioEngine::useMixerLibrary(MENDORA_MIXER_LIBRARY);
    AudioEngine::useSilentDevice(false);
    const bool real = AudioEngine::isRealDevice();
    AudioEngine::end();
    ::unsetenv("SDL_DISKAUDIOFILE");
    engine::FileUtils::destroyInstance();
    if (!real) GTEST_SKIP() << "SDL has no disk audio driver here";
}
#endif

// SDL's disk driver writes what the device plays to a file, in real time:
// while paused nothing at all reaches it, not even silence.
TEST(AudioPause, APausedDeviceWritesNothingUntilResumed) {
    engine::testing::TempDir dir;
    std::string out = dir / "device.raw";
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    {
        AudioDriver disk("disk");
        AudioEngine::end();
        AudioEngine::useSilentDevice(false);
        if (!AudioEngine::isRealDevice()) GTEST_SKIP() << "SDL has no disk audio driver here";
        auto waitForGrowth = [&](std::uintmax_t from) {
            for (int i = 0; i < 200 && bytesWritten(out) <= from; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return bytesWritten(out) > from;
        };
        EXPECT_TRUE(waitForGrowth(0));
        AudioEngine::pauseAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a buffer in flight lands
        std::uintmax_t paused = bytesWritten(out);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(bytesWritten(out), paused);
        AudioEngine::resumeAll();
        EXPECT_TRUE(waitForGrowth(paused));
        // Ending while paused lets the device's thread go instead of waiting for it for ever.
        AudioEngine::pauseAll();
        AudioEngine::end();
        EXPECT_FALSE(AudioEngine::isPaused());
    }
    ::unsetenv("SDL_DISKAUDIOFILE");
}
