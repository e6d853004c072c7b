// One treatment tool: its tray picture, the animation that stands in for it
// while it is used, its star and hint arrow, and the monsters it treats.
// A form with a tray holds one per tool type by value; the pictures are
// children of the form's layout.
#pragma once

#include <cstdint>
#include <vector>

#include "Classes/Entity/GameEnums.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"

namespace engine {
namespace armature {
class Armature;
enum class MovementEventType;
}  // namespace armature
namespace ui {
class ImageView;
}
}  // namespace engine

class Item;
class MonsterWidget;
struct ToolRow;
enum class ToolTap : uint8_t;

class ItemWidget : public engine::Ref {
public:
    /// Tag of the repeating hint-arrow action on the arrow.
    static constexpr int kArrowActionTag = 100003;
    /// Tag of the repeating arrow action over a monster.
    static constexpr int kMonsterArrowActionTag = 200003;
    /// Tag of the arrow picture added to a monster's picture.
    static constexpr int kMonsterArrowTag = 8888;

    /// What the tool is doing (see the touch handlers).
    enum State {
        STATE_IDLE = 0,     ///< on the tray, or waiting at a monster for a side screen
        STATE_HELD = 1,     ///< picked up and dragged
        STATE_RUBBING = 2,  ///< hit animation running while dragged
        STATE_RUBBED = 3,   ///< dragged, last hit done
        STATE_PLACED = 4,   ///< sitting on its monster, waiting for taps or a shake
        STATE_TAPPED = 5,   ///< tapped: hit animation running at the monster
    };

    /// The tool that must be finished before `type` can work (the shower
    /// before the wipe, say), or -1.
    static int prerequisiteOf(EGameItemType type);

    ItemWidget();
    /// Stops what the tool still plays.
    ~ItemWidget() override;
    ItemWidget(const ItemWidget&) = delete;
    ItemWidget& operator=(const ItemWidget&) = delete;

    /// Sets the slot up with its tray picture (a child of the form's layout):
    /// star, arrow, the normal armature beside the picture, the home place.
    void init(engine::ui::ImageView* picture, EGameMonsterScene scene, EGameItemType type,
              const engine::Vec2& starOffset);
    /// True once init() was given a picture.
    bool isSetUp() const { return picture_ != nullptr; }

    virtual bool getTipPlaying() const { return tipPlaying_; }
    virtual void setTipPlaying(bool playing) { tipPlaying_ = playing; }
    virtual std::vector<MonsterWidget*> getMonWidgets() const;
    virtual void setMonWidgets(const std::vector<MonsterWidget*>& monsters);
    /// The monsters without a copy, for walks on every frame.
    const std::vector<engine::RefPtr<MonsterWidget>>& monsters() const { return monsters_; }

    /// Attaches a monster to this tool (kept in attachment order).
    void addMonsterWidget(MonsterWidget* monster);
    void setAllMonsterVisible(bool visible);
    /// Adds `delta` to the local z-order of the picture and the armature.
    void setZOrder(int delta);

    // Free dragging, routed by the form from touches on the tray picture.
    void TouchBegin();
    void TouchMove();
    void TouchEnd();
    // A tool sitting on its monster (the form is targeting).
    void TargetBegin();
    void TargetMove();
    void TargetEnd();

    // The form's notifications.
    /// A band-aid was picked: the monster is covered and the tool rises home.
    void bandAidEnd();
    /// A gauze was picked: as bandAidEnd.
    void shaBuEnd();
    /// The picture rises from 200 below its home back onto the tray.
    void moveUp();
    /// Flown back from the monster that opened a side view: the resting look
    /// (size, animation, picture) and then home.
    void zoomMoveCallback();
    /// The tray pages by `dx`: the tool's slot goes with the page. A tool
    /// resting in it slides along over `seconds`, one flying home turns to
    /// the slot's new place, one away on a monster comes back there later.
    void slideWithPage(float dx, float seconds);
    /// The bacteria view was cleaned: its marker goes away.
    void removeDingWei();
    void showTips();
    void hideTips();
    void showMonsterArrow();
    void hideMonsterArrow();
    void checkComplete() {}

    /// A monster of this tool is finished: it leaves the list and the screen.
    void removeHitMonster(MonsterWidget* monster);
    /// The star (or, for the microscope, hiding the tool) once it is finished.
    void setUserComplete();
    /// The press tool's bouncing arrow while it waits for its tap.
    void runTipAnimation(bool on);

