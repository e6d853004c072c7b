// --validate against the game itself: a copied asset folder broken one way
// at a time must be refused by both, in the same words.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>

#include "ProgramRun.h"

namespace {

struct BrokenContent {
    const char* name;
    const char* file;  // relative to the asset folder
    const char* from;  // replaced once in the file
    const char* to;
    const char* says;  // a part of the message both give
};

// The line of `text` that contains `words`, from `words` on (without what
// comes before it: the game names the file as it opened it, the check by
// its place in the folder).
std::string lineWith(const std::string& text, const std::string& words) {
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);)
        if (size_t at = l.find(words); at != std::string::npos) return l.substr(at);
    return "";
}

// The built content pack, copied to the run's folder "assets" to be broken there.
void copyShippedAssets(ProgramRun& p) {
    std::filesystem::copy(MENDORA_BUILT_ASSETS, p.path("assets"), std::filesystem::copy_options::recursive);
}

TEST(ContentValidationTest, TheCheckRefusesWhatTheGameRefusesInTheSameWords) {
    if (!std::filesystem::is_directory(MENDORA_BUILT_ASSETS "/UI"))
        GTEST_SKIP() << "the content pack is not built at " << MENDORA_BUILT_ASSETS;
    const BrokenContent cases[] = {
        {"position as a string", "UI/UI_Home.json", "\"position\": [320, 500]", "\"position\": \"90,80\"",
         "widget \"Button_start\" (root/children[0]) \"position\" must be [x, y] numbers"},
        {"position of one number", "UI/UI_Home.json", "\"position\": [320, 500]", "\"position\": [90]",
         "widget \"Button_start\" (root/children[0]) \"position\" must be [x, y] numbers"},
        {"scale as a string", "UI/UI_Home.json", "\"position\": [320, 500]",
         "\"position\": [320, 500], \"scale\": \"2\"",
         "widget \"Button_start\" (root/children[0]) \"scale\""},
        {"opacity above 255", "UI/UI_Home.json", "\"position\": [320, 500]",
         "\"position\": [320, 500], \"opacity\": 300",
         "widget \"Button_start\" (root/children[0]) \"opacity\""},
        {"an animation file outside the asset folder", "Config/Ani.json",
         "\"FilePath\": \"Picture/Home.ExportJson\"", "\"FilePath\": \"../../../../../../etc/passwd\"",
         "[0].FilePath: \"../../../../../../etc/passwd\" must name a file inside the asset folder"},
        {"a button picture outside the asset folder", "UI/UI_Home.json", "\"normal\": \"btn_play.png\"",
         "\"normal\": \"/etc/passwd\"",
         "\"normal\" \"/etc/passwd\" must name a file inside the asset folder"},
        {"layout cut short", "UI/UI_Home.json", "\"position\": [320, 500] },", "\"position\": [320, 500] }",
         "not valid JSON (layout): "},
    };
    for (const BrokenContent& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun p;
        copyShippedAssets(p);
        std::string text = ProgramRun::read(p.path("assets/") + c.file);
        size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.file << " no longer has " << c.from;
        p.write(std::string("assets/") + c.file, text.replace(at, std::string(c.from).size(), c.to));

        ProgramResult game = p.run({"--headless", "--assets", "assets", "--data", "data", "--frames", "150"});
        ProgramResult check = p.run({"--validate", "--assets", "assets"});
        const std::string gameSays = lineWith(game.err, c.says);
        ASSERT_FALSE(gameSays.empty()) << "the game took it:\n" << game.err;
        EXPECT_EQ(check.exitCode, 1) << check.out << check.err;
        EXPECT_EQ(lineWith(check.out, c.says), gameSays) << "check:\n" << check.out << "game:\n" << game.err;
    }
}

// PNG's checksum of a chunk's type and data, so a rewritten header is still a
// well-formed chunk and only its claim is wrong.
uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

void putBigEndian(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
}

// `png` with its header claiming `side` x `side` pixels. The first chunk is
// the header: length, "IHDR", width, height, ..., CRC.
std::string claiming(std::string png, uint32_t side) {
    putBigEndian(png, 16, side);
    putBigEndian(png, 20, side);
    putBigEndian(png, 29, crc32(png.substr(12, 17)));
    return png;
}

