// Reads and writes the game's stored settings by SAVE_ID; every write is
// flushed at once.
#pragma once

#include "Classes/SaveMapping.h"
#include "Classes/Singleton.h"
#include "engine/base/Ref.h"

class SaveManage : public lum::Singleton<SaveManage, engine::Ref> {
public:
    int getIntSave(SAVE_ID id, int defaultValue);
    float getFloatSave(SAVE_ID id, float defaultValue);
    bool getBoolSave(SAVE_ID id, bool defaultValue);
    void setIntSave(SAVE_ID id, int value);
    void setFloatSave(SAVE_ID id, float value);
    void setBoolSave(SAVE_ID id, bool value);

private:
    friend class lum::Singleton<SaveManage, engine::Ref>;
    SaveManage() = default;
};
