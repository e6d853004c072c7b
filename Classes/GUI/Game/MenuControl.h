// The slide-out menu over the treatment and draw forms: one open button that
// fans out home, sound, rate, camera and next buttons.
#pragma once

#include "Classes/GUI/BaseControl.h"
#include "Classes/GUI/MessageBox.h"
#include "engine/base/Vec2.h"
#include "engine/ui/Widget.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

class MenuControl : public BaseControl {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    /// A menu that ran its creation step, autoreleased; null when the layout
    /// can't be read. The owning form adds it to itself (the menu's parent is
    /// the form the camera photographs).
    static MenuControl* create();
    bool init() override;

    /// Shows or hides the next button below the open button.
    void setNextBtnVisible(bool visible);

    void onOpenButtonClicked(engine::Ref* sender, TouchType type);
    void onCloseButtonClicked(engine::Ref* sender, TouchType type);
    void onHomeButtonClicked(engine::Ref* sender, TouchType type);
    void onMusicOffButtonClicked(engine::Ref* sender, TouchType type);
    void onMusicOnButtonClicked(engine::Ref* sender, TouchType type);
    void onRateButtonClicked(engine::Ref* sender, TouchType type);
    void onCameraButtonClicked(engine::Ref* sender, TouchType type);
    void onNextButtonClicked(engine::Ref* sender, TouchType type);
    void onDevButtonClicked(engine::Ref* sender, TouchType type);

    /// Yes in the home dialog goes to the home screen.
    void onHomeBtnCallBack(MBCLICK_TYPE type, void* userData);
    /// Yes goes to the role selection (no dialog of the menu uses it).
    void onNextBtnCallBack(MBCLICK_TYPE type, void* userData);
    /// After the flash: opens the photo screen of the owning form.
    void onCameraCallback();
    /// The end of the opening (0.9 s, when the home button's fade ends) and
    /// of the closing (0.6 s): the open and close buttons work again.
    void MenuOpenCallback();
    void MenuCloseCallback();

    /// Fans the buttons out (the argument is not used).
    void MenuOpen(float unused);
    /// Folds the buttons back over `duration` seconds.
    void MenuClose(float duration);

    void PulseNode(engine::Node* node, float scaleA, float scaleB, float duration, bool repeat,
                   bool stopFirst);
    /// The press squash; it stops only an earlier squash, never a move or fade.
    void ButtonAction(engine::Node* node);
    void MoveTo(engine::Node* node, const engine::Vec2& position, float duration);
    void MoveTo2(engine::Node* node, const engine::Vec2& position, float duration);
    void MoveTo3(engine::Node* node, const engine::Vec2& position, float delay);

    /// True while no open or close animation runs.
    bool getIsIdle() const { return isIdle; }
    engine::ui::Widget* getOpenButton() const { return openButton; }
    engine::ui::Widget* getCloseButton() const { return closeButton; }
    engine::ui::Widget* getSoundOffButton() const { return soundOffButton; }
    engine::ui::Widget* getSoundOnButton() const { return soundOnButton; }
    engine::ui::Widget* getHomeButton() const { return homeButton; }
    engine::ui::Widget* getRateButton() const { return rateButton; }
    engine::ui::Widget* getCameraButton() const { return cameraButton; }
    engine::ui::Widget* getNextButton() const { return nextButton; }
    engine::ui::Widget* getDevButton() const { return devButton; }

private:
    MenuControl() = default;

    // All not owned: widgets of the menu's layout.
    engine::ui::Widget* openButton = nullptr;
    engine::ui::Widget* closeButton = nullptr;
    engine::ui::Widget* soundOffButton = nullptr;
    engine::ui::Widget* soundOnButton = nullptr;
    engine::ui::Widget* homeButton = nullptr;
    engine::ui::Widget* rateButton = nullptr;
    engine::ui::Widget* cameraButton = nullptr;
    engine::ui::Widget* nextButton = nullptr;
    engine::ui::Widget* devButton = nullptr;
    bool isIdle = true;

    engine::Vec2 openPos_;  // O: the open button's position after creation
    float buttonWidth_ = 0.0F;
    float buttonHeight_ = 0.0F;
};
