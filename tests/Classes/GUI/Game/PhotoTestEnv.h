// The game scene as the menu and the photo screen meet it: the built content
// with the interface sheets loaded, a player, and a stand-in treatment form
// whose picture is one known colour.
#pragma once

#include <gtest/gtest.h>

#include "Classes/ContentTestEnv.h"
#include "Classes/GUI/Form.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Widget.h"
#include "support/GLTestContext.h"

/// A form in the treatment slot that photographs as a plain green screen.
class PictureSourceForm : public Form {
public:
    static constexpr engine::Color4B kColor{40, 200, 60, 255};

    explicit PictureSourceForm(WINDOW_ID id = WND_GAME) : Form(id) {}
    engine::RenderTexture* getPictureRender() override {
        ++pictures;
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        auto* texture = engine::RenderTexture::create(
            static_cast<int>(win.width), static_cast<int>(win.height), engine::PixelFormat::RGB565);
        texture->setPosition(engine::Vec2(0.5f * win.width, 0.5f * win.height));
        texture->beginWithClear(kColor.r / 255.0f, kColor.g / 255.0f, kColor.b / 255.0f, 1.0f);
        texture->end();
        return texture;
    }
    int pictures = 0;
};

class PhotoSceneTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(gl_.ok()) << "no headless GL context";
        computeDesignSize(640, 960);
        for (const char* sheet : {"Picture/background.plist", "Picture/ui.plist", "Picture/panels.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        EntityMgr::getInstance()->createPlayer();
        Mendora::getInstance()->currentSceneId = SCENE_GAME;
    }
    void TearDown() override {
        ContentTest::TearDown();
        engine::SpriteFrameCache::destroyInstance();
    }

    /// A new source form on the running scene.
    PictureSourceForm* addSource(WINDOW_ID id = WND_GAME) {
        auto* form = new PictureSourceForm(id);
        EXPECT_TRUE(form->init());
        form->autorelease();
        clock_.scene()->addChild(form);
        return form;
    }
    static engine::Vec2 centre(engine::ui::Widget* widget) {
        return widget->convertToWorldSpaceAR(engine::Vec2(0, 0));
    }
    static void tap(engine::ui::Widget* widget) {
        ASSERT_NE(widget, nullptr);
        engine::EventDispatcher::getInstance()->dispatchTouchBegan(1, centre(widget));
        engine::EventDispatcher::getInstance()->dispatchTouchEnded(1, centre(widget));
    }
    int effects(const char* sound) const {
        return tracedWithPrefix(std::string("effect-play Sound/android/") + sound);
    }

    engine::testing::GLTestContext gl_{640, 960};
};
