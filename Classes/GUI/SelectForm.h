// The role selection: a carousel of three cards (previous, current, next
// patient) turned by swipes, drags or arrows; a tap on an unlocked middle
// card picks that patient and starts the game.
#pragma once

#include <array>

#include "Classes/Entity/GameEnums.h"
#include "Classes/GUI/Form.h"
#include "Classes/GUI/RoleWidget.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/ui/Widget.h"

namespace engine {
class EventListenerTouchOneByOne;
class Ref;
class Touch;
namespace ui {
class ImageView;
class Layout;
}  // namespace ui
}  // namespace engine

class Role;

class SelectForm : public Form {
public:
    /// The three cards, as the layout names them.
    enum EUIRoleIndexType {
        ROLE_INDEX_FRONT = 0,    ///< "Image_front", the previous role
        ROLE_INDEX_CURRENT = 1,  ///< "Image_current", the role in the middle
        ROLE_INDEX_NEXT = 2,     ///< "Image_next", the next role
        ROLE_INDEX_COUNT = 3,
    };
    /// Tag of the selection sparkle on the picked card.
    static constexpr int kSelectParticleTag = 100015;
    /// Horizontal travel of one move event on the panel that turns the carousel.
    static constexpr float kSwipeThreshold = 50;
    /// Horizontal travel of a drag on the middle card that turns the carousel.
    static constexpr float kDragThreshold = 100;
    /// Seconds a turn takes; input is ignored meanwhile.
    static constexpr float kTurnDuration = 0.5f;
    /// How far a finger may wander between press and release for a tap on a locked card.
    static constexpr float kTapSlop = 40;
    /// Tags of the answer a locked card gives: its lock's wiggle, the arrow's
    /// nudge and the middle card's bob.
    static constexpr int kLockWiggleTag = 300001;
    static constexpr int kArrowNudgeTag = 300002;
    static constexpr int kCardBobTag = 300003;

    SelectForm();
    bool init() override;

    void onReturnButtonClicked(engine::Ref* sender, TouchType type);
    void onLeftBtnClick(engine::Ref* sender, TouchType type);
    void onRightBtnClick(engine::Ref* sender, TouchType type);
    /// Every card reports here; it always acts on the middle card.
    void onRoleSelectBtnClick(engine::Ref* sender, TouchType type);

    /// The panel's swipe listener: a touch anywhere no enabled card or button took.
    bool onTouchBeginListener(engine::Touch* touch, engine::Event* event);
    void onTouchMoveListener(engine::Touch* touch, engine::Event* event);
    void onTouchEndListener(engine::Touch* touch, engine::Event* event);

    /// Installs the swipe listener, takes the player's current role and lays the cards out.
    void RefreshData();
    /// Lays the three cards out for the current role at once.
    void RefreshRoles();
    /// Turns to the next role.
    void HandleArrowLeft();
    /// Turns to the previous role.
    void HandleArrowRight();
    /// Slides one card a place left (`toLeft`) or right, growing and brightening it when highlighted.
    void WidgetTurnEffect(int index, bool toLeft, bool highlight);
    /// Stores the picked role as the player's and starts the game.
    void RoleSelectComplete();

    /// A locked card was tapped: a soft "not yet", its lock wiggles, and the
    /// way to the patient to treat first is shown (the arrow toward it
    /// nudges, or the middle card bobs when it is that patient).
    void answerLockedCard(EUIRoleIndexType index, int role);
    /// `role` when it can be picked, else the nearest role before it that
    /// can (`role` when none can): where the carousel opens, and the patient
    /// to treat before a locked one.
    int pickableFrom(int role) const;

    static EGameRoleType getPreRoleType(int role) { return static_cast<EGameRoleType>(previousRole(role)); }
    static EGameRoleType getNextRoleType(int role) { return static_cast<EGameRoleType>(nextRole(role)); }

    EGameRoleType getCurrentRole() const { return currentRole; }
    bool isTurning() const { return turning; }
    const RoleWidget& getCard(EUIRoleIndexType index) const { return roles[index]; }
    engine::ui::ImageView* getLock(EUIRoleIndexType index) const { return locks[index]; }
    engine::ui::Widget* getLeftButton() const { return leftButton; }
    engine::ui::Widget* getRightButton() const { return rightButton; }
    engine::ui::Widget* getShade() const { return shade; }

private:
    /// The role's record; null (logged) when the configuration lacks it.
    Role* findRole(int role) const;
    /// Shows `role` on card `index`: its picture, lock, colour, scale and whether it takes taps.
    void showRole(EUIRoleIndexType index, int role, bool middle);
    /// A locked or unknown role cannot be picked.
    bool isLocked(int role) const;
    /// The release on an unlocked middle card: voice, sparkles, the other cards
    /// shrink away, and the game starts 1 s later.
    void pickMiddleRole();
    /// The turn shared by both directions.
    void turn(bool toLeft);
    /// Moves an arrow out by `dx` and back `times` times, `half` seconds each
    /// way, from its rest position.
    void nudgeArrow(engine::ui::Widget* arrow, float dx, float half, int times);
    /// The card under a world point, front-most first; ROLE_INDEX_COUNT when none.
    EUIRoleIndexType cardAt(const engine::Vec2& worldPoint) const;
    /// The role card `index` shows now.
    int roleOnCard(EUIRoleIndexType index) const;

    // Widgets are not owned: nodes of this form's layout.
    engine::ui::Widget* leftButton = nullptr;
    engine::ui::Widget* rightButton = nullptr;
    engine::Vec2 leftRest_, rightRest_;  // the arrows' places between nudges
    EGameRoleType currentRole = ROLE_BOY;
    engine::ui::Widget* shade = nullptr;
    engine::ui::Layout* panel = nullptr;
    RoleWidget rolesPanel;
    std::array<RoleWidget, ROLE_INDEX_COUNT> roles;
    std::array<engine::ui::ImageView*, ROLE_INDEX_COUNT> locks{};
    bool turning = false;
    engine::Vec2 touchReference;
    engine::RefPtr<engine::EventListenerTouchOneByOne> panelListener_;
};
