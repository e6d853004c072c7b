/*
 * Opens message box dialogs, answers them by touch or back key, and checks which handler runs,
 * when it runs and what is left on screen. A dialog is created by showMessageBox or
 * showMessageBoxID, found again through the WND_MESSAGEBOX slot of UIManager, and tapped at its
 * button's world position. Pop-in, shrink and removal happen on a virtual clock, so time has to be
 * stepped before a result can be seen. The player, the current scene id and the slot are shared
 * state that fixture or test sets first. A second fixture compares button faces, notice pictures
 * and screenshots.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/ContentTestEnv.h"
#include "Classes/GUI/Dialog_YesNo.h"
#include "Classes/GUI/Form.h"
#include "Classes/GUI/MessageBox.h"
#include "Classes/GUI/ScreenTestEnv.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"

using engine::EventDispatcher;
using engine::EventKeyboard;
using engine::Vec2;

namespace {

struct Clicks {
    int yes = 0;
    int no = 0;
    void* lastData = nullptr;
};

// The data must point to a Clicks, since it is dereferenced without a check. A type other than
// MBCLICK_YES counts as a no.
void recordClick(MBCLICK_TYPE type, void* data) {
    auto* clicks = static_cast<Clicks*>(data);
    (type == MBCLICK_YES ? clicks->yes : clicks->no)++;
    clicks->lastData = data;
}

// The handler holds the bare address of clicks, so the Clicks must outlive the last call the
// dialog can make.
AlertHandler recording(Clicks& clicks) {
    AlertHandler handler;
    handler.function = &recordClick;
    handler.userData = &clicks;
    return handler;
}

class GameProbeForm : public Form {
public:
    explicit GameProbeForm(bool* destroyed = nullptr) : Form(WND_GAME), destroyed_(destroyed) {}
    ~GameProbeForm() override {
        if (destroyed_) *destroyed_ = true;
    }

private:
    bool* destroyed_;
};

// A handler that closes the open dialog itself, as a handler that clears the screen would.
void closeOpenDialog(MBCLICK_TYPE, void* data) {
    ++*static_cast<int*>(data);
    if (Form* dialog = UIManager::getInstance()->findForm(WND_MESSAGEBOX)) dialog->removeFromParent(true);
}

}  // namespace

class DialogTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here before the managers are used.
        if (IsSkipped()) return;
        EntityMgr::getInstance()->createPlayer();
        Mendora::getInstance()->currentSceneId = SCENE_GAME;
    }
    Form* openDialog() const { return UIManager::getInstance()->findForm(WND_MESSAGEBOX); }
    void tap(const char* buttonName) {
        Form* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        auto* button = engine::ui::Helper::seekWidgetByName(dialog, buttonName);
        ASSERT_NE(button, nullptr) << buttonName;
        // The origin is taken relative to the anchor point, so the touch lands on the button's
        // anchor wherever the layout or an animation has put it. Began and ended use the same id,
        // 1, to form one tap.
        Vec2 at = button->convertToWorldSpaceAR(Vec2(0, 0));
        auto* input = EventDispatcher::getInstance();
        input->dispatchTouchBegan(1, at);
        input->dispatchTouchEnded(1, at);
    }
};

TEST_F(DialogTest, YesRunsTheHandlerAfterTheShrinkAndNoRunsItAtOnce) {
    Clicks clicks;
    AlertHandler handler = recording(clicks);
    showMessageBoxID("Item2", handler, MT_YESNO);
    ASSERT_NE(openDialog(), nullptr);
    clock_.stepSeconds(0.3);  // the panel pops in
    tap("Button_yes");
    clock_.stepSeconds(0.35);
    // The yes handler waits for the shrink: it has not run 0.35 s after the tap and has run by
    // 0.45 s. The dialog is gone within one more step.
    EXPECT_EQ(clicks.yes, 0);
    clock_.stepSeconds(0.1);
    EXPECT_EQ(clicks.yes, 1);
    EXPECT_EQ(clicks.lastData, &clicks);
    clock_.step();
    EXPECT_EQ(openDialog(), nullptr);

    showMessageBoxID("Item2", handler, MT_YESNO);
    clock_.stepSeconds(0.3);
    tap("Button_no");
    // No time passes between the tap and this check, so the no answer reached the handler inside
    // the touch dispatch itself.
    EXPECT_EQ(clicks.no, 1);
    clock_.stepSeconds(0.5);
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_EQ(clicks.yes, 1);
}

TEST_F(DialogTest, TheOneButtonDialogCallsItsHandlerBeforeItShrinks) {
    Clicks clicks;
    showMessageBox("Saved!", recording(clicks), MT_YES);
    clock_.stepSeconds(0.3);
    tap("Button_yes");
    // Unlike the yes of a two-button dialog, this one calls inside the tap, while the dialog still
    // holds its slot.
    EXPECT_EQ(clicks.yes, 1);
    EXPECT_NE(openDialog(), nullptr);
    clock_.stepSeconds(0.45);
    EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(DialogTest, AFunctionWinsOverATargetAndAnEmptyHandlerCallsNothing) {
    struct Target : engine::Ref {
        void onClick(MBCLICK_TYPE, void*) { ++calls; }
        int calls = 0;
    } target;
    Clicks clicks;
    AlertHandler both = AlertHandler::of(&target, &Target::onClick, &clicks);
    both.function = &recordClick;
    both.call(MBCLICK_NO);
    EXPECT_EQ(clicks.no, 1);
    EXPECT_EQ(target.calls, 0);
    AlertHandler targetOnly = AlertHandler::of(&target, &Target::onClick);
    targetOnly.call(MBCLICK_YES);
    EXPECT_EQ(target.calls, 1);
    // With neither function nor target the call has to return quietly; nothing is asserted because
    // a crash would be the failure.
    AlertHandler{}.call(MBCLICK_YES);
    target.retain();  // lives on the stack; keep its count from reaching zero
}

TEST_F(DialogTest, StylesReplaceTheirKeysAndUnknownIdsShowThemselves) {
    // Keys are written with their percent signs, and a key is replaced at both places it occurs. A
    // text whose key has no entry keeps it as written.
    FontStyleMap styles{{"%name%", {"Tom"}}};
    EXPECT_EQ(getMessageString("Hi %name%, bye %name%", styles), "Hi Tom, bye Tom");
    FontStyleMap none;
    EXPECT_EQ(getMessageString("Hi %name%", none), "Hi %name%");
    EXPECT_EQ(getMessageStringID("NoSuchMessage"), "NoSuchMessage");
    EXPECT_FALSE(getMessageStringID("Item1").empty());
}

TEST_F(DialogTest, TheQuestionsBeforeGoingHomePromiseNothingTheGameDoesNotKeep) {
    // Going home ends the treatment: coming back, it begins again. No
    // question may say the patient waits.
    for (const char* id : {"Item2", "Item3"}) {
        SCOPED_TRACE(id);
        const std::string text = getMessageStringID(id);
        // An unknown id comes back as its own text, so without this check a missing message would
        // pass the search for "wait" below.
        EXPECT_NE(text, id);
        EXPECT_EQ(text.find("wait"), std::string::npos) << text;
    }
    EXPECT_NE(getMessageStringID("Item3").find("again"), std::string::npos)
        << "says the treatment starts over";
}

TEST_F(DialogTest, BackKeyInTheGameOpensTheHomeQuestionAndClosesAnOpenDialog) {
    auto* game = UIFactory::getInstance()->showForm<GameProbeForm>(WND_GAME);
    ASSERT_NE(game, nullptr);
    clock_.scene()->addChild(game);
    auto* player = EntityMgr::getInstance()->getPlayer();
    player->popAdPending = false;

    EventDispatcher::getInstance()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, false);
    ASSERT_NE(openDialog(), nullptr);
    EXPECT_TRUE(player->popAdPending);
    clock_.step();
    EventDispatcher::getInstance()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, false);
    clock_.step();
    EXPECT_EQ(openDialog(), nullptr);
    // Had the yes answer run, the scene would now be SCENE_HOME, as the test of the handler's
    // target shows.
    EXPECT_EQ(Mendora::getInstance()->currentSceneId, SCENE_GAME);  // closed without its handler

    player->backKeyEnabled = false;
    EventDispatcher::getInstance()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, false);
    EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(DialogTest, TwoDialogsShareOneSlotThatTheFirstFreesWhenItGoes) {
    auto* game = UIFactory::getInstance()->showForm<GameProbeForm>(WND_GAME);
    clock_.scene()->addChild(game);
    showMessageBox("first");
    Form* first = openDialog();
    showMessageBox("second");
    Form* second = openDialog();
    ASSERT_NE(first, second);
    // The slot holds one form, and the second dialog took it over from the first. Removing the
    // first still empties it, so from here on UIManager finds no dialog although one is on screen.
    first->removeFromParent(true);
    clock_.step();
    EXPECT_EQ(openDialog(), nullptr);  // the second is still on screen
    EventDispatcher::getInstance()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, false);
    EXPECT_NE(openDialog(), nullptr);
    // The second dialog still exists on screen, so its address cannot have been reused: a
    // different pointer means the key opened a third dialog.
    EXPECT_NE(openDialog(), second);
}

TEST_F(DialogTest, TheTwoButtonDialogHidesTheBannerAndTheDialogBringsItBack) {
    EntityMgr::getInstance()->getPlayer()->popAdPending = false;
    showMessageBoxID("Item3", AlertHandler{}, MT_YESNO);
    // The trace line stands for the call: hiding the banner is asked of the host, which lacks the
    // method here, and the request is what gets recorded.
    EXPECT_TRUE(traced("host hideBannerAD ()V missing"));
    EXPECT_EQ(tracedWithPrefix("host isNativeLoaded"), 0);
    openDialog()->removeFromParent(true);
    clock_.step();
    // The ad calls come out when the dialog goes away, not when a button is pressed: it is removed
    // here without an answer.
    EXPECT_TRUE(traced("host hideNativeAd ()V missing"));
    EXPECT_TRUE(traced("host showBannerAD ()V missing"));
}

TEST_F(DialogTest, BackKeyOutsideTheGame) {
    auto* form = UIFactory::getInstance()->showForm<GameProbeForm>(WND_GAME);
    clock_.scene()->addChild(form);
    struct Case {
        ESceneID scene;
        ESceneID after;
        // Running total, because the trace is not cleared between cases. Home and logo add one
        // each, 1 then 2; select goes home without an ad and the unknown id does nothing, so it
        // stays at 2.
        int exitAds;
    } cases[] = {{SCENE_HOME, SCENE_HOME, 1},
                 {SCENE_LOGO, SCENE_LOGO, 2},
                 {SCENE_SELECT, SCENE_HOME, 2},
                 // An id no scene answers to (stored by onStatusChanged): the key does nothing.
                 {static_cast<ESceneID>(9), static_cast<ESceneID>(9), 2}};
    for (const auto& c : cases) {
        Mendora::getInstance()->currentSceneId = c.scene;
        EventDispatcher::getInstance()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, false);
        EXPECT_EQ(Mendora::getInstance()->currentSceneId, c.after) << c.scene;
        EXPECT_EQ(tracedWithPrefix("host ExitAD ()V missing"), c.exitAds) << c.scene;
        EXPECT_EQ(openDialog(), nullptr) << "only the game scene asks before leaving; " << c.scene;
    }
}

TEST_F(DialogTest, TheHandlersTargetLivesOnWhenTheFormThatOpenedTheDialogCloses) {
    bool destroyed = false;
    auto* form = UIFactory::getInstance()->showForm<GameProbeForm>(WND_GAME, &destroyed);
    ASSERT_NE(form, nullptr);
    clock_.scene()->addChild(form);
    EventDispatcher::getInstance()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, false);
    ASSERT_NE(openDialog(), nullptr);
    // The form leaves (as the native-ad screen does after its 4 s) under the open question.
    form->removeFromParent(true);
    // The form has no parent any more; stepping on gives it time to be destroyed if nothing but
    // the scene was holding it.
    clock_.stepSeconds(0.3);
    EXPECT_FALSE(destroyed) << "the dialog's handler still points at it";
    tap("Button_yes");
    clock_.stepSeconds(0.5);
    // Reaching home shows that the handler ran on a form that had already left the screen.
    EXPECT_EQ(Mendora::getInstance()->currentSceneId, SCENE_HOME);
    clock_.step();
    EXPECT_TRUE(destroyed) << "released with the dialog";
}

TEST_F(DialogTest, AHandlerThatClosesItsOwnDialogIsSafe) {
    // The two answers that call their handler inside the tap, so the dialog is removed while its
    // own touch handling is still running.
    struct Case {
        MT_TYPE type;
        const char* button;
    } cases[] = {{MT_YES, "Button_yes"}, {MT_YESNO, "Button_no"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        int calls = 0;
        AlertHandler handler;
        handler.function = &closeOpenDialog;
        handler.userData = &calls;
        showMessageBox("Closing myself", handler, c.type);
        clock_.stepSeconds(0.3);
        tap(c.button);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(openDialog(), nullptr);
        clock_.stepSeconds(0.5);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(DialogTest, ALayoutWithoutItsTextPanelOrButtonsShowsNoDialog) {
    namespace fs = std::filesystem;
    struct Case {
        // Both the trace label and the widget name expected in the log. "complete" is no widget
        // name; it matches no log line, which fits because both of its dialogs appear.
        const char* what;
        std::string children;  // of the panel "Image_1"
        bool oneButtonShown;
        bool twoButtonsShown;
    };
    const std::string text = R"({"type": "Text", "name": "Label_text"})";
    const std::string yes = R"({"type": "Button", "name": "Button_yes"})";
    const std::string no = R"({"type": "Button", "name": "Button_no"})";
    const std::vector<Case> cases = {
        {"complete", text + "," + yes + "," + no, true, true},
        {"Label_text", yes + "," + no, false, false},
        {"Button_yes", text + "," + no, false, false},
        {"Button_no", text + "," + yes, true, false},
    };
    fs::path root = fs::temp_directory_path() / ("mendora-dialog-" + std::to_string(::getpid()));
    fs::create_directories(root / "UI");
    // The stream is a temporary, closed at the end of its statement, so the file is complete on
    // disk before useAssets is given the folder.
    auto writeLayout = [&](const std::string& rootChildren) {
        std::ofstream(root / "UI" / "UI_MessageBox.json")
            << R"({"size": [640, 960], "root": {"type": "Layout", "name": "Panel_root", "size": [640, 960],)"
            << R"( "touchEnabled": true, "children": [)" << rootChildren << "]}}";
        useAssets(root.string());
    };
    std::vector<std::string> logged;
    // The sink captures the local vector by reference, so the old sink must be put back before the
    // test ends.
    auto oldSink = engine::setLogSink([&](const std::string& line) { logged.push_back(line); });
    auto expectShown = [&](MT_TYPE type, bool shown, const char* missing) {
        logged.clear();
        showMessageBox("Hello", AlertHandler{}, type);
        Form* dialog = openDialog();
        EXPECT_EQ(dialog != nullptr, shown) << "type " << type;
        if (dialog) dialog->removeFromParent(true);
        clock_.step();
        bool reported = false;
        for (const auto& line : logged)
            reported = reported || line == std::string("UI_MessageBox.json: widget \"") + missing +
                                               "\" is missing; the dialog is not shown";
        // The log line and the dialog exclude each other: shown means no report, not shown means
        // the exact report.
        EXPECT_EQ(reported, !shown) << "type " << type;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeLayout(R"({"type": "ImageView", "name": "Image_1", "position": [320, 480], "children": [)" +
                    c.children + "]}");
        expectShown(MT_YES, c.oneButtonShown, c.what);
        expectShown(MT_YESNO, c.twoButtonsShown, c.what);
    }
    SCOPED_TRACE("Image_1");
    // Text and buttons are present but hang directly under the root, so the panel is the one
    // widget missing.
    writeLayout(text + "," + yes + "," + no);
    expectShown(MT_YES, false, "Image_1");
    expectShown(MT_YESNO, false, "Image_1");
    engine::setLogSink(oldSink);
    fs::remove_all(root);
}

TEST_F(DialogTest, OnATallScreenTheDialogStillTakesEveryTouchAboveIt) {
    clock_.director()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
    computeDesignSize(640, 1136);
    // What lies under the dialog: here a widget as big as the screen.
    auto* below = engine::ui::Widget::create();
    // Has to be switched off first, or the widget would keep its own idea of its size instead of
    // the one set next.
    below->ignoreContentAdaptWithSize(false);
    below->setContentSize(engine::Size(640, 1136));
    below->setAnchorPoint(Vec2(0, 0));
    below->setTouchEnabled(true);
    int reached = 0;
    below->addTouchEventListener([&reached](engine::Ref*, engine::ui::Widget::TouchEventType) { ++reached; });
    clock_.scene()->addChild(below, -1);
    for (MT_TYPE type : {MT_YES, MT_YESNO}) {
        SCOPED_TRACE(type);
        showMessageBoxID("Item2", AlertHandler{}, type);
        Form* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        // Both heights lie above the 960 of the layout and inside the 1136 of the screen, where a
        // panel of unchanged size would let the touch through to the widget below.
        for (float y : {1000.0f, 1120.0f}) {
            EventDispatcher::getInstance()->dispatchTouchBegan(1, Vec2(320, y));
            EventDispatcher::getInstance()->dispatchTouchEnded(1, Vec2(320, y));
        }
        EXPECT_EQ(reached, 0);
        dialog->removeFromParent(true);
        clock_.step();
    }
    // The computed sizes outlast the test, so they go back to 640 x 960.
    computeDesignSize(640, 960);
}

// The dialogs on the built pictures: what a child who cannot read sees.
class DialogPictureTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        launchToHome();
    }
    static Form* openDialog() { return UIManager::getInstance()->findForm(WND_MESSAGEBOX); }
    static engine::Sprite* face(Form* dialog, const char* button) {
        auto* found = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByName(dialog, button));
        return found ? found->getRendererNormal() : nullptr;
    }
    // An unloaded frame or a null sprite gives false, so a missing picture fails the check instead
    // of passing unnoticed.
    static bool showsFrame(engine::Sprite* sprite, const char* frame) {
        engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        return sprite && wanted && sprite->isFrameDisplayed(wanted);
    }
};

TEST_F(DialogPictureTest, EachDialogShowsWhereItsAnswersLeadAndWhatItsNoticeTells) {
    struct Case {
        const char* id;  // "" for a text of the caller's
        MT_TYPE type;
        const char* yes;
        const char* no;       // null: the one-button dialog
        const char* picture;  // null: none shown
    } cases[] = {
        {"Item2", MT_YESNO, "btn_home.png", "btn_keep_playing.png", nullptr},  // the back key
        {"Item3", MT_YESNO, "btn_home.png", "btn_keep_playing.png", nullptr},  // the menu's home
        {"Item1", MT_YES, "btn_yes.png", nullptr, "notice_album.png"},         // the photo is saved
        {"", MT_YESNO, "btn_yes.png", "btn_no.png", nullptr},
        {"", MT_YES, "btn_yes.png", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " type " + std::to_string(c.type));
        if (*c.id)
            showMessageBoxID(c.id, AlertHandler{}, c.type);
        else
            showMessageBox("Hello", AlertHandler{}, c.type);
        Form* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        // Lets the pop-in finish, so that the screenshot shows the dialog at rest.
        clock_.stepSeconds(0.4);
        EXPECT_TRUE(showsFrame(face(dialog, "Button_yes"), c.yes));
        if (c.no) {
            EXPECT_TRUE(showsFrame(face(dialog, "Button_no"), c.no));
        }
        auto* picture = dynamic_cast<engine::ui::ImageView*>(
            engine::ui::Helper::seekWidgetByName(dialog, "Image_picture"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->isVisible(), c.picture != nullptr);
        if (c.picture) {
            EXPECT_TRUE(showsFrame(picture->getRenderer(), c.picture));
        }
        if (c.type == MT_YESNO && *c.id)
            expectFullScreenShot(gl_, std::string("dialog_") + c.id);
        else if (c.picture)
            expectFullScreenShot(gl_, std::string("notice_") + c.id);
        dialog->removeFromParent(true);
        clock_.step();
    }
}

TEST_F(DialogPictureTest, TheVideoNoticeShowsTheFilmPictureEnlarged) {
    showMessageBoxID("Item4");
    Form* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    auto* picture =
        dynamic_cast<engine::ui::ImageView*>(engine::ui::Helper::seekWidgetByName(dialog, "Image_picture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());
    ASSERT_NE(picture->getRenderer()->getTexture(), nullptr) << "video_icon.png";
    // Measures the width as drawn, size times scale: a picture 72 wide would need a scale of 2.
    EXPECT_FLOAT_EQ(picture->getContentSize().width * picture->getScaleX(), 144);
}
