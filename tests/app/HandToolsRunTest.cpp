// End-to-end: the shipped play scripts treat patients 0, 1 and 5 with the
// hand tools, from the first touch on the tray to the perfect screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "engine/platform/UserDefault.h"

namespace {

struct Patient {
    const char* script;
    const char* unlockKey;  // the stored flag that unlocks the patient, or null for patient 0
    std::vector<int> tools;
    int monsters;  // of the main view, in the shipped content
};

void expectTreatedWithHandTools(const Patient& patient) {
    if (!builtContent()) GTEST_SKIP() << "the content pack is not built at " << MENDORA_BUILT_ASSETS;
    ProgramRun p;
    if (patient.unlockKey) {
        engine::UserDefault::resetForPath(p.path("data"));
        engine::UserDefault::getInstance()->setBoolForKey(patient.unlockKey, true);
        engine::UserDefault::destroyInstance();
    }
    std::string script = ProgramRun::read(std::string(MENDORA_SCRIPTS_DIR) + "/" + patient.script);
    ASSERT_FALSE(script.empty()) << patient.script;
    ProgramResult r = p.runScript(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    for (int tool : patient.tools)
        EXPECT_TRUE(r.traced("item-use " + std::to_string(tool) + " 2")) << "tool " << tool << " used";
    EXPECT_EQ(static_cast<int>(r.tracedWithPrefix("effect-play Sound/android/item_complete.ogg").size()),
              patient.monsters)
        << "one completion sound a monster";
    ASSERT_EQ(r.tracedWithPrefix("effect-play Sound/android/menu_complete.ogg").size(), 1u);
    double complete = timeOf(r, "effect-play Sound/android/menu_complete.ogg");
    double perfect = timeOf(r, "form-open 15 PerfectForm");
    ASSERT_GE(perfect, 0);
    EXPECT_NEAR(perfect - complete, 3.0, 0.05);

    // Every loop a tool (or the clock) started was stopped again.
    std::regex looped("effect-play \\S+ handle=([0-9]+) loop=1");
    std::set<std::string> playing;
    for (const auto& line : r.trace) {
        std::smatch m;
        if (std::regex_match(line, m, looped)) playing.insert(m[1]);
        if (line.rfind("effect-stop ", 0) == 0) playing.erase(line.substr(12));
    }
    EXPECT_TRUE(playing.empty()) << ::testing::PrintToString(playing);
}

}  // namespace

TEST(HandToolsRunTest, PatientZeroIsTreatedWithShowerWipeSprayBandAidLightAndSmoke) {
    expectTreatedWithHandTools({"play-0.mendora", nullptr, {5, 6, 4, 3, 0, 1}, 9});
}

TEST(HandToolsRunTest, PatientOneIsTreatedWithPotionGauzesCottonAndShaker) {
    expectTreatedWithHandTools({"play-1.mendora", "girlIsOpen", {9, 14, 10, 15, 8, 16}, 8});
}

TEST(HandToolsRunTest, PatientFiveIsTreatedWithShowerWipePotionGauzeQuickSprayAndLight) {
    expectTreatedWithHandTools({"play-5.mendora", "womanIsOpen", {5, 6, 9, 14, 12, 0}, 10});
}
