// The title menu: four settings, the battle and the exit, with the theme music kept going.
#include "game/menu.h"

#include <cstdint>

#include "game/game.h"
#include "game/kept_images.h"
#include "game/key_wait.h"
#include "game/music.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/sound.h"

namespace {

// One menu row: where its text sits vertically, before MenuScale is applied, and the two help
// lines shown in the panel while it is selected.
struct MenuItem {
    int y;  // in menu units
    const char* help1;
    const char* help2;
};

// Entry 0 is blank, so the table is indexed directly by item number 1..kMenuItemCount.
constexpr MenuItem kItems[kMenuItemCount + 1] = {
    {0, "", ""},
    {104, "Fight a battle.", ""},
    {124, "The number of ships in each squadron", "which effects the size of battles"},
    {144, "The quantity of reinforcements effects", "the duration of battles."},
    {164, "Older computers may not be able To display", "the background at high quality."},
    {184, "Not a fan of our theme music?", "(There's no accounting for taste)"},
    {204, "Exit back to desktop", "Sorry you are leaving :("},
};

// A setting's cycle of values, each with the label the menu shows for it; values[i] pairs with
// texts[i].
template <int N>
struct SettingSteps {
    int values[N];
    const char* texts[N];

    // Linear search; -1 when the value is not one of the steps.
    int IndexOf(int value) const
    {
        for (int i = 0; i < N; ++i) {
            if (values[i] == value) return i;
        }
        return -1;
    }
    const char* TextFor(int value) const
    {
        const int i = IndexOf(value);
        // A value outside the steps shows as empty text instead of indexing out of range.
        return i < 0 ? "" : texts[i];
    }
    // Wraps around. For kSquadronSizes, 50 is at index 4 and (4 + 1) % 5 = 0 gives 5. A value not
    // in the list gives (-1 + 1) % N = 0, the first step.
    int Next(int value) const { return values[(IndexOf(value) + 1) % N]; }
};

constexpr SettingSteps<5> kSquadronSizes{
    {5, 7, 10, 20, 50}, {"SMALL BATTLES", "MEDIUM BATTLES", "LARGE BATTLES", "HUGE BATTLES", "MASSIVE BATTLES"}};
constexpr SettingSteps<5> kReinforcements{{5, 10, 20, 50, 100},
                                          {"SHORT BATTLES", "REGULAR BATTLES", "LONG BATTLES", "EPIC BATTLES", "SAGA"}};
// Both are two-value toggles: Next turns 0 into 1 and 1 into 0.
constexpr SettingSteps<2> kQualities{{0, 1}, {"HQ BACKGROUND", "LQ BACKGROUND"}};
constexpr SettingSteps<2> kMusic{{0, 1}, {"MUSIC OFF", "MUSIC ON"}};

bool UpHeld() { return platform::KeyDown(platform::vk::Up) || platform::KeyDown(platform::vk::W); }
bool DownHeld() { return platform::KeyDown(platform::vk::Down) || platform::KeyDown(platform::vk::S); }
bool EnterHeld() { return platform::KeyDown(platform::vk::Enter); }

}  // namespace

// The setting items read the current globals, so their text follows each ActivateMenuItem step.
const char* MenuItemText(int item)
{
    switch (item) {
    case 1: return "SKIRMISH";
    case 2: return kSquadronSizes.TextFor(squadronSize);
    case 3: return kReinforcements.TextFor(reinforcements);
    case 4: return kQualities.TextFor(backgroundQuality);
    case 5: return kMusic.TextFor(musicOn);
    case 6: return "EXIT GAME";
    default: return "";
    }
}

// Turning music off stops its channel here. Turning it on plays nothing here; the menu loop's
// RestartMusic sees the stopped channel and plays the music again.
void ActivateMenuItem(int item, bool& leave)
{
    switch (item) {
    case 1: leave = true; break;
    case 2: squadronSize = kSquadronSizes.Next(squadronSize); break;
    case 3: reinforcements = kReinforcements.Next(reinforcements); break;
    case 4: backgroundQuality = kQualities.Next(backgroundQuality); break;
    case 5:
        musicOn = kMusic.Next(musicOn);
        if (musicOn == 0) platform::StopChannel(musicChannel);
        break;
    case 6: platform::EndProgram(0);
    default: break;
    }
}