TEST(ContentValidationTest, APictureCutShortOrLyingInItsHeaderIsRefusedByBoth) {
    if (!std::filesystem::is_directory(MENDORA_BUILT_ASSETS "/UI"))
        GTEST_SKIP() << "the content pack is not built at " << MENDORA_BUILT_ASSETS;
    struct Case {
        const char* name;
        std::string (*breakIt)(std::string);
        const char* says;
    };
    const Case cases[] = {
        {"cut to 100 bytes", [](std::string png) { return png.substr(0, 100); }, "broken PNG ("},
        {"a header claiming 60000 x 60000", [](std::string png) { return claiming(std::move(png), 60000); },
         "unsupported size 60000x60000"},
        {"a 1 x 1 picture where its sheet says 516 x 851",
         [](std::string png) { return claiming(std::move(png), 1); },
         "the picture is 1x1 pixels, its sheet says 516x851"},
        {"a file past the size cap",
         [](std::string png) { return png + std::string((33u << 20) - png.size(), '\0'); },
         "larger than the 32 MiB a file may be"},
    };
    const std::string picture = "Picture/home.png";  // a sheet the home screen needs
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun p;
        copyShippedAssets(p);
        p.write("assets/" + picture, c.breakIt(ProgramRun::read(p.path("assets/" + picture))));

        ProgramResult game = p.run({"--headless", "--assets", "assets", "--data", "data", "--frames", "150"});
        ProgramResult check = p.run({"--validate", "--assets", "assets"});
        const std::string gameSays = lineWith(game.err, c.says);
        ASSERT_FALSE(gameSays.empty()) << "the game took it:\n" << game.err;
        EXPECT_EQ(check.exitCode, 1) << check.out << check.err;
        // Named at the picture, or at the sheet line that declares its size.
        const bool atPicture = check.out.find(picture + ":1:1: " + c.says) != std::string::npos;
        const bool atSheet = check.out.find("Picture/home.plist:") != std::string::npos;
        EXPECT_TRUE(atPicture || atSheet) << check.out;
        EXPECT_EQ(lineWith(check.out, c.says), gameSays) << "check:\n" << check.out << "game:\n" << game.err;
    }
}

// A point written with the wrong separator and a particle file deleted: the
// check names each at its FILE:LINE:COLUMN, and the game, playing patient 0,
// logs the same words instead of silently using a zero.
TEST(ContentValidationTest, ABadPointAndADeletedFileAreReportedAtTheirPlaceByBoth) {
    if (!std::filesystem::is_directory(MENDORA_BUILT_ASSETS "/UI"))
        GTEST_SKIP() << "the content pack is not built at " << MENDORA_BUILT_ASSETS;
    ProgramRun p;
    copyShippedAssets(p);
    std::string monsters = ProgramRun::read(p.path("assets/Config/Monster.json"));
    const size_t at = monsters.find("\"Pos\": \"{-90,-110}\"");
    ASSERT_NE(at, std::string::npos) << "Config/Monster.json no longer has the boy's first dirt";
    p.write("assets/Config/Monster.json", monsters.replace(at, 19, "\"Pos\": \"{-90;-110}\""));
    std::filesystem::remove(p.path("assets/Particles/dange.plist"));

    ProgramResult check = p.run({"--validate", "--assets", "assets"});
    EXPECT_EQ(check.exitCode, 1);
    const std::string point = lineWith(check.out, "Config/Monster.json:");
    EXPECT_EQ(point, "Config/Monster.json:2:71: [0].Pos: \"{-90;-110}\" is not a point \"{x,y}\"")
        << check.out;
    EXPECT_EQ(lineWith(check.out, "Particles/dange.plist"), "Particles/dange.plist:1:1: file not found")
        << check.out;

    ProgramResult game = p.run({"--headless", "--skip-draws", "--seed", "1", "--assets", "assets", "--data",
                                "data", "--script", MENDORA_SCRIPTS_DIR "/play-0.mendora"});
    EXPECT_EQ(lineWith(game.err, "Config/Monster.json:"), point) << game.err;
    EXPECT_EQ(lineWith(game.err, "Particles/dange.plist"), "Particles/dange.plist: file not found")
        << game.err;
}

// An armature whose bones form a chain 40,000 deep: refused by the game
// when the home screen loads it, and by the check, in the same words.
TEST(ContentValidationTest, ABoneChainTooDeepIsRefusedByBothInTheSameWords) {
    if (!std::filesystem::is_directory(MENDORA_BUILT_ASSETS "/UI"))
        GTEST_SKIP() << "the content pack is not built at " << MENDORA_BUILT_ASSETS;
    ProgramRun p;
    copyShippedAssets(p);
    std::string chain = R"({"armatures": [{"name": "Home", "bones": [{"name": "b0"})";
    for (int i = 1; i < 40000; ++i)
        chain +=
            R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) + "\"}";
    p.write("assets/Picture/Home.ExportJson", chain + "]}]}");

    const std::string says = "armature \"Home\" bones[64] \"b64\" lies 65 bones deep";
    ProgramResult game = p.run({"--headless", "--assets", "assets", "--data", "data", "--frames", "150"});
    const std::string gameSays = lineWith(game.err, says);
    ASSERT_FALSE(gameSays.empty()) << game.err;
    ProgramResult check = p.run({"--validate", "--assets", "assets"});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_NE(check.out.find("Picture/Home.ExportJson:1:1: " + gameSays), std::string::npos) << check.out;
}

}  // namespace
