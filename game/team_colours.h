// The tint of ships and lasers by team number (red, green, blue); element 0 is unused.
#pragma once
#include <array>

struct TeamColour {
    int red, green, blue;
};

inline constexpr std::array<TeamColour, 5> kTeamColours = {{
    {0, 0, 0},
    {255, 255, 255},  // White
    {255, 128, 128},  // Red
    {128, 255, 128},  // Green
    {128, 128, 255},  // Blue
}};

// The player's own ship stands out from the rest of the White team.
inline constexpr TeamColour kPlayerShipColour = {255, 255, 128};

inline bool IsTeam(int team) { return team >= 1 && team <= 4; }
