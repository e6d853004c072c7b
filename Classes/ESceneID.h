// The four top-level scenes.
#pragma once

#include <cstdint>

enum ESceneID : int32_t {
    SCENE_NONE = 0,
    SCENE_LOGO = 1,  ///< loading
    SCENE_HOME = 2,
    SCENE_SELECT = 3,  ///< role selection
    SCENE_GAME = 4,    ///< treatment and everything after it
};
