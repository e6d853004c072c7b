// The game controller: starts the game and switches the top-level scenes.
#pragma once

#include "Classes/ESceneID.h"
#include "Classes/Singleton.h"

namespace engine {
class Scene;
}

/// Design-size globals, set at launch: the visible area in design units and
/// its ratio to the 640 x 960 layouts.
extern float DEFAULT_W;
extern float DEFAULT_H;
extern float SCALE_W;
extern float SCALE_H;

class Mendora : public lum::Singleton<Mendora, lum::SingletonBase> {
public:
    /// Destroys the other managers (EntityMgr, ConfigDataCenter, SoundManage,
    /// SaveManage, UIManager, UIFactory, JsonReader, in that order).
    ~Mendora() override;

    /// First start: search paths, sound manager, loading scene.
    void onGameInit();
    /// The one way to change the top-level scene; an unknown id is only stored.
    void onStatusChanged(ESceneID id);

    ESceneID currentSceneId = SCENE_NONE;
    engine::Scene* currentScene = nullptr;  // not owned: the Director owns running scenes

private:
    friend class lum::Singleton<Mendora, lum::SingletonBase>;
    Mendora() = default;
    /// A new top-level scene for `id` (autoreleased), null for an id without
    /// one. Defined by the table of scenes (SceneTable.cpp), the one file
    /// that includes the scenes: they include their forms, and every form
    /// includes this header.
    static engine::Scene* createScene(ESceneID id);
};

/// Computes the four globals from a frame of `width` x `height` pixels.
void computeDesignSize(float width, float height);
