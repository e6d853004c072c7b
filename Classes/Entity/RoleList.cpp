/*
 * Builds the role map from the configuration, then opens each role whose stored unlock is true.
 */
#include "Classes/Entity/RoleList.h"

#include "Classes/Entity/GameTables.h"
#include "engine/platform/UserDefault.h"

RoleList::RoleList(const rapidjson::Value* document) { initRoleList(document); }

RoleList::~RoleList() { releaseRoleList(); }

void RoleList::initRoleList(const rapidjson::Value* document) {
    roles_.build(document, "Config/Role.json", [this](int id) { reloadIsLock(id); });
}

// Only clears the lock: a false or absent stored value leaves the configured one standing.
void RoleList::reloadIsLock(int roleId) {
    Role* role = getRoleByID(roleId);
    const char* key = roleOpenKey(roleId);
    if (!role || !key) return;
    if (engine::UserDefault::getInstance()->getBoolForKey(key, false)) role->Lock = false;
}
