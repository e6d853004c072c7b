// The home screen: background, the two characters walking in and idling,
// the title armature, the pulsing start button, the sound switch and the
// share, rate and parents' mail buttons.
#pragma once

#include <string>

#include "Classes/GUI/Form.h"
#include "Classes/GUI/HoldRing.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/ui/Widget.h"

namespace engine {
class Ref;
namespace armature {
class Armature;
}
}  // namespace engine

class HomeForm : public Form {
public:
    /// Stored setting that tells a first launch from a later one.
    static constexpr const char* kFirstGameKey = "FirstGame";
    /// Animation records of the screen's armatures.
    static constexpr int kUpperAni = 1;
    static constexpr int kStartAni = 2;
    static constexpr int kWomanAni = 8;
    static constexpr int kManAni = 18;

    HomeForm();
    /// Hides the optional ad icon the host may have placed over the screen.
    ~HomeForm() override;
    bool init() override;

    void onStartButtonClicked(engine::Ref* sender, TouchType type);
    void onShareButtonClicked(engine::Ref* sender, TouchType type);
    void onMusicOnButtonClicked(engine::Ref* sender, TouchType type);
    void onMusicOffButtonClicked(engine::Ref* sender, TouchType type);
    void onMoreButtonClicked(engine::Ref* sender, TouchType type);
    void onRateButtonClicked(engine::Ref* sender, TouchType type);
    void onForParentButtonClicked(engine::Ref* sender, TouchType type);

    /// Drives the characters' idle cycle and ends the start armature.
    void AnimationMovementEventListener(engine::armature::Armature* armature,
                                        engine::armature::MovementEventType type,
                                        const std::string& movementID);
    /// Creates the two characters and walks them in from the screen's edges.
    void playRoleAni();
    /// Asks the host for its ad icon over the hidden dev button, when it has one.
    void updateicon(float dt);
    /// The share and rate calls, 0.3 s after the last release of their button.
    void onShareButtonCallback(float dt);
    void onRateButtonCallback(float dt);

    engine::ui::Widget* getStartButton() const { return startButton; }
    engine::ui::Widget* getMusicOnButton() const { return musicOnButton; }
    engine::ui::Widget* getMusicOffButton() const { return musicOffButton; }
    engine::ui::Widget* getDevButton() const { return devButton; }
    /// The grown-ups' corner: held 2 s, it opens the gate before the parents' page.
    HoldRing* getGrownUpsCorner() const { return grownUps_.get(); }
    engine::armature::Armature* getStartArmature() const { return startArmature; }
    engine::armature::Armature* getManArmature() const { return manArmature; }
    engine::armature::Armature* getWomanArmature() const { return womanArmature; }

private:
    /// Finds the layout's buttons, wires them and shows those that belong.
    void setUpButtons();
    /// The upper-body character and the start button's animation.
    void addCharacters(const engine::Size& win);
    /// Flips the two music buttons and the sound switch (stored).
    void switchSound(bool on);
    /// Calls `callback` once, 0.3 s from now (from the last call for the same key).
    void scheduleDeferred(const char* key, void (HomeForm::*callback)(float));
    /// Plays `movement` on `armature` after `delay` seconds, as actions on the armature.
    void playLater(engine::armature::Armature* armature, float delay, const std::string& movement);
    /// The armature of an animation record, reporting its movements to this form; null when missing.
    engine::armature::Armature* createArmature(int aniId, bool listen);

    // All not owned: nodes of this form's own tree.
    engine::ui::Widget* musicOnButton = nullptr;
    engine::ui::Widget* musicOffButton = nullptr;
    engine::ui::Widget* startButton = nullptr;
    engine::armature::Armature* startArmature = nullptr;
    engine::ui::Widget* devButton = nullptr;
    engine::armature::Armature* manArmature = nullptr;
    engine::armature::Armature* womanArmature = nullptr;
    engine::RefPtr<HoldRing> grownUps_;
};
