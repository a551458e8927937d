// Space scenery shared by the backdrops, the title and the splash screens: nebulae, stars,
// planets.
#pragma once
#include <cstdint>

#include "assets/canvas.h"

namespace assets {

struct NebulaStyle {
    Color primary, secondary, highlight;
    float frequency = 2.5f;  // features across the picture's width
    float warp = 1.2f;       // how far the gas is swirled
    float coverage = 0.5f;   // 0 sparse wisps .. 1 gas everywhere
    float brightness = 0.45f;
    float dust = 0.5f;  // dark lanes across the gas
    // A broad river of gas across the picture: its direction (radians), its distance from the
    // centre and its width (both in picture heights), and how bright it runs (0: none).
    float bandAngle = 0.5f, bandOffset = 0, bandWidth = 0.3f, bandStrength = 0;
    std::uint32_t seed = 1;
};

// A nebula over black, of the given size; the same style gives the same gas at any size.
Canvas RenderNebula(const NebulaStyle& style, int width, int height);

// Fine mottling of the gas, for a nebula worked out small and resampled larger.
void AddGasGrain(Canvas& canvas, std::uint32_t seed);

struct StarfieldStyle {
    int count = 3000;  // the same stars at any size: small pictures draw them dimmer
    float brightness = 1;
    float bandAngle = 0.5f;     // direction of the band where stars crowd (radians)
    float bandStrength = 0.5f;  // 0 even spread
    int heroStars = 4;          // bright stars with spikes
    std::uint32_t seed = 1;
};

// Adds the stars as light; positions are relative to the picture, so any size shows the same sky.
void AddStars(Canvas& canvas, const StarfieldStyle& style);

struct PlanetStyle {
    float cx, cy, radius;  // pixels
    Color land, sea, atmosphere;
    float lightAngle = -2.3f;  // where the sun stands (radians, screen axes)
    std::uint32_t seed = 1;
};

// Draws a lit planet with a thin atmosphere over the picture.
void DrawPlanet(Canvas& canvas, const PlanetStyle& style);

}  // namespace assets
