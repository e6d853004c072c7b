// The state of one run: lists built at start-up, the current role, tool use,
// chosen decorations, reward-video locks and the shake reference.
#pragma once

#include <array>
#include <string>

#include "Classes/Entity/AniList.h"
#include "Classes/Entity/GameEnums.h"
#include "Classes/Entity/ItemList.h"
#include "Classes/Entity/MonsterList.h"
#include "Classes/Entity/RoleList.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Acceleration.h"

namespace engine::armature {
class Armature;
}

class Player : public engine::Ref {
public:
    Player();
    ~Player() override;

    virtual bool getCleanXiJun() const { return cleanXiJun; }
    virtual void setCleanXiJun(bool value) { cleanXiJun = value; }

    /// Builds the lists from the configuration; run once by EntityMgr.
    bool init();

    /// The current role's record, or null.
    Role* getCurrRole() const;
    void releaseMonsterList();

    /// A new armature for an animation record, or null (no record, or the
    /// engine could not create it — reported through the assertion log).
    engine::armature::Armature* getAnimationArmature(int aniId) const;
    /// The movement to play for an animation record ("" when there is none).
    std::string getAnimationName(int aniId) const;

    /// Stores a tool's state (0..22; others ignored). Marking a tool other
    /// than the magnifier done may complete the role (playCompleteAction).
    void setItemUse(int item, EItemUseType state);
    EItemUseType getItemUse(int item) const;
    /// True when at least useTarget tools are done.
    bool getAllItemUse() const;
    /// Every tool = state; useTarget = the current role's "ItemNum".
    void initUseArr(EItemUseType state);
    /// Every tool not used; useTarget unchanged (a replay).
    void initUseArr();

    /// Unlocks the role after the current one and stores it (role 5: nothing).
    void openLockNextRole();

    bool getIsVideoAdorn(int i) const { return videoFlag(videoAdorn_, i); }
    bool getIsVideoBand(int i) const { return videoFlag(videoBand_, i); }
    bool getIsVideoBrush(int i) const { return videoFlag(videoBrush_, i); }
    bool getIsVideoPicture(int i) const { return videoFlag(videoPicture_, i); }
    bool getIsVideoShabu(int i) const { return videoFlag(videoShabu_, i); }
    void setIsVideoAdorn(int i, bool locked) { setVideoFlag(videoAdorn_, i, locked); }
    void setIsVideoBand(int i, bool locked) { setVideoFlag(videoBand_, i, locked); }
    void setIsVideoBrush(int i, bool locked) { setVideoFlag(videoBrush_, i, locked); }
    void setIsVideoPicture(int i, bool locked) { setVideoFlag(videoPicture_, i, locked); }
    void setIsVideoShabu(int i, bool locked) { setVideoFlag(videoShabu_, i, locked); }
    /// Every chooser tile without its video lock, or (false) with the locks of a new run.
    void setAllVideoTilesOpen(bool open);

    const std::string& getBandAidImg() const;
    const std::string& getShaBuImg() const;
    /// Resets adornIndex to 0 first when it is outside 0..8.
    std::string getAdornImg();
    engine::Vec2 getAdornPos();

    /// Records the first sample after stopAcc() as the reference.
    void useAcc(const engine::Acceleration* sample);
    /// True when y moved more than 0.9 g from the reference.
    bool isShake(const engine::Acceleration* sample) const;
    void stopAcc() { referenceTime_ = -1; }

    ItemList* getItemList() const { return itemList.get(); }
    AniList* getAniList() const { return aniList.get(); }
    RoleList* getRoleList() const { return roleList.get(); }
    MonsterList* getMonsterList() const { return monsterList.get(); }

    bool cleanXiJun = false;
    engine::RefPtr<ItemList> itemList;
    engine::RefPtr<AniList> aniList;
    engine::RefPtr<RoleList> roleList;
    int adornIndex = 0;
    int bandAidIndex = 0;
    int pictureIndex = 0;
    int brushIndex = 0;
    int tipItemIndex = 0;
    int useTarget = 0;
    int shaBuIndex = 0;
    engine::RefPtr<MonsterList> monsterList;
    int bacteriaScene = 0;
    int currentRole = 0;
    double drawRed = 1, drawGreen = 0, drawBlue = 0;
    bool popAdPending = true;
    bool backKeyEnabled = true;
    bool popAdMissed = false;

private:
    using VideoGroup = std::array<bool, 9>;
    static bool videoFlag(const VideoGroup& group, int i) { return i >= 0 && i <= 8 && group[i]; }
    static void setVideoFlag(VideoGroup& group, int i, bool locked) {
        if (i >= 0 && i <= 8) group[i] = locked;
    }
    static VideoGroup initialVideoGroup() {
        return {false, false, false, true, true, true, true, true, true};
    }

    engine::Acceleration reference_;  // the first sample after stopAcc()
    double referenceTime_ = -1;       // its timestamp; -1 while there is none
    std::array<EItemUseType, ITEM_TYPE_COUNT> itemUse_{};
    VideoGroup videoAdorn_ = initialVideoGroup();
    VideoGroup videoBand_ = initialVideoGroup();
    VideoGroup videoBrush_ = initialVideoGroup();
    VideoGroup videoPicture_ = initialVideoGroup();
    VideoGroup videoShabu_ = initialVideoGroup();
};
