/*
 * Checks a catalogue of drawn pictures and synthesised sounds as a whole: its consistency, the
 * names the game and its content ask for, the sizes of sheets and buttons, and what the drawing
 * and synthesis code yields. Most tests read one shared constant catalogue, built on first use,
 * while the tests of faulty entries fill small ones of their own. Pictures go from their
 * definition through Builder::draw to cairo surfaces whose pixels are compared; sounds are
 * synthesised and their samples measured. Two tests also read files from the source tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tools/assetgen/Builder.h"
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/Packer.h"
#include "tools/contentcheck/GameNames.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

// The static local is built on the first call and lives until the program ends, so a test can hold
// references into it without building the catalogue again.
const Catalog& full() {
    static const Catalog c = Catalog::full();
    return c;
}

// Binary mode keeps line ends as they are on disk, which matters where the text is compared
// exactly. A file that cannot be opened gives an empty string, not an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Needs a 32-bit image surface and a position inside it; neither is checked. The row is found in
// bytes, since cairo may make the stride longer than the width times four, and only then is it
// read as pixels.
uint32_t pixelOf(cairo_surface_t* s, int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(s) + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// A picture goes by its own name, a sound by its path and a sheet by the name it is listed under,
// such as Picture/background.plist. All three are tried, so callers need not know which kind a
// name is.
bool makes(const std::string& name) {
    if (full().findPicture(name)) return true;
    for (const SoundDef& s : full().sounds())
        if (s.path == name) return true;
    for (const std::string& sheet : full().sheets())
        if (sheet == name) return true;
    return false;
}

TEST(Catalog, IsSoundAndMatchesTheCommittedList) {
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(full().problems().empty()) << full().problems().front();
    // The whole text must be equal, so a change that alters the listing also needs the committed
    // file written again.
    EXPECT_EQ(readFile(fs::path(MENDORA_SOURCE_DIR) / "tools/assetgen/frames.txt"), full().listing())
        << "run assetgen --list > tools/assetgen/frames.txt";
}

// The first picture is good and each later entry brings one fault: a name already used in another
// sheet, a height of 0, no drawing function and no synth function. The duplicate shows that
// picture names must be unique across sheets, not just within one.
TEST(Catalog, FindsProblemsInABadCatalogue) {
    Catalog c;
    c.picture("Picture/a.plist", "same.png", 10, 10, [](Canvas&) {});
    c.picture("Picture/b.plist", "same.png", 10, 10, [](Canvas&) {});
    c.picture("Picture/a.plist", "flat.png", 10, 0, [](Canvas&) {});
    c.picture("Picture/a.plist", "blank.png", 10, 10, nullptr);
    c.sound("Sound/x.ogg", nullptr);
    std::vector<std::string> p = c.problems();
    // Stops here on a wrong count, as the lines below index up to p[3].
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
    // Two-digit numbers 01 to 09 for four prefixes give 36 names, from chuangketie_01.png to
    // tuan_09.png.
    for (int i = 1; i <= 9; ++i) {
        std::string n = "0" + std::to_string(i);
        for (const char* p : {"chuangketie_", "shabubao_xiao_", "zhuangshiwu_", "tuan_"})
            names.push_back(p + n + ".png");
    }
    for (int i = 1; i <= 5; ++i) names.push_back("yaogao_tumo_0" + std::to_string(i) + ".png");
    for (int i = 1; i <= 6; ++i) names.push_back("xiaoduye0" + std::to_string(i) + ".png");
    // Taken from the content checker's own list, so a sound added there is required here too.
    for (const auto& sound : contentcheck::GameNames::sounds()) names.push_back(sound.path);
    for (const std::string& n : names) EXPECT_TRUE(makes(n)) << n;
}

// Every picture or sheet the hand-written content names must be drawn here
// or be a file of the hand-written content itself.
TEST(Catalog, MakesEveryPictureTheHandWrittenContentNames) {
    fs::path assets = fs::path(MENDORA_SOURCE_DIR) / "assets";
    if (!fs::exists(assets)) GTEST_SKIP() << "no hand-written content yet";
    // A name counts when it stands between quotes, as in JSON, or between tags, as in a plist's
    // XML. Group 1 is the whole name with any folders; names with characters outside the class,
    // such as spaces, are not matched.
    std::regex quoted("[\">]([A-Za-z0-9_./-]+\\.(png|jpg|plist))[\"<]");
    // A set reports a name once per file that holds it, and in sorted order whatever order the
    // directory is walked in.
    std::set<std::string> missing;
    int checked = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(assets)) {
        std::string ext = e.path().extension().string();
        if (ext != ".json" && ext != ".ExportJson" && ext != ".plist") continue;
        std::string text = readFile(e.path());
        // The matches refer into text, so it must outlive the iterator.
        for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it) {
            std::string name = (*it)[1];
            ++checked;
            // A path may be meant from the assets root or from the folder of the file that names
            // it.
            bool handWritten = fs::exists(assets / name) || fs::exists(e.path().parent_path() / name);
            // A bare name is also tried with the naming file's folder in front: a.plist named by a
            // file in Picture is looked up as Picture/a.plist, the form sheets are listed under.
            bool fromFolder = name.find('/') == std::string::npos &&
                              makes(e.path().parent_path().filename().string() + "/" + name);
            if (!handWritten && !fromFolder && !makes(name))
                missing.insert(name + " (named in " + fs::relative(e.path(), assets).string() + ")");
        }
    }
    // Without this the test would pass if the pattern or the extensions stopped matching anything.
    EXPECT_GT(checked, 0);
    for (const std::string& m : missing) ADD_FAILURE() << "not drawn: " << m;
}

// Packs from the sizes alone, without drawing. A sliced picture counts here with the size it is
// shown at, not the size it is drawn at.
TEST(Catalog, EverySheetFitsTheLargestPicture) {
    for (const std::string& sheet : full().sheets()) {
        std::vector<PackItem> items;
        for (const PictureDef* p : full().framesOf(sheet)) items.push_back({p->width, p->height});
        int w = 0, h = 0;
        EXPECT_TRUE(Packer::pack(items, Builder::kMaxSheetSide, Builder::kPadding, w, h)) << sheet;
    }
}

// Each case has a single slicing fault in an otherwise complete entry, so exactly one problem is
// expected, naming both the picture and the reason.
TEST(Catalog, FindsSlicedPicturesThatCannotBeSliced) {
    struct Case {
        const char* name;
        std::string sheet;
        Slices slices;
        int width, height;
        const char* problem;
    };
    Slices noMiddle;
    noMiddle.left = noMiddle.right = noMiddle.top = noMiddle.bottom = 4;
    noMiddle.middleWidth = 0;
    // The two caps alone take 30 + 30 = 60 texels, more than the 40 the picture is shown at.
    Slices big;
    big.left = big.right = 30;
    const Case cases[] = {
        {"standalone", "", Slices{}, 40, 40, "no sheet frame"},
        {"no middle", "Picture/a.plist", noMiddle, 40, 40, "without a middle"},
        {"bigger than shown", "Picture/a.plist", big, 40, 40, "bigger than itself"},
    };
    for (const Case& c : cases) {
        Catalog catalog;
        catalog.slicedPicture(c.sheet, "panel.png", c.width, c.height, c.slices, [](Canvas&) {});
        std::vector<std::string> p = catalog.problems();
        ASSERT_EQ(p.size(), 1u) << c.name;
        EXPECT_NE(p[0].find("panel.png"), std::string::npos) << c.name;
        EXPECT_NE(p[0].find(c.problem), std::string::npos) << c.name << ": " << p[0];
    }
}

TEST(Catalog, SlicesMapTheSmallPictureOntoTheFullOneAsTheEngineStretchesIt) {
    // 10 | 2 | 6 texels shown 100 long: the middle's texel centres (10.5,
    // 11.5) go to the ends of the stretched middle (10, 94).
    Slices s;
    s.left = 10, s.right = 6;
    struct Case {
        double source, full;
    };
    // Caps keep their distance to their own edge, so 15, which is 3 from the end of 18, goes to
    // 97. The middle is linear between its outer texel centres: 11 lies halfway from 10.5 to 11.5
    // and goes to 10 + 84 / 2 = 52. The half texels outside those centres collapse onto the ends,
    // which is why both 11.5 and 12 give 94.
    for (Case c : {Case{0, 0}, Case{10, 10}, Case{10.5, 10}, Case{11, 52}, Case{11.5, 94}, Case{12, 94},
                   Case{18, 100}, Case{15, 97}})
        EXPECT_DOUBLE_EQ(s.fullX(c.source, 100), c.full) << c.source;
    // The inverse is tried only away from 10 and 94, where several source positions share one
    // result. For 31 it is 10.5 + (31 - 10) / 84 = 10.75.
    for (Case c : {Case{5, 5}, Case{10.75, 31}, Case{11, 52}, Case{15, 97}})
        EXPECT_DOUBLE_EQ(s.sourceX(c.full, 100), c.source) << c.full;
    // Shown at its own size nothing moves; one middle texel stretches flat.
    EXPECT_DOUBLE_EQ(s.fullX(11, 18), 11);
    // With one texel the first and last centres are both 10.5, so every place in the stretched
    // middle samples that point.
    s.middleWidth = 1;
    EXPECT_DOUBLE_EQ(s.sourceX(50, 100), 10.5);
}

// A sliced picture drawn small and stretched the way the game stretches it
// must look like the same drawing code painting the picture at full size:
// anything that is not alike along a stretched row or column (a dot, a
// corner reaching past its cap, a gradient with stops in the wrong place)
// shows as a difference.
TEST(Catalog, SlicedPicturesLookTheSameStretchedAsDrawnAtFullSize) {
    int sliced = 0;
    for (const PictureDef& p : full().pictures()) {
        if (!p.slices) continue;
        ++sliced;
        Surface small = Builder::draw(p);
        // Filled in by hand from the definition, so the stretching can be tested without packing a
        // sheet. Width and height are the small drawn size; the source and sliced sizes are the
        // full one.
        SheetFrame frame;
        frame.width = p.drawWidth(), frame.height = p.drawHeight();
        frame.sourceWidth = p.width, frame.sourceHeight = p.height;
        frame.capX = p.slices->left, frame.capY = p.slices->top;
        frame.capWidth = p.slices->middleWidth, frame.capHeight = p.slices->middleHeight;
        frame.slicedWidth = p.width, frame.slicedHeight = p.height;
        Surface stretched = ContactSheet::atFullSize(small.get(), frame);
        Canvas whole(p.width, p.height);
        p.draw(whole);
        // Cairo may hold back drawing, so it must be flushed before the pixels are read directly.
        cairo_surface_flush(whole.surface());
        int worst = 0, wrong = 0, wx = 0, wy = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const uint32_t a = pixelOf(stretched.get(), x, y), b = pixelOf(whole.surface(), x, y);
                int d = 0;
                // Takes the largest difference among the four 8-bit channels. 0xff204060 against
                // 0xff234060 gives 3 and counts as wrong; up to 2 passes, which leaves room for
                // rounding.
                for (int shift = 0; shift < 32; shift += 8)
                    d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xff) -
                                             static_cast<int>((b >> shift) & 0xff)));
                // Only a strictly larger difference moves the position, so the one reported is the
                // first of the worst in row order.
                if (d > worst) worst = d, wx = x, wy = y;
                if (d > 2) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << p.name << ": " << wrong << " pixels differ, the most (by " << worst << ") at ("
                            << wx << ", " << wy << ")";
    }
    // Guards against passing because no picture is sliced any more.
    EXPECT_GT(sliced, 0);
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
        // Compares whole rows, including any bytes past the width. The height is the shown one, so
        // the names above must be unsliced pictures: a sliced one is drawn with fewer rows.
        size_t bytes = size_t(cairo_image_surface_get_stride(a.get())) * p->height;
        EXPECT_EQ(
            std::memcmp(cairo_image_surface_get_data(a.get()), cairo_image_surface_get_data(b.get()), bytes),
            0)
            << name;
    }
    for (const SoundDef& s : full().sounds())
        if (s.path.find("huanhu") != std::string::npos) {
            // Synthesises twice and compares the floats exactly, so any state carried from one
            // call to the next would show.
            EXPECT_EQ(s.synth().samples, s.synth().samples);
        }
}

TEST(Catalog, TunesLoopForEightToSixteenSecondsAndEffectsAreShort) {
    for (const SoundDef& s : full().sounds()) {
        Sound sound = s.synth();
        // Samples of all channels are stored in one list, so 88200 of them in 2 channels at 44100
        // Hz last 1 second.
        double seconds = double(sound.samples.size()) / sound.channels / sound.rate;
        // Only the path tells tunes from effects; a new tune named otherwise would be held to the
        // 2.5 second limit.
        bool tune =
            s.path.find("bg.ogg") != std::string::npos || s.path.find("music-play") != std::string::npos;
        if (tune) {
            EXPECT_GE(seconds, 8.0) << s.path;
            EXPECT_LE(seconds, 16.0) << s.path;
        } else {
            EXPECT_GT(seconds, 0.05) << s.path;
            EXPECT_LE(seconds, 2.5) << s.path;
        }
        // The absolute value is taken because a wave can reach furthest below zero.
        float peak = 0;
        for (float v : sound.samples) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.3f) << s.path << " is nearly silent";
        EXPECT_LE(peak, 1.0f) << s.path << " clips";
    }
}

}  // namespace
}  // namespace assetgen
