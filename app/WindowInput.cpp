/*
 * Turns SDL events into touches, keys and shakes queued for the next frame. poll drains SDL's
 * queue through handle, which passes window events on to onWindowEvent; it then flushes the merged
 * mouse move and adds the next sample of a running shake. fingerDown_, lastFinger_ and
 * pendingMove_ carry the one touch from event to event, and a waiting move is flushed before a
 * release or cancel so the game sees them in order.
 */
#include "app/WindowInput.h"

#include <SDL2/SDL.h>

#include "Classes/AppDelegate.h"
#include "app/ShakeBurst.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/GLContext.h"

namespace app {

namespace {

using KeyCode = engine::EventKeyboard::KeyCode;

engine::EventDispatcher& input() { return *engine::EventDispatcher::getInstance(); }

bool isFullscreenKey(const SDL_KeyboardEvent& key) {
    SDL_Keycode sym = key.keysym.sym;
    return sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT));
}

}  // namespace

WindowInput::WindowInput(engine::GLContext* context, AppDelegate* application, const WindowState& opened)
    : context_(context), application_(application), state_(opened) {}

engine::Vec2 WindowInput::toDesign(int x, int y) const {
    // Mouse positions are in window units; the frame may have more pixels (HiDPI).
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(context_->getWindow(), &windowW, &windowH);
    // In a window 400 units wide with an 800 pixel frame the factor is 2, so mouse x 100 becomes
    // 200. A size of 0 counts as 1 to avoid dividing by zero.
    float sx = static_cast<float>(context_->getFrameWidth()) / static_cast<float>(windowW > 0 ? windowW : 1);
    float sy = static_cast<float>(context_->getFrameHeight()) / static_cast<float>(windowH > 0 ? windowH : 1);
    return engine::Director::getInstance()->convertToGL(
        engine::Vec2(static_cast<float>(x) * sx, static_cast<float>(y) * sy));
}

void WindowInput::setFullscreen(bool on) {
    // SDL returns 0 on success; after a failure the flag keeps its value, so the next toggle tries
    // the same change again.
    if (SDL_SetWindowFullscreen(context_->getWindow(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        state_.fullscreen = on;
}

void WindowInput::flushMove() {
    if (!pendingMove_) return;
    input().queueTouchMoved(0, *pendingMove_);
    pendingMove_.reset();
}

void WindowInput::onWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // The design size stays the one of the launch; the picture is
            // letterboxed into whatever the window now is.
            int w = context_->getFrameWidth(), h = context_->getFrameHeight();
            // An empty frame keeps the previous frame size.
            if (w > 0 && h > 0)
                engine::Director::getInstance()->setFrameSize(static_cast<float>(w), static_cast<float>(h));
            // Only a windowed size is remembered, so going fullscreen does not overwrite the size
            // to return to.
            if (!(SDL_GetWindowFlags(context_->getWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP))
                SDL_GetWindowSize(context_->getWindow(), &state_.width, &state_.height);
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
            // A repeated event is ignored, so each trip to the background is matched by one
            // return.
            if (minimized_) break;
            minimized_ = true;
            if (application_) application_->applicationDidEnterBackground();
            engine::AudioEngine::pauseAll();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            // These events also come without a minimise before them, or several after one; only
            // the first after a minimise wakes the game.
            if (!minimized_) break;
            minimized_ = false;
            // The reverse of the order on minimising: sound first, then the game.
            engine::AudioEngine::resumeAll();
            if (application_) application_->applicationWillEnterForeground();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A finger cannot stay down on a window that lost the pointer.
            if (fingerDown_) {
                flushMove();
                input().queueTouchCancelled(0, lastFinger_);
                // The button release that may still come is then ignored, since the touch has
                // already ended.
                fingerDown_ = false;
            }
            break;
        default:
            break;
    }
}

void WindowInput::handle(const SDL_Event& e, bool& open) {
    switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
            onWindowEvent(e);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A second press while the finger is down is ignored, as there is only one touch.
            if (e.button.button == SDL_BUTTON_LEFT && !fingerDown_) {
                lastFinger_ = toDesign(e.button.x, e.button.y);
                input().queueTouchBegan(0, lastFinger_);
                fingerDown_ = true;
            }
            break;
        case SDL_MOUSEMOTION:
            if (fingerDown_) {
                lastFinger_ = toDesign(e.motion.x, e.motion.y);
                // Each motion replaces the one before: three in one poll leave a single move at
                // the last position.
                pendingMove_ = lastFinger_;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && fingerDown_) {
                flushMove();
                lastFinger_ = toDesign(e.button.x, e.button.y);
                input().queueTouchEnded(0, lastFinger_);
                fingerDown_ = false;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool pressed = e.type == SDL_KEYDOWN;
            // A held key reaches the game as one press and one release.
            if (e.key.repeat) break;
            if (isFullscreenKey(e.key)) {
                // Toggles on the press only, but the release is kept from the game too.
                if (pressed) setFullscreen(!state_.fullscreen);
                break;
            }
            if (e.key.keysym.sym == SDLK_s) {
                // Pressing `s` during a shake does not restart it.
                if (pressed && shakeStep_ < 0) shakeStep_ = 0;
                break;
            }
            KeyCode key = engine::EventKeyboard::fromSdlKeycode(e.key.keysym.sym);
            if (key != KeyCode::KEY_NONE) input().queueKey(key, pressed);
            break;
        }
        default:
            break;
    }
}

bool WindowInput::poll(double now) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, open);
    // Waits until the queue is empty, so that later motion could still replace the move.
    flushMove();
    if (shakeStep_ >= 0) {
        ShakeBurst::queue(shakeStep_, now);
        // One sample a poll: the first goes out in the poll that saw the key, and after sample 5
        // the counter reaches 6 and returns to -1.
        if (++shakeStep_ == ShakeBurst::kSamples) shakeStep_ = -1;
    }
    return open;
}

}  // namespace app
