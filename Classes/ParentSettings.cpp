/*
 * Unlocks or locks patients and video tiles in two places: the stored settings and, when one
 * exists, the live Player. Both writers store the SAVE_OPEN_EVERYTHING flag first, then the role
 * keys, then change the player in memory.
 */
#include "Classes/ParentSettings.h"

#include "Classes/Entity/EntityMgr.h"
#include "Classes/Entity/GameTables.h"
#include "Classes/Entity/Player.h"
#include "Classes/SaveManage.h"
#include "engine/platform/UserDefault.h"

namespace {

// Peeks so that changing a setting does not create the entity manager; null until one exists,
// which callers must test.
Player* player() { return EntityMgr::peekInstance() ? EntityMgr::peekInstance()->getPlayer() : nullptr; }

// Every patient after the first opened or locked, stored and for this run.
void setPatientsOpen(bool open) {
    auto* store = engine::UserDefault::getInstance();
    Player* p = player();
    // Starts at 1, so patient 0 keeps its stored key and its lock.
    for (int id = 1; id < ROLE_COUNT; ++id) {
        store->setBoolForKey(g_strRoleOpenKey[id], open);
        if (Role* role = p && p->getRoleList() ? p->getRoleList()->getRoleByID(id) : nullptr)
            role->Lock = !open;
    }
    store->flush();
}

}  // namespace

bool ParentSettings::isEverythingOpen() {
    return SaveManage::getInstance()->getBoolSave(SAVE_OPEN_EVERYTHING, false);
}

void ParentSettings::openEverything() {
    SaveManage::getInstance()->setBoolSave(SAVE_OPEN_EVERYTHING, true);
    setPatientsOpen(true);
    if (Player* p = player()) p->setAllVideoTilesOpen(true);
}

void ParentSettings::startAgain() {
    SaveManage::getInstance()->setBoolSave(SAVE_OPEN_EVERYTHING, false);
    setPatientsOpen(false);
    if (Player* p = player()) {
        p->setAllVideoTilesOpen(false);
        p->currentRole = 0;
    }
}
