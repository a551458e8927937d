/*
 * Maps each path, flags and current handle-centring setting to the handle it loaded, so a repeated
 * load returns the same handle; only successful loads are stored, so a file that failed is tried
 * again on the next call.
 */
#include "game/kept_images.h"

#include <map>
#include <tuple>

#include "game/game.h"
#include "platform/image.h"

namespace {

using ImageKey = std::tuple<std::string, int, bool>;  // path, flags, centring
std::map<ImageKey, int> keptImages;

}  // namespace

int LoadKeptImage(const std::string& path, int flags)
{
    // The centring setting in force at the call is part of the key, so a load under a different
    // setting decodes the file again.
    const ImageKey key{path, flags, platform::AutoMidHandle()};
    if (auto kept = keptImages.find(key); kept != keptImages.end()) return kept->second;
    const int image = platform::LoadImage(path, flags);
    if (image != 0) keptImages.emplace(key, image);
    return image;
}

void ForgetKeptImages() { keptImages.clear(); }

int LoadKeptImageOrFail(const std::string& path, int flags) { return LoadedImageOrFail(LoadKeptImage(path, flags)); }
