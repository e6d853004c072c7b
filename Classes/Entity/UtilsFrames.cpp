// The one helper of Utils that needs the engine's frame cache; it is built
// with the game, while the rest of Utils is part of the records library.
#include "Classes/Entity/Utils.h"
#include "engine/nodes/SpriteFrameCache.h"

engine::SpriteFrame* Utils::getSpriteFrame(const std::string& name) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) return frame;
    return cache->getSpriteFrameByName("chuangketie_bg_01.png");
}
