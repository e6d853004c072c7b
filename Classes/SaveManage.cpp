/*
 * Translates a setting id to its key and passes the read or write on to the engine's key-value
 * store. Nothing is cached here, so a getter asks the store each time and hands it the caller's
 * default.
 */
#include "Classes/SaveManage.h"

#include "engine/platform/UserDefault.h"

namespace {
engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
}  // namespace

int SaveManage::getIntSave(SAVE_ID id, int defaultValue) {
    return store()->getIntegerForKey(SaveMapping::getSaveKey(id), defaultValue);
}

float SaveManage::getFloatSave(SAVE_ID id, float defaultValue) {
    return store()->getFloatForKey(SaveMapping::getSaveKey(id), defaultValue);
}

bool SaveManage::getBoolSave(SAVE_ID id, bool defaultValue) {
    return store()->getBoolForKey(SaveMapping::getSaveKey(id), defaultValue);
}

void SaveManage::setIntSave(SAVE_ID id, int value) {
    store()->setIntegerForKey(SaveMapping::getSaveKey(id), value);
    // The flush has to follow the set, or it would not cover the new value.
    store()->flush();
}

void SaveManage::setFloatSave(SAVE_ID id, float value) {
    store()->setFloatForKey(SaveMapping::getSaveKey(id), value);
    store()->flush();
}

void SaveManage::setBoolSave(SAVE_ID id, bool value) {
    store()->setBoolForKey(SaveMapping::getSaveKey(id), value);
    store()->flush();
}
