#include "Classes/Entity/RoleList.h"

#include "Classes/Entity/GameTables.h"
#include "engine/platform/UserDefault.h"

RoleList::RoleList(const rapidjson::Value* document, const RecordSink* sink) { initRoleList(document, sink); }

RoleList::~RoleList() { releaseRoleList(); }

void RoleList::initRoleList(const rapidjson::Value* document, const RecordSink* sink) {
    roles_.build(document, "Config/Role.json", sink, [this](int id, int) { reloadIsLock(id); });
}

// Only clears the lock: a false or absent stored value leaves the configured one standing.
void RoleList::reloadIsLock(int roleId) {
    Role* role = getRoleByID(roleId);
    const char* key = roleOpenKey(roleId);
    if (!role || !key) return;
    if (engine::UserDefault::getInstance()->getBoolForKey(key, false)) role->Lock = false;
}
