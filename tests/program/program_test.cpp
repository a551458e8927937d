// The whole program on the headless backend, driven by a script of keys: splash screens, menu,
// a battle declared over and left, the menu again and the exit.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "harness/headless.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/program.h"
#include "tests/game/screen_probe.h"

namespace {

using platform::headless::AddKeyPress;
using platform::headless::AddTypedChar;
using platform::headless::InputEvent;
namespace vk = platform::vk;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
using Picture = std::vector<std::uint32_t>;

// What the globals held when a frame was presented.
struct FrameState {
    std::int64_t atMs = 0;
    int battleState = 0;
    int turboMode = 0;
    int playerAlive = 0;
    std::size_t ships = 0;
    int squadronSize = 0;
    std::string firstLine;
};

FrameState CurrentState()
{
    return {platform::headless::NowMicros() / 1000,
            battleState,
            turboMode,
            playerAlive,
            shipList.Count(),
            squadronSize,
            messageLines[1]};
}

// A moment of the run to look at: the first frame whose state matches.
struct Probe {
    const char* name;
    std::function<bool(const FrameState&)> matches;
    bool taken = false;
    FrameState state;
    Picture picture;
};

std::vector<Probe>* probes = nullptr;
std::vector<FrameState>* states = nullptr;

// The hook runs before the new picture is kept, so the picture shown last is the previous
// frame's: it is matched against the state that frame was presented with.
void OnFrame(int)
{
    if (!states->empty()) {
        for (Probe& probe : *probes) {
            if (!probe.taken && probe.matches(states->back())) {
                probe.taken = true;
                probe.state = states->back();
                probe.picture = platform::headless::LastPresentedFrame();
            }
        }
    }
    states->push_back(CurrentState());
}

int CountColour(const Picture& picture, std::uint32_t rgb, int x0, int y0, int x1, int y1)
{
    int count = 0;
    if (picture.size() != static_cast<std::size_t>(kWidth * kHeight)) return 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) count += (picture[y * kWidth + x] & 0xFFFFFF) == rgb;
    }
    return count;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGameState();
        probes = &probes_;
        states = &states_;
    }

    void TearDown() override
    {
        for (const Probe& probe : probes_) {
            if (HasFailure() && !probe.picture.empty()) {
                platform::headless::SavePng(std::string(TAVRENN_TEST_OUTPUT_DIR) + "/program_" + probe.name + ".png",
                                            probe.picture, kWidth, kHeight);
            }
        }
        ResetGameState();
        platform::headless::Shutdown();
        probes = nullptr;
        states = nullptr;
    }

    void AddProbe(const char* name, std::function<bool(const FrameState&)> matches)
    {
        probes_.push_back({name, std::move(matches), false, {}, {}});
    }

    const Probe& Taken(const char* name)
    {
        for (const Probe& probe : probes_) {
            if (std::string(probe.name) == name) {
                EXPECT_TRUE(probe.taken) << "no frame for " << name;
                return probe;
            }
        }
        ADD_FAILURE() << "no probe " << name;
        return probes_.front();
    }

    int Run(const std::vector<InputEvent>& script)
    {
        platform::headless::Use({script});
        platform::headless::SetFrameHook(OnFrame);
        platform::SetProgramFolder(TAVRENN_BIN_DIR);
        const int status = platform::RunProgram(RunGame);
        platform::headless::SetFrameHook(nullptr);
        return status;
    }

    // Six typed characters skip the splash screens.
    static std::vector<InputEvent> SplashSkipped()
    {
        std::vector<InputEvent> script;
        for (int i = 0; i < 6; ++i) AddTypedChar(script, 100 + 100 * i, 'a' + i);
        return script;
    }

    std::vector<Probe> probes_;
    std::vector<FrameState> states_;
};

