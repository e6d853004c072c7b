/*
 * Changing a key here orphans values already stored under it.
 */
#include "Classes/SaveMapping.h"

const char* SaveMapping::getSaveKey(SAVE_ID id) {
    switch (id) {
        case SAVE_SOUND_ON:
            return "IS_SOUND_ON";
    }
    return "";
}
