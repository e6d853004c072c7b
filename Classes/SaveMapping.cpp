/*
 * Ties each setting id to the literal key it is stored under; changing a literal cuts the game off
 * from values already saved under it.
 */
#include "Classes/SaveMapping.h"

const char* SaveMapping::getSaveKey(SAVE_ID id) {
    switch (id) {
        case SAVE_SOUND_ON:
            return "IS_SOUND_ON";
        case SAVE_MUSIC_ON:
            return "MUSIC_ON";
        case SAVE_EFFECTS_ON:
            return "EFFECTS_ON";
        case SAVE_OPEN_EVERYTHING:
            return "OPEN_EVERYTHING";
        case SAVE_PLAY_MINUTES:
            return "PLAY_MINUTES";
        case SAVE_PLAY_DAY:
            return "PLAY_DAY";
        case SAVE_PLAY_SECONDS:
            return "PLAY_SECONDS";
    }
    // Reached only by a value that matches no case.
    return "";
}
