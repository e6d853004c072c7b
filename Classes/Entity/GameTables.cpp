/*
 * Holds the picture, position and unlock-key tables that the player state indexes.
 */
#include "Classes/Entity/GameTables.h"

const std::string g_strBandAid[9] = {
    "chuangketie_01.png", "chuangketie_02.png", "chuangketie_03.png",
    "chuangketie_04.png", "chuangketie_05.png", "chuangketie_06.png",
    "chuangketie_07.png", "chuangketie_08.png", "chuangketie_09.png",
};

const std::string g_strShaBu[9] = {
    "shabubao_xiao_01.png", "shabubao_xiao_02.png", "shabubao_xiao_03.png",
    "shabubao_xiao_04.png", "shabubao_xiao_05.png", "shabubao_xiao_06.png",
    "shabubao_xiao_07.png", "shabubao_xiao_08.png", "shabubao_xiao_09.png",
};

const std::string strAdronImg[9] = {
    "zhuangshiwu_01.png", "zhuangshiwu_02.png", "zhuangshiwu_03.png",
    "zhuangshiwu_04.png", "zhuangshiwu_05.png", "zhuangshiwu_06.png",
    "zhuangshiwu_07.png", "zhuangshiwu_08.png", "zhuangshiwu_09.png",
};

// Runs parallel to strAdronImg: both are read with the same adornment index, so reorder them
// together. Index 4 pairs "zhuangshiwu_05.png" with the offset (127, 8).
const engine::Vec2 g_adornPos[9] = {
    {0, 88}, {0, 290}, {0, -31}, {0, -90}, {127, 8}, {0, -140}, {0, -38}, {0, 110}, {0, -70},
};

// These strings are the keys under which unlocks are stored, so changing one loses the unlocks
// already saved under it.
const char* const g_strRoleOpenKey[6] = {
    "boyIsOpen", "girlIsOpen", "waiterIsOpen", "negroIsOpen", "manIsOpen", "womanIsOpen",
};

const char* roleOpenKey(int roleId) { return roleId >= 0 && roleId < 6 ? g_strRoleOpenKey[roleId] : nullptr; }