TEST_F(ProgramTest, MenuBattleEscapeStatisticsMenuAndExit)
{
    std::vector<InputEvent> script = SplashSkipped();
    AddKeyPress(script, 1500, vk::Down);   // "SMALL BATTLES"
    AddKeyPress(script, 2000, vk::Enter);  // squadrons of 7
    AddKeyPress(script, 2500, vk::Up);     // "SKIRMISH"
    AddKeyPress(script, 3000, vk::Enter);
    AddKeyPress(script, 5000, vk::Escape);
    AddKeyPress(script, 6000, vk::Enter);  // confirms "PRESS ENTER KEY"
    AddKeyPress(script, 7000, vk::Up);     // "EXIT GAME"
    AddKeyPress(script, 7500, vk::Enter);

    AddProbe("menu_entry", [](const FrameState& s) { return s.atMs > 600 && s.atMs < 1400; });
    AddProbe("menu_item2", [](const FrameState& s) { return s.atMs >= 1500 && s.atMs < 2000; });
    AddProbe("menu_changed", [](const FrameState& s) { return s.atMs >= 2000 && s.squadronSize == 7; });
    AddProbe("battle_first", [](const FrameState& s) { return s.ships > 0; });
    AddProbe("battle_flying", [](const FrameState& s) { return s.atMs > 4500 && s.ships > 0; });
    AddProbe("battle_over", [](const FrameState& s) { return s.battleState == kBattleOver; });
    AddProbe("menu_again", [](const FrameState& s) { return s.atMs > 6000 && s.ships == 0; });

    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(squadronSize, 7);

    // Pictures are checked on a headless display of our own after the run.
    platform::headless::Use({});
    platform::OpenDisplay(kWidth, kHeight, 16, 60);
    platform::SetProgramFolder(TAVRENN_BIN_DIR);

    const Probe& entry = Taken("menu_entry");
    const Probe& item2 = Taken("menu_item2");
    const Probe& changed = Taken("menu_changed");
    const Probe& again = Taken("menu_again");
    {
        // The title image covers the screen: the first menu, drawn over the last splash screen,
        // equals the menu drawn over a red screen.
        platform::SetAutoMidHandle(true);
        dialogueImage = LoadImageOrFail("UI\\dialogue.png", platform::kImageDefault);
        platform::SetAutoMidHandle(false);
        const int title = LoadImageOrFail("Ui\\TavrennTitle.png", platform::kImageDefault);
        const int red = platform::LoadImageFromMemory(probe::SolidTga(8, 8, 0xFF0000), platform::kImagePlain);
        platform::SetScale(100, 100);
        platform::SetBlend(platform::kBlendSolid);
        platform::DrawImage(red, 0, 0);
        platform::SetBlend(platform::kBlendAlpha);
        squadronSize = 5;
        DrawTitleMenu(title, 1);
        EXPECT_TRUE(entry.picture == platform::headless::LastPresentedFrame()) << "the menu does not cover the screen";
    }
    // The help panel shows the selected item's lines; the selected item is drawn (255, 255, 128).
    EXPECT_TRUE(probe::ShowsWhiteText(entry.picture, probe::InkOf("Fight a battle.", 435, 520)));
    EXPECT_GT(CountColour(entry.picture, 0xFFFF80, 50, 260, 210, 300), 0) << "SKIRMISH selected";
    EXPECT_TRUE(probe::ShowsWhiteText(item2.picture, probe::InkOf("The number of ships in each squadron", 435, 520)));
    EXPECT_TRUE(probe::ShowsWhiteText(item2.picture, probe::InkOf("which effects the size of battles", 435, 540)));
    EXPECT_FALSE(probe::ShowsWhiteText(item2.picture, probe::InkOf("Fight a battle.", 435, 520)));
    EXPECT_GT(CountColour(item2.picture, 0xFFFF80, 50, 310, 310, 350), 0) << "the second item selected";
    EXPECT_EQ(CountColour(item2.picture, 0xFFFF80, 50, 260, 210, 300), 0);
    EXPECT_FALSE(item2.picture == changed.picture) << "the changed setting's text is drawn at once";
    EXPECT_TRUE(probe::ShowsWhiteText(again.picture, probe::InkOf("Fight a battle.", 435, 520))) << "the menu again";
    EXPECT_EQ(again.state.ships, 0u) << "the battle was cleared";
    EXPECT_EQ(again.state.battleState, kBattleRuns);
    EXPECT_EQ(again.state.turboMode, 0);

    // The first battle frame: four squadrons of seven, the opening message, the table with the
    // prompt, since no ship has been handed to the player yet.
    const Probe& first = Taken("battle_first");
    EXPECT_EQ(first.state.ships, 28u);
    EXPECT_EQ(first.state.firstLine, "Battle Commenses");
    EXPECT_EQ(first.state.battleState, kBattleRuns);
    EXPECT_TRUE(probe::ShowsWhiteText(first.picture, probe::InkOf("PRESS ENTER KEY", 340, 300)));

    // Flying: the player has a ship, no table, the heads-up display at the top left.
    const Probe& flying = Taken("battle_flying");
    EXPECT_EQ(flying.state.playerAlive, 1);
    EXPECT_EQ(flying.state.battleState, kBattleRuns);
    EXPECT_FALSE(probe::ShowsWhiteText(flying.picture, probe::InkOf("PRESS ENTER KEY", 340, 300)));

    // After Escape: the battle is over, turbo mode on, the table and "PRESS ENTER KEY".
    const Probe& over = Taken("battle_over");
    EXPECT_GE(over.state.atMs, 5000);
    EXPECT_EQ(over.state.turboMode, 1);
    EXPECT_TRUE(probe::ShowsWhiteText(over.picture, probe::InkOf("PRESS ENTER KEY", 340, 300)));
    EXPECT_GT(CountColour(over.picture, 0x808080, 200, 180, 240, 196), 0) << "the table's header";
    EXPECT_GT(CountColour(over.picture, 0xFFFF80, 100, 200, 148, 216), 0) << "the Player row";
}

TEST_F(ProgramTest, EscapeHeldWhileLeavingTheBattleEndsTheProgram)
{
    std::vector<InputEvent> script = SplashSkipped();
    AddKeyPress(script, 1500, vk::Enter);         // "SKIRMISH"
    AddKeyPress(script, 3000, vk::Escape, 2000);  // held through the prompt
    AddKeyPress(script, 4000, vk::Enter);
    EXPECT_EQ(Run(script), 0);
    EXPECT_TRUE(shipList.Empty());
    EXPECT_EQ(battleState, kBattleRuns);
    EXPECT_LT(platform::headless::NowMicros(), 5000 * 1000) << "it ended while Escape was held";
}

}  // namespace