    // For the forms, the views and tests.
    engine::ui::ImageView* getItemImg() const { return picture_; }
    engine::armature::Armature* getArmature() const { return armature_; }
    engine::ui::ImageView* getStar() const { return star_; }
    engine::ui::ImageView* getArrow() const { return arrow_; }
    EGameItemType getType() const { return type_; }
    EGameMonsterScene getScene() const { return scene_; }
    const Item* getItem() const { return item_; }
    MonsterWidget* getHitMonster() const { return hitMonster_.get(); }
    int getState() const { return state_; }
    int getUseState() const { return useState_; }
    bool isReturning() const { return returning_; }
    bool isInPlace() const { return inPlace_; }
    const engine::Vec2& getHome() const { return home_; }
    /// The tray picture's own opacity (what it carries is not dimmed with it).
    uint8_t getPictureOpacity() const;
    /// Handles of the sounds this tool plays and stops itself (0 = none).
    unsigned int getTouchSound() const { return touchSound_; }
    unsigned int getShowerSound() const { return showerSound_; }
    unsigned int getLightSound() const { return lightSound_; }

private:
    void onItemTouch();
    /// `monster` leaves the list (and is no longer the hit monster).
    void dropMonster(MonsterWidget* monster);
    /// The hint arrow at its rest place would reach past the window's right edge.
    bool arrowPastRightEdge() const;
    bool CheckTrigger();
    engine::Vec2 CheckItemMoveRange(const engine::Vec2& p) const;
    bool onTriggerMomster();
    /// A placed tool's flight onto its monster, to wait for taps there.
    void placeOnMonster(const ToolRow& tool);
    /// At the monster, the chooser of a band-aid or gauze opens.
    void waitForChooser(const ToolRow& tool);
    /// The magnifier's and microscope's markers show where their views have monsters left.
    void showMarkers();
    /// Whether a tap lets the running hit animation go on (a free hit is taken here).
    bool keepsPlayingOnTap(ToolTap tap);
    /// A fresh armature of the normal animation in the old one's place.
    void replaceArmature();
    void MoveTarget(void (ItemWidget::*callback)());
    void TurnPos(const engine::Vec2& target, void (ItemWidget::*callback)());
    void onItemTrigger();
    void onItemHit();
    void onItemRelease();
    /// The flight home after a release has ended.
    void onReleaseHome();
    /// The flight home after the tool's monster was done has ended.
    void onTargetHome();
    void onMovementEvent(engine::armature::Armature* source, engine::armature::MovementEventType type);
    /// Opacity 255 for the picture, 0 for the star, armature hidden.
    void showPictureOnly();
    void setPictureOpacity(uint8_t opacity);
    bool isFinished() const;
    void markFinished();
    void placeArrowAtRest();
    void addHitParticle();
    /// The armature of the normal animation, listening to this tool (null without one).
    engine::armature::Armature* buildArmature();
    bool animationPlaying() const;
    void playMovement(EItemAniType ani);
    /// Plays a sound this tool keeps in `handle` and stops itself (an
    /// earlier one in the same handle stops first).
    void playOwnSound(unsigned int& handle, int soundId, bool loop);
    static void stopOwnSound(unsigned int& handle);
    void stopOwnSounds();

    engine::Vec2 home_;
    engine::Vec2 starRest_;
    bool tipPlaying_ = false;
    engine::RefPtr<engine::armature::Armature> armature_;
    engine::RefPtr<engine::ui::ImageView> picture_;
    engine::ui::ImageView* star_ = nullptr;   // not owned: a child of the picture
    engine::ui::ImageView* arrow_ = nullptr;  // not owned: a child of the picture
    EGameItemType type_ = ITEM_LIGHT;
    EGameMonsterScene scene_ = MONSTER_SCENE_MAIN;
    const Item* item_ = nullptr;  // not owned: the player's item list
    // One of monsters_, or null. The tool holds its monsters: one the screen
    // lets go of stays whole until the tool drops it.
    engine::RefPtr<MonsterWidget> hitMonster_;
    int state_ = STATE_IDLE;
    int useState_ = 0;
    bool dragged_ = false;
    bool inPlace_ = false;
    bool returning_ = false;
    // Where the last TurnPos flies and what it calls on arrival.
    engine::Vec2 flightTarget_;
    void (ItemWidget::*flightCallback_)() = nullptr;
    std::vector<engine::RefPtr<MonsterWidget>> monsters_;  // children of the form's layout
    // Sounds this tool started and stops itself (0 = none).
    unsigned int touchSound_ = 0;
    unsigned int showerSound_ = 0;
    unsigned int lightSound_ = 0;
};
