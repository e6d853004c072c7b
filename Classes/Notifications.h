// Names of the notifications screens and widgets post to each other.
// They are literal strings shared with observers: change none of them.
#pragma once

namespace notify {
inline constexpr const char* kItemTargetTrigger = "ItemTargetTrigger";
inline constexpr const char* kItemTargetNormal = "ItemTargetNormal";
inline constexpr const char* kItemTargetBandAid = "ItemTargetBandAid";
inline constexpr const char* kItemTargetShaBu = "ItemTargetShaBu";
inline constexpr const char* kItemTargetShake = "ItemTargetShake";
inline constexpr const char* kItemTouchBeganHuaSa = "ItemTouchBeganHuaSa";
inline constexpr const char* kZoomFormOpen = "ZoomFormOpen";
inline constexpr const char* kBacteriaFormOpen = "BacteriaFormOpen";
inline constexpr const char* kShowItemTips = "showItemTips";
inline constexpr const char* kHideItemTips = "hideItemTips";
inline constexpr const char* kHideItemTipsZoom = "hideItemTipsZoom";
inline constexpr const char* kChangeMonsterCaShang = "ChangeMonsterCaShang";
inline constexpr const char* kChangeMonsterZhuaShange = "ChangeMonsterZhuaShange";
inline constexpr const char* kSetBandAidImg = "SetBandAidImg";
inline constexpr const char* kSetShaBuImg = "SetShaBuImg";
inline constexpr const char* kItemMoveUP = "ItemMoveUP";
inline constexpr const char* kRemoveDingWei = "removeDingWei";
inline constexpr const char* kNotPopAdShow = "NOT_POPAD_SHOW";
inline constexpr const char* kSetBrushColor = "SetBrushColor";
inline constexpr const char* kSetPictureImg = "SetPictureImg";
inline constexpr const char* kSetAdornImg = "SetAdornImg";
inline constexpr const char* kSetDrawFormBtnVisible = "setDrawFormBtnVisible";
inline constexpr const char* kFinishWatchVideo = "ENotify_Finish_WatchVideo";
}  // namespace notify
