/*
 * Tests for the title menu, driven either by direct calls or by scripted key presses on the
 * headless platform. ActivateMenuItem steps a setting, leaves the menu, or ends the program by
 * throwing ProgramExit; MenuItemText shows the setting's current text. RunTitleMenu moves the
 * selection, starts or stops the music, and redraws on a timer, and it returns when SKIRMISH is
 * chosen. The picture tests draw with DrawTitleMenu over a solid fill and read the presented
 * frame. Globals such as squadronSize and musicOn carry state between calls.
 */
#include "game/menu.h"

#include <algorithm>
#include <string>

#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/sound.h"
#include "tests/game/game_test.h"
#include "tests/game/screen_probe.h"

namespace {

using platform::headless::AddKeyPress;
using platform::headless::InputEvent;
namespace vk = platform::vk;

class MenuTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Relative asset paths such as the dialogue and title images are looked up from this
        // folder.
        platform::SetProgramFolder(TAVRENN_BIN_DIR);
    }

    // Runs the menu with the keys pressed one after another, 200 ms apart; returns the exit
    // status when the menu ended the program, -1 when it returned.
    int RunMenuWithKeys(const std::vector<int>& keys, int musicMs = 50)
    {
        std::vector<InputEvent> script;
        // The first key comes at 100 ms, after the menu has drawn on entry.
        std::int64_t at = 100;
        for (int key : keys) {
            AddKeyPress(script, at, key);
            at += 200;
        }
        StartPlatform(script);
        // Loaded only once, so later visits in the same test reuse the sound and its channel.
        if (musicSound == 0) musicSound = platform::LoadSoundFromMemory(probe::ToneWav(musicMs));
        // EXIT GAME does not return; it throws ProgramExit, which is caught here to report its
        // status.
        try {
            RunTitleMenu();
        } catch (const platform::ProgramExit& exit) {
            return exit.status;
        }
        return -1;
    }
};

struct SettingCycle {
    int item;
    int* setting;
    std::vector<int> values;  // the start value first
    std::vector<std::string> texts;
};

TEST_F(MenuTest, EnterStepsEverySettingThroughItsCycle)
{
    const SettingCycle cycles[] = {
        {2,
         &squadronSize,
         {5, 7, 10, 20, 50},
         {"SMALL BATTLES", "MEDIUM BATTLES", "LARGE BATTLES", "HUGE BATTLES", "MASSIVE BATTLES"}},
        {3,
         &reinforcements,
         {5, 10, 20, 50, 100},
         {"SHORT BATTLES", "REGULAR BATTLES", "LONG BATTLES", "EPIC BATTLES", "SAGA"}},
        {4, &backgroundQuality, {0, 1}, {"HQ BACKGROUND", "LQ BACKGROUND"}},
        {5, &musicOn, {1, 0}, {"MUSIC ON", "MUSIC OFF"}},
    };
    for (const SettingCycle& cycle : cycles) {
        bool leave = false;
        // One step more than the number of values, so the last check sees the setting wrap back to
        // its start value.
        for (std::size_t step = 0; step <= cycle.values.size(); ++step) {
            const std::size_t i = step % cycle.values.size();
            EXPECT_EQ(*cycle.setting, cycle.values[i]) << "item " << cycle.item << " step " << step;
            EXPECT_EQ(MenuItemText(cycle.item), cycle.texts[i]) << "item " << cycle.item;
            ActivateMenuItem(cycle.item, leave);
        }
        // Stepping a setting must never leave the menu.
        EXPECT_FALSE(leave);
    }
    EXPECT_STREQ(MenuItemText(1), "SKIRMISH");
    EXPECT_STREQ(MenuItemText(6), "EXIT GAME");
}

TEST_F(MenuTest, SkirmishLeavesAndExitGameEndsTheProgram)
{
    bool leave = false;
    ActivateMenuItem(1, leave);
    EXPECT_TRUE(leave);
    try {
        ActivateMenuItem(6, leave);
        FAIL() << "EXIT GAME returned";
    } catch (const platform::ProgramExit& exit) {
        EXPECT_EQ(exit.status, 0);
    }
}

