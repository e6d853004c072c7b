// The table of top-level scenes behind Mendora::onStatusChanged: the one file
// that includes the scenes, so that the controller every form talks to
// includes none of them.
#include "Classes/GameScene.h"
#include "Classes/HomeScene.h"
#include "Classes/LogoScene.h"
#include "Classes/Mendora.h"
#include "Classes/SelectScene.h"

engine::Scene* Mendora::createScene(ESceneID id) {
    switch (id) {
        case SCENE_LOGO:
            return LogoScene::create();
        case SCENE_HOME:
            return HomeScene::create();
        case SCENE_SELECT:
            return SelectScene::create();
        case SCENE_GAME:
            return GameScene::create();
        default:
            return nullptr;
    }
}
