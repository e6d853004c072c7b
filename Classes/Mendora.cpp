#include "Classes/Mendora.h"

#include "Classes/ConfigDataCenter.h"
#include "Classes/Entity/EntityMgr.h"
#include "Classes/GUI/Game/PlayerControl.h"
#include "Classes/JsonReader.h"
#include "Classes/PlayTime.h"
#include "Classes/SaveManage.h"
#include "Classes/SoundManage.h"
#include "Classes/UIFactory.h"
#include "Classes/UIManager.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"

float DEFAULT_W = 640;
float DEFAULT_H = 960;
float SCALE_W = 0;
float SCALE_H = 0;

void computeDesignSize(float width, float height) {
    float ratio = width / height;
    if (ratio > 2.0f / 3.0f) {
        DEFAULT_W = ratio * 960;
        DEFAULT_H = 960;
    } else {
        DEFAULT_W = 640;
        DEFAULT_H = height / width * 640;
    }
    SCALE_W = DEFAULT_W / 640;
    SCALE_H = DEFAULT_H / 960;
}

Mendora::~Mendora() {
    // The patient outlives its forms by design; it goes while the engine is still up.
    PlayerControl::destroyInstance();
    EntityMgr::destroyInstance();
    ConfigDataCenter::destroyInstance();
    SoundManage::destroyInstance();
    SaveManage::destroyInstance();
    UIManager::destroyInstance();
    UIFactory::destroyInstance();
    JsonReader::destroyInstance();
}

void Mendora::onGameInit() {
    auto* files = engine::FileUtils::getInstance();
    files->addSearchPath("UI");
    files->addSearchPath("Config");
    SoundManage::getInstance();
    currentSceneId = SCENE_LOGO;
    currentScene = createScene(SCENE_LOGO);
    if (currentScene) engine::Director::getInstance()->runWithScene(currentScene);
}

void Mendora::onStatusChanged(ESceneID id) {
    auto* director = engine::Director::getInstance();
    // A second request for the scene already on its way (a double tap on a
    // button) would build another one whose first form is refused - the
    // pending scene's form holds its slot - and the child would see it empty.
    bool alreadyPending = id == currentSceneId && director->getNextScene() != nullptr;
    currentSceneId = id;
    if (engine::Trace::enabled()) engine::Trace::event("status", "%d", static_cast<int>(id));
    if (alreadyPending) return;
    if (id < SCENE_LOGO || id > SCENE_GAME) return;  // no scene of its own: the id is only stored
    engine::Scene* scene = createScene(id);
    // The loading scene is the first scene: it goes on stage at once (or, with a
    // scene already running, replaces it); the others switch in the next frame.
    PlayTime::onScene(scene, id);
    if (scene && id == SCENE_LOGO)
        director->runWithScene(scene);
    else if (scene)
        director->replaceScene(scene);
    currentScene = scene;
}
