// A fixture for the treatment screen: the game scene's fixture with a player
// on a chosen role and its monsters.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Classes/GUI/Game/GameForm.h"
#include "Classes/GUI/Game/GameScreenTestEnv.h"
#include "engine/core/Director.h"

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

/// A screen children hold, in pixels.
struct ScreenShape {
    float width;
    float height;
};

/// "768x1024", for the test's name.
inline std::string shapeName(const ::testing::TestParamInfo<ScreenShape>& info) {
    return std::to_string(static_cast<int>(info.param.width)) + "x" +
           std::to_string(static_cast<int>(info.param.height));
}

/// The treatment fixture on a window of the test's shape: the design size
/// the game computes from it, and 640 x 960 again afterwards.
class ShapedTreatmentTest : public TreatmentTest, public ::testing::WithParamInterface<ScreenShape> {
protected:
    void SetUp() override {
        TreatmentTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        computeDesignSize(GetParam().width, GetParam().height);
        clock_.director()->setDesignResolutionSize(DEFAULT_W, DEFAULT_H, engine::ResolutionPolicy::SHOW_ALL);
    }
    void TearDown() override {
        computeDesignSize(640, 960);
        TreatmentTest::TearDown();
    }
};
