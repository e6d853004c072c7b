// The numbers that tie configuration records to game behaviour. They are
// stored as plain integers in Config/*.json, so the values are a file format.
#pragma once

#include <cstdint>

/// Kind of tool: Item "ID", tool slot index, item-use table index.
enum EGameItemType : int32_t {
    ITEM_LIGHT = 0,
    ITEM_SMOKE = 1,
    ITEM_PRESS = 2,
    ITEM_BANDAID = 3,
    ITEM_SPRAY = 4,
    ITEM_SHOWER = 5,
    ITEM_WIPE = 6,
    ITEM_7 = 7,
    ITEM_SHAKE = 8,
    ITEM_POTION = 9,
    ITEM_COTTON = 10,
    ITEM_OINTMENT = 11,
    ITEM_QUICK_SPRAY = 12,
    ITEM_13 = 13,
    ITEM_GAUZE_SCRAPE = 14,
    ITEM_GAUZE_SCRATCH = 15,
    ITEM_GAUZE = 16,
    ITEM_MAGNIFIER = 17,
    ITEM_MICROSCOPE = 18,
    ITEM_ZOOM_SMOKE = 19,
    ITEM_ZOOM_OINTMENT = 20,
    ITEM_ZOOM_LOOP = 21,
    ITEM_ZOOM_SPRAY = 22,
    ITEM_TYPE_COUNT = 23,
};

/// Kind of monster; shares the tool numbering (type N is treated by tool N).
enum EGameMonsterType : int32_t {
    MONSTER_FOR_BANDAID = 3,
    MONSTER_WATER = 6,
    MONSTER_FOR_GAUZE_SCRAPE = 14,
    MONSTER_FOR_GAUZE_SCRATCH = 15,
    MONSTER_ZOOM_MARK = 17,
    MONSTER_BACTERIA_MARK = 18,
    MONSTER_ANIMATED = 19,
};

/// The view a monster belongs to.
enum EGameMonsterScene : int32_t {
    MONSTER_SCENE_MAIN = 0,
    MONSTER_SCENE_ZOOM = 1,
    MONSTER_SCENE_BACTERIA_A = 2,
    MONSTER_SCENE_BACTERIA_B = 3,
    MONSTER_SCENE_COUNT = 4,
};

/// The treatment process a tool applies to a monster on a hit.
enum EGameItemHitProcessId : int32_t {
    HIT_INSTANT = 0,
    HIT_SHRINK = 1,
    HIT_FADE_SHAKE = 2,
    HIT_FADE = 3,
    HIT_OINTMENT = 4,
    HIT_COVER = 5,
    HIT_DROP = 6,
    HIT_NONE_7 = 7,
    HIT_NAIL = 8,
    HIT_FADE_ANIMATION = 9,
    HIT_NONE_10 = 10,
    HIT_SMEAR = 11,
    HIT_DISINFECT = 12,
};

/// The patient's face; index into a role's "Ani" list.
enum ERoleExpression : int32_t {
    EXPRESSION_NORMAL = 0,
    EXPRESSION_SAD = 1,
    EXPRESSION_HAPPY = 2,
    EXPRESSION_CLOSE_EYES = 3,
};

/// The patient role; Role "ID".
enum EGameRoleType : int32_t {
    ROLE_BOY = 0,
    ROLE_GIRL = 1,
    ROLE_WAITER = 2,
    ROLE_DARK_SKINNED = 3,
    ROLE_MAN = 4,
    ROLE_WOMAN = 5,
    ROLE_COUNT = 6,
};

/// The role after `role` on the carousel (5 wraps to 0).
constexpr int32_t nextRole(int32_t role) { return (role + 1) % ROLE_COUNT; }
/// The role before `role` on the carousel (0 wraps to 5).
constexpr int32_t previousRole(int32_t role) { return (role + ROLE_COUNT - 1) % ROLE_COUNT; }
/// Male voice for boy, dark-skinned and man; also for any value outside 0..5.
constexpr bool roleHasFemaleVoice(int32_t role) {
    return role == ROLE_GIRL || role == ROLE_WAITER || role == ROLE_WOMAN;
}

/// Index into an Item's "AniID" list.
enum EItemAniType : int32_t {
    ITEM_ANI_NORMAL = 0,
    ITEM_ANI_TRIGGER = 1,
    ITEM_ANI_HIT = 2,
    ITEM_ANI_RELEASE = 3,
};

/// Index into an Item's "SoundID" list.
enum EItemSoundType : int32_t {
    ITEM_SOUND_TOUCH = 0,
    ITEM_SOUND_HIT = 1,
    ITEM_SOUND_TRIGGER = 2,
};

/// Use state of one tool in the current treatment.
enum EItemUseType : int32_t {
    ITEM_USE_NONE = 0,
    ITEM_USE_DONE = 2,
};
