// The photo screen without a host: the picture, the preview, the photo kept
// in the data folder, the close and when it leaves on its own. Saving under the host's name is covered with a
// real host in tests/Classes/jni/PhotoFormBridgeTest.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "Classes/GUI/Game/PhotoForm.h"
#include "Classes/GUI/Game/PhotoTestEnv.h"
#include "Classes/GUI/GateAnswer.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"

using engine::Color4B;
using engine::Vec2;
using engine::ui::Widget;

class PhotoFormTest : public PhotoSceneTest {
protected:
    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value;
    // callers therefore check for null themselves before going on.
    PhotoForm* openPhoto(Form* source) {
        PhotoForm* photo = UIFactory::getInstance()->showPhotoForm(source);
        EXPECT_NE(photo, nullptr);
        if (photo) clock_.scene()->addChild(photo);
        return photo;
    }
    static Widget* button(PhotoForm* photo, const char* name) {
        Widget* widget = engine::ui::Helper::seekWidgetByName(photo, name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Searches subfolders too, and adds each comparison as 0 or 1, so files with another extension
    // do not count.
    int filesInData() const {
        int n = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir_))
            n += entry.path().extension() == ".png";
        return n;
    }
    // The photo as it would be saved: the hidden picture drawn once.
    static engine::Image savedPicture(PhotoForm* photo) {
        // The target is fixed at 640 by 960, the size the pixel positions in the tests are worked
        // out for.
        auto* texture = engine::RenderTexture::create(640, 960, engine::PixelFormat::RGB565);
        engine::Sprite* picture = photo->getCaptureSprite();
        // The form keeps this picture hidden, so it is made visible for this one draw and hidden
        // again afterwards, leaving the form as it was.
        picture->setVisible(true);
        texture->begin();
        texture->render(picture);
        texture->end();
        picture->setVisible(false);
        return texture->newImage();
    }
    static Color4B pixel(const engine::Image& image, int x, int yFromBottom) {
        const auto& data = image.getData();
        // Image rows run from the top while y counts from the bottom, so the row is flipped; each
        // pixel takes 4 bytes. In a 640 by 960 image, x 512 and y 96 give row 863 and byte (863 *
        // 640 + 512) * 4 = 2211328. There is no range check: x must stay below the width and y
        // below the height.
        size_t at = (static_cast<size_t>(image.getHeight() - 1 - yFromBottom) * image.getWidth() + x) * 4;
        return Color4B(data[at], data[at + 1], data[at + 2], data[at + 3]);
    }
};

TEST_F(PhotoFormTest, ShowsTheSourcePictureWithTheLogoAndBulgesIn) {
    PictureSourceForm* source = addSource();
    PhotoForm* photo = openPhoto(source);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(source->pictures, 1);
    EXPECT_TRUE(traced("notify setDrawFormBtnVisible object"));
    // The screen is on the scene at once but has no size yet; half a second later the growth must
    // have ended at exactly 1.
    EXPECT_FLOAT_EQ(photo->getScaleX(), 0.0f);
    clock_.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(photo->getScaleX(), 1.0f);

    engine::Sprite* picture = photo->getCaptureSprite();
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->isVisible());
    EXPECT_TRUE(picture->isFlippedY()) << "a render texture reads bottom-up";
    ASSERT_EQ(picture->getChildrenCount(), 1u);
    Vec2 logoAt = picture->getChildren().front()->getPosition();
    // 0.8 * 640 = 512 and 0.1 * 960 = 96, in the picture's own coordinates.
    EXPECT_NEAR(logoAt.x, 512, 0.01);
    EXPECT_NEAR(logoAt.y, 96, 0.01);

    // The logo sits at 80 % across and 10 % up, on the source's colour.
    engine::Image saved = savedPicture(photo);
    ASSERT_EQ(saved.getWidth(), 640);
    // RGB565 keeps only five bits for red and blue, which makes one step about 8 out of 255, so an
    // exact comparison with kColor would fail.
    EXPECT_TRUE(engine::testing::colorNear(pixel(saved, 320, 480), PictureSourceForm::kColor, 8));
    EXPECT_TRUE(engine::testing::colorNear(pixel(saved, 100, 900), PictureSourceForm::kColor, 8));
    EXPECT_FALSE(engine::testing::colorNear(pixel(saved, 512, 96), PictureSourceForm::kColor, 8));
    // 864 is 960 - 96, the place where the logo would land if the picture were saved upside down;
    // only plain source colour may be there.
    EXPECT_TRUE(engine::testing::colorNear(pixel(saved, 512, 864), PictureSourceForm::kColor, 8))
        << "the logo must not be mirrored to the top";

    // The preview fills the panel with the same picture.
    gl_.beginFrame(engine::Color4F(0, 0, 0, 1));
    // The scene is drawn by hand into the frame begun above, and flushed before any pixel is read
    // from it.
    clock_.scene()->visit(gl_.renderer(), gl_.renderer().getMatrix(), engine::Node::kFlagTransformDirty);
    gl_.renderer().flush();
    // Half the content size is the panel's middle in its own space, so the conversion gives the
    // right screen point whatever the panel's anchor is.
    Vec2 panelCentre = photo->getPhotoPanel()->convertToWorldSpace(
        Vec2(0.5f * photo->getPhotoPanel()->getContentSize().width,
             0.5f * photo->getPhotoPanel()->getContentSize().height));
    EXPECT_TRUE(engine::testing::colorNear(
        gl_.pixel(static_cast<int>(panelCentre.x), static_cast<int>(panelCentre.y)),
        PictureSourceForm::kColor, 8));
    gl_.saveFrame("photo-form");
}

