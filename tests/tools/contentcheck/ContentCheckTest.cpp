// The content check on a fixture folder with one fault per record, and on
// the content folder this build ships.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Classes/Entity/RecordProblem.h"
#include "engine/formats/EmitterDef.h"
#include "support/LogCapture.h"
#include "tools/contentcheck/ContentCheck.h"

namespace contentcheck {
namespace {

std::string problemsOf(const std::vector<ContentProblem>& problems, const std::string& file) {
    std::string out;
    for (const ContentProblem& p : problems)
        if (p.file == file) out += formatProblem(p) + "\n";
    return out;
}

// A problem expected of a file and key, by a part of its message.
struct Expected {
    const char* file;
    const char* key;
    const char* words;
};

void expectProblems(const std::vector<ContentProblem>& problems, std::initializer_list<Expected> cases) {
    for (const Expected& c : cases) {
        bool found = false;
        for (const ContentProblem& p : problems)
            found |= p.file == c.file && p.key == c.key && p.message.find(c.words) != std::string::npos;
        EXPECT_TRUE(found) << c.file << ": " << c.key << ": ..." << c.words << "...\nfound:\n"
                           << problemsOf(problems, c.file);
    }
}

// A fresh folder under the temporary one holding `files` (path, content).
std::filesystem::path writeFolder(const std::string& name,
                                  std::initializer_list<std::pair<const char*, std::string>> files) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("contentcheck-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    for (const auto& [file, text] : files) {
        std::filesystem::create_directories((dir / file).parent_path());
        std::ofstream(dir / file, std::ios::binary) << text;
    }
    return dir;
}

class BrokenFixtureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { problems_ = new std::vector<ContentProblem>(checkContent(kDir)); }
    static void TearDownTestSuite() {
        delete problems_;
        problems_ = nullptr;
    }

    static bool has(const std::string& file, const std::string& key, const std::string& words) {
        for (const ContentProblem& p : *problems_)
            if (p.file == file && p.key == key && p.message.find(words) != std::string::npos) return true;
        return false;
    }

    static constexpr const char* kDir = CONTENTCHECK_FIXTURES "/broken";
    static std::vector<ContentProblem>* problems_;
};

std::vector<ContentProblem>* BrokenFixtureTest::problems_ = nullptr;