TEST_F(MenuTest, TurningTheMusicOffStopsItAtOnce)
{
    musicSound = platform::LoadSoundFromMemory(probe::ToneWav(5000));
    musicChannel = platform::PlaySound(musicSound);
    ASSERT_TRUE(platform::ChannelPlaying(musicChannel));
    bool leave = false;
    ActivateMenuItem(5, leave);
    EXPECT_EQ(musicOn, 0);
    EXPECT_FALSE(platform::ChannelPlaying(musicChannel));
}

TEST_F(MenuTest, TheScaleFollowsTheDisplayWidth)
{
    const struct {
        int width;
        float scale;
    } cases[] = {{320, 1.0f}, {640, 2.0f}, {800, 2.5f}, {1024, 3.2f}, {1280, 4.0f}, {1600, 5.0f}};
    // The scale is the width divided by 320, for example 1024 / 320 = 3.2.
    for (const auto& c : cases) EXPECT_EQ(MenuScale(c.width), c.scale) << c.width;
}

// Up from SKIRMISH wraps to EXIT GAME, and Enter there exits with status 0.
TEST_F(MenuTest, SelectionWrapsFromTheFirstItemToExitGame) { EXPECT_EQ(RunMenuWithKeys({vk::Up, vk::Enter}), 0); }

TEST_F(MenuTest, SelectionWrapsFromExitGameBackToSkirmish)
{
    // W wraps to EXIT GAME, S wraps back to SKIRMISH, and Enter returns normally.
    EXPECT_EQ(RunMenuWithKeys({vk::W, vk::S, vk::Enter}), -1);
}

TEST_F(MenuTest, EachPressMovesOneItemAndEachEnterStepsOnce)
{
    // Down to item 3, Enter twice; Up to item 2 (W), Enter held long; back up to SKIRMISH.
    std::vector<InputEvent> script;
    // Two downward presses reach item 3, and its two Enters take reinforcements from 5 through 10
    // to 20. W then selects item 2, where a long press of Enter steps squadronSize once, from 5 to
    // 7.
    AddKeyPress(script, 100, vk::Down);
    AddKeyPress(script, 300, vk::S);
    AddKeyPress(script, 500, vk::Enter);
    AddKeyPress(script, 700, vk::Enter);
    AddKeyPress(script, 900, vk::W);
    AddKeyPress(script, 1100, vk::Enter, 1500);
    AddKeyPress(script, 2800, vk::Up);
    AddKeyPress(script, 3000, vk::Enter);
    StartPlatform(script);
    musicSound = platform::LoadSoundFromMemory(probe::ToneWav(50));
    RunTitleMenu();
    EXPECT_EQ(reinforcements, 20);
    EXPECT_EQ(squadronSize, 7);
    EXPECT_GE(platform::Millisecs(), 3050) << "SKIRMISH returns only after Enter is released";
    EXPECT_FALSE(platform::KeyDown(vk::Enter));
}

TEST_F(MenuTest, UpWinsWhenBothDirectionsAreHeld)
{
    std::vector<InputEvent> script;
    // Both keys go down at the same moment, and the selection must go up to EXIT GAME.
    AddKeyPress(script, 100, vk::Down, 100);
    AddKeyPress(script, 100, vk::Up, 100);
    AddKeyPress(script, 400, vk::Enter);
    StartPlatform(script);
    try {
        RunTitleMenu();
        FAIL() << "the selection did not go up to EXIT GAME";
    } catch (const platform::ProgramExit& exit) {
        EXPECT_EQ(exit.status, 0);
    }
}

TEST_F(MenuTest, TheFirstVisitStartsTheMusicAndLaterVisitsKeepIt)
{
    // A one-minute tone so the music is still playing on the second visit.
    EXPECT_EQ(RunMenuWithKeys({vk::Enter}, 60000), -1);
    const int firstChannel = musicChannel;
    EXPECT_NE(firstChannel, 0);
    EXPECT_TRUE(platform::ChannelPlaying(firstChannel));
    EXPECT_EQ(RunMenuWithKeys({vk::Enter}), -1);
    EXPECT_EQ(musicChannel, firstChannel) << "no second copy";
}

