// Stored settings the game reads and writes by id, and their keys.
#pragma once

#include <cstdint>

enum SAVE_ID : int32_t {
    SAVE_SOUND_ON = 1,  ///< "IS_SOUND_ON", bool, default true
};

class SaveMapping {
public:
    /// The stored key of an id ("" for an unknown id).
    static const char* getSaveKey(SAVE_ID id);
};
