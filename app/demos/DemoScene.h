// A scene that shows one engine feature, run for a while and then captured
// as a picture by the engine-demos program.
#pragma once

#include "engine/core/Scene.h"

namespace demos {

class DemoScene : public engine::Scene {
public:
    /// File name of the picture, without ".png".
    virtual const char* demoName() const = 0;
    /// Seconds of frames to run before the capture.
    virtual float duration() const = 0;

    /// Fills the scene; false (logged) when something it needs is missing.
    bool init() override { return Scene::init(); }

protected:
    /// A new, filled and autoreleased scene; null when its init fails.
    template <class T>
    static T* make() {
        auto* scene = new T();
        if (!scene->init()) {
            scene->release();
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }
};

}  // namespace demos
