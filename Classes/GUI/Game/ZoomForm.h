// The magnified view of a part of the hand: its own monsters, some of them
// wandering, its own tray of tools, and with the magnifier a dark screen
// with a lens the child drags around. When its monsters are gone the
// magnifier counts as used and the view hands over to the perfect screen
// (treatment complete) or goes back to the treatment screen.
#pragma once

#include <array>

#include "Classes/Entity/GameEnums.h"
#include "Classes/GUI/Form.h"
#include "Classes/GUI/Game/ItemWidget.h"
#include "Classes/GUI/Game/ToolTray.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {
class ClippingNode;
class DrawNode;
class Node;
class Ref;
namespace ui {
class Button;
class ImageView;
class Widget;
}  // namespace ui
}  // namespace engine

class Item;
class Monster;
class MonsterWidget;

class ZoomForm : public Form, public ToolTray {
public:
    /// Seconds each move of a wandering zoom monster takes.
    static constexpr float kWanderMoveSeconds = 3.0f;
    /// Seconds from the last monster to the next screen.
    static constexpr float kHandOverDelay = 1.0f;
    /// Tag of the zoom spray's particles.
    static constexpr int kSprayParticleTag = 100018;

    ZoomForm(int scene, int itemType);
    ~ZoomForm() override;
    bool init() override;

    /// The view is empty, or the role's tools are all used with the view open.
    void playCompleteAction() override;

    /// A placement offset: two draws of the C generator as it was seeded,
    /// each giving -50..49. Never reseeds, so a seeded replay places alike.
    static engine::Vec2 randomOffset();

    void initItem();
    /// A tray picture and tool slot for `item`; placed by the tray count, not `index`.
    void initNormalItem(const Item* item, int index);

    void onReturnButtonClicked(engine::Ref* sender, TouchType type);
    void onNextButtonClicked(engine::Ref* sender, TouchType type);
    /// Every tray picture; the tool is the slot of the picture's tag.
    void onItemTouchListener(engine::Ref* sender, TouchType type);
    /// Dragging the lens.
    void onFangdaqiClicked(engine::Ref* sender, TouchType type);
    /// "hideItemTipsZoom": the hint of the player's tipItemIndex goes.
    void hideItemUserTipZoom(engine::Ref* object);

    /// One-shot after the view is cleared with the hand still to treat: back
    /// to the treatment screen, as the return button goes, the magnifier used.
    void returnToTreatment(float dt);
    /// One-shot: the perfect screen.
    void showPerfectForm(float dt);

    // For tests.
    EGameMonsterScene getMonsterScene() const { return monsterScene; }
    bool isCompleted() const { return completed; }
    engine::ui::Widget* getReturnButton() const { return returnButton; }
    engine::ui::Widget* getNextButton() const { return nextButton; }
    engine::ui::ImageView* getLens() const { return lens; }
    engine::DrawNode* getLensStencil() const { return lensStencil; }
    engine::ClippingNode* getDarkOverlay() const { return darkOverlay; }
    engine::ui::ImageView* getFace() const { return face; }
    int getTrayCount() const { return trayCount; }

private:
    /// Where a point of the magnified picture lands: the face and its
    /// monsters go through this one mapping so they stay together.
    static engine::Vec2 facePoint(const engine::Vec2& viewPoint);
    void placeMonsters();
    void addMonster(const Monster& record);
    void buildLens(engine::ui::Widget* panel);
    /// The treatment form goes with the view: its hidden tools must take no
    /// more touches once the next screen is up.
    static void closeTreatmentForm();
    /// The decoration stage now; the return button comes back if it cannot open.
    void openDrawForm();
    /// Adds `next` to the running scene and leaves it to it.
    void handOver(Form* next);
    void disableReturn();

    EGameItemType itemType;
    engine::DrawNode* lensStencil = nullptr;      // not owned: held by the dark overlay
    engine::ClippingNode* darkOverlay = nullptr;  // not owned: a child of "Panel_geceng"
    EGameMonsterScene monsterScene;
    // Widgets are not owned: nodes of this form's layout.
    engine::ui::Widget* returnButton = nullptr;
    engine::ui::Widget* nextButton = nullptr;
    engine::ui::ImageView* lens = nullptr;
    engine::ui::ImageView* face = nullptr;
    engine::Vec2 lensGrabOffset;
    bool completed = false;
    int trayCount = 0;
    engine::Size windowSize;
};
