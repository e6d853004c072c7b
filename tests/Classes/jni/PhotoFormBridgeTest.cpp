// The photo screen against the recording host: one file per screen, the
// gallery a second after the save, the mail once the gallery has it, and
// nothing from a save the engine refused, which the next press retries.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Classes/Entity/EntityMgr.h"
#include "Classes/GUI/Game/PhotoForm.h"
#include "Classes/GUI/Game/PhotoTestEnv.h"
#include "Classes/GUI/GateAnswer.h"
#include "Classes/LumJni.h"
#include "Classes/Mendora.h"
#include "Classes/UIFactory.h"
#include "RecordingHost.h"
#include "engine/base/Trace.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Helper.h"
#include "support/GLTestContext.h"
#include "support/HeadlessDirector.h"
#include "support/TempDir.h"

using jnitest::inChildProcess;
using jnitest::RecordingHost;
using Strings = std::vector<std::string>;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

namespace fs = std::filesystem;

// One child's game scene on the built content, the recording host loaded and
// saying yes to isrequestEmail, its writable folder `data`.
class PhotoBench {
public:
    // The EXPECTs here don't stop the constructor, so a bench whose host or GL context failed
    // still gets built; each test has to check ok() before using it.
    explicit PhotoBench(const std::string& data) : data_(data) {
        fs::create_directories(data);
        ok_ = LumJni::loadHost(MENDORA_TEST_HOST_RECORDING, data);
        EXPECT_TRUE(ok_) << "cannot load the recording host";
        EXPECT_TRUE(gl_.ok());
        // The root, the search paths and the writable folder are set before the sheets load below,
        // because those are named by relative paths.
        auto* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(MENDORA_BUILT_ASSETS);
        files->addSearchPath("UI");
        files->addSearchPath("Config");
        files->setWritablePath(data);
        engine::UserDefault::resetForPath(data);
        engine::AudioEngine::useSilentDevice();
        // Keeps what follows the first space, dropping the time in front. A line without a space
        // stays whole, since npos + 1 wraps round to 0.
        engine::Trace::setSink(
            [this](const std::string& line) { trace_.push_back(line.substr(line.find(' ') + 1)); });
        computeDesignSize(640, 960);
        for (const char* sheet : {"Picture/room.plist", "Picture/ui.plist", "Picture/panels.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        EntityMgr::getInstance()->createPlayer();
        Mendora::getInstance()->currentSceneId = SCENE_GAME;
        RecordingHost::setAnswer("isrequestEmail", true);
        source_ = new PictureSourceForm();
        EXPECT_TRUE(source_->init());
        source_->autorelease();
        clock_.scene()->addChild(source_);
    }
    // The scene goes with the clock, after the lines' vector: stop tracing first.
    ~PhotoBench() { engine::Trace::setSink({}); }
    // The trace sink holds this object's address. A copy would gather no lines of its own, and its
    // destructor would cut off the original's sink.
    PhotoBench(const PhotoBench&) = delete;
    PhotoBench& operator=(const PhotoBench&) = delete;
    bool ok() const { return ok_ && gl_.ok(); }

    // Each screen starts with a clean slate: half a second of frames runs first, then the calls
    // and trace lines of the opening are dropped. Notice counts therefore restart at zero with
    // every open(), while the files on disk stay.
    PhotoForm* open() {
        PhotoForm* photo = UIFactory::getInstance()->showPhotoForm(source_);
        EXPECT_NE(photo, nullptr);
        if (photo) clock_.scene()->addChild(photo);
        clock_.stepSeconds(0.5);
        RecordingHost::takeCalls();
        trace_.clear();
        return photo;
    }
    // Calls the button's handler directly with a null sender, so no touch is routed through the
    // scene and no time passes on the clock.
    static void gallery(PhotoForm* photo) { photo->onPhotoButtonClicked(nullptr, TouchType::ENDED); }
    /// The mail button, and the grown-ups' gate it opens answered.
    static void mail(PhotoForm* photo) {
        photo->onFaceButtonClicked(nullptr, TouchType::ENDED);
        answerGate();
    }
    void seconds(double s) { clock_.stepSeconds(s); }
    /// The host calls since the last look, photo calls only.
    static Strings calls() {
        // Taking the calls empties the host's record, so the banner and isNative calls filtered
        // out here are gone too. Tests also use calls() as a bare statement, to discard what a
        // press made before the next check.
        Strings photoCalls;
        for (const auto& c : RecordingHost::takeCalls())
            if (c.rfind("showBannerAD", 0) != 0 && c.rfind("hideBannerAD", 0) != 0 &&
                c.rfind("isNative", 0) != 0)
                photoCalls.push_back(c);
        return photoCalls;
    }
    // Counts since the last open(), not since the last look: reading leaves the trace alone, and
    // closing a dialog does not lower the number. That is why a second notice is expected as 2.
    int notices() const {
        int n = 0;
        for (const auto& l : trace_) n += l == "form-open 9 Dialog_Yes";
        return n;
    }
    // Searches the whole data folder, subfolders included, and adds up over all screens of one
    // bench.
    int photosOnDisk() const {
        int n = 0;
        for (const auto& e : fs::recursive_directory_iterator(data_)) n += e.path().extension() == ".png";
        return n;
    }
    void closeNotices() {
        // Ends only when findForm returns null, so removing a dialog must also take it out of the
        // manager's lookup at once.
        while (Form* dialog = UIManager::getInstance()->findForm(WND_MESSAGEBOX))
            dialog->removeFromParent(true);
    }
    PictureSourceForm* source() const { return source_; }

private:
    std::string data_;
    bool ok_ = false;
    // Declared before clock_, so the context exists before the director is built and is destroyed
    // after it.
    engine::testing::GLTestContext gl_{640, 960};
    engine::test::HeadlessDirector clock_;
    PictureSourceForm* source_ = nullptr;  // not owned: a child of the scene
    Strings trace_;
};

}  // namespace

TEST(PhotoFormBridgeTest, OneFileTheGalleryASecondLaterAndTheMailOnceTheGalleryHasIt) {
    engine::testing::TempDir scratch;
    // The bench changes shared singletons such as FileUtils, EntityMgr and Mendora and resets only
    // the trace sink, so each test runs its body through inChildProcess.
    inChildProcess([&] {
        PhotoBench bench(scratch / "data");
        ASSERT_TRUE(bench.ok());

        // Gallery twice, the mail within the second: one file, the notice
        // and the mail once the gallery has the photo.
        RecordingHost::setPhotoName(std::string("photo-a.png"));
        PhotoForm* photo = bench.open();
        PhotoBench::gallery(photo);
        // The press asks permission, then the file name, and writes the file before the handler
        // returns: the clock has not moved when the file is counted. The hand-over to the gallery
        // is still to come.
        EXPECT_EQ(PhotoBench::calls(), (Strings{"isrequestEmail", "getCaptureImgPath"}));
        EXPECT_EQ(bench.photosOnDisk(), 1);
        EXPECT_TRUE(fs::is_regular_file(scratch / "data/photo-a.png"));
        // Permission is asked on each press, but the name is not asked again, so the second press
        // reuses the saved file.
        PhotoBench::gallery(photo);
        EXPECT_EQ(PhotoBench::calls(), (Strings{"isrequestEmail"}));
        EXPECT_EQ(bench.notices(), 0) << "not before the host has the photo";
        bench.seconds(0.5);
        PhotoBench::mail(photo);
        EXPECT_EQ(PhotoBench::calls(), (Strings{"isrequestEmail"}));
        // 0.5 + 0.55 = 1.05 seconds since the first press, but only 0.55 since the mail press. The
        // wait thus runs from the save, and a later press does not restart it.
        bench.seconds(0.55);
        EXPECT_EQ(PhotoBench::calls(),
                  (Strings{R"(flushCameraEnviroment "photo-a.png")", R"(sendEmail "photo-a.png")"}));
        EXPECT_EQ(bench.notices(), 1) << "one notice for the presses before the copy";
        PhotoBench::gallery(photo);
        EXPECT_EQ(bench.notices(), 2) << "at once, the photo being there";
        PhotoBench::calls();
        PhotoBench::mail(photo);
        EXPECT_EQ(PhotoBench::calls(), (Strings{"isrequestEmail", R"(sendEmail "photo-a.png")"}))
            << "at once";
        // Longer than the one-second wait, so a timer started by the later presses would show up
        // as an extra call.
        bench.seconds(2);
        EXPECT_EQ(PhotoBench::calls(), Strings{});
        EXPECT_EQ(bench.photosOnDisk(), 1);
        bench.closeNotices();
        photo->removeFromParent(true);

        // The mail first: the file now, then the gallery and the mail, in that order.
        RecordingHost::setPhotoName(std::string("photo-b.png"));
        photo = bench.open();
        PhotoBench::mail(photo);
        EXPECT_EQ(PhotoBench::calls(), (Strings{"isrequestEmail", "getCaptureImgPath"}));
        EXPECT_EQ(bench.notices(), 0) << "the notice belongs to the gallery button";
        bench.seconds(1.05);
        EXPECT_EQ(PhotoBench::calls(),
                  (Strings{R"(flushCameraEnviroment "photo-b.png")", R"(sendEmail "photo-b.png")"}));
        EXPECT_EQ(bench.photosOnDisk(), 2);
        photo->removeFromParent(true);

        // A copy that did not land (a full pictures folder): no notice.
        RecordingHost::setAnswer("isPhotoInAlbum", false);
        RecordingHost::setPhotoName(std::string("photo-c.png"));
        photo = bench.open();
        // The host is still told to copy the photo; its answer to isPhotoInAlbum decides only
        // about the notice. Pressing again after the wait gives none either, unlike with
        // photo-a.png.
        PhotoBench::gallery(photo);
        bench.seconds(1.05);
        EXPECT_EQ(PhotoBench::calls(),
                  (Strings{"isrequestEmail", "getCaptureImgPath", R"(flushCameraEnviroment "photo-c.png")"}));
        PhotoBench::gallery(photo);
        EXPECT_EQ(bench.notices(), 0);
        PhotoBench::calls();
        bench.closeNotices();
        photo->removeFromParent(true);
        RecordingHost::setAnswer("isPhotoInAlbum", true);

        // The host may say no: the buttons do nothing at all.
        RecordingHost::setAnswer("isrequestEmail", false);
        photo = bench.open();
        PhotoBench::gallery(photo);
        PhotoBench::mail(photo);
        bench.seconds(1.5);
        // One question per button and no getCaptureImgPath, so a refusal stops the press before a
        // file is written.
        EXPECT_EQ(PhotoBench::calls(), (Strings{"isrequestEmail", "isrequestEmail"}));
        EXPECT_EQ(bench.notices(), 0);
        // photo-a, photo-b and photo-c: the third was saved although its copy did not land, and
        // the refused presses added nothing.
        EXPECT_EQ(bench.photosOnDisk(), 3);
    });
}

TEST(PhotoFormBridgeTest, ARefusedSaveCallsNoHostShowsNoNoticeAndTheNextPressRetries) {
    engine::testing::TempDir scratch;
    inChildProcess([&] {
        PhotoBench bench(scratch / "data");
        ASSERT_TRUE(bench.ok());
        struct Case {
            const char* what;
            std::optional<std::string> name;
        };
        // The data folder is scratch/data, so "../photo.png" would land at scratch/photo.png. That
        // path and the absolute one are checked after the loop.
        const std::vector<Case> cases = {
            {"climbing out", "../photo.png"}, {"absolute", "/tmp/mendora-photo.png"},
            {"not a PNG name", "photo.jpg"},  {"empty", ""},
            {"null", std::nullopt},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            RecordingHost::setPhotoName(c.name);
            PhotoForm* photo = bench.open();
            // A mail asked for a photo that was never written is not sent later.
            PhotoBench::mail(photo);
            PhotoBench::gallery(photo);
            // The name is asked for twice because the first press left no saved photo to reuse.
            // After a good save the second press would ask only isrequestEmail.
            EXPECT_EQ(PhotoBench::calls(), (Strings{"isrequestEmail", "getCaptureImgPath", "isrequestEmail",
                                                    "getCaptureImgPath"}));
            EXPECT_EQ(bench.notices(), 0);
            EXPECT_TRUE(photo->getPhotoPath().empty());
            bench.seconds(1.5);
            EXPECT_EQ(PhotoBench::calls(), Strings{});

            RecordingHost::setPhotoName(std::string("photo-retry.png"));
            PhotoBench::gallery(photo);
            EXPECT_EQ(PhotoBench::calls(), (Strings{"isrequestEmail", "getCaptureImgPath"}));
            EXPECT_EQ(photo->getPhotoPath(), "photo-retry.png");
            bench.seconds(1.05);
            // No sendEmail follows, although the mail button was pressed earlier in this case: the
            // failed save left no mail waiting for the retry's photo.
            EXPECT_EQ(PhotoBench::calls(), (Strings{R"(flushCameraEnviroment "photo-retry.png")"}));
            EXPECT_EQ(bench.notices(), 1);
            EXPECT_EQ(bench.photosOnDisk(), 1) << "only the good name, written over by each case";
            bench.closeNotices();
            photo->removeFromParent(true);
        }
        EXPECT_FALSE(fs::exists(scratch / "photo.png"));
        EXPECT_FALSE(fs::exists("/tmp/mendora-photo.png"));
    });
}

TEST(PhotoFormBridgeTest, AScreenClosedWithinTheWaitStillHandsThePhotoOver) {
    engine::testing::TempDir scratch;
    inChildProcess([&] {
        PhotoBench bench(scratch / "data");
        ASSERT_TRUE(bench.ok());
        struct Case {
            const char* what;
            bool mail;
            bool bySourceGoing;  // else by the close button
        };
        const std::vector<Case> cases = {
            {"gallery, close button", false, false},
            {"mail, close button", true, false},
            {"mail, the treatment form replaced", true, true},  // last: the source is gone after it
        };
        // Numbers the photos photo-1.png to photo-3.png, so a late call from an earlier case could
        // not pass for this one's.
        int n = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            std::string name = "photo-" + std::to_string(++n) + ".png";
            RecordingHost::setPhotoName(name);
            PhotoForm* photo = bench.open();
            (c.mail ? PhotoBench::mail : PhotoBench::gallery)(photo);
            PhotoBench::calls();
            bench.seconds(0.2);
            if (c.bySourceGoing) {
                // Removing the form the photo screen was opened from must close the photo screen
                // too. open() needs that form, so no case can follow this one.
                bench.source()->removeFromParent(true);
            } else {
                auto* close = engine::ui::Helper::seekWidgetByName(photo, "Button_close");
                photo->onCloseButtonClicked(close, TouchType::ENDED);
            }
            // 0.2 + 0.6 = 0.8 seconds after the press, still inside the wait. The calls expected
            // below are therefore brought forward by the closing, not made by the timer running
            // out.
            bench.seconds(0.6);
            EXPECT_EQ(UIManager::getInstance()->findForm(WND_PHOTO), nullptr)
                << "gone before the second ended";
            Strings expected = {"flushCameraEnviroment \"" + name + "\""};
            if (c.mail) expected.push_back("sendEmail \"" + name + "\"");
            EXPECT_EQ(PhotoBench::calls(), expected);
            // Brings the total to 1.8 seconds, past the moment the original timer was due, so one
            // that outlived the screen would hand the photo over a second time.
            bench.seconds(1.0);
            EXPECT_EQ(PhotoBench::calls(), Strings{}) << "once only";
            bench.closeNotices();
        }
    });
}
