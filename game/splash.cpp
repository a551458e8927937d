// The six splash images shown once at start-up; each ends after three seconds or on a typed key.
#include <string>

#include "game/game.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/program.h"

void ShowSplashScreens()
{
    constexpr std::int64_t kSplashMs = 3000;
    for (int n = 1; n <= 6; ++n) {
        const int image = LoadImageOrFail("Ui\\Splash" + std::to_string(n) + ".tga", platform::kImageDefault);
        const std::int64_t start = platform::Millisecs();
        do {
            platform::ClearFrame();
            platform::DrawImage(image, 400, 300);
            platform::PresentFrame(platform::PresentSync::VerticalBlank);
            if (platform::TerminateRequested()) platform::EndProgram(0);
            // The typed character is taken only while the image's time has not run out.
        } while (platform::Millisecs() <= start + kSplashMs && platform::NextTypedChar() == 0);
    }
}
