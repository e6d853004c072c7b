// End-to-end: each patient's shipped play script, from the home screen on,
// plays on the screens children hold besides 640 x 960 (a 4:3 tablet, tall
// phones, a large tablet): it ends where it ends at 640 x 960, unlocking the
// same next patient, with no assert line.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ProgramRun.h"
#include "engine/platform/UserDefault.h"

namespace {

struct Patient {
    int number;
    const char* unlockedBefore;  // the stored key its script needs, or null
    const char* unlocks;         // the key its decoration stage writes, or null
};

const Patient kPatients[] = {{0, nullptr, "girlIsOpen"},         {1, "girlIsOpen", "waiterIsOpen"},
                             {2, "waiterIsOpen", "negroIsOpen"}, {3, "negroIsOpen", "manIsOpen"},
                             {4, "manIsOpen", "womanIsOpen"},    {5, "womanIsOpen", nullptr}};

const char* const kWindows[] = {"768x1024", "1080x1920", "1080x2400", "1536x2048"};

using Run = std::tuple<Patient, const char*>;

std::string runName(const ::testing::TestParamInfo<Run>& info) {
    return "play" + std::to_string(std::get<0>(info.param).number) + "_" + std::get<1>(info.param);
}

}  // namespace

class ScreenShapesRunTest : public ::testing::TestWithParam<Run> {};

TEST_P(ScreenShapesRunTest, ThePatientsScriptPlaysThroughAndUnlocksTheNextPatient) {
    REQUIRE_CONTENT();
    const auto& [patient, window] = GetParam();
    ProgramRun p;
    if (patient.unlockedBefore) {
        engine::UserDefault::resetForPath(p.path("data"));
        engine::UserDefault::getInstance()->setBoolForKey(patient.unlockedBefore, true);
        engine::UserDefault::destroyInstance();
    }
    const std::string name = "play-" + std::to_string(patient.number) + ".mendora";
    std::string script = ProgramRun::read(std::string(MENDORA_SCRIPTS_DIR) + "/" + name);
    ASSERT_FALSE(script.empty()) << name;
    ProgramResult r = p.runScript(script, {"--seed", "1", "--window", window});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.tracedWithPrefix("assert").empty())
        << ::testing::PrintToString(r.tracedWithPrefix("assert"));
    std::vector<std::string> unlocks;
    for (const auto& line : r.tracedWithPrefix("setting "))
        if (line.find("IsOpen ") != std::string::npos) unlocks.push_back(line);
    std::vector<std::string> expected;
    if (patient.unlocks) expected.push_back(std::string("setting ") + patient.unlocks + " true");
    EXPECT_EQ(unlocks, expected);
    EXPECT_TRUE(
        r.tracedInOrder({"form-open 15 PerfectForm", "form-open 20 WellDoneForm", "form-open 2 SelectForm"}))
        << "the script did not reach the next patient";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenShapesRunTest,
                         ::testing::Combine(::testing::ValuesIn(kPatients), ::testing::ValuesIn(kWindows)),
                         runName);
