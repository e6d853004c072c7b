/*
 * Creates the player on demand, storing it before init() so getPlayer() already finds it.
 */
#include "Classes/Entity/EntityMgr.h"

EntityMgr::~EntityMgr() { clearPlayer(); }

Player* EntityMgr::createPlayer() {
    if (!player_) {
        player_ = engine::RefPtr<Player>::adopt(new Player());
        player_->init();
    }
    return player_.get();
}

void EntityMgr::clearPlayer() { player_ = nullptr; }
