// What the teams look like: names and the tint of their ships, lasers and table rows, by team
// number 1..4 (element 0 is unused).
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

inline constexpr std::array<const char*, 5> kTeamNames = {"", "White", "Red", "Green", "Blue"};

// The player's ship, and the player's row of the statistics table, stand out from the White team.
inline constexpr TeamColour kPlayerShipColour = {255, 255, 128};

inline bool IsTeam(int team) { return team >= 1 && team <= 4; }
