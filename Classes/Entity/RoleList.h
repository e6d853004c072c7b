// All patient roles, by identifier, with their stored unlocks applied.
#pragma once

#include <rapidjson/document.h>

#include "Classes/Entity/RecordMap.h"
#include "Classes/Entity/Role.h"
#include "engine/base/Ref.h"

class RoleList : public engine::Ref {
public:
    /// Builds from "Config/Role.json"'s root (null: an empty list).
    /// Problems go to `sink` (null: logged).
    explicit RoleList(const rapidjson::Value* document, const RecordSink* sink = nullptr);
    ~RoleList() override;

    void initRoleList(const rapidjson::Value* document, const RecordSink* sink = nullptr);
    /// Null when there is no such role (not owned by the caller).
    Role* getRoleByID(int id) const { return roles_.find(id); }
    /// Clears the role's lock when its stored unlock key is true.
    void reloadIsLock(int roleId);
    void releaseRoleList() { roles_.clear(); }
    const RecordMap<Role>& records() const { return roles_; }

private:
    RecordMap<Role> roles_;
};