// Without a host the photo stays in the data folder under the desktop host's
// kind of name; nothing was copied to an album, so no notice says so.
TEST_F(PhotoFormTest, WithoutAHostThePhotoStaysInTheDataFolderAndNoNoticeShows) {
    PhotoForm* photo = openPhoto(addSource());
    ASSERT_NE(photo, nullptr);
    clock_.stepSeconds(0.5);
    // Drops what the opening left behind, so the counts below belong to the two buttons and the
    // gate alone.
    trace_.clear();
    tap(button(photo, "Button_photos"));
    tap(button(photo, "Button_facebook"));
    // The second button asks the gate first; the mail request counted below comes only after its
    // answer.
    EXPECT_TRUE(answerGate());
    clock_.stepSeconds(1.5);
    const std::string name = photo->getPhotoPath();
    // The pattern has no room for a number after the time, so it also shows that the first photo
    // of a second gets the plain name.
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(photo-\d{8}-\d{6}\.png)"))) << name;
    EXPECT_TRUE(std::filesystem::is_regular_file(dataDir_ / name)) << name;
    EXPECT_EQ(filesInData(), 1) << "the second press keeps the photo already saved";
    EXPECT_EQ(UIManager::getInstance()->findForm(WND_MESSAGEBOX), nullptr) << "no album notice";
    // Two buttons were pressed but the host is asked for a path once, since the second press
    // reuses the file.
    EXPECT_EQ(tracedWithPrefix("host getCaptureImgPath"), 1);
    EXPECT_EQ(tracedWithPrefix("host flushCameraEnviroment"), 1);
    EXPECT_EQ(tracedWithPrefix("host sendEmail"), 1) << "the mail is asked for, and nobody answers";
    EXPECT_FALSE(photo->isEmailRequested());
    EXPECT_EQ(effects("button.ogg"), 4) << "both buttons and the gate's two digits";
}

// A photo of the same second is never written over: the name gets "-2"
// (the next second's name is taken too, so a clock tick changes nothing).
TEST_F(PhotoFormTest, WithoutAHostAPhotoOfTheSameSecondGetsTheNextNumber) {
    std::vector<std::string> taken;
    // Takes three names, for now and the two seconds after it, because last is set from the
    // starting t and the loop includes it. The test therefore holds as long as the press comes
    // before those seconds run out.
    for (std::time_t t = std::time(nullptr), last = t + 2; t <= last; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "photo-%Y%m%d-%H%M%S", &local);
        taken.emplace_back(stamp);
        std::ofstream(dataDir_ / (taken.back() + ".png")) << "an earlier photo";
    }
    PhotoForm* photo = openPhoto(addSource());
    ASSERT_NE(photo, nullptr);
    clock_.stepSeconds(0.5);
    tap(button(photo, "Button_photos"));
    const std::string name = photo->getPhotoPath();
    // "-2.png" is 6 characters long, so cutting them off must leave exactly one of the taken
    // stamps. A name built on any other second fails here.
    EXPECT_TRUE(name.ends_with("-2.png") && std::ranges::count(taken, name.substr(0, name.size() - 6)) == 1)
        << name;
    for (const std::string& stamp : taken)
        EXPECT_EQ(std::filesystem::file_size(dataDir_ / (stamp + ".png")), 16u) << stamp << " kept";
}

// The steps add up: the second tap comes 0.1 s into the shrinking, the scale is read at 0.4 s, and
// the form must be gone at 0.6 s. The second tap must add neither a notification nor a button
// sound.
TEST_F(PhotoFormTest, CloseShrinksAwayOnceAndTellsTheDrawForm) {
    PhotoForm* photo = openPhoto(addSource());
    ASSERT_NE(photo, nullptr);
    clock_.stepSeconds(0.5);
    trace_.clear();
    Widget* close = button(photo, "Button_close");
    tap(close);
    clock_.stepSeconds(0.1);
    // The form is still shrinking here, so the button still exists and can be tapped again.
    tap(close);
    EXPECT_EQ(tracedWithPrefix("notify setDrawFormBtnVisible null"), 1);
    clock_.stepSeconds(0.3);
    EXPECT_LT(photo->getScaleX(), 0.9f);
    clock_.stepSeconds(0.2);
    EXPECT_EQ(UIManager::getInstance()->findForm(WND_PHOTO), nullptr);
    EXPECT_TRUE(traced("form-close 5 PhotoForm"));
    EXPECT_EQ(effects("button.ogg"), 1);
}

