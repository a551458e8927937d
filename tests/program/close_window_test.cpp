// Closing the window ends the program at once and normally, wherever the program is: on a
// splash screen, on the menu, in a battle, in a pause, and in the waits for a key's release.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/image.h"
#include "tests/game/screen_probe.h"
#include "tests/program/program_harness.h"

namespace {

using namespace program;
namespace vk = platform::vk;
using platform::headless::AddKeyPress;

constexpr std::int64_t kPromptlyMs = 100;   // a few frames of virtual time
constexpr std::int64_t kMenuAtMs = 1000;    // the splash screens are skipped by then
constexpr std::int64_t kBattleAtMs = 3000;  // a battle started from the menu runs by then

void HoldKey(Script& script, std::int64_t atMs, int key) { script.push_back({atMs, EventKind::KeyDown, key}); }

void StartBattle(Script& script)
{
    SkipSplashes(script);
    AddKeyPress(script, kMenuAtMs, vk::Enter);  // "SKIRMISH"
}

struct CloseCase {
    const char* name;
    std::function<void(Script&)> keys;  // what happens before the close
    std::int64_t closeAtMs;
    bool inBattle;                                   // when the window was closed, as the ship list shows afterwards
    std::function<void(const Picture& last)> check;  // more about the place, or nothing
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class CloseWindowTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseWindowTest, EndsTheProgramPromptlyWithStatusZero)
{
    const CloseCase& c = GetParam();
    Script script;
    c.keys(script);
    script.push_back({c.closeAtMs, EventKind::Close});

    WholeProgram run;
    const Ending ending = run.Run(script);
    const Picture last = platform::headless::LastPresentedFrame();

    EXPECT_EQ(ending.status, 0) << ending.errorText;
    EXPECT_GE(ending.atMs, c.closeAtMs) << "it ended before the window was closed";
    EXPECT_LE(ending.atMs, c.closeAtMs + kPromptlyMs);
    EXPECT_EQ(!shipList.Empty(), c.inBattle);
    if (c.check) {
        OpenDisplayToCompare();
        c.check(last);
    }
    SaveOnFailure(last, std::string("close_") + c.name);
}

const CloseCase kCases[] = {
    {"splash", [](Script&) {}, 1000, false,
     [](const Picture& last) {
         platform::SetAutoMidHandle(true);
         platform::DrawImage(platform::LoadImage("Ui\\Splash1.tga", platform::kImageDefault), 400, 300);
         EXPECT_TRUE(last == probe::PresentAndGrab()) << "not the first splash screen";
     }},
    {"menu", [](Script& s) { SkipSplashes(s); }, 1500, false,
     [](const Picture& last) { EXPECT_TRUE(probe::ShowsWhiteText(last, probe::InkOf("Fight a battle.", 435, 520))); }},
    {"menu_waiting_for_a_move_key_release",
     [](Script& s) {
         SkipSplashes(s);
         HoldKey(s, kMenuAtMs, vk::Down);
     },
     1300, false,
     [](const Picture& last) {
         EXPECT_TRUE(probe::ShowsWhiteText(last, probe::InkOf("The number of ships in each squadron", 435, 520)))
             << "the second item was not selected";
     }},
    {"menu_waiting_for_the_enter_release",
     [](Script& s) {
         SkipSplashes(s);
         AddKeyPress(s, kMenuAtMs, vk::Down);
         HoldKey(s, kMenuAtMs + 200, vk::Enter);
     },
     1500, false, [](const Picture&) { EXPECT_EQ(squadronSize, 7) << "the item was not activated"; }},
    {"battle", StartBattle, kBattleAtMs, true, {}},
    {"pause",
     [](Script& s) {
         StartBattle(s);
         AddKeyPress(s, kBattleAtMs, vk::P);
     },
     kBattleAtMs + 500, true,
     [](const Picture& last) { EXPECT_TRUE(probe::ShowsWhiteText(last, probe::InkOf("PAUSED", 376, 292))); }},
    {"pause_waiting_for_the_p_release",
     [](Script& s) {
         StartBattle(s);
         HoldKey(s, kBattleAtMs, vk::P);
     },
     kBattleAtMs + 500, true,
     [](const Picture& last) { EXPECT_TRUE(probe::ShowsWhiteText(last, probe::InkOf("PAUSED", 376, 292))); }},
    {"closing_prompt_waiting_for_the_enter_release",
     [](Script& s) {
         StartBattle(s);
         AddKeyPress(s, kBattleAtMs, vk::Escape);
         HoldKey(s, kBattleAtMs + 1000, vk::Enter);
     },
     kBattleAtMs + 1500, true, [](const Picture&) { EXPECT_EQ(battleState, kBattleLeave); }},
};

INSTANTIATE_TEST_SUITE_P(EveryPlace, CloseWindowTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
