// The base of every screen: a full-screen layer holding one layout, a window
// slot while it exists, the back key, and the shared node animations.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/GUI/MessageBox.h"
#include "Classes/SoundMapping.h"
#include "Classes/UIManager.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/core/Layer.h"
#include "engine/events/EventKeyboard.h"
#include "engine/ui/Widget.h"

namespace engine {
class Action;
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class FiniteTimeAction;
class Node;
class RenderTexture;
namespace ui {
class Layout;
}
}  // namespace engine

class Form;
class Player;
/// A no-argument method of the calling form; null calls nothing.
using FormCallback = void (Form::*)();
/// Turns a subclass method into a FormCallback: FORM_CALLBACK(HomeForm::onShown).
// &(Class::method) would not name a member pointer, hence no parentheses.
#define FORM_CALLBACK(method) static_cast<FormCallback>(&method)  // NOLINT(bugprone-macro-parentheses)

class Form : public engine::Layer {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    /// Registers the form in its window slot and turns key events on.
    explicit Form(WINDOW_ID id);
    /// Frees the slot, and drops every notification observer the form (or
    /// its subclass) registered: a gone screen is never called back.
    ~Form() override;

    /// The creation step; subclasses call it first and then load their layout.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    /// The dynamic class name ("HomeForm"), for traces and dumps.
    const char* className() const override { return className_.c_str(); }

    virtual void onKeyPressed(engine::EventKeyboard::KeyCode key, engine::Event* event);
    /// The back key: what it does depends on the running top-level scene.
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);

    /// The picture the photo screen shows; null unless a form has one.
    virtual engine::RenderTexture* getPictureRender();
    /// Sparkles ("Particles/dange.plist") at `position` (form space), z-order 10.
    virtual void addMonsterCompletePart(const engine::Vec2& position);
    /// Run when a view is cleared or the role's tools are all used.
    virtual void playCompleteAction();

    /// Key events on or off for this form.
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return keyListener_ != nullptr; }

    /// A hook for a pop-up ad when a form is created; it has no effect.
    void showPlayPopAD(float delay, bool flag);
    /// The back-key dialog's handler: yes goes home.
    void onHomeBtnCallBack(MBCLICK_TYPE type, void* userData);

    WINDOW_ID getWindowId() const { return windowId; }
    engine::ui::Layout* getRootLayout() const { return rootLayout; }

    // The shared animations. Each does nothing for a null node. Durations
    // in seconds, distances in design units.
    void BulgeNode(engine::Node* node, const engine::Vec2& from, const engine::Vec2& to,
                   FormCallback callback);
    void BulgeNode(engine::Node* node, float from, float to, FormCallback callback);
    /// Scales from `start` to `target` over 0.4 s with back-in easing.
    void BulgeNodeReverse(engine::Node* node, float target, float start, FormCallback callback);
    void JeteNode3(engine::Node* node, float distance, float duration, bool repeat, float delay);
    void JeteNode3Scale(engine::Node* node, float base, float peak, float duration, bool repeat, float delay);
    void FadeInNode(engine::Node* node, bool fromZero, float duration);
    void FadeOutNode(engine::Node* node, float duration, FormCallback callback);
    void MoveTo(engine::Node* node, const engine::Vec2& position, float delay);
    void MoveTo2(engine::Node* node, const engine::Vec2& position, float delay);
    void MoveTo3(engine::Node* node, const engine::Vec2& position, float delay);
    void NodeIn(engine::Node* node, const engine::Vec2& from, const engine::Vec2& to, float delay);
    void NodeOut(engine::Node* node, const engine::Vec2& to);
    /// The squash-and-stretch press of picture buttons.
    void ButtonAction(engine::Node* node, FormCallback callback);
    void RotateScaleIn(engine::Node* node, std::function<void()> callback);
    void PulseNode(engine::Node* node, float scaleA, float scaleB, float duration, bool repeat,
                   bool stopFirst);
    void NodeElasticAppear(engine::Node* node, std::function<void()> callback, float delay);
    void NodeElasticDisAppear(engine::Node* node, std::function<void()> callback, float delay);
    /// Calls `callback` after `delay`; a widget that takes touches takes none meanwhile.
    void delayExecute(engine::Node* node, float delay, std::function<void()> callback);

    static engine::FiniteTimeAction* genBounceShowAction();
    static engine::FiniteTimeAction* genBounceDisappearAction();

    /// A new T(args...) that ran its creation step, autoreleased; null (and
    /// freed) when the step failed. It takes no window slot check: the caller
    /// decides whether a second form of the kind may open.
    template <class T, class... Args>
    static T* make(Args&&... args) {
        T* form = new T(std::forward<Args>(args)...);
        if (!form->init()) {
            form->release();
            return nullptr;
        }
        form->autorelease();
        return form;
    }

    /// The player whose game is on (not owned).
    static Player* player();
    /// A one-shot sound effect (nothing while sound is off).
    static void playSound(RES_SOUND_ID id);

