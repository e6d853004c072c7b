/*
 * Holds the state of one run and ties the record lists to play. init() builds the lists and picks
 * the starting role, leaving the monster list unfilled. For a treatment, initUseArr(state) sets
 * how many tools are needed, setItemUse() records each one, and reaching the target is announced
 * through UIManager. Role unlocks are written to UserDefault as well as to the role record.
 */
#include "Classes/Entity/Player.h"

#include <algorithm>
#include <cmath>

#include "Classes/ConfigDataCenter.h"
#include "Classes/Entity/GameTables.h"
#include "Classes/SaveMapping.h"
#include "Classes/UIManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Assert.h"
#include "engine/base/Trace.h"
#include "engine/platform/UserDefault.h"

Player::Player() = default;

Player::~Player() = default;

bool Player::init() {
    auto* config = ConfigDataCenter::getInstance();
    const RecordSink& sink = ConfigDataCenter::problemSink();
    itemList = engine::RefPtr<ItemList>::adopt(new ItemList(config->item(), &sink));
    aniList = engine::RefPtr<AniList>::adopt(new AniList(config->animation(), &sink));
    roleList = engine::RefPtr<RoleList>::adopt(new RoleList(config->role(), &sink));
    // Takes the address, not the value: monsters are read later, for the role current at that
    // time.
    monsterList = engine::RefPtr<MonsterList>::adopt(new MonsterList(&currentRole));
    // A grown-up opened everything on this device (the parents' page).
    if (engine::UserDefault::getInstance()->getBoolForKey(SaveMapping::getSaveKey(SAVE_OPEN_EVERYTHING),
                                                          false))
        setAllVideoTilesOpen(true);
    // A new run starts on the newest patient the child has opened, not on
    // the first one played long ago.
    for (int id = ROLE_COUNT - 1; id > 0; --id)
        if (Role* role = roleList->getRoleByID(id); role && !role->Lock) {
            // Counting down makes the highest unlocked role win: with 1 and 2 open, 2 is chosen.
            // If none of 5 to 1 is open, currentRole stays as it was.
            currentRole = id;
            break;
        }
    return true;
}

void Player::setAllVideoTilesOpen(bool open) {
    // True means locked, so opening fills with false; otherwise tiles 0 to 2 are open and 3 to 8
    // locked.
    for (VideoGroup* group : {&videoAdorn_, &videoBand_, &videoBrush_, &videoPicture_, &videoShabu_}) {
        if (open)
            group->fill(false);
        else
            *group = initialVideoGroup();
    }
}

Role* Player::getCurrRole() const { return roleList ? roleList->getRoleByID(currentRole) : nullptr; }

void Player::releaseMonsterList() {
    if (monsterList) monsterList->releaseMonsterList();
}

engine::armature::Armature* Player::getAnimationArmature(int aniId) const {
    Ani* ani = aniList ? aniList->getAniByID(aniId) : nullptr;
    if (!ani) return nullptr;
    // create() receives only the armature's name, so the file describing it has to be registered
    // first.
    engine::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(ani->FilePath);
    engine::armature::Armature* armature = engine::armature::Armature::create(ani->FileName);
    if (!armature) {
        engine::assertFailed("Classes/Entity/Player", "getAnimationArmature", ani->FileName.c_str());
        return nullptr;
    }
    return armature;
}

std::string Player::getAnimationName(int aniId) const {
    Ani* ani = aniList ? aniList->getAniByID(aniId) : nullptr;
    return ani ? ani->AniName : std::string();
}

void Player::setItemUse(int item, EItemUseType state) {
    if (item < 0 || item >= ITEM_TYPE_COUNT) return;
    itemUse_[static_cast<size_t>(item)] = state;
    if (engine::Trace::enabled()) engine::Trace::event("item-use", "%d %d", item, static_cast<int>(state));
    // The magnifier's own change never announces completion, yet getAllItemUse() counts it once
    // done.
    if (state != ITEM_USE_DONE || item == ITEM_MAGNIFIER || !getAllItemUse()) return;
    UIManager::getInstance()->playTreatmentComplete();
}

EItemUseType Player::getItemUse(int item) const {
    if (item < 0 || item >= ITEM_TYPE_COUNT) return ITEM_USE_NONE;
    return itemUse_[static_cast<size_t>(item)];
}

bool Player::getAllItemUse() const {
    auto done = std::count(itemUse_.begin(), itemUse_.end(), ITEM_USE_DONE);
    return done >= useTarget;
}

void Player::initUseArr(EItemUseType state) {
    itemUse_.fill(state);
    Role* role = getCurrRole();
    // Without a role record the target is 0, which getAllItemUse() meets with no tool done.
    useTarget = role ? role->ItemNum : 0;
}

void Player::initUseArr() { itemUse_.fill(ITEM_USE_NONE); }

void Player::openLockNextRole() {
    // Keeps next within 1 to 5, the valid indices of the key table.
    if (currentRole >= ROLE_WOMAN || currentRole < 0) return;
    int next = currentRole + 1;
    // The record opens the role for this run; the setting is stored even when the record is
    // missing.
    if (Role* role = roleList ? roleList->getRoleByID(next) : nullptr) role->Lock = false;
    auto* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey(g_strRoleOpenKey[next], true);
    settings->flush();
}

const std::string& Player::getBandAidImg() const {
    // Clamps to the nearest end without changing the index: 12 gives the ninth picture, -1 the
    // first.
    return g_strBandAid[static_cast<size_t>(std::clamp(bandAidIndex, 0, 8))];
}

const std::string& Player::getShaBuImg() const {
    return g_strShaBu[static_cast<size_t>(std::clamp(shaBuIndex, 0, 8))];
}

std::string Player::getAdornImg() {
    // Same reset as in getAdornPos(), so picture and position match whichever is asked first; 9
    // becomes 0, not 8.
    if (adornIndex < 0 || adornIndex > 8) adornIndex = 0;
    return strAdronImg[static_cast<size_t>(adornIndex)];
}

engine::Vec2 Player::getAdornPos() {
    if (adornIndex < 0 || adornIndex > 8) adornIndex = 0;
    return g_adornPos[static_cast<size_t>(adornIndex)];
}

void Player::useAcc(const engine::Acceleration* sample) {
    // -1 marks an empty reference, so later samples are ignored until stopAcc() restores it.
    if (!sample || referenceTime_ != -1) return;
    reference_ = *sample;
    referenceTime_ = sample->timestamp;
}

bool Player::isShake(const engine::Acceleration* sample) const {
    if (!sample || referenceTime_ == -1) return false;
    // Measured from the held reference, not the previous sample, so slow tilting counts too: from
    // -0.25 to 0.75 is 1.0, a shake.
    return std::fabs(reference_.y - sample->y) > 0.9;
}
