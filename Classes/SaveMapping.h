// Stored settings the game reads and writes by id, and their keys.
#pragma once

#include <cstdint>

enum SAVE_ID : int32_t {
    SAVE_SOUND_ON = 1,         ///< "IS_SOUND_ON", bool, default true: music or sound effects on
    SAVE_MUSIC_ON = 2,         ///< "MUSIC_ON", bool, default true (counts only while IS_SOUND_ON)
    SAVE_EFFECTS_ON = 3,       ///< "EFFECTS_ON", bool, default true (counts only while IS_SOUND_ON)
    SAVE_OPEN_EVERYTHING = 4,  ///< "OPEN_EVERYTHING", bool, default false: every patient and tile open
    SAVE_PLAY_MINUTES = 5,     ///< "PLAY_MINUTES", int, default 0 (off): the daily play-time allowance
    SAVE_PLAY_DAY = 6,         ///< "PLAY_DAY", int: the day (since the epoch, local time) PLAY_SECONDS counts
    SAVE_PLAY_SECONDS = 7,     ///< "PLAY_SECONDS", int: seconds played on PLAY_DAY
};

class SaveMapping {
public:
    /// The stored key of an id ("" for an unknown id).
    static const char* getSaveKey(SAVE_ID id);
};
