// Every sound of the game and where its file is.
#pragma once

#include <cstdint>

/// 0 and 1 are music tracks, 2..30 effects.
enum RES_SOUND_ID : int32_t {
    SOUND_BG = 0,
    SOUND_MUSIC_PLAY,
    SOUND_BRUSH,
    SOUND_BTN_START,
    SOUND_BUTTON,
    SOUND_CAMERA,
    SOUND_DIGUAN,
    SOUND_DROP,
    SOUND_EFFECT_KAIXIN_MAN,
    SOUND_EFFECT_KAIXIN_WOMAN,
    SOUND_EFFECT_NANGUO_MAN,
    SOUND_EFFECT_NANGUO_WOMAN,
    SOUND_HUANHU,
    SOUND_HUASA,
    SOUND_ITEM_COMPLETE,
    SOUND_ITEM_SPRAY,
    SOUND_JIGUANG,
    SOUND_LASER,
    SOUND_MENU_COMPLETE,
    SOUND_NAOLING,
    SOUND_SELECT_ROLE,
    SOUND_SIWANG,
    SOUND_TIME,
    SOUND_WANGNENGQI,
    SOUND_YAOSHUI,
    SOUND_ZHENGUAN,
    SOUND_QINGJINGTU,
    SOUND_MIANHUA,
    SOUND_YAOGAO,
    SOUND_GUANGZHAO,
    SOUND_NOT_YET,  ///< a soft answer from something that cannot be had yet
    SOUND_COUNT,
};

/// Asset path of each sound, indexed by RES_SOUND_ID.
extern const char* const g_arrSounds[SOUND_COUNT];

class SoundMapping {
public:
    /// The asset path of a sound; "" outside 0..30.
    static const char* getSoundPath(RES_SOUND_ID id);
};