// Each case opens the photo over a source, then removes that source or puts another form in a
// second slot. The photo leaves when its source goes or when the perfect or draw screen covers the
// treatment, but the decoration chooser over the draw form must not close it.
TEST_F(PhotoFormTest, LeavesAtOnceWhenTheScreenUnderItIsReplaced) {
    struct Case {
        const char* what;
        WINDOW_ID sourceId;
        bool removeSource;
        WINDOW_ID opens;  // WND_NONE: none
        bool leaves;
    };
    const std::vector<Case> cases = {
        {"treatment form removed", WND_GAME, true, WND_NONE, true},
        {"perfect screen over the treatment", WND_GAME, false, WND_PERFECT, true},
        {"draw form over the treatment", WND_GAME, false, WND_DRAW, true},
        {"decoration chooser over the draw form", WND_DRAW, false, WND_ADORN, false},
        {"nothing changes", WND_GAME, false, WND_NONE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PictureSourceForm* source = addSource(c.sourceId);
        PhotoForm* photo = openPhoto(source);
        ASSERT_NE(photo, nullptr);
        clock_.step(2);
        // Opening sends setDrawFormBtnVisible itself, so the trace is cleared only now; anything
        // found later comes from the leaving.
        trace_.clear();
        PictureSourceForm* other = c.opens == WND_NONE ? nullptr : addSource(c.opens);
        if (c.removeSource) source->removeFromParent(true);
        clock_.step(2);
        // Compares two truths, so one line covers both the cases that must leave and those that
        // must stay.
        EXPECT_EQ(UIManager::getInstance()->findForm(WND_PHOTO) == nullptr, c.leaves);
        EXPECT_EQ(tracedWithPrefix("notify setDrawFormBtnVisible"), 0)
            << "no stage restart for a screen that is gone";
        // Only forms that are still open are removed: a photo that left by itself, or a source the
        // case took away, must not be touched through its old pointer. Clearing up frees the slots
        // for the next case.
        if (!c.leaves) photo->removeFromParent(true);
        if (other) other->removeFromParent(true);
        if (!c.removeSource) source->removeFromParent(true);
        clock_.step();
    }
}

TEST_F(PhotoFormTest, ASourceWithoutAPictureGivesAnEmptyScreenThatStillCloses) {
    // A plain Form is used because addSource would supply a picture, and this test needs a source
    // that has none.
    auto* blank = new Form(WND_GAME);
    ASSERT_TRUE(blank->init());
    blank->autorelease();
    clock_.scene()->addChild(blank);
    PhotoForm* photo = openPhoto(blank);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getCaptureSprite(), nullptr);
    clock_.stepSeconds(0.5);
    tap(button(photo, "Button_photos"));
    // With nothing to save, the button must not bring up a notice, and the close below must still
    // work.
    EXPECT_EQ(UIManager::getInstance()->findForm(WND_MESSAGEBOX), nullptr);
    tap(button(photo, "Button_close"));
    clock_.stepSeconds(0.6);
    EXPECT_EQ(UIManager::getInstance()->findForm(WND_PHOTO), nullptr);
}

TEST_F(PhotoFormTest, WithoutItsLayoutNoScreenOpensAndTheSlotStaysFree) {
    PictureSourceForm* source = addSource();
    // Set after the source is made, so that only the photo screen's own layout cannot be found.
    engine::FileUtils::getInstance()->setSearchPaths({"Config"});
    EXPECT_EQ(UIFactory::getInstance()->showPhotoForm(source), nullptr);
    EXPECT_EQ(UIManager::getInstance()->findForm(WND_PHOTO), nullptr)
        << "a later camera press must still work";
    EXPECT_TRUE(
        traced("log UI_Camera.json: layout missing or its root is not a panel; PhotoForm shows nothing"));
}

TEST_F(PhotoFormTest, OnATallScreenThePhotoScreenStillTakesEveryTouchAboveIt) {
    // The design is 1136 high, more than the 960 the other tests work with, and the taps at 1000
    // and 1120 fall into the extra strip at the top.
    clock_.director()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
    computeDesignSize(640, 1136);
    // What lies under the photo screen: here a widget as big as the screen.
    auto* below = Widget::create();
    // Without this the widget would take its size from its content, which is empty, and ignore the
    // size set next.
    below->ignoreContentAdaptWithSize(false);
    below->setContentSize(engine::Size(640, 1136));
    // Anchored at its lower left corner, the widget covers the screen from (0, 0) upwards, so both
    // taps would hit it if the photo screen let them through.
    below->setAnchorPoint(Vec2(0, 0));
    below->setTouchEnabled(true);
    int reached = 0;
    // Counts every phase of a touch, so even a lone begin that slips through makes the test fail.
    below->addTouchEventListener([&reached](engine::Ref*, Widget::TouchEventType) { ++reached; });
    clock_.scene()->addChild(below, -1);
    ASSERT_NE(openPhoto(addSource()), nullptr);
    clock_.stepSeconds(0.5);
    for (float y : {1000.0f, 1120.0f}) tap(Vec2(320, y));
    EXPECT_EQ(reached, 0);
}
