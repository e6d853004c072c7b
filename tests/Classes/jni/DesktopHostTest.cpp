// The desktop host jar the game loads with --java-host, through the bridge:
// photo names, the copy into the pictures folder, the mail composer, the
// reward video reported as watched, and the lines ad calls write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "Classes/LumJni.h"
#include "Classes/Notifications.h"
#include "RecordingHost.h"
#include "engine/base/RefPtr.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "support/HeadlessDirector.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

using jnitest::BridgeCapture;
using jnitest::inChildProcess;
// Made in the test process before a child is forked and removed by it
// afterwards: a child leaves with _exit and runs no destructors.
using ScratchDir = engine::testing::TempDir;

namespace {

LumJni* bridge() { return LumJni::getInstance(); }

// In a child about to start the JVM: the pictures folder (not made yet), a
// PATH holding only `bin`, and the child's stderr (where the host writes) in
// a file.
void prepareDesktop(const ScratchDir& scratch) {
    ::setenv("XDG_PICTURES_DIR", (scratch / "home/Pictures").c_str(), 1);
    std::filesystem::create_directories(scratch / "bin");
    ::setenv("PATH", (scratch / "bin").c_str(), 1);
    std::filesystem::create_directories(scratch / "data");
    int err = ::open((scratch / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(err, 0);
    ::dup2(err, 2);
    ::close(err);
}

bool startDesktopHost(const ScratchDir& scratch) {
    bool loaded = LumJni::loadHost(MENDORA_HOST_JAR, scratch / "data");
    EXPECT_TRUE(loaded) << "cannot load the desktop host from " << MENDORA_HOST_JAR;
    return loaded;
}

// A stand-in mail composer that writes its arguments, one a line, to `out`.
void installFakeComposer(const ScratchDir& scratch, const std::string& out) {
    std::string script =
        scratch.write("bin/xdg-email", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + out + ".part' && /bin/mv '" +
                                           out + ".part' '" + out + "'\n");
    ::chmod(script.c_str(), 0755);
}

// The composer runs on its own: wait (bounded) until it has written.
std::string waitForFile(const std::string& path) {
    for (int i = 0; i < 1000 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool hasLine(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

const std::regex kPhotoName(R"(photo-\d{8}-\d{6}(-\d+)?\.png)");

}  // namespace

TEST(DesktopHost, NamesEachPhotoFreshlyInsideTheWritableFolder) {
    ScratchDir scratch;
    ASSERT_FALSE(scratch.path().empty());
    inChildProcess([&] {
        prepareDesktop(scratch);
        ASSERT_TRUE(startDesktopHost(scratch));
        std::string first = bridge()->getCaptureImgPath();
        EXPECT_TRUE(std::regex_match(first, kPhotoName)) << first;
        EXPECT_TRUE(engine::FileUtils::isSafeRelativeName(first)) << first;
        // The same name while no photo took it (unless the clock moved on to
        // the next second between the calls); a new one once it is saved.
        std::string again = bridge()->getCaptureImgPath();
        if (again != first) {
            EXPECT_TRUE(std::regex_match(again, kPhotoName)) << again;
            EXPECT_GT(again, first) << "a name without a photo changed within its second";
            EXPECT_EQ(again.find('-', 15), std::string::npos) << "a free name got a number: " << again;
        }
        scratch.write("data/" + first, "png bytes");
        std::string second = bridge()->getCaptureImgPath();
        EXPECT_TRUE(std::regex_match(second, kPhotoName)) << second;
        EXPECT_NE(second, first);
    });
}

TEST(DesktopHost, AnswersLikeADesktop) {
    ScratchDir scratch;
    inChildProcess([&] {
        prepareDesktop(scratch);
        ASSERT_TRUE(startDesktopHost(scratch));
        BridgeCapture capture;
        EXPECT_TRUE(bridge()->canPlayVideo());
        EXPECT_TRUE(bridge()->isrequestEmail());
        EXPECT_FALSE(bridge()->IsNativeWithPop());
        EXPECT_FALSE(bridge()->CanShowOptAD());
        EXPECT_FALSE(bridge()->HaveNativeAd());
        EXPECT_FALSE(bridge()->HaveDevAd());
        for (const auto& line : capture.takeHostTrace())
            EXPECT_NE(line.find(" found"), std::string::npos) << line;

        // Ad calls write one line each, and so do share, rate and the parents'
        // mail with nothing configured; the store page writes nothing.
        bridge()->showBannerAD();
        bridge()->hideBannerAD();
        bridge()->showOptAD(10, 20, 100, 50);
        bridge()->showPopADBegin(false);
        bridge()->ShowNativeAd();
        bridge()->ShowNativeAdForLoading();
        bridge()->ClickDevAd();
        bridge()->showOnLoadAd();
        bridge()->hideOptAD();
        bridge()->ExitAD();
        bridge()->More();
        bridge()->share();
        bridge()->comment();
        bridge()->showParentsMail();
        std::fflush(stderr);
        EXPECT_EQ(scratch.read("stderr.txt"),
                  "host: showBannerAD\nhost: hideBannerAD\nhost: showOptAD 10 20 100 50\n"
                  "host: showPAUSEAdBegin\nhost: showNativeAd\nhost: showNativeAdForLoading\n"
                  "host: devAdClick\nhost: showOnLoadAds\nhost: hideOptAD\nhost: ExitAD\n"
                  "host: share: no share.url in mendora-host.properties; nothing opened\n"
                  "host: rate: no rate.url in mendora-host.properties; nothing opened\n"
                  "host: parents' mail: no parents.mail in mendora-host.properties; nothing opened\n");
        for (const auto& line : capture.takeHostTrace())
            EXPECT_NE(line.find(" found"), std::string::npos) << line;
    });
}

TEST(DesktopHost, RewardVideoCountsAsWatchedAtOnce) {
    ScratchDir scratch;
    inChildProcess([&] {
        prepareDesktop(scratch);
        ASSERT_TRUE(startDesktopHost(scratch));
        engine::test::HeadlessDirector director;
        int posts = 0;
        bool loopRanDuringPost = false;
        struct Target : engine::Ref {};
        auto target = engine::RefPtr<Target>::adopt(new Target);
        engine::NotificationCenter::getInstance()->addObserver(
            target.get(),
            [&](engine::Ref*) {
                ++posts;
                loopRanDuringPost = director.director()->isAnimationRunning();
            },
            notify::kFinishWatchVideo);

        bridge()->playVideo();
        EXPECT_EQ(posts, 1);
        EXPECT_FALSE(loopRanDuringPost);
        EXPECT_TRUE(director.director()->isAnimationRunning());
        engine::NotificationCenter::getInstance()->removeAllObservers(target.get());
    });
}

TEST(DesktopHost, CopiesThePhotoIntoThePicturesFolder) {
    ScratchDir scratch;
    inChildProcess([&] {
        prepareDesktop(scratch);
        ASSERT_TRUE(startDesktopHost(scratch));
        std::string name = bridge()->getCaptureImgPath();
        scratch.write("data/" + name, "the photo");
        std::string base = name.substr(0, name.size() - 4);

        // The pictures folder is made when missing.
        bridge()->FlushCapturePicture(name.c_str());
        EXPECT_EQ(scratch.read("home/Pictures/" + name), "the photo");

        // A picture already there under that name is kept.
        scratch.write("home/Pictures/" + name, "the user's own picture");
        bridge()->FlushCapturePicture(name.c_str());
        EXPECT_EQ(scratch.read("home/Pictures/" + name), "the user's own picture");
        EXPECT_EQ(scratch.read("home/Pictures/" + base + "-2.png"), "the photo");

        // Names that do not stand for a photo in the writable folder copy nothing.
        scratch.write("outside.png", "not a photo");
        scratch.write("data/sub/inner.png", "deeper");
        std::filesystem::create_symlink(scratch / "outside.png", scratch / "data/link.png");
        std::size_t before = 2;
        for (const char* bad :
             {"../outside.png", "sub/../../outside.png", "", "missing.png", "sub", "link.png"})
            bridge()->FlushCapturePicture(bad);
        bridge()->FlushCapturePicture(nullptr);
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(scratch / "home/Pictures"))
            ++files;
        EXPECT_EQ(files, before);
        std::fflush(stderr);
        std::string err = scratch.read("stderr.txt");
        EXPECT_NE(err.find("\"../outside.png\" leaves the writable folder"), std::string::npos) << err;
        EXPECT_NE(err.find("no photo at " + (scratch / "data/missing.png")), std::string::npos) << err;
        EXPECT_NE(err.find("link.png links out of the writable folder"), std::string::npos) << err;

        // A photo in a sub-folder of the writable folder is fine.
        bridge()->FlushCapturePicture("sub/inner.png");
        EXPECT_EQ(scratch.read("home/Pictures/inner.png"), "deeper");
    });
}

// A link named like the photo in the pictures folder (pointing nowhere, or
// at a file) is a name taken: the photo gets the next free one and the link's
// target is not touched. A relative XDG_PICTURES_DIR counts as unset.
TEST(DesktopHost, PicksAFreeNameThroughLinksAndIgnoresARelativePicturesFolder) {
    ScratchDir scratch;
    inChildProcess([&] {
        prepareDesktop(scratch);
        ASSERT_TRUE(startDesktopHost(scratch));
        std::string name = bridge()->getCaptureImgPath();
        std::string base = name.substr(0, name.size() - 4);
        scratch.write("data/" + name, "the photo");
        std::filesystem::create_directories(scratch / "home/Pictures");
        std::filesystem::create_symlink(scratch / "nowhere.png", scratch / ("home/Pictures/" + name));
        scratch.write("elsewhere.png", "someone's file");
        std::filesystem::create_symlink(scratch / "elsewhere.png",
                                        scratch / ("home/Pictures/" + base + "-2.png"));

        bridge()->FlushCapturePicture(name.c_str());
        EXPECT_EQ(scratch.read("home/Pictures/" + base + "-3.png"), "the photo");
        EXPECT_FALSE(std::filesystem::exists(scratch / "nowhere.png"));
        EXPECT_EQ(scratch.read("elsewhere.png"), "someone's file");

        std::fflush(stderr);
        EXPECT_EQ(scratch.read("stderr.txt").find("FileAlreadyExistsException"), std::string::npos);
    });

    // The host reads its environment once, as it starts: a fresh one. $HOME
    // is pointed into the scratch folder (the JVM's own idea of the home
    // elsewhere), and so is the current folder, where a relative pictures
    // folder must not be made.
    ScratchDir again;
    inChildProcess([&] {
        prepareDesktop(again);
        ::setenv("XDG_PICTURES_DIR", "Relative/Pictures", 1);
        ::setenv("HOME", (again / "home").c_str(), 1);
        ::setenv("JAVA_TOOL_OPTIONS", ("-Duser.home=" + (again / "not-home")).c_str(), 1);
        ASSERT_EQ(::chdir(again.path().c_str()), 0);
        ASSERT_TRUE(startDesktopHost(again));
        std::string name = bridge()->getCaptureImgPath();
        again.write("data/" + name, "the photo");
        bridge()->FlushCapturePicture(name.c_str());
        std::fflush(stderr);
        std::string err = again.read("stderr.txt");
        EXPECT_FALSE(std::filesystem::exists(again / "Relative"));
        EXPECT_EQ(again.read("home/Pictures/" + name), "the photo");
        EXPECT_NE(err.find("ignoring XDG_PICTURES_DIR \"Relative/Pictures\": not an absolute path"),
                  std::string::npos)
            << err;
    });
}

TEST(DesktopHost, MailsThePhotoThroughTheDesktopsComposer) {
    ScratchDir scratch;
    inChildProcess([&] {
        prepareDesktop(scratch);
        std::string out = scratch / "composer-args.txt";
        installFakeComposer(scratch, out);
        ASSERT_TRUE(startDesktopHost(scratch));
        std::string name = bridge()->getCaptureImgPath();
        scratch.write("data/" + name, "the photo");

        bridge()->shareToEmail(name.c_str());
        EXPECT_EQ(waitForFile(out), "--attach\n" + (scratch / "data/") + name + "\n");

        // Without a composer the host says where the photo is.
        std::filesystem::remove(scratch / "bin/xdg-email");
        bridge()->shareToEmail(name.c_str());
        // A name outside the writable folder never reaches a composer.
        bridge()->shareToEmail("../composer-args.txt");
        std::fflush(stderr);
        std::string err = scratch.read("stderr.txt");
        EXPECT_TRUE(hasLine(err, "host: no mail composer (xdg-email) on this desktop; the photo is at " +
                                     (scratch / "data/") + name))
            << err;
        EXPECT_NE(
            err.find("sendEmail: \"../composer-args.txt\" is not a photo of the game; nothing attached"),
            std::string::npos)
            << err;
    });
}

// A stand-in for a desktop helper (xdg-open, xdg-email) that appends its
// arguments, one a line, to `out`.
static void installRecorder(const ScratchDir& scratch, const std::string& program, const std::string& out) {
    std::string script =
        scratch.write("bin/" + program, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + out + "'\n");
    ::chmod(script.c_str(), 0755);
}

// The recorder runs on its own: wait (bounded) until it wrote `lines` lines.
static std::string waitForLines(const std::string& path, size_t lines) {
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
        if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return text;
}

TEST(DesktopHost, ShareRateAndParentsMailOpenTheConfiguredAddresses) {
    ScratchDir scratch;
    inChildProcess([&] {
        prepareDesktop(scratch);
        std::string opened = scratch / "opened.txt";
        installRecorder(scratch, "xdg-open", opened);
        installRecorder(scratch, "xdg-email", opened);
        scratch.write("data/mendora-host.properties",
                      "share.url = https://example.org/mendora\n"
                      "rate.url=https://example.org/rate?id=1\n"
                      "parents.mail=parents@example.org\n");
        ASSERT_TRUE(startDesktopHost(scratch));
        bridge()->share();
        EXPECT_EQ(waitForLines(opened, 1), "https://example.org/mendora\n");
        bridge()->comment();
        EXPECT_EQ(waitForLines(opened, 2), "https://example.org/mendora\nhttps://example.org/rate?id=1\n");
        bridge()->showParentsMail();
        EXPECT_EQ(waitForLines(opened, 3),
                  "https://example.org/mendora\nhttps://example.org/rate?id=1\nmailto:parents@example.org\n");
    });
}

TEST(DesktopHost, SaysWhyNothingOpensWhenUnsetUnsafeOrWithoutAHelper) {
    ScratchDir scratch;
    inChildProcess([&] {
        prepareDesktop(scratch);
        // Only web pages go to xdg-open, and nothing that reads as an option.
        scratch.write("data/mendora-host.properties",
                      "share.url=file:///etc/passwd\n"
                      "parents.mail=-x@example.org\n");
        ASSERT_TRUE(startDesktopHost(scratch));
        bridge()->share();
        bridge()->comment();
        bridge()->showParentsMail();
        scratch.write("data/mendora-host.properties", "rate.url=https://example.org/rate\n");
        bridge()->comment();
        std::fflush(stderr);
        std::string err = scratch.read("stderr.txt");
        EXPECT_TRUE(hasLine(err,
                            "host: share: share.url \"file:///etc/passwd\" is not an http or https address; "
                            "nothing opened"))
            << err;
        EXPECT_TRUE(hasLine(err, "host: rate: no rate.url in mendora-host.properties; nothing opened"))
            << err;
        EXPECT_TRUE(hasLine(err,
                            "host: parents' mail: \"-x@example.org\" in mendora-host.properties is not a "
                            "mail address; nothing opened"))
            << err;
        EXPECT_TRUE(hasLine(err,
                            "host: rate: xdg-open is not on this desktop's PATH; https://example.org/rate "
                            "not opened"))
            << err;
    });
}

namespace {

// The files of a folder by name, "" when it cannot be read.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// A pictures folder with no room for the photo: nothing is left there (no
// part of the photo under any name), the game hears the photo is not in the
// album, and the next start, with room, copies the photo waiting in the data
// folder; the start after that copies nothing again.
TEST(DesktopHost, APhotoThatFindsNoRoomIsCopiedAtTheNextStart) {
    ScratchDir scratch;
    engine::testing::SmallDisk disk(64 * 1024);
    if (!disk.available()) GTEST_SKIP() << disk.why();
    const std::string photo(256 * 1024, 'p');
    inChildProcess([&] {
        prepareDesktop(scratch);
        ::setenv("XDG_PICTURES_DIR", disk.path().c_str(), 1);
        ASSERT_TRUE(startDesktopHost(scratch));
        std::string name = bridge()->getCaptureImgPath();
        scratch.write("data/" + name, photo);
        scratch.write("name.txt", name);
        bridge()->FlushCapturePicture(name.c_str());
        EXPECT_FALSE(bridge()->isPhotoInAlbum(name.c_str()));
        EXPECT_EQ(namesIn(disk.path()), std::vector<std::string>{});
        std::fflush(stderr);
        std::string err = scratch.read("stderr.txt");
        EXPECT_NE(err.find("cannot copy the photo " + (scratch / "data/") + name), std::string::npos) << err;
    });
    const std::string name = scratch.read("name.txt");
    ASSERT_FALSE(name.empty());
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "the next start" : "the start after it");
        inChildProcess([&] {
            prepareDesktop(scratch);
            ASSERT_TRUE(startDesktopHost(scratch));
            EXPECT_TRUE(bridge()->isPhotoInAlbum(name.c_str()));
            EXPECT_EQ(namesIn(scratch / "home/Pictures"), std::vector<std::string>{name});
            EXPECT_EQ(scratch.read("home/Pictures/" + name), photo);
        });
    }
    EXPECT_EQ(scratch.read("data/photos-in-album.txt"), name + "\n");
}

// Killed while it copies, at any moment: the pictures folder holds the whole
// photo under its name or nothing under it, and the next start removes the
// hidden part-copy a kill left.
TEST(DesktopHost, AKillDuringTheCopyNeverLeavesABrokenPhoto) {
    ScratchDir scratch;
    const std::string name = "photo-20270101-120000.png";
    std::string photo(48 << 20, '\0');
    for (size_t i = 0; i < photo.size(); ++i) photo[i] = static_cast<char>(i * 2654435761u >> 24);
    scratch.write("data/" + name, photo);
    // Noted as copied, so a start leaves it be: only the explicit copy runs.
    scratch.write("data/photos-in-album.txt", name + "\n");
    int leftParts = 0;
    for (int delayMs : {0, 2, 5, 10, 20, 40, 80}) {
        SCOPED_TRACE("killed " + std::to_string(delayMs) + " ms into the copy");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            prepareDesktop(scratch);
            if (!LumJni::loadHost(MENDORA_HOST_JAR, scratch / "data")) ::_exit(3);
            bridge()->isPhotoInAlbum(name.c_str());  // the host is loaded and started
            char go = 1;
            if (::write(ready[1], &go, 1) != 1) ::_exit(4);
            bridge()->FlushCapturePicture(name.c_str());
            ::_exit(0);
        }
        ::close(ready[1]);
        char go = 0;
        ASSERT_EQ(::read(ready[0], &go, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        for (const std::string& file : namesIn(scratch / "home/Pictures")) {
            if (file.rfind(".mendora-", 0) == 0) {
                ++leftParts;
                continue;
            }
            EXPECT_EQ(scratch.read("home/Pictures/" + file).size(), photo.size()) << file;
            EXPECT_TRUE(scratch.read("home/Pictures/" + file) == photo) << file << " is not the whole photo";
        }
    }
    RecordProperty("part_copies_left_by_kills", leftParts);
    inChildProcess([&] {
        prepareDesktop(scratch);
        ASSERT_TRUE(startDesktopHost(scratch));
        bridge()->isPhotoInAlbum(name.c_str());
        for (const std::string& file : namesIn(scratch / "home/Pictures"))
            EXPECT_NE(file.rfind(".mendora-", 0), 0u) << file << " was left";
    });
}

// The parents' mail opens a draft to a bare address and nothing else: no
// attachment, copy or composer option comes from the setting. The photo mail
// attaches photos the host named, never another file of the data folder.
TEST(DesktopHost, TheParentsMailTakesOnlyABareAddressAndThePhotoMailOnlyAPhoto) {
    ScratchDir scratch;
    inChildProcess([&] {
        prepareDesktop(scratch);
        std::string opened = scratch / "opened.txt";
        installRecorder(scratch, "xdg-email", opened);
        ASSERT_TRUE(startDesktopHost(scratch));
        const char* refused[] = {
            "mailto:parent@example.com?attach=/etc/shadow&cc=stranger@example.net",
            "parent@example.com?attach=/etc/shadow",
            "parent@example.com&cc=stranger@example.net",
            "parent @example.com",
            "-parent@example.com",
            "--attach=/etc/shadow@example.com",
            "parent@-example.com",
            "parent",
        };
        for (const char* address : refused) {
            scratch.write("data/mendora-host.properties", std::string("parents.mail=") + address + "\n");
            bridge()->showParentsMail();
        }
        scratch.write("data/mendora-host.properties", "parents.mail = mum.and+dad@mail.example.org\n");
        bridge()->showParentsMail();
        EXPECT_EQ(waitForLines(opened, 1), "mailto:mum.and+dad@mail.example.org\n");

        scratch.write("data/UserDefault.sqlite", "the settings");
        bridge()->shareToEmail("UserDefault.sqlite");
        bridge()->shareToEmail("mendora-host.properties");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(scratch.read("opened.txt"), "mailto:mum.and+dad@mail.example.org\n");
        std::fflush(stderr);
        std::string err = scratch.read("stderr.txt");
        for (const char* address : refused)
            EXPECT_NE(
                err.find(std::string("\"") + address + "\" in mendora-host.properties is not a mail address"),
                std::string::npos)
                << address << "\n"
                << err;
        EXPECT_NE(err.find("sendEmail: \"UserDefault.sqlite\" is not a photo of the game"), std::string::npos)
            << err;
    });
}

// Where photos go when XDG_PICTURES_DIR is not set: the folder the desktop's
// xdg-user-dir names, else user-dirs.dirs, else $HOME/Pictures, never the
// JVM's idea of the home. A file where the folder should be is said to be
// one, and nothing is copied.
TEST(DesktopHost, FindsThePicturesFolderAsTheDesktopNamesIt) {
    struct Case {
        const char* name;
        const char* userDir;   // what a stand-in xdg-user-dir prints; nullptr: none on PATH
        const char* dirsFile;  // the content of $HOME/.config/user-dirs.dirs; nullptr: none
        const char* expected;  // under the scratch folder
    };
    const Case cases[] = {
        {"xdg-user-dir", "@/desk/Bilder", nullptr, "desk/Bilder"},
        {"xdg-user-dir answers the bare home", "@/home", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", "home/Fotos"},
        {"user-dirs.dirs, absolute", nullptr, "# written by the desktop\nXDG_PICTURES_DIR=\"@/abs/Images\"\n",
         "abs/Images"},
        {"nothing named", nullptr, nullptr, "home/Pictures"},
        {"a relative answer", "Relative/Pictures", nullptr, "home/Pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir scratch;
        auto here = [&](const std::string& text) {
            std::string out = text;
            for (size_t at; (at = out.find('@')) != std::string::npos;) out.replace(at, 1, scratch.path());
            return out;
        };
        inChildProcess([&] {
            prepareDesktop(scratch);
            ::unsetenv("XDG_PICTURES_DIR");
            ::unsetenv("XDG_CONFIG_HOME");
            ::setenv("HOME", (scratch / "home").c_str(), 1);
            ::setenv("JAVA_TOOL_OPTIONS", ("-Duser.home=" + (scratch / "not-home")).c_str(), 1);
            ASSERT_EQ(::chdir(scratch.path().c_str()), 0);
            if (c.userDir) {
                std::string tool =
                    scratch.write("bin/xdg-user-dir", "#!/bin/sh\necho '" + here(c.userDir) + "'\n");
                ::chmod(tool.c_str(), 0755);
            }
            if (c.dirsFile) scratch.write("home/.config/user-dirs.dirs", here(c.dirsFile));
            ASSERT_TRUE(startDesktopHost(scratch));
            std::string name = bridge()->getCaptureImgPath();
            scratch.write("data/" + name, "the photo");
            bridge()->FlushCapturePicture(name.c_str());
            EXPECT_EQ(scratch.read(std::string(c.expected) + "/" + name), "the photo");
            EXPECT_TRUE(bridge()->isPhotoInAlbum(name.c_str()));
            EXPECT_FALSE(std::filesystem::exists(scratch / "not-home"));
            EXPECT_FALSE(std::filesystem::exists(scratch / "Relative"));
        });
    }

    ScratchDir scratch;
    inChildProcess([&] {
        prepareDesktop(scratch);
        scratch.write("a-file", "not a folder");
        ::setenv("XDG_PICTURES_DIR", (scratch / "a-file").c_str(), 1);
        ASSERT_TRUE(startDesktopHost(scratch));
        std::string name = bridge()->getCaptureImgPath();
        scratch.write("data/" + name, "the photo");
        bridge()->FlushCapturePicture(name.c_str());
        EXPECT_FALSE(bridge()->isPhotoInAlbum(name.c_str()));
        EXPECT_EQ(scratch.read("a-file"), "not a folder");
        std::fflush(stderr);
        std::string err = scratch.read("stderr.txt");
        EXPECT_NE(err.find("the pictures folder " + (scratch / "a-file") + " is not a folder"),
                  std::string::npos)
            << err;
    });
}
