// Traces `scene CLASS` each time the running scene changes.
#pragma once

#include "engine/core/DirectorHooks.h"

namespace app {

/// Register with Director::addHooks before the first scene runs; remove it
/// before it is destroyed. A purge (no scene left) traces `scene none`.
class SceneTracer : public engine::DirectorHooks {
public:
    void runningSceneChanged(engine::Scene* scene) override;
};

}  // namespace app