TEST_F(BrokenFixtureTest, EachFaultIsReportedWithItsFileAndKey) {
    struct Case {
        const char* file;
        const char* key;
        const char* words;
    };
    const Case cases[] = {
        // A record without a key, with a key of the wrong type, with a bad point.
        {"Config/Item.json", "[1].Tips", "is missing"},
        {"Config/Item.json", "[2].ProcessId", "must be an integer"},
        {"Config/Item.json", "[3].ConfigPos", "\"{1;2}\" is not a point"},
        {"Config/Item.json", "[6].SoundID", "three sounds"},
        // A frame no sheet has, and one in a sheet the preload list leaves out.
        {"Config/Item.json", "[4].Image", "no preloaded sprite sheet has the frame \"nothere.png\""},
        {"Config/Role.json", "[0].CaseImg",
         "is in Picture/extra.plist, which Config/gather.json does not preload"},
        // A movement the armature lacks; a hit movement that loops.
        {"Config/Ani.json", "[1].AniName", "armature \"Tool\" has no movement \"Ani_wave\""},
        {"Config/Item.json", "[5].AniID", "hit movement \"Ani_hit\" loops"},
        {"Config/Role.json", "[0].Ani", "no bone \"Layer_eyeball_right\""},
        {"Config/Ani.json", "ID 33", "is missing; it is the treatment clock"},
        // A treatment that cannot be completed.
        {"Config/Role.json", "[0].ItemID", "tool 6 can only be used after tool 5"},
        {"Config/Role.json", "[0].ItemNum", "needs 5 finished tools but only 3 can be finished"},
        {"Config/Monster.json", "[2].Visible", "right half"},
        {"Config/Monster.json", "[3].Type", "no tool on the tray of role 0 treats type 8"},
        {"Config/Monster.json", "[3].Picture", "\"mao1.png\""},
        {"Config/Monster.json", "[4].SceneID", "no microscope marker on the hand opens germ view 3"},
        // Layout widgets of the wrong kind or in the wrong place, an armature the engine refuses.
        {"UI/UI_Case.json", "Image_Case", "must be an ImageView, not a Button"},
        {"UI/UI_Case.json", "Button_close", "is not inside Image_bg"},
        // Held pictures that are not there, or that would change the button's size.
        {"UI/UI_Case.json", "Button_close.pressed",
         "no preloaded sprite sheet has the frame \"face_down.png\""},
        {"UI/UI_Case.json", "Button_gone.pressed", "the picture file \"UI/gone_down.png\" is missing"},
        {"UI/UI_Case.json", "Button_held.pressed",
         "\"UI/button_down.png\" is 16 x 16 but the normal picture \"UI/button.png\" is 24 x 24: the "
         "button "
         "changes size while held"},
        {"Picture/Broken.ExportJson", "",
         "\"hand\" has parent \"arm\", which is not a bone listed before it"},
        {"Picture/zz.plist", "frames.wart.png", "also in Picture/mini.plist"},
        // Names only the code knows.
        {"UI/UI_Game.json", "", "the layout is missing"},
        {"Sound/android/time.ogg", "", "the sound 22 is missing"},
        {"Particles/penwu.plist", "", "file not found"},
        {"Shaders/GraphicsBoard_Stencil.fsh", "", "the shader is missing"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(has(c.file, c.key, c.words))
            << c.file << ": " << c.key << ": ..." << c.words << "...\nfound:\n"
            << problemsOf(*problems_, c.file);
}

TEST_F(BrokenFixtureTest, SoundRecordsAndFilesGiveNoProblem) {
    for (const ContentProblem& p : *problems_) {
        // The first tool record, the preload list's entries, the sheet and the tool armature are all correct.
        EXPECT_FALSE(p.file == "Config/Item.json" && p.key.rfind("[0]", 0) == 0) << formatProblem(p);
        EXPECT_FALSE(p.file == "Config/gather.json" && !p.key.empty()) << formatProblem(p);
        EXPECT_NE(p.file, "Picture/Mini.ExportJson") << formatProblem(p);
        EXPECT_NE(p.file, "Picture/mini.plist") << formatProblem(p);
        // Pictures of different sizes on a button of a given size are stretched to it.
        EXPECT_FALSE(p.file == "UI/UI_Case.json" && p.key.rfind("Button_sized", 0) == 0) << formatProblem(p);
    }
}

// Files of the wrong shape are reported like any other fault; none stops the check.
TEST(ContentCheckTest, FilesOfTheWrongShapeAreReported) {
    const std::vector<ContentProblem> problems = checkContent(CONTENTCHECK_FIXTURES "/shapes");
    expectProblems(problems, {
                                 {"Config/gather.json", "[0]", "must be an object"},
                                 {"Config/gather.json", "[1].File", "must be a string"},
                                 {"Config/gather.json", "[2].File",
                                  "\"../../../etc/passwd\" must name a file inside the asset folder"},
                                 {"UI/UI_Game.json", "", "the document must be an object"},
                                 {"Config/Item.json", "", "must hold a JSON array of records"},
                                 {"Config/Role.json", "[1]", "must be an object"},
                                 {"Config/Role.json", "[2].ID", "must be an integer"},
                                 {"Config/messageBox.json", "Item1", "must be a string"},
                                 // The game refuses the whole file, so nothing of it is read further.
                                 {"Particles/penwu.plist", "4:1",
                                  "not a property list (line 4: <integer> holds \"abc\", not a number)"},
                                 {"Picture/odd.plist", "", "no \"frames\" dictionary"},
                                 // The game refuses the file at its first fault, so nothing after it is read.
                                 {"Picture/Odd.ExportJson", "",
                                  "armature \"A\" bones[0] \"b\" \"displays\" must be an array"},
                             });
}

// Every problem reads FILE:LINE:COLUMN: KEY: message, at the place the key names.
TEST(ContentCheckTest, ProblemsStandAtTheirLineAndColumn) {
    const std::string config = "[\n  {\"ID\": 1},\n  {\"ID\": 2,\n   \"Pos\": \"{-90;-110}\"}\n]\n";
    const std::string layout =
        "{\"root\": {\"name\": \"Panel\",\n \"children\": [{\"name\": \"Button_close\"}]}}";
    const std::string plist =
        "<plist><dict><key>frames</key><dict>\n<key>a.png</key><dict/></dict></dict></plist>";
    struct Case {
        const std::string* text;
        const char* key;
        const char* position;
    } cases[] = {
        {&config, "[1].Pos", "4:4"},  // a record's key: the key's opening quote
        {&config, "[1]", "3:3"},      // the record itself
        {&config, "[7].Pos", "1:1"},  // no such record: the file
        {&config, "", "1:1"},         // the file as a whole
        {&config, "3:14", "3:14"},    // a syntax error's own position
        {&layout, "root.children[0].name", "2:16"},
        {&layout, "Button_close", "2:24"},  // a widget named in the key
        {&plist, "frames.a.png", "2:1"},    // a sheet's frame key
        {nullptr, "[1].Pos", "1:1"},        // a missing file
    };
    for (const Case& c : cases)
        EXPECT_EQ(locateProblem(c.text ? std::string_view(*c.text) : std::string_view(), c.key), c.position)
            << c.key;

    EXPECT_EQ(formatProblem({"Config/Monster.json", "[1].Pos", "is missing", "4:4"}),
              "Config/Monster.json:4:4: [1].Pos: is missing");
    EXPECT_EQ(formatProblem({"Sound/android/bg.ogg", "", "the music track 0 is missing"}),
              "Sound/android/bg.ogg:1:1: the music track 0 is missing");
    EXPECT_EQ(formatProblem({"UI/UI_Home.json", "3:14", "not valid JSON (layout): Invalid value.", "3:14"}),
              "UI/UI_Home.json:3:14: not valid JSON (layout): Invalid value.");
}

// The check prints a record's problem in the very words and place the game logs it.
TEST(ContentCheckTest, ARecordProblemReadsAsTheGameLogsIt) {
    const std::string text = "[\n  {\"SceneID\": 0, \"Pos\": \"{-90;-110}\"}\n]\n";
    const RecordProblem problem{"Config/Monster.json", "[0].Pos", "\"{-90;-110}\" is not a point \"{x,y}\""};
    const ContentProblem checked{problem.file, problem.key, problem.message,
                                 locateProblem(text, problem.key)};
    EXPECT_EQ(formatProblem(checked), problem.describe(text));
    EXPECT_EQ(problem.describe(text),
              "Config/Monster.json:2:18: [0].Pos: \"{-90;-110}\" is not a point \"{x,y}\"");
}

TEST(ContentCheckTest, AnEmptyFolderReportsTheMissingConfigurationAndDoesNotFail) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("contentcheck-empty-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<ContentProblem> problems = checkContent(dir.string());
    std::filesystem::remove_all(dir);
    bool item = false;
    for (const ContentProblem& p : problems)
        item |= p.file == "Config/Item.json" && p.message == "configuration file is missing or empty";
    EXPECT_TRUE(item);
}

// The content this build ships must be complete.
TEST(ContentCheckTest, ShippedContentHasNoProblem) {
    const std::string dir = MENDORA_ASSET_DIR;
    if (!std::filesystem::exists(dir + "/Config/Item.json"))
        GTEST_SKIP() << "no content built in " << dir << " (build the `assets` target first)";
    std::string report;
    for (const ContentProblem& p : checkContent(dir)) report += formatProblem(p) + "\n";
    EXPECT_EQ(report, "");
}

// Nesting far deeper than any stack holds as recursion is a problem of the
// file, as in the game, not a crash of the check.
TEST(ContentCheckTest, DeeplyNestedFilesAreReportedWithoutExhaustingTheStack) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("contentcheck-deep-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string arrays = std::string(1000000, '[') + std::string(1000000, ']');
    std::string dicts = "<plist><dict><key>maxParticles</key>";
    for (int i = 0; i < 200000; ++i) dicts += "<array>";
    const std::pair<const char*, std::string> files[] = {
        {"Config/Item.json", arrays},
        {"UI/UI_Home.json", "{\"root\": " + arrays + "}"},
        {"Picture/Deep.ExportJson", "{\"armatures\": " + arrays + "}"},
        {"Particles/deep.plist", dicts},
    };
    for (const auto& [file, text] : files) {
        std::filesystem::create_directories((dir / file).parent_path());
        std::ofstream(dir / file, std::ios::binary) << text;
    }
    const std::vector<ContentProblem> problems = checkContent(dir.string());
    std::filesystem::remove_all(dir);
    for (const auto& [file, text] : files) EXPECT_NE(problemsOf(problems, file), "") << file;
}

// Sounds are decoded with the game's mixer: magic bytes alone pass a file
// that is garbage after them or cut short.
TEST(ContentCheckTest, SoundsThatDoNotDecodeAreReported) {
    const std::string shipped = MENDORA_ASSET_DIR;
    if (!std::filesystem::exists(shipped + "/Sound/android/brush.ogg"))
        GTEST_SKIP() << "no content built in " << shipped << " (build the `assets` target first)";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("contentcheck-sounds-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::copy(shipped, dir, std::filesystem::copy_options::recursive);
    auto rewrite = [&](const std::string& file, auto change) {
        std::string data;
        {
            std::ifstream in(dir / file, std::ios::binary);
            data.assign(std::istreambuf_iterator<char>(in), {});
        }
        change(data);
        std::ofstream(dir / file, std::ios::binary) << data;
    };
    rewrite("Sound/android/brush.ogg", [](std::string& d) { d.resize(d.size() / 2); });
    rewrite("Sound/android/btn_start.ogg", [](std::string& d) {
        for (size_t i = 4; i < d.size(); ++i) d[i] = static_cast<char>(i * 7);
    });
    const std::vector<ContentProblem> problems = checkContent(dir.string());
    std::filesystem::remove_all(dir);
    EXPECT_NE(problemsOf(problems, "Sound/android/brush.ogg").find("decodes to no sound"), std::string::npos)
        << problemsOf(problems, "Sound/android/brush.ogg");
    EXPECT_NE(problemsOf(problems, "Sound/android/btn_start.ogg").find("cannot be decoded"),
              std::string::npos)
        << problemsOf(problems, "Sound/android/btn_start.ogg");
    for (const ContentProblem& p : problems) {
        if (p.file.rfind("Sound/", 0) != 0) continue;
        EXPECT_TRUE(p.file == "Sound/android/brush.ogg" || p.file == "Sound/android/btn_start.ogg")
            << formatProblem(p);
    }
}

// A particle file broken one way at a time, in a copy of the shipped content:
// the check reports exactly what the game's reader logs when the game loads it.
TEST(ContentCheckTest, ParticleFilesAreJudgedInTheGameReadersWords) {
    const std::string shipped = MENDORA_ASSET_DIR;
    if (!std::filesystem::exists(shipped + "/Particles/select.plist"))
        GTEST_SKIP() << "no content built in " << shipped << " (build the `assets` target first)";
    struct Case {
        const char* name;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"a trillion particles", "<integer>70</integer>", "<integer>1000000000000</integer>"},
        {"two billion particles", "<integer>70</integer>", "<real>2e9</real>"},
        {"duration not a number", "<real>0.35</real>", "<real>nan</real>"},
        {"duration infinite", "<real>0.35</real>", "<real>inf</real>"},
        {"lifespan beyond a float", "<real>0.8</real>", "<real>1e39</real>"},
        {"cut short", "<key>maxRadius</key>", "<key>maxRad"},
    };
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("contentcheck-particles-" + std::to_string(::getpid()));
    const std::string file = "Particles/select.plist";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        std::filesystem::copy(shipped, dir, std::filesystem::copy_options::recursive);
        std::string text;
        {
            std::ifstream in(dir / file, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << file << " no longer has " << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        std::ofstream(dir / file, std::ios::binary) << text;

        std::vector<std::string> gameSays;
        {
            engine::testing::LogCapture log;
            engine::EmitterDef def;
            engine::EmitterDef::parse(text, file, def);
            gameSays = log.lines();
        }
        ASSERT_FALSE(gameSays.empty()) << "the game's reader took it";
        std::vector<std::string> checkSays;
        for (const ContentProblem& p : checkContent(dir.string()))
            if (p.file == file) checkSays.push_back("particles " + file + ": " + p.message);
        EXPECT_EQ(checkSays, gameSays);
    }
    std::filesystem::remove_all(dir);
}

// What the game takes without complaint but draws as nothing, and fonts
// FreeType cannot open, are problems of their file and key.
TEST(ContentCheckTest, WidgetsDrawnAsNothingAndUnreadableFontsAreReported) {
    const std::filesystem::path dir = writeFolder(
        "nothing", {{"UI/UI_Home.json", R"({"root": {"type": "Layout", "name": "Panel", "children": [
            {"type": "Text", "name": "Label_flat", "text": "a", "scale": [1, 0]},
            {"type": "Text", "name": "Label_tiny", "text": "a", "fontSize": 0.4},
            {"type": "Text", "name": "Label_huge", "text": "a", "fontSize": 600},
            {"type": "Text", "name": "Label_fine", "text": "a", "fontSize": 24, "scale": 0.5}]}})"},
                    {"Fonts/empty.ttf", ""},
                    {"Fonts/text.ttf", "not a font at all"}});
    const std::vector<ContentProblem> problems = checkContent(dir.string());
    std::filesystem::remove_all(dir);
    expectProblems(problems, {
                                 {"UI/UI_Home.json", "Label_flat.scale",
                                  "is 0, so the widget and everything in it are drawn as nothing"},
                                 {"UI/UI_Home.json", "Label_tiny.fontSize",
                                  "is drawn at 0 pixels; fonts draw at 1 to 512"},
                                 {"UI/UI_Home.json", "Label_huge.fontSize", "is drawn at 600 pixels"},
                                 {"Fonts/empty.ttf", "", "missing or empty font file"},
                                 {"Fonts/text.ttf", "", "not a font FreeType can read"},
                             });
    for (const ContentProblem& p : problems) EXPECT_EQ(p.key.find("Label_fine"), std::string::npos) << p.key;
}

