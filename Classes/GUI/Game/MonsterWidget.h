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
    ItemWidget* getHitItem() const { return hitItem_; }
    /// The tool slot this monster is attached to (ItemWidget::addMonsterWidget).
    void attachTo(ItemWidget* owner) { owner_ = owner; }
    ItemWidget* getOwner() const { return owner_; }
    /// The tool is going away or lets the monster go: the monster stops calling it.
    void forgetItem(const ItemWidget* item);

private:
    explicit MonsterWidget(const Monster& record);
    ~MonsterWidget() override;

    /// The animation of one counted hit, with r = remaining_.
    void runProcess(int process);
    void runFadeShake();
    void runFade();
    /// The processes that lay a picture over the monster (ointment, cover, nail, smear).
    void runOverlay(int process);
    /// The step that ends a process animation: onHitComplete().
    engine::FiniteTimeAction* completion();

    engine::RefPtr<engine::armature::Armature> armature_;
    ItemWidget* hitItem_ = nullptr;  // not owned: the tool of the last hit, told when either goes away
    ItemWidget* owner_ = nullptr;    // not owned: the slot holding this monster, likewise
    Monster record_;                 // a copy: the monster list deletes its records on removal
    int remaining_ = 0;
    bool endTarget_ = false;
    bool animating_ = false;
    int lastOpacity_ = 0;
    int total_ = 0;
    engine::ui::ImageView* img_ = nullptr;  // not owned: a child of this widget
    int mid_ = 0;
};
