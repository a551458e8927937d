// Loading the game's images and sounds. A missing or unreadable asset ends the program with a
// message that names the file.
#include <string>

#include "game/game.h"
#include "platform/image.h"
#include "platform/program.h"
#include "platform/sound.h"

int LoadedImageOrFail(int image)
{
    if (image == 0) platform::Fail("Cannot load image " + platform::LastImageError());
    return image;
}

int LoadImageOrFail(const std::string& path, int flags) { return LoadedImageOrFail(platform::LoadImage(path, flags)); }

int LoadSoundOrFail(const std::string& path)
{
    const int sound = platform::LoadSound(path, 0);
    if (sound == 0) platform::Fail("Cannot load sound " + platform::LastSoundError());
    return sound;
}

void LoadShipImages()
{
    for (int n = 1; n <= 91; ++n) {
        shipImages[n] = LoadImageOrFail("Ships\\" + std::to_string(n) + ".png", platform::kImagePlain);
    }
}