TEST_F(MenuTest, MusicThatHasEndedStartsAgainWhileMusicIsOn)
{
    musicSound = platform::LoadSoundFromMemory(probe::ToneWav(10000));
    musicChannel = platform::PlaySound(musicSound);
    // A stopped channel stands for music that has run out.
    platform::StopChannel(musicChannel);
    const int ended = musicChannel;
    EXPECT_EQ(RunMenuWithKeys({vk::Enter}), -1);
    EXPECT_NE(musicChannel, ended);
    EXPECT_TRUE(platform::ChannelPlaying(musicChannel));

    // Turned off it stays off; with music on again the next visit restarts it.
    EXPECT_EQ(
        RunMenuWithKeys({vk::Down, vk::Down, vk::Down, vk::Down, vk::Enter, vk::Up, vk::Up, vk::Up, vk::Up, vk::Enter}),
        -1);
    EXPECT_EQ(musicOn, 0);
    EXPECT_FALSE(platform::ChannelPlaying(musicChannel));
    musicOn = 1;
    EXPECT_EQ(RunMenuWithKeys({vk::Enter}), -1);
    EXPECT_TRUE(platform::ChannelPlaying(musicChannel));
}

// Clock readings (one a pass) and presented frames of one menu visit, in ms.
std::vector<std::int64_t> menuClockReadings;
// The hooks are lambdas without captures, so they record into these globals.
std::vector<double> menuFrameTimes;

TEST_F(MenuTest, PassesPollEveryThreeMillisecondsAndRedrawOnceASecondSuspendedOrNot)
{
    const struct {
        bool suspended;
        double passMs;
    } cases[] = {{false, 3}, {true, 253}};
    for (const auto& c : cases) {
        std::vector<InputEvent> script;
        if (c.suspended) script.push_back({0, platform::headless::EventKind::Suspend, 0});
        AddKeyPress(script, 4500, vk::Enter, 400);  // long enough for a suspended pass to see
        StartPlatform(script);
        musicSound = platform::LoadSoundFromMemory(probe::ToneWav(50));
        menuClockReadings.clear();
        menuFrameTimes.clear();
        platform::headless::SetClockHook([](std::int64_t ms) { menuClockReadings.push_back(ms); });
        platform::headless::SetFrameHook(
            [](int) { menuFrameTimes.push_back(platform::headless::NowMicros() / 1000.0); });
        RunTitleMenu();
        platform::headless::SetClockHook(nullptr);
        platform::headless::SetFrameHook(nullptr);

        // No redraw falls between 1100 and 1900 ms, so the readings there are whole passes.
        const auto passes = std::count_if(menuClockReadings.begin(), menuClockReadings.end(),
                                          [](std::int64_t ms) { return ms >= 1100 && ms < 1900; });
        // An 800 ms window holds about 267 normal passes or about 3 suspended ones.
        EXPECT_NEAR(static_cast<double>(passes), 800 / c.passMs, 1.5) << "suspended " << c.suspended;

        // On entry, then once a second, then once for the Enter press (frames are shown at
        // the next refresh, so their gaps may fall short of the second by one refresh).
        ASSERT_GE(menuFrameTimes.size(), 6u) << "suspended " << c.suspended;
        EXPECT_LT(menuFrameTimes[0], 20) << "drawn on entry";
        for (std::size_t i = 1; i + 1 < menuFrameTimes.size(); ++i) {
            const double gap = menuFrameTimes[i] - menuFrameTimes[i - 1];
            EXPECT_GT(gap, 1000 - 17) << "suspended " << c.suspended << " frame " << i;
            EXPECT_LT(gap, 1000 + c.passMs + 20) << "suspended " << c.suspended << " frame " << i;
        }
        EXPECT_GE(menuFrameTimes.back(), 4500) << "the Enter press";
        // Six frames: one on entry, one at each second up to four, and one for the Enter press at
        // 4500 ms.
        EXPECT_EQ(menuFrameTimes.size(), 6u) << "suspended " << c.suspended;
    }
}

