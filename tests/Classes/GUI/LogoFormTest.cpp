/*
 * Steps the loading screen frame by frame and checks that it loads one sheet per frame, creates
 * the player and asks for the home scene in the same later frame. The preload list comes either
 * from a small folder written by withPreloadList() or from the shipped content. The content has to
 * be in place before showLogoForm(), because the form reads its list when it is made. For n sheets
 * the home scene is due in frame n + 2.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Classes/ContentTestEnv.h"
#include "Classes/GUI/LogoForm.h"
#include "engine/core/Scene.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

class LogoFormTest : public ContentTest {
protected:
    // A content folder holding only a preload list (its sheets need not exist).
    void withPreloadList(const std::string& json) {
        // The process id keeps test programs that run at the same time out of each other's folder.
        root_ = fs::temp_directory_path() / ("mendora-logo-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Config");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before useAssets() turns to the folder.
        std::ofstream(root_ / "Config" / "gather.json") << json;
        useAssets(root_.string());
    }
    void TearDown() override {
        ContentTest::TearDown();
        // root_ stays empty in a test on the shipped content, where there is no folder to remove.
        if (!root_.empty()) fs::remove_all(root_);
    }
    // Runs frames until the home scene is asked for; returns that frame's number.
    int framesUntilHome(int limit) {
        auto* form = UIFactory::getInstance()->showLogoForm();
        EXPECT_NE(form, nullptr);
        if (!form) return -1;
        clock_.scene()->addChild(form);
        for (int frame = 1; frame <= limit; ++frame) {
            clock_.step();
            bool asked = Mendora::getInstance()->currentSceneId == SCENE_HOME;
            // Checked in every frame: the player must not exist before the home scene is asked
            // for, and must exist once it is.
            EXPECT_EQ(EntityMgr::getInstance()->getPlayer() != nullptr, asked) << "frame " << frame;
            if (asked) return frame;
        }
        return -1;
    }
    fs::path root_;
};

TEST_F(LogoFormTest, AnEmptyListCreatesThePlayerAndGoesHomeInTheSecondFrame) {
    withPreloadList("[]");
    // No sheets, one idle frame, then home: 0 + 2.
    EXPECT_EQ(framesUntilHome(10), 2);
}

TEST_F(LogoFormTest, ThreeSheetsLoadOnePerFrameThenAnIdleFrameThenHome) {
    withPreloadList(
        R"([{"File": "Picture/a.plist"}, {"File": "Picture/b.plist", "Other": 1}, {"File": "Picture/c.plist"}])");
    auto* form = UIFactory::getInstance()->showLogoForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getPreloadFiles(),
              (std::vector<std::string>{"Picture/a.plist", "Picture/b.plist", "Picture/c.plist"}));
    clock_.scene()->addChild(form);
    // Frames 1 to 3 load the sheets and frame 4 is the idle one, yet the count still rises to 4,
    // one past the length of the list. Home follows in frame 5.
    for (int frame = 1; frame <= 4; ++frame) {
        clock_.step();
        EXPECT_EQ(form->getLoadedCount(), frame);
        EXPECT_EQ(EntityMgr::getInstance()->getPlayer(), nullptr) << "frame " << frame;
    }
    clock_.step();
    EXPECT_NE(EntityMgr::getInstance()->getPlayer(), nullptr);
    EXPECT_EQ(Mendora::getInstance()->currentSceneId, SCENE_HOME);
    EXPECT_EQ(tracedWithPrefix("status 2"), 1);
    Player* player = EntityMgr::getInstance()->getPlayer();
    // Further frames must not make a second player; the pointer stays the same.
    clock_.step(3);
    EXPECT_EQ(EntityMgr::getInstance()->getPlayer(), player);
}

// A name that leaves the asset folder is never opened, not even by the host's
// early start; the log line is the content check's.
TEST_F(LogoFormTest, ANameOutsideTheAssetFolderIsRefusedWithItsFileAndKey) {
    // The line breaks and the single leading spaces matter: they put the refused keys at 2:3 and
    // 3:3, the line and column the log is checked for.
    withPreloadList(R"([{"File": "Picture/a.plist"},
 {"File": "../../../etc/passwd"},
 {"File": "/etc/passwd"}, {"File": "Picture/b.plist"}])");
    // In place before the form is made, since that is when the list is read and the refusals are
    // logged.
    engine::testing::LogCapture log;
    auto* form = UIFactory::getInstance()->showLogoForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getPreloadFiles(), (std::vector<std::string>{"Picture/a.plist", "Picture/b.plist"}));
    for (const std::string& sheet : LogoForm::sheetsToLoad())
        EXPECT_EQ(sheet.find("passwd"), std::string::npos);
    EXPECT_TRUE(
        log.has({"Config/gather.json:2:3: [1].File: \"../../../etc/passwd\" must name a file inside "
                 "the asset folder"}))
        << log.all();
    EXPECT_TRUE(log.has({"Config/gather.json:3:3: [2].File: \"/etc/passwd\" must name a file inside"}))
        << log.all();
}

TEST_F(LogoFormTest, TheShippedListLoadsEverySheetBeforeHome) {
    useAssets(MENDORA_BUILT_ASSETS);
    auto* form = UIFactory::getInstance()->showLogoForm();
    ASSERT_NE(form, nullptr);
    int sheets = static_cast<int>(form->getPreloadFiles().size());
    EXPECT_GT(sheets, 0);
    // This form only supplied the number of sheets. It is let go so that framesUntilHome() shows a
    // new one that starts from the first sheet.
    form->removeFromParent();
    UIManager::getInstance()->releaseForm(WND_LOGO);
    EXPECT_EQ(framesUntilHome(sheets + 5), sheets + 2);
}
