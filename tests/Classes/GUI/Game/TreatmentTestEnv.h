// A fixture for the treatment screen: the game scene's fixture with a player
// on a chosen role and its monsters.
#pragma once

#include <gtest/gtest.h>

#include "Classes/GUI/Game/GameForm.h"
#include "Classes/GUI/Game/GameScreenTestEnv.h"

class TreatmentTest : public GameScreenTest {
protected:
    static Role* role() { return player()->getCurrRole(); }
    /// A new game of `roleId` as the game scene starts one: monsters and tool use afresh.
    static void startGame(int roleId) {
        player()->currentRole = roleId;
        player()->releaseMonsterList();  // the game scene of the last game did this as it went
        player()->getMonsterList()->initMonsterList();
        player()->initUseArr(ITEM_USE_NONE);
    }
    /// The treatment screen of `roleId` on the scene, one frame run.
    GameForm* openGame(int roleId) {
        startGame(roleId);
        GameForm* form = show(UIFactory::getInstance()->showGameForm());
        trace_.clear();
        return form;
    }
    static GameForm* openGameForm() { return dynamic_cast<GameForm*>(openForm(WND_GAME)); }
};
