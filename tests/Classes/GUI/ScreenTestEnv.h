// A fixture for screens on the built content pack: a 640 x 960 frame and
// design, the touch and trace helpers screen tests share, and the sheets,
// armatures, patient and accelerometer a screen may leave behind let go.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Classes/ContentTestEnv.h"
#include "Classes/Entity/EntityMgr.h"
#include "Classes/GUI/Game/PlayerControl.h"
#include "Classes/GUI/LogoForm.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/events/Device.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "support/GLTestContext.h"

class ScreenTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(gl_.ok()) << "no headless GL context";
        computeDesignSize(640, 960);
    }
    void TearDown() override {
        PlayerControl::destroyInstance();
        ContentTest::TearDown();
        engine::Device::setAccelerometerEnabled(false);
        engine::armature::ArmatureDataManager::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::SpriteFrameCache::setKeepingEverySheet(false);
    }

    /// The real start: the loading screen loads the sheets and makes the
    /// player, and the frames run until the home scene is on stage. Every
    /// listed sheet is loaded and kept, as the screens a test shows on its
    /// own scene do not bring the sheets their real scenes list.
    void launchToHome() {
        engine::SpriteFrameCache::setKeepingEverySheet(true);
        auto* logo = UIFactory::getInstance()->showLogoForm();
        ASSERT_NE(logo, nullptr);
        clock_.scene()->addChild(logo);
        for (int frame = 0; frame < 100 && Mendora::getInstance()->currentSceneId != SCENE_HOME; ++frame)
            clock_.step();
    }

    static Player* player() { return EntityMgr::getInstance()->getPlayer(); }

    static void down(engine::Vec2 at) { engine::EventDispatcher::getInstance()->dispatchTouchBegan(1, at); }
    static void move(engine::Vec2 at) { engine::EventDispatcher::getInstance()->dispatchTouchMoved(1, at); }
    static void up(engine::Vec2 at) { engine::EventDispatcher::getInstance()->dispatchTouchEnded(1, at); }
    /// A finger down and up at `at`.
    static void tap(engine::Vec2 at) {
        down(at);
        up(at);
    }
    /// A finger pressed at `from`, moved along to `to` a step a frame for
    /// `frames` frames, and lifted there.
    void drag(engine::Vec2 from, engine::Vec2 to, int frames) {
        down(from);
        for (int i = 1; i <= frames; ++i) {
            move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            clock_.step();
        }
        up(to);
    }
    /// A finger down and up on the anchor point of `node`.
    static void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        tap(node->convertToWorldSpaceAR(engine::Vec2(0, 0)));
    }

    int effects(const char* sound) const {
        return tracedWithPrefix(std::string("effect-play Sound/android/") + sound);
    }
    int notices(const std::string& name) const { return tracedWithPrefix("notify " + name + " "); }

    engine::testing::GLTestContext gl_{640, 960};
};
