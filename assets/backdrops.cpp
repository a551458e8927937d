// Twenty battle backdrops, each a different nebula and starfield, in a high-quality (drawn at
// scale 2) and a low-quality (drawn at scale 5) size; both cover the 2560 × 2048 world.
#include <string>

#include "assets/asset_files.h"
#include "assets/rng.h"
#include "assets/space.h"
#include "assets/writers.h"

namespace assets {
namespace {

constexpr int kHighWidth = 1280, kHighHeight = 1024;
constexpr int kLowWidth = 512, kLowHeight = 410;
// The gas is smooth: it is worked out at the low size and resampled for the high one.
constexpr int kGasWidth = 320, kGasHeight = 256;

struct Palette {
    Color primary, secondary, highlight;
};

const Palette kPalettes[] = {
    {{0.1f, 0.45f, 0.6f, 1}, {0.55f, 0.15f, 0.5f, 1}, {0.7f, 0.85f, 1.0f, 1}},    // teal and magenta
    {{0.7f, 0.32f, 0.1f, 1}, {0.15f, 0.2f, 0.55f, 1}, {1.0f, 0.85f, 0.6f, 1}},    // ember and blue
    {{0.6f, 0.1f, 0.15f, 1}, {0.3f, 0.1f, 0.5f, 1}, {1.0f, 0.6f, 0.55f, 1}},      // crimson and violet
    {{0.1f, 0.5f, 0.3f, 1}, {0.1f, 0.3f, 0.55f, 1}, {0.7f, 1.0f, 0.85f, 1}},      // green and sea
    {{0.75f, 0.48f, 0.15f, 1}, {0.35f, 0.12f, 0.45f, 1}, {1.0f, 0.9f, 0.7f, 1}},  // gold and purple
    {{0.2f, 0.25f, 0.6f, 1}, {0.1f, 0.45f, 0.55f, 1}, {0.8f, 0.85f, 1.0f, 1}},    // deep blue
    {{0.5f, 0.2f, 0.35f, 1}, {0.6f, 0.4f, 0.15f, 1}, {1.0f, 0.8f, 0.8f, 1}},      // rose and amber
};

Canvas RenderBackdrop(int index, int width, int height, const Canvas& gas, const NebulaStyle& nebula)
{
    Canvas canvas = Resize(gas, width, height);
    AddGasGrain(canvas, static_cast<std::uint32_t>(index) * 13u);
    Rng rng(static_cast<std::uint64_t>(index) * 31337u);
    StarfieldStyle stars;
    stars.count = rng.Int(1800, 4200);
    stars.brightness = rng.RangeF(0.8f, 1.1f);
    stars.bandAngle = nebula.bandAngle;  // stars crowd along the river of gas
    stars.bandStrength = rng.RangeF(0.1f, 0.5f);
    stars.heroStars = rng.Int(2, 6);
    stars.seed = static_cast<std::uint32_t>(index) * 811u + 5u;
    AddStars(canvas, stars);
    return canvas;
}

NebulaStyle BackdropNebula(int index)
{
    Rng rng(static_cast<std::uint64_t>(index) * 7717u + 3u);
    const Palette& palette = kPalettes[(index * 3 + rng.Int(0, 1)) % std::size(kPalettes)];
    NebulaStyle style;
    style.primary = palette.primary;
    style.secondary = palette.secondary;
    style.highlight = palette.highlight;
    style.frequency = rng.RangeF(1.6f, 3.6f);
    style.warp = rng.RangeF(0.5f, 1.4f);
    style.coverage = rng.RangeF(0.5f, 1.0f);
    style.brightness = rng.RangeF(0.4f, 0.7f);
    style.dust = rng.RangeF(0.3f, 0.8f);
    style.bandAngle = rng.RangeF(0, 3.14159f);
    style.bandOffset = rng.RangeF(-0.25f, 0.25f);
    style.bandWidth = rng.RangeF(0.18f, 0.4f);
    style.bandStrength = rng.RangeF(0.5f, 1.0f);
    style.seed = static_cast<std::uint32_t>(index) * 1000u + 17u;
    return style;
}

}  // namespace

void WriteBackdrops(const std::string& root)
{
    for (int index = 1; index <= kBackdrops; ++index) {
        const NebulaStyle nebula = BackdropNebula(index);
        const Canvas gas = RenderNebula(nebula, kGasWidth, kGasHeight);
        const Canvas high = RenderBackdrop(index, kHighWidth, kHighHeight, gas, nebula);
        const Canvas low = RenderBackdrop(index, kLowWidth, kLowHeight, gas, nebula);
        const std::string name = "backdrop" + std::to_string(index);
        WriteJpeg(AssetPath(root, kBackdropFolder, name + ".jpg"), high.width, high.height, ToRgb8(high), 88);
        WriteJpeg(AssetPath(root, kBackdropFolder, name + "LQ.jpg"), low.width, low.height, ToRgb8(low), 85);
    }
}

}  // namespace assets
