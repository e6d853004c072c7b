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

// From the patient's middle, where each adornment is worn; every patient's
// head and hand stand at the same places: the ring round the ring finger,
// the crown, bow and flower crown on the head, the bracelet and watch at the
// wrist above the tray, the butterfly, heart and star on the palm.
const engine::Vec2 g_adornPos[9] = {
    {58, 60}, {0, 420}, {0, -250}, {0, -250}, {-40, -60}, {72, 430}, {0, -40}, {0, 425}, {60, -110},
};

// These strings are the keys under which unlocks are stored, so changing one loses the unlocks
// already saved under it.
const char* const g_strRoleOpenKey[6] = {
    "boyIsOpen", "girlIsOpen", "waiterIsOpen", "negroIsOpen", "manIsOpen", "womanIsOpen",
};

const char* roleOpenKey(int roleId) { return roleId >= 0 && roleId < 6 ? g_strRoleOpenKey[roleId] : nullptr; }
