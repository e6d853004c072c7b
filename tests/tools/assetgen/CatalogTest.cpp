#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tools/assetgen/Builder.h"
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/Packer.h"
#include "tools/contentcheck/GameNames.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

const Catalog& full() {
    static const Catalog c = Catalog::full();
    return c;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool makes(const std::string& name) {
    if (full().findPicture(name)) return true;
    for (const SoundDef& s : full().sounds())
        if (s.path == name) return true;
    for (const std::string& sheet : full().sheets())
        if (sheet == name) return true;
    return false;
}

TEST(Catalog, IsSoundAndMatchesTheCommittedList) {
    EXPECT_TRUE(full().problems().empty()) << full().problems().front();
    EXPECT_EQ(readFile(fs::path(MENDORA_SOURCE_DIR) / "tools/assetgen/frames.txt"), full().listing())
        << "run assetgen --list > tools/assetgen/frames.txt";
}

TEST(Catalog, FindsProblemsInABadCatalogue) {
    Catalog c;
    c.picture("Picture/a.plist", "same.png", 10, 10, [](Canvas&) {});
    c.picture("Picture/b.plist", "same.png", 10, 10, [](Canvas&) {});
    c.picture("Picture/a.plist", "flat.png", 10, 0, [](Canvas&) {});
    c.picture("Picture/a.plist", "blank.png", 10, 10, nullptr);
    c.sound("Sound/x.ogg", nullptr);
    std::vector<std::string> p = c.problems();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_NE(p[0].find("same.png"), std::string::npos);
    EXPECT_NE(p[1].find("flat.png"), std::string::npos);
    EXPECT_NE(p[2].find("blank.png"), std::string::npos);
    EXPECT_NE(p[3].find("Sound/x.ogg"), std::string::npos);
}

// The names the game's code asks for itself (the configuration names the rest).
TEST(Catalog, MakesEveryPictureAndSoundTheGameAsksForByName) {
    std::vector<std::string> names = {"Picture/background.plist",
                                      "logo.jpg",
                                      "game_bg.png",
                                      "bg_front.png",
                                      "black_bg.png",
                                      "xueban_di.jpg",
                                      "ui_loading_bg.png",
                                      "chuangketie_bg_01.png",
                                      "clean_brush.png",
                                      "pen_brush_1.png",
                                      "photos_logo.png",
                                      "xingxingbiaoshi.png",
                                      "Ani_jiantou.png",
                                      "Ani_item_yaogao_02.png",
                                      "yaogao.png",
                                      "zhijia.png",
                                      "mao1.png",
                                      "mao2.png",
                                      "mao3.png",
                                      "video_icon.png",
                                      "btn_free_1.png"};
    for (int i = 1; i <= 9; ++i) {
        std::string n = "0" + std::to_string(i);
        for (const char* p : {"chuangketie_", "shabubao_xiao_", "zhuangshiwu_", "tuan_"})
            names.push_back(p + n + ".png");
    }
    for (int i = 1; i <= 5; ++i) names.push_back("yaogao_tumo_0" + std::to_string(i) + ".png");
    for (int i = 1; i <= 6; ++i) names.push_back("xiaoduye0" + std::to_string(i) + ".png");
    for (const auto& sound : contentcheck::GameNames::sounds()) names.push_back(sound.path);
    for (const std::string& n : names) EXPECT_TRUE(makes(n)) << n;
}

// Every picture or sheet the hand-written content names must be drawn here
// or be a file of the hand-written content itself.
TEST(Catalog, MakesEveryPictureTheHandWrittenContentNames) {
    fs::path assets = fs::path(MENDORA_SOURCE_DIR) / "assets";
    if (!fs::exists(assets)) GTEST_SKIP() << "no hand-written content yet";
    std::regex quoted("[\">]([A-Za-z0-9_./-]+\\.(png|jpg|plist))[\"<]");
    std::set<std::string> missing;
    int checked = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(assets)) {
        std::string ext = e.path().extension().string();
        if (ext != ".json" && ext != ".ExportJson" && ext != ".plist") continue;
        std::string text = readFile(e.path());
        for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it) {
            std::string name = (*it)[1];
            ++checked;
            bool handWritten = fs::exists(assets / name) || fs::exists(e.path().parent_path() / name);
            bool fromFolder = name.find('/') == std::string::npos &&
                              makes(e.path().parent_path().filename().string() + "/" + name);
            if (!handWritten && !fromFolder && !makes(name))
                missing.insert(name + " (named in " + fs::relative(e.path(), assets).string() + ")");
        }
    }
    EXPECT_GT(checked, 0);
    for (const std::string& m : missing) ADD_FAILURE() << "not drawn: " << m;
}

TEST(Catalog, EverySheetFitsTheLargestPicture) {
    for (const std::string& sheet : full().sheets()) {
        std::vector<PackItem> items;
        for (const PictureDef* p : full().framesOf(sheet)) items.push_back({p->width, p->height});
        int w = 0, h = 0;
        EXPECT_TRUE(Packer::pack(items, Builder::kMaxSheetSide, Builder::kPadding, w, h)) << sheet;
    }
}

TEST(Catalog, ButtonsAreBigEnoughForSmallFingers) {
    for (const PictureDef& p : full().pictures())
        if (p.name.rfind("btn_", 0) == 0) {
            EXPECT_GE(p.width, 88) << p.name;
            EXPECT_GE(p.height, 88) << p.name;
        }
}

TEST(Catalog, DrawsTheSamePicturesAndSoundsEveryTime) {
    for (const char* name : {"game_bg.png", "monster_germ_1.png", "role3_hand.png", "tips_spray.png"}) {
        const PictureDef* p = full().findPicture(name);
        ASSERT_NE(p, nullptr) << name;
        Surface a = Builder::draw(*p), b = Builder::draw(*p);
        size_t bytes = size_t(cairo_image_surface_get_stride(a.get())) * p->height;
        EXPECT_EQ(
            std::memcmp(cairo_image_surface_get_data(a.get()), cairo_image_surface_get_data(b.get()), bytes),
            0)
            << name;
    }
    for (const SoundDef& s : full().sounds())
        if (s.path.find("huanhu") != std::string::npos) {
            EXPECT_EQ(s.synth().samples, s.synth().samples);
        }
}

TEST(Catalog, TunesLoopForEightToSixteenSecondsAndEffectsAreShort) {
    for (const SoundDef& s : full().sounds()) {
        Sound sound = s.synth();
        double seconds = double(sound.samples.size()) / sound.channels / sound.rate;
        bool tune =
            s.path.find("bg.ogg") != std::string::npos || s.path.find("music-play") != std::string::npos;
        if (tune) {
            EXPECT_GE(seconds, 8.0) << s.path;
            EXPECT_LE(seconds, 16.0) << s.path;
        } else {
            EXPECT_GT(seconds, 0.05) << s.path;
            EXPECT_LE(seconds, 2.5) << s.path;
        }
        float peak = 0;
        for (float v : sound.samples) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.3f) << s.path << " is nearly silent";
        EXPECT_LE(peak, 1.0f) << s.path << " clips";
    }
}

}  // namespace
}  // namespace assetgen
