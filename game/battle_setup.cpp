// Battle set-up: the heads-up image, the backdrop, the opening message and the frame timing.
#include <array>
#include <string>

#include "game/battle.h"
#include "game/game.h"
#include "game/kept_images.h"
#include "platform/image.h"
#include "platform/program.h"
#include "platform/random.h"

namespace {

constexpr int kBackdropCount = 20;

}  // namespace

int ChooseBackdrop()
{
    // A file that failed once fails again: stop once every number has failed, but draw the
    // numbers exactly as an unbounded retry would while some file still loads.
    std::array<bool, kBackdropCount + 1> failed{};
    int failures = 0;
    for (;;) {
        const int n = platform::RandomInt(1, kBackdropCount);
        if (failed[n]) continue;
        const std::string path =
            "Backdrop\\backdrop" + std::to_string(n) + (backgroundQuality == 0 ? ".jpg" : "LQ.jpg");
        const int image = LoadKeptImage(path, platform::kImageDefault);
        if (image != 0) return image;
        failed[n] = true;
        if (++failures == kBackdropCount) {
            platform::Fail("Cannot load any of the 20 backdrops; the last tried was " + platform::LastImageError());
        }
    }
}

void SetUpBattle(BattleLoopState& battle)
{
    battle.followFirstAI = 0;
    // The heads-up image and the backdrop keep their handles at their top-left corners.
    platform::SetAutoMidHandle(false);
    battle.hudImage = LoadKeptImageOrFail("Ui\\Hud.tga", platform::kImageDefault);
    backdropImage = ChooseBackdrop();
    platform::SetAutoMidHandle(true);

    // Put up directly, so it replaces any message posted while the squadrons were spawned.
    messageTimer = 1.0f;
    messageLines[1] = "Battle Commenses";
    messageLines[2] = "May the best team win";

    ResetFrameTime();
}
