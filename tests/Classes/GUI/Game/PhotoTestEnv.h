// The game scene as the menu and the photo screen meet it: the game scene's
// fixture with a stand-in treatment form whose picture is one known colour.
#pragma once

#include <gtest/gtest.h>

#include "Classes/GUI/Form.h"
#include "Classes/GUI/Game/GameScreenTestEnv.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Widget.h"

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

class PhotoSceneTest : public GameScreenTest {
protected:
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
};