TEST_F(MenuTest, ClosingTheWindowEndsTheProgramFromTheMenu)
{
    // The window is closed at 500 ms, while the menu is running.
    StartPlatform({{500, platform::headless::EventKind::Close, 0}});
    try {
        RunTitleMenu();
        FAIL() << "the menu returned";
    } catch (const platform::ProgramExit& exit) {
        EXPECT_EQ(exit.status, 0);
    }
}

class MenuPictureTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        platform::SetAutoMidHandle(true);
        // The dialogue image is loaded centred. The handle setting is switched off again before
        // the title image loads, so the title is positioned from its top-left corner.
        dialogueImage = LoadImageOrFail("UI\\dialogue.png", platform::kImageDefault);
        platform::SetAutoMidHandle(false);
        titleImage = LoadImageOrFail("Ui\\TavrennTitle.png", platform::kImageDefault);
    }

    // The menu drawn over a screen filled with one colour.
    std::vector<std::uint32_t> MenuOver(std::uint32_t rgb, int selected)
    {
        // An 8 × 8 image scaled by 100 covers the whole 800 × 600 screen in one solid colour.
        const int fill = platform::LoadImageFromMemory(probe::SolidTga(8, 8, rgb), platform::kImagePlain);
        platform::SetBlend(platform::kBlendSolid);
        platform::SetScale(100, 100);
        platform::DrawImage(fill, 0, 0);
        platform::SetBlend(platform::kBlendAlpha);
        DrawTitleMenu(titleImage, selected);
        return platform::headless::LastPresentedFrame();
    }

    int titleImage = 0;
};

TEST_F(MenuPictureTest, TheTitleImageCoversTheWholeScreen)
{
    const auto overRed = MenuOver(0xFF0000, 1);
    const auto overGreen = MenuOver(0x00FF00, 1);
    // Identical pictures over red and over green show that nothing of the fill remains visible.
    EXPECT_TRUE(overRed == overGreen) << "the screen under the menu shows through";
    probe::SaveOnFailure(overRed, "menu_over_red");
}

TEST_F(MenuPictureTest, TheHelpPanelShowsTheSelectedItemsLines)
{
    const char* const help[7][2] = {
        {"", ""},
        {"Fight a battle.", ""},
        {"The number of ships in each squadron", "which effects the size of battles"},
        {"The quantity of reinforcements effects", "the duration of battles."},
        {"Older computers may not be able To display", "the background at high quality."},
        {"Not a fan of our theme music?", "(There's no accounting for taste)"},
        {"Exit back to desktop", "Sorry you are leaving :("},
    };
    for (int selected = 1; selected <= 6; ++selected) {
        const auto picture = MenuOver(0, selected);
        // The next item in turn, with 6 wrapping to 1; its first help line must not show.
        const int other = selected % 6 + 1;
        EXPECT_TRUE(probe::ShowsWhiteText(picture, probe::InkOf(help[selected][0], 435, 520))) << "item " << selected;
        EXPECT_FALSE(probe::ShowsWhiteText(picture, probe::InkOf(help[other][0], 435, 520))) << "item " << selected;
        if (selected == 1) {
            // SKIRMISH has no second line, so item 2's second line must not appear at that spot
            // either.
            EXPECT_FALSE(probe::ShowsWhiteText(picture, probe::InkOf(help[2][1], 435, 540))) << "SKIRMISH has one line";
        } else {
            EXPECT_TRUE(probe::ShowsWhiteText(picture, probe::InkOf(help[selected][1], 435, 540)))
                << "item " << selected;
        }
        probe::SaveOnFailure(picture, "menu_item_" + std::to_string(selected));
    }
}

}  // namespace
