// Names of the notifications screens and widgets post to each other, so that
// none of them needs a pointer to another. They are literal strings shared
// with observers: change none of them. Every observer registers in its
// constructor and removes itself in its destructor.
#pragma once

namespace notify {

// The treatment tools (ItemWidget) tell the treatment screen (GameForm) what
// they started, so it can route tray touches, open a side screen or wait.
/// A dragged-on tool sits on its monster: tray touches go to that tool.
inline constexpr const char* kItemTargetTrigger = "ItemTargetTrigger";
/// The tool finished with its monster: touches are free again.
inline constexpr const char* kItemTargetNormal = "ItemTargetNormal";
/// The band-aid touched a monster: the band-aid chooser opens.
inline constexpr const char* kItemTargetBandAid = "ItemTargetBandAid";
/// A gauze touched a visible monster: the gauze chooser opens.
inline constexpr const char* kItemTargetShaBu = "ItemTargetShaBu";
/// The shaker touched a monster: the screen waits for a shake.
inline constexpr const char* kItemTargetShake = "ItemTargetShake";
/// The shower touched a monster; an object for the right half, none for the left.
inline constexpr const char* kItemTouchBeganHuaSa = "ItemTouchBeganHuaSa";
/// The magnifier touched its marker: the zoom view opens.
inline constexpr const char* kZoomFormOpen = "ZoomFormOpen";
/// The microscope touched its marker: the bacteria view opens.
inline constexpr const char* kBacteriaFormOpen = "BacteriaFormOpen";
/// A tool was touched before the tool it needs first: that one shows its hint.
inline constexpr const char* kShowItemTips = "showItemTips";
/// A main-view tool was put down unfinished: the hint goes (GameForm).
inline constexpr const char* kHideItemTips = "hideItemTips";
/// A zoom-view tool was put down unfinished: the hint goes (ZoomForm).
inline constexpr const char* kHideItemTipsZoom = "hideItemTipsZoom";

// The monsters (MonsterWidget) tell the treatment screen that a finished
// monster uncovers the next step.
/// A potion monster is done: the scrape-gauze monsters appear.
inline constexpr const char* kChangeMonsterCaShang = "ChangeMonsterCaShang";
/// A cotton monster is done: the scratch-gauze monsters appear.
inline constexpr const char* kChangeMonsterZhuaShange = "ChangeMonsterZhuaShange";

// The side screens (BandAidForm, ShaBuForm, BacteriaForm) report back to the
// treatment screen.
/// A band-aid was picked: it goes on and the clock runs.
inline constexpr const char* kSetBandAidImg = "SetBandAidImg";
/// A gauze was picked: it goes on and the clock runs.
inline constexpr const char* kSetShaBuImg = "SetShaBuImg";
/// A chooser was closed without a pick: the tool goes back to the tray.
inline constexpr const char* kItemMoveUP = "ItemMoveUP";
/// The bacteria view is clean: its microscope marker goes away.
inline constexpr const char* kRemoveDingWei = "removeDingWei";

// The loading screen (NativeAdForm) tells the new treatment screen that no
// pop-up ad was shown, so the next two-button dialog may ask for one.
inline constexpr const char* kNotPopAdShow = "NOT_POPAD_SHOW";

// The decoration choosers (BrushForm, PictureForm, AdornForm) and the photo
// screen (PhotoForm) talk to the decoration stage (DrawForm).
/// A colour was picked: the brush paints with it.
inline constexpr const char* kSetBrushColor = "SetBrushColor";
/// A picture was picked: taps stamp it.
inline constexpr const char* kSetPictureImg = "SetPictureImg";
/// An adornment was picked: it is shown on the hand.
inline constexpr const char* kSetAdornImg = "SetAdornImg";
/// With an object (the photo screen opening) the stage's buttons stop
/// bouncing; without one (a chooser or the photo closed) they start again.
inline constexpr const char* kSetDrawFormBtnVisible = "setDrawFormBtnVisible";

// The host bridge (finishWatchView) tells the open chooser that a reward
// video was watched to the end: its waiting choice unlocks.
inline constexpr const char* kFinishWatchVideo = "ENotify_Finish_WatchVideo";

}  // namespace notify