// A checkout's assets/ is checked without a build: what the content tool
// draws counts as there (its art list), and a file deleted from the source
// folder is missed at once.
TEST(ContentCheckTest, ASourceFolderIsCheckedWithoutABuild) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("contentcheck-source-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "tools/assetgen");
    std::filesystem::copy(MENDORA_SOURCE_DIR "/assets", dir / "assets",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(MENDORA_SOURCE_DIR "/tools/assetgen/frames.txt", dir / "tools/assetgen/frames.txt");
    std::string sound;
    for (const ContentProblem& p : checkContent((dir / "assets").string())) sound += formatProblem(p) + "\n";
    EXPECT_EQ(sound, "");

    std::filesystem::remove(dir / "assets/Particles/dange.plist");
    const std::vector<ContentProblem> problems = checkContent((dir / "assets").string());
    std::filesystem::remove_all(dir);
    ASSERT_EQ(problems.size(), 1u) << problemsOf(problems, "Particles/dange.plist");
    EXPECT_EQ(formatProblem(problems[0]), "Particles/dange.plist:1:1: file not found");
}

// A file cut short is one problem, of that file, at its place: nothing that
// it would have provided (records, animations, the preloaded frames, a
// sheet's frames) is reported missing again elsewhere.
TEST(ContentCheckTest, OneSyntaxErrorIsOneProblemOfItsFile) {
    const std::string shipped = MENDORA_ASSET_DIR;
    if (!std::filesystem::exists(shipped + "/Config/Item.json"))
        GTEST_SKIP() << "no content built in " << shipped << " (build the `assets` target first)";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("contentcheck-cut-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::copy(shipped, dir, std::filesystem::copy_options::recursive);
    for (const char* file :
         {"Config/Item.json", "Config/Ani.json", "Config/Role.json", "Config/Monster3.json",
          "Config/gather.json", "UI/UI_Home.json", "Picture/Role0.ExportJson", "Picture/ui.plist",
          "Picture/Role2.plist", "Particles/smoke.plist"}) {
        SCOPED_TRACE(file);
        std::ifstream in(dir / file, std::ios::binary);
        const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        std::ofstream(dir / file, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);
        const std::vector<ContentProblem> problems = checkContent(dir.string());
        std::ofstream(dir / file, std::ios::binary | std::ios::trunc) << whole;
        ASSERT_EQ(problems.size(), 1u) << [&] {
            std::string all;
            for (const ContentProblem& p : problems) all += formatProblem(p) + "\n";
            return all;
        }();
        EXPECT_EQ(problems[0].file, file);
        EXPECT_NE(problems[0].position, "1:1") << formatProblem(problems[0]);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace contentcheck
