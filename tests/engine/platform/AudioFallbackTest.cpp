// A machine whose sound card cannot be opened still plays the game: the
// engine says why once and carries on with the silent device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "support/TempDir.h"

using engine::AudioEngine;

namespace {

// Points SDL at an audio driver that does not exist for the test's lifetime.
class NoSoundCard {
public:
    NoSoundCard() {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old;
        ::setenv("SDL_AUDIODRIVER", "no-such-sound-card", 1);
    }
    ~NoSoundCard() {
        if (saved_)
            ::setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }
    NoSoundCard(const NoSoundCard&) = delete;
    NoSoundCard& operator=(const NoSoundCard&) = delete;

private:
    std::optional<std::string> saved_;
};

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
        NoSoundCard noCard;
        AudioEngine::end();
        AudioEngine::useSilentDevice(false);

        EXPECT_FALSE(AudioEngine::isRealDevice());
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("playing silently"), std::string::npos) << logged[0];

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