// A listed width takes its table scale; any other width gives width / 320, so 1920 gives 6.0.
float MenuScale(int displayWidth)
{
    struct WidthScale {
        int width;
        float scale;
    };
    static constexpr WidthScale kScales[] = {{320, 1.0f},  {640, 2.0f},  {800, 2.5f},
                                             {1024, 3.2f}, {1280, 4.0f}, {1600, 5.0f}};
    for (const WidthScale& entry : kScales) {
        if (entry.width == displayWidth) return entry.scale;
    }
    return static_cast<float>(displayWidth / 320.0);
}

void DrawTitleMenu(int titleImage, int selected)
{
    // The image handle is set to the top-left corner, so the title scaled by s fills the screen
    // from 0, 0.
    const float s = MenuScale(platform::DisplayWidth());
    // The title image is the background; the screen is not cleared first.
    platform::SetImageHandle(titleImage, 0, 0);
    platform::SetScale(s, s);
    platform::DrawImage(titleImage, 0, 0);

    // Items sit 20 menu units from the left; the selected one is pale yellow and the rest are
    // white.
    for (int item = 1; item <= kMenuItemCount; ++item) {
        if (item == selected) {
            platform::SetColor(255, 255, 128);
        } else {
            platform::SetColor(255, 255, 255);
        }
        platform::DrawText(MenuItemText(item), static_cast<float>(20.0 * double(s)),
                           static_cast<float>(kItems[item].y * double(s)));
    }

    // The help panel is drawn at half the menu scale, in white.
    platform::SetScale(static_cast<float>(double(s) / 2), static_cast<float>(double(s) / 2));
    platform::SetColor(255, 255, 255);
    platform::DrawImage(dialogueImage, 600, 525);

    // Help text is drawn at scale 1 at fixed positions; an empty second line is not drawn.
    platform::SetScale(1, 1);
    const MenuItem& help = kItems[selected];
    platform::DrawText(help.help1, 435, 520);
    if (help.help2[0] != '\0') platform::DrawText(help.help2, 435, 540);

    platform::PresentFrame(platform::PresentSync::Refresh);
    platform::SetColor(255, 255, 255);
}

void RunTitleMenu()
{
    // The automatic mid handle is off only while the title loads, so the title keeps its corner
    // handle; images loaded later get mid handles again.
    platform::SetAutoMidHandle(false);
    const int titleImage = LoadKeptImageOrFail("Ui\\TavrennTitle.png", platform::kImageDefault);
    platform::SetAutoMidHandle(true);

    platform::SetAlpha(1.0f);
    platform::SetBlend(platform::kBlendAlpha);
    platform::SetRotation(0);
    platform::SetColor(255, 255, 255);

    int selected = 1;
    // The menu is redrawn at least once a second even when no key is pressed.
    std::int64_t lastTimedRedraw = 0;
    bool leave = false;
    DrawTitleMenu(titleImage, selected);
    StartMusic();

    while (!leave) {
        if (musicChannel != 0) RestartMusic();  // a start that found no channel waits for the next visit

        const std::int64_t now = platform::Millisecs();
        if (now > lastTimedRedraw + 1000) {
            lastTimedRedraw = now;
            DrawTitleMenu(titleImage, selected);
        }

        // Selection wraps: Up on item 1 goes to 6, and Down on 6 goes to 1. Waiting for release
        // makes one press move exactly one item.
        if (UpHeld()) {
            selected = selected == 1 ? kMenuItemCount : selected - 1;
            DrawTitleMenu(titleImage, selected);
            WaitForKeyRelease({platform::vk::Up, platform::vk::W});
        } else if (DownHeld()) {
            selected = selected == kMenuItemCount ? 1 : selected + 1;
            DrawTitleMenu(titleImage, selected);
            WaitForKeyRelease({platform::vk::Down, platform::vk::S});
        }

        // The menu is redrawn after activation to show the stepped setting's new text.
        if (EnterHeld()) {
            ActivateMenuItem(selected, leave);
            DrawTitleMenu(titleImage, selected);
            WaitForKeyRelease({platform::vk::Enter});
        }

        // While the app is suspended, each pass waits a further 250 ms on top of the usual 3.
        if (platform::TerminateRequested()) platform::EndProgram(0);
        if (platform::AppSuspended()) platform::Delay(250);
        platform::Delay(3);
    }
}
