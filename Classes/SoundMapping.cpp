/*
 * Holds the asset path of each sound at the index equal to its id, behind a range-checked lookup.
 * The order must follow RES_SOUND_ID, or an id plays another sound's file.
 */
#include "Classes/SoundMapping.h"

// Too many entries fail to compile, but too few leave null pointers at the end.
const char* const g_arrSounds[SOUND_COUNT] = {
    "Sound/android/bg.ogg",
    "Sound/android/music-play.ogg",
    "Sound/android/brush.ogg",
    "Sound/android/btn_start.ogg",
    "Sound/android/button.ogg",
    "Sound/android/camera.ogg",
    "Sound/android/diguan.ogg",
    "Sound/android/drop.ogg",
    "Sound/android/effect_kaixin_man.ogg",
    "Sound/android/effect_kaixin_woman.ogg",
    "Sound/android/effect_nanguo_man.ogg",
    "Sound/android/effect_nanguo_woman.ogg",
    "Sound/android/huanhu.ogg",
    "Sound/android/huasa.ogg",
    "Sound/android/item_complete.ogg",
    "Sound/android/item_spray.ogg",
    "Sound/android/jiguang.ogg",
    "Sound/android/laser.ogg",
    "Sound/android/menu_complete.ogg",
    "Sound/android/naoling.ogg",
    "Sound/android/select_role.ogg",
    "Sound/android/siwang.ogg",
    "Sound/android/time.ogg",
    "Sound/android/wangnengqi.ogg",
    "Sound/android/yaoshui.ogg",
    "Sound/android/zhenguan.ogg",
    "Sound/android/qingjingtu.ogg",
    "Sound/android/mianhua.ogg",
    "Sound/android/yaogao.ogg",
    "Sound/android/guangzhao.ogg",
    "Sound/android/not_yet.ogg",
};

const char* SoundMapping::getSoundPath(RES_SOUND_ID id) {
    // Id 2 gives the brush path, while 31 (SOUND_COUNT) gives "" instead of a read past the array.
    return id >= 0 && id < SOUND_COUNT ? g_arrSounds[id] : "";
}
