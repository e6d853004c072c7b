#include "app/WindowInput.h"

#include <SDL2/SDL.h>

#include "Classes/AppDelegate.h"
#include "app/ShakeBurst.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/GLContext.h"

namespace app {

namespace {

using KeyCode = engine::EventKeyboard::KeyCode;

engine::EventDispatcher& input() { return *engine::EventDispatcher::getInstance(); }

}  // namespace

engine::Vec2 WindowInput::toDesign(int x, int y) const {
    // Mouse positions are in window units; the frame may have more pixels (HiDPI).
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(context_->getWindow(), &windowW, &windowH);
    float sx = static_cast<float>(context_->getFrameWidth()) / static_cast<float>(windowW > 0 ? windowW : 1);
    float sy = static_cast<float>(context_->getFrameHeight()) / static_cast<float>(windowH > 0 ? windowH : 1);
    return engine::Director::getInstance()->convertToGL(
        engine::Vec2(static_cast<float>(x) * sx, static_cast<float>(y) * sy));
}

bool WindowInput::poll(double now) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && application_)
                    application_->applicationDidEnterBackground();
                if (e.window.event == SDL_WINDOWEVENT_RESTORED && application_)
                    application_->applicationWillEnterForeground();
                // A finger cannot stay down on a window that lost the pointer.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && fingerDown_) {
                    input().queueTouchCancelled(0, lastFinger_);
                    fingerDown_ = false;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !fingerDown_) {
                    lastFinger_ = toDesign(e.button.x, e.button.y);
                    input().queueTouchBegan(0, lastFinger_);
                    fingerDown_ = true;
                }
                break;
            case SDL_MOUSEMOTION:
                if (fingerDown_) {
                    lastFinger_ = toDesign(e.motion.x, e.motion.y);
                    input().queueTouchMoved(0, lastFinger_);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && fingerDown_) {
                    lastFinger_ = toDesign(e.button.x, e.button.y);
                    input().queueTouchEnded(0, lastFinger_);
                    fingerDown_ = false;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool pressed = e.type == SDL_KEYDOWN;
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_s) {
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
    if (shakeStep_ >= 0) {
        ShakeBurst::queue(shakeStep_, now);
        if (++shakeStep_ == ShakeBurst::kSamples) shakeStep_ = -1;
    }
    return open;
}

}  // namespace app
