/*
 * Keeps the live monsters in nested maps, by view and then type, with each list owning its
 * records. Loading runs from the current role's file through Monster::readAll() into the maps.
 * Treatment then removes monsters until a view has no type left, when the view is erased and
 * UIManager is told. Pointers from the getters die with the removal of what they point to.
 */
#include "Classes/Entity/MonsterList.h"

#include <algorithm>

#include "Classes/ConfigDataCenter.h"
#include "Classes/UIManager.h"

MonsterList::~MonsterList() { releaseMonsterList(); }

void MonsterList::initMonsterList() {
    // Read through the pointer at each call, so a role chosen after construction is picked up.
    const int role = currentRole_ ? *currentRole_ : 0;
    const RecordSink& sink = ConfigDataCenter::problemSink();
    initMonsterList(ConfigDataCenter::getInstance()->monster(role), ConfigDataCenter::monsterPath(role),
                    &sink);
}

void MonsterList::initMonsterList(const rapidjson::Value* document, const std::string& file,
                                  const RecordSink* sink) {
    // Gives a view without monsters an empty map, so getMonsterType() does not return null for it.
    for (int scene = 0; scene < MONSTER_SCENE_COUNT; ++scene) scenes_.try_emplace(scene);
    waterDrops_.clear();
    // A new treatment: the shower of the last one must not bring its water
    // drops onto this one's decoration stage.
    hasNewMonsterShui_ = false;
    usedItemHuaSa_ = false;
    for (std::unique_ptr<Monster>& monster : Monster::readAll(document, file, sink)) {
        // Copied before the record moves into the map, so the drop survives the removal of its
        // monster.
        if (monster->Type == MONSTER_WATER) waterDrops_.push_back(*monster);
        const int scene = monster->SceneID;
        scenes_[scene][monster->Type].push_back(std::move(monster));
    }
}

MonsterList::TypeMap* MonsterList::getMonsterType(EGameMonsterScene scene) {
    // find() rather than operator[], which would recreate a dropped view.
    auto it = scenes_.find(scene);
    return it == scenes_.end() ? nullptr : &it->second;
}

MonsterList::MonsterVec* MonsterList::getMonsters(EGameMonsterScene scene, EGameMonsterType type) {
    TypeMap* types = getMonsterType(scene);
    if (!types) return nullptr;
    auto it = types->find(type);
    return it == types->end() ? nullptr : &it->second;
}

Monster* MonsterList::getMonster(EGameMonsterScene scene, EGameMonsterType type, int id) {
    MonsterVec* monsters = getMonsters(scene, type);
    if (!monsters) return nullptr;
    for (auto& m : *monsters)
        if (m->ID == id) return m.get();
    return nullptr;
}

void MonsterList::removeMonster(EGameMonsterScene scene, EGameMonsterType type, int id) {
    auto view = scenes_.find(scene);
    // A view already dropped ends here, so its completion is not announced again.
    if (view == scenes_.end()) return;
    TypeMap& types = view->second;
    if (auto list = types.find(type); list != types.end()) {
        std::erase_if(list->second, [id](const std::unique_ptr<Monster>& m) { return m->ID == id; });
        // An emptied type must go, because the view counts as finished only when its type map is
        // empty.
        if (list->second.empty()) types.erase(list);
    }
    if (!types.empty()) return;

    // Drop the view before telling the form, so that a form which asks the
    // list again sees it cleared.
    scenes_.erase(view);
    UIManager::getInstance()->playTreatmentComplete();
}

void MonsterList::removeMonster(Monster* monster) {
    if (!monster) return;
    // Copy the keys first: removing deletes the record.
    auto scene = static_cast<EGameMonsterScene>(monster->SceneID);
    auto type = static_cast<EGameMonsterType>(monster->Type);
    removeMonster(scene, type, monster->ID);
}

void MonsterList::releaseMonsterList() { scenes_.clear(); }
