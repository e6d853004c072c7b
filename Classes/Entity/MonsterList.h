// The live monsters of the current game, by view and type.
#pragma once

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <vector>

#include "Classes/Entity/GameEnums.h"
#include "Classes/Entity/Monster.h"
#include "engine/base/Ref.h"

class MonsterList : public engine::Ref {
public:
    using MonsterVec = std::vector<std::unique_ptr<Monster>>;
    using TypeMap = std::map<int, MonsterVec>;

    MonsterList() = default;
    /// A list whose initMonsterList() reads the role at `currentRole` (the
    /// owning player's field, which outlives the list; not owned).
    explicit MonsterList(const int* currentRole) : currentRole_(currentRole) {}
    ~MonsterList() override;

    virtual std::vector<Monster> getVecMonsters() const { return waterDrops_; }
    virtual void setVecMonsters(const std::vector<Monster>& drops) { waterDrops_ = drops; }
    virtual bool gethasNewMonsterShui() const { return hasNewMonsterShui_; }
    virtual void sethasNewMonsterShui(bool value) { hasNewMonsterShui_ = value; }
    virtual bool getusedItemHuaSa() const { return usedItemHuaSa_; }
    virtual void setusedItemHuaSa(bool value) { usedItemHuaSa_ = value; }

    /// Rebuilds from the monster file of the owning player's current role (0 without an owner).
    void initMonsterList();
    /// Rebuilds from a document (Monster::readAll); views 0..3 always exist
    /// afterwards. Problems go to `sink` (null: logged). The water-drop flags
    /// start cleared.
    void initMonsterList(const rapidjson::Value* document, const std::string& file = "monster file",
                         const RecordSink* sink = nullptr);

    /// The view's type map, or null once the view has been cleared.
    TypeMap* getMonsterType(EGameMonsterScene scene);
    /// Monsters of a view and type, in file order, or null.
    MonsterVec* getMonsters(EGameMonsterScene scene, EGameMonsterType type);
    /// The first monster with that "ID", or null (not owned by the caller).
    Monster* getMonster(EGameMonsterScene scene, EGameMonsterType type, int id);

    /// Deletes the monsters with that id; when the view has no type left it
    /// is cleared: the open zoom form (or else the treatment form) is told
    /// with playCompleteAction() and the view is dropped.
    void removeMonster(EGameMonsterScene scene, EGameMonsterType type, int id);
    /// The same for the monster's own view, type and id; `monster` is deleted.
    void removeMonster(Monster* monster);

    /// Empties the monster map; the water-drop list stays.
    void releaseMonsterList();

private:
    std::vector<Monster> waterDrops_;
    bool hasNewMonsterShui_ = false;
    bool usedItemHuaSa_ = false;
    std::map<int, TypeMap> scenes_;
    const int* currentRole_ = nullptr;  // not owned: the owning player's field
};
