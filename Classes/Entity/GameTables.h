// Constant picture-name and key tables of the decorations and roles.
#pragma once

#include <string>

#include "engine/base/Vec2.h"

/// Band-aid pictures, index 0..8: "chuangketie_01.png" ...
extern const std::string g_strBandAid[9];
/// Gauze pictures, index 0..8: "shabubao_xiao_01.png" ...
extern const std::string g_strShaBu[9];
/// Adornment pictures, index 0..8: "zhuangshiwu_01.png" ...
extern const std::string strAdronImg[9];
/// Where each adornment sits relative to the hand, in design units.
extern const engine::Vec2 g_adornPos[9];
/// Stored unlock key of each role, index EGameRoleType 0..5.
extern const char* const g_strRoleOpenKey[6];

/// The unlock key of a role, or null outside 0..5.
const char* roleOpenKey(int roleId);
