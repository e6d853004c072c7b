// Owns the player of this run.
#pragma once

#include "Classes/Entity/Player.h"
#include "Classes/Singleton.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

class EntityMgr : public lum::Singleton<EntityMgr, engine::Ref> {
public:
    ~EntityMgr() override;

    /// Creates and sets up the player on the first call; returns it.
    Player* createPlayer();
    void clearPlayer();
    /// The player, or null before createPlayer() (not owned by the caller).
    Player* getPlayer() const { return player_.get(); }

private:
    friend class lum::Singleton<EntityMgr, engine::Ref>;
    EntityMgr() = default;

    engine::RefPtr<Player> player_;
};
