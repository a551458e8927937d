// make_assets <folder> [--contact-sheet <file.png>] [--timings]
// Writes every image and sound the game reads into <folder>.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "assets/asset_files.h"

namespace {

// Pairs a name for timing output with the generator that writes that group of files.
struct Step {
    const char* name;
    void (*write)(const std::string& root);
};

// Steps run in this order, which is also the order of the timing lines.
constexpr Step kSteps[] = {
    {"ships", assets::WriteShips},
    {"laser", assets::WriteLaser},
    {"explosions", assets::WriteExplosions},
    {"backdrops", assets::WriteBackdrops},
    {"dialogue", assets::WriteDialogue},
    {"hud", assets::WriteHud},
    {"title", assets::WriteTitle},
    {"splash screens", assets::WriteSplashScreens},
    {"sound effects", assets::WriteSoundEffects},
    {"music", assets::WriteMusic},
};

}  // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means bad arguments, 1 a failed step, 0 success.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [--contact-sheet <file.png>] [--timings]\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    std::string contactSheet;
    bool timings = false;
    for (int i = 2; i < argc; ++i) {
        // A trailing --contact-sheet with no file falls through to the unknown-argument error.
        if (std::strcmp(argv[i], "--contact-sheet") == 0 && i + 1 < argc) {
            contactSheet = argv[++i];
        } else if (std::strcmp(argv[i], "--timings") == 0) {
            timings = true;
        } else {
            std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
            return 2;
        }
    }
    // Any exception stops all remaining steps, including the contact sheet.
    try {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        for (const Step& step : kSteps) {
            const auto before = Clock::now();
            step.write(root);
            if (timings)
                std::printf("%-15s %6.0f ms\n", step.name,
                            std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        }
        // The contact sheet goes to its own path, not under the output folder, after every step
        // has run.
        if (!contactSheet.empty()) assets::WriteContactSheet(contactSheet);
        // The total is timed from before the first step, so it includes the contact sheet.
        if (timings)
            std::printf("%-15s %6.0f ms\n", "all",
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_assets: %s\n", error.what());
        return 1;
    }
    return 0;
}
