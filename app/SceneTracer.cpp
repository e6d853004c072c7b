/*
 * Turns the scene-change hook into one trace event, skipped while tracing is off.
 */
#include "app/SceneTracer.h"

#include "engine/base/Trace.h"
#include "engine/core/Scene.h"

namespace app {

void SceneTracer::runningSceneChanged(engine::Scene* scene) {
    if (engine::Trace::enabled()) engine::Trace::event("scene", "%s", scene ? scene->className() : "none");
}

}  // namespace app