protected:
    /// How findWidget moves what it finds. Layouts are laid out at the design
    /// size; a widget that keeps its place towards the window's edges has its
    /// position stretched by the window's scale (SCALE_W, SCALE_H).
    enum class Stretch { kNone, kAcross, kBoth };

    /// Loads a layout file as rootLayout and adds it; false (logged) when it
    /// can't be read. `screen` names what the player sees ("the carousel") in
    /// the log lines of findWidget; without one the class name stands in.
    bool loadRootLayout(const std::string& file, const char* screen = nullptr);
    /// The widget called `name` under the root layout, moved as `stretch`
    /// says. A widget the layout lacks gives null, logged as
    /// "<layout>: no widget "<name>"; <screen> goes without it".
    engine::ui::Widget* findWidget(const char* name, Stretch stretch = Stretch::kNone) const;
    /// findWidget under `parent`; a null parent gives null without a second
    /// log line (its own absence was logged).
    engine::ui::Widget* findWidgetIn(engine::ui::Widget* parent, const char* name,
                                     Stretch stretch = Stretch::kNone) const;
    /// A widget the screen cannot go without (its panel): null, logged as
    /// "<layout>: no widget "<name>"; <screen> cannot be shown", when the
    /// layout lacks it, and the form's init then fails.
    engine::ui::Widget* findRequiredWidget(const char* name) const;
    /// A widget touch callback that calls `method` on this form (F is the form's own class).
    template <class F>
    engine::ui::Widget::TouchCallback touchHandler(void (F::*method)(engine::Ref*, TouchType)) {
        auto* self = static_cast<F*>(this);
        return [self, method](engine::Ref* sender, TouchType type) { (self->*method)(sender, type); };
    }
    /// The usual picture-button feedback: the press animation on touch began,
    /// the scale put back on touch ended. True on touch ended, when the button acts.
    bool buttonReleased(engine::Ref* sender, TouchType type);
    /// The white strip along the bottom edge that keeps the banner's room, above the form's pictures.
    void addBannerStrip();
    /// For a form that opens over another: it covers the whole window on any
    /// screen shape. The layout (its dim and its own touch catching) is
    /// stretched to the window, `backdrop` (when not transparent) fills the
    /// margins the form's pictures leave, and every touch that none of the
    /// form's own widgets takes ends here, so nothing beneath reacts.
    /// Call after loading the layout.
    void coverWindow(const engine::Color4B& backdrop = engine::Color4B(0, 0, 0, 0));

    WINDOW_ID windowId;
    engine::ui::Layout* rootLayout = nullptr;  // not owned: a child of this form

private:
    /// The back key in the game scene: closes an open dialog, or asks whether to go home.
    void onGameBackKey(const engine::Event* event);
    /// Appends a call of `callback` on this form when there is one.
    void appendCallback(std::vector<engine::FiniteTimeAction*>& steps, FormCallback callback);

    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchGuard_;
    std::string className_ = "Form";
    std::string layoutFile_;
    std::string screen_;
};
