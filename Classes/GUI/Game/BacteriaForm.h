// The microscope view: germs wander over a dark field seen through a fixed
// eyepiece, and the child taps each one until it fades away. When the last
// germ of the view is gone the view celebrates, tells the treatment form
// and closes itself; with both germ views empty the microscope is used.
#pragma once

#include "Classes/Entity/GameEnums.h"
#include "Classes/GUI/Form.h"

namespace engine {
class ClippingNode;
class DrawNode;
class Ref;
namespace ui {
class ImageView;
class Widget;
}  // namespace ui
}  // namespace engine

class Monster;
class MonsterWidget;

class BacteriaForm : public Form {
public:
    /// Seconds from a germ's last tap to its end.
    static constexpr float kGermEndDelay = 1.0f;
    /// Seconds from the last germ's end to the view closing.
    static constexpr float kCloseDelay = 1.5f;
    /// Tag of the particles the clean view removes.
    static constexpr int kRemovedParticleTag = 100017;
    /// Tag of the wait-then-end sequence on a germ.
    static constexpr int kGermEndActionTag = 4201;

    explicit BacteriaForm(int scene);
    bool init() override;

    /// Speed, in design units per second, of the germ `k` of its type (from 0).
    static float germSpeed(int k) { return 100.0f + 150.0f * static_cast<float>(k); }

    /// Every germ picture: a tap (touch ended) is one hit.
    void onXiJunButtonClicked(engine::Ref* sender, TouchType type);
    void onNextButtonClicked(engine::Ref* sender, TouchType type);
    /// A germ's end, 1 s after its last tap.
    void onHitComplete(MonsterWidget* germ);

    // For tests.
    EGameMonsterScene getMonsterScene() const { return monsterScene; }
    engine::ui::ImageView* getBackground() const { return background; }
    engine::ui::Widget* getNextButton() const { return nextButton; }
    engine::ui::ImageView* getEyepiece() const { return eyepiece; }
    engine::DrawNode* getLensStencil() const { return lensStencil; }
    engine::ClippingNode* getDarkOverlay() const { return darkOverlay; }

private:
    engine::ui::Widget* findWidget(const char* name) const;
    /// A germ of `record` on the background, wandering at the speed of the `k`-th germ of its type.
    void addGerm(const Monster& record, int k);
    /// True when `scene` has no monster left (or was cleared already).
    static bool isEmpty(EGameMonsterScene scene);
    /// The view is clean: celebration, the treatment form told, closing.
    void onSceneCleaned();

    engine::DrawNode* lensStencil = nullptr;      // not owned: held by the dark overlay
    engine::ClippingNode* darkOverlay = nullptr;  // not owned: a child of "Panel_geceng"
    EGameMonsterScene monsterScene;
    // Widgets are not owned: nodes of this form's layout.
    engine::ui::Widget* nextButton = nullptr;
    engine::ui::ImageView* background = nullptr;
    engine::ui::ImageView* eyepiece = nullptr;
};
