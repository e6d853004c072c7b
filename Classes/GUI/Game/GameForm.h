// The treatment screen: the patient in the middle, the monsters on the hand,
// the tool tray three pictures to a page, and the side screens, clock and
// shake waits the tools ask for through notifications.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Classes/Entity/Monster.h"
#include "Classes/GUI/Form.h"
#include "Classes/GUI/Game/GhostHand.h"
#include "Classes/GUI/Game/ItemWidget.h"
#include "Classes/GUI/Game/ShakeGesture.h"
#include "Classes/GUI/Game/StepPictures.h"
#include "Classes/GUI/Game/ToolTray.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"

namespace engine {
struct Acceleration;
class EventListenerAcceleration;
class EventListenerTouchOneByOne;
namespace armature {
class Armature;
class Bone;
enum class MovementEventType;
}  // namespace armature
namespace ui {
class ImageView;
}
}  // namespace engine

class Item;
class MenuControl;
class MonsterWidget;
class PlayerControl;

class GameForm : public Form, public ToolTray {
public:
    /// How touches on the tray are routed.
    enum Targeting {
        TARGETING_FREE = 0,     ///< a touch picks a tool up
        TARGETING_TOOL = 1,     ///< touches on the placed tool go to its target handlers
        TARGETING_SHAKE = 2,    ///< waiting for the device to be shaken
        TARGETING_WAITING = 3,  ///< waiting for a side screen or the clock
    };

    GameForm();
    /// Calls off a shake wait.
    ~GameForm() override;

    bool init() override;
    void onEnter() override;
    /// However the form leaves the stage (home, next scene, replaced), the
    /// clock's looping sound stops and a shake wait is called off.
    void onExit() override;
    engine::RenderTexture* getPictureRender() override;
    void playCompleteAction() override;

    // The notifications.
    void onItemTargerTrigger(engine::Ref* object);
    void onItemTargerRelease(engine::Ref* object);
    void onItemBandAid(engine::Ref* object);
    void bandAidCallback(engine::Ref* object);
    void onItemShakeDevice(engine::Ref* object);
    void moveUpCallback(engine::Ref* object);
    void openZoomForm(engine::Ref* object);
    void openBacteriaForm(engine::Ref* object);
    /// Water drops appear on the side the shower touched: right with an
    /// object, left without.
    void creatMonsterShuiWhenUseItemHuaSa(engine::Ref* object);
    void createMonsterWhenUseYaoShui(engine::Ref* object);
    void createMonsterWhenUseMianHua(engine::Ref* object);
    void showItemUserTip(engine::Ref* object);
    void hideItemUserTip(engine::Ref* object);
    void onItemShaBu(engine::Ref* object);
    void shaBuCallback(engine::Ref* object);
    void removeXianWeiJingDingWei(engine::Ref* object);
    void onPopAdShow(engine::Ref* object);

    // The tray and its buttons.
    void onItemImgTouch(engine::Ref* sender, TouchType type);
    void onNextButtonClicked(engine::Ref* sender, TouchType type);
    void onReturnButtonClicked(engine::Ref* sender, TouchType type);
    /// Slides the tray a window width to the left (next page) or right.
    void moveAllItem(bool left);
    /// Turns the tray a page towards `tool` when its slot is on another
    /// page; false when it is on this one.
    bool pageTowards(ItemWidget& tool);

    /// The held tool's hint picture, and its monster arrows where it has them.
    void showTips();
    void hideTips();
    /// The clock a band-aid or gauze works under (Ani 33), with its ticking.
    void showTimeAni();
    /// Keeps the water drops still on the hand for the decoration stage.
    void saveMonsterShui();
    void keepForDecoration() override { saveMonsterShui(); }
    /// Replaces this form by the perfect screen.
    void showPerfectForm(float dt);
    /// Shows or hides the tray's furniture for the photo.
    void photoSetting(bool visible);

    // For the game's other screens and for tests.
    int getTargeting() const { return targeting; }
    int getPage() const { return page; }
    int getPageCount() const { return pageCount; }
    int getTrayCount() const { return trayCount; }
    PlayerControl* getPatient() const { return patient.get(); }
    MenuControl* getMenu() const { return menu; }
    engine::ui::Widget* getNextButton() const { return nextButton; }
    engine::ui::Widget* getReturnButton() const { return returnButton; }
    engine::armature::Armature* getClock() const { return clock; }
    /// The phone being shaken, shown on a device with an accelerometer.
    engine::armature::Armature* getShakeHint() const { return shakeHint; }
    /// The hand wiggling the tool, shown on a device without one.
    engine::ui::ImageView* getWiggleHint() const { return wiggleHint; }
    bool isWaitingForShake() const { return accListener != nullptr; }
    /// The help that comes after a while without a touch.
    const GhostHand& getGhostHand() const { return ghost; }
    /// The finger tapping a tool that waits for taps.
    engine::ui::ImageView* getTapFinger() const { return tapFinger; }
    /// The tool the child can use now and a blemish of it, tray order first;
    /// null when nothing is left.
    ItemWidget* nextUsefulTool(MonsterWidget** blemish);
    const std::vector<Monster>& getWaterDrops() const { return waterDrops; }

private:
    void initItem();
    void initNormalItem(const Item& item);
    void initMonsters();
    void initTouchPanel();
    bool currentToolIs(EGameItemType type) const;
    void onAcceleration(engine::Acceleration* sample);
    /// Touches on the waiting shaker: a wiggle of it is the shake.
    void onShakerTouch(engine::ui::Widget& picture, TouchType type);
    /// The device (or the tool) was shaken: the shaker does its work.
    void onShaken();
    void showWiggleHint();
    /// Every few frames: the step pictures, the idle help, the tapping finger.
    void onHelpTick(float dt);
    /// Any touch anywhere: the child is busy, the help goes.
    void onAnyTouch();
    /// Another form (a case card, a chooser, a side view) covers this one.
    bool isCovered() const;
    void updateTapFinger();
    /// Ends a shake wait: accelerometer off, reference cleared, listener gone.
    void stopShakeWait();
    void onClockMovement(engine::armature::MovementEventType type);
    void onClockFrameEvent(const std::string& event);
    /// Stops the clock's ticking if it still plays.
    void stopClockSound();
    engine::armature::Armature* createArmature(int aniId);
    /// Puts a chooser the factory made on the scene; without one (and none
    /// open) the tool goes back to the tray.
    void openChooser(Form* chooser, WINDOW_ID id);

    MenuControl* menu = nullptr;  // not owned: a child of this form
    int targeting = TARGETING_FREE;
    engine::RefPtr<PlayerControl> patient;
    engine::ui::Widget* nextButton = nullptr;         // not owned: widget of rootLayout
    engine::ui::Widget* returnButton = nullptr;       // not owned: widget of rootLayout
    engine::armature::Armature* clock = nullptr;      // not owned: a child of this form
    engine::armature::Armature* shakeHint = nullptr;  // not owned: a child of this form
    engine::ui::ImageView* wiggleHint = nullptr;      // not owned: a child of this form
    engine::RefPtr<engine::EventListenerAcceleration> accListener;
    ShakeGesture wiggle;
    StepPictures steps;
    GhostHand ghost;
    float idleSeconds = 0;
    engine::RefPtr<engine::EventListenerTouchOneByOne> idleListener;
    engine::ui::ImageView* tapFinger = nullptr;  // not owned: a child of this form
    std::vector<Monster> waterDrops;
    int pageCount = 0;
    int page = 1;
    int trayCount = 0;
    engine::Size winSize;
    unsigned int clockSound_ = 0;  // the clock's looping SOUND_TIME effect, 0 when silent
};
