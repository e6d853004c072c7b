/*
 * Starts and stops the game around the engine's director. At launch it uses the current GL context
 * or makes its own window and renderer, then fixes the frame rate and design size before starting
 * the game controller. One application object is held in a function-local pointer that the native
 * start and stop hooks replace or clear.
 */
#include "Classes/AppDelegate.h"

#include "Classes/GUI/LogoForm.h"
#include "Classes/Mendora.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/platform/GLContext.h"
#include "engine/render/Renderer.h"

namespace {
std::unique_ptr<AppDelegate>& application() {
    static std::unique_ptr<AppDelegate> app;
    return app;
}
}  // namespace

AppDelegate::AppDelegate() = default;

// The game controller goes first. The renderer's hooks are then taken off the director while the
// renderer still exists, because the members are destroyed only after this body.
AppDelegate::~AppDelegate() {
    Mendora::destroyInstance();
    if (ownRenderer_) engine::Director::getInstance()->removeHooks(ownRenderer_.get());
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    if (!engine::GLContext::current()) {
        engine::GLContextConfig config;
        config.title = "Mendora";
        config.width = static_cast<int>(DEFAULT_W);
        config.height = static_cast<int>(DEFAULT_H);
        ownWindow_ = engine::GLContext::create(config);
        if (ownWindow_) {
            director->setFrameSize(static_cast<float>(ownWindow_->getFrameWidth()),
                                   static_cast<float>(ownWindow_->getFrameHeight()));
            ownRenderer_ = std::make_unique<engine::Renderer>();
            director->addHooks(ownRenderer_.get());
        }
    }
    director->setAnimationInterval(1.0 / 60);

    const engine::Size& frame = director->getFrameSize();
    // The frame size has to be set by now, so this runs after the window block.
    computeDesignSize(frame.width, frame.height);
    director->setDesignResolutionSize(DEFAULT_W, DEFAULT_H, engine::ResolutionPolicy::SHOW_ALL);
    if (engine::Trace::enabled())
        engine::Trace::event("design", "%.4f %.4f %.4f %.4f", DEFAULT_W, DEFAULT_H, SCALE_W, SCALE_H);

    Mendora::getInstance()->onGameInit();
    return true;
}

void AppDelegate::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }

std::vector<std::string> mendoraNativePreloadList() { return LogoForm::sheetsToLoad(); }

AppDelegate* mendoraNativeStart() {
    // On a second call the old object is destroyed here, before the new one is launched.
    application() = std::make_unique<AppDelegate>();
    engine::log("Mendora native start");
    return application().get();
}

void mendoraNativeStop() { application().reset(); }
