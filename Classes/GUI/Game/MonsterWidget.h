// One blemish on a view: a picture and optional animation from its record,
// the hits it still needs and the treatment process each hit runs.
#pragma once

#include "Classes/Entity/GameEnums.h"
#include "Classes/Entity/Monster.h"
#include "Classes/GUI/BaseControl.h"
#include "engine/base/RefPtr.h"

namespace engine {
class FiniteTimeAction;
namespace armature {
class Armature;
}
namespace ui {
class ImageView;
}
}  // namespace engine

class ItemWidget;
class ToolSlots;

class MonsterWidget : public BaseControl {
public:
    /// Tag of a running treatment animation on the picture (or armature).
    static constexpr int kProcessActionTag = 1000;

    /// A monster of `record` (copied), named "monster-<Type>-<ID>", autoreleased.
    static MonsterWidget* create(const Monster& record);

    const char* className() const override { return "MonsterWidget"; }
    /// Builds the picture and the armature of the record.
    bool init() override;

    /// One hit of `item` (null for the bacteria view) with `process`; with
    /// `endTarget` the item's TargetEnd() runs when the monster is finished.
    void onHitStart(ItemWidget* item, int process, bool endTarget);
    /// Shows and plays the armature, or hides and stops it.
    void runAnimation(bool on);
    /// Run at the end of a process animation.
    void onHitComplete();
    /// Run 0.5 s after completion: the tool takes the monster away.
    void onHitCompleteCallback(float dt);

    /// A process was started and the monster has not been removed yet.
    bool isAniing() const { return animating_; }
    virtual engine::ui::ImageView* getImg() const { return img_; }
    virtual void setImg(engine::ui::ImageView* img) { img_ = img; }
    virtual int getMID() const { return mid_; }
    virtual void setMID(int id) { mid_ = id; }

    /// Hits still needed; goes below 0 by ignored hits.
    int getRemaining() const { return remaining_; }
    /// A tool's free hit takes one off without an animation.
    void setRemaining(int remaining) { remaining_ = remaining; }
    const Monster& getMonster() const { return record_; }
    engine::armature::Armature* getArmature() const { return armature_; }
    /// The tray slot of the tool of the last hit, -1 for none (ToolSlots).
    int getHitSlot() const { return hitSlot_; }

private:
    explicit MonsterWidget(const Monster& record);
    ~MonsterWidget() override;

    /// The tray of the form above, when the last hit came from one of its tools.
    ToolSlots* hitTray() const;
    /// The animation of one counted hit, with r = remaining_.
    void runProcess(int process);
    void runFadeShake();
    void runFade();
    /// The processes that lay a picture over the monster (ointment, cover, nail, smear).
    void runOverlay(int process);
    /// The step that ends a process animation: onHitComplete().
    engine::FiniteTimeAction* completion();

    engine::RefPtr<engine::armature::Armature> armature_;
    // The tool of the last hit: its slot on the tray of the form above, and
    // its type (ITEM_TYPE_COUNT for none). The tool itself is looked up
    // through the form each time it is called.
    int hitSlot_ = -1;
    int hitType_ = ITEM_TYPE_COUNT;
    Monster record_;  // a copy: the monster list deletes its records on removal
    int remaining_ = 0;
    bool endTarget_ = false;
    bool animating_ = false;
    int lastOpacity_ = 0;
    int total_ = 0;
    engine::ui::ImageView* img_ = nullptr;  // not owned: a child of this widget
    int mid_ = 0;
};
