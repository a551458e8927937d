// Six splash screens of 800 × 600, each shown for three seconds before the first menu: the
// title card, the four teams, flying the ship, the battle keys, the ships and the opening call.
#include <string>
#include <vector>

#include "assets/asset_files.h"
#include "assets/explosions.h"
#include "assets/logo.h"
#include "assets/rng.h"
#include "assets/ship_render.h"
#include "assets/space.h"
#include "assets/text.h"
#include "assets/writers.h"

namespace assets {
namespace {

constexpr int kWidth = 800, kHeight = 600;
const Color kHeading = {0.85f, 0.9f, 1.0f, 1};
const Color kBody = {0.75f, 0.78f, 0.85f, 1};
const Color kKeyFace = {0.16f, 0.2f, 0.3f, 1};
const Color kKeyRim = {0.7f, 0.8f, 0.95f, 1};

// The team colours the game tints its ships with.
const Color kTeamColours[] = {{1, 1, 1, 1}, {1, 0.5f, 0.5f, 1}, {0.5f, 1, 0.5f, 1}, {0.5f, 0.5f, 1, 1}};
const char* const kTeamNames[] = {"White", "Red", "Green", "Blue"};

Canvas SpaceScene(std::uint32_t seed, Color primary, Color secondary, float brightness) {
    NebulaStyle gas;
    gas.primary = primary;
    gas.secondary = secondary;
    gas.highlight = {0.8f, 0.85f, 1.0f, 1};
    gas.frequency = 2.0f;
    gas.coverage = 0.45f;
    gas.brightness = brightness;
    gas.seed = seed;
    // The gas is smooth: worked out at half size, then resampled and mottled.
    Canvas canvas = Resize(RenderNebula(gas, kWidth / 2, kHeight / 2), kWidth, kHeight);
    AddGasGrain(canvas, seed);
    StarfieldStyle stars;
    stars.count = 1500;
    stars.seed = seed + 1;
    stars.heroStars = 3;
    AddStars(canvas, stars);
    return canvas;
}

void DrawShipAt(Canvas& canvas, int design, float magnification, float cx, float cy, Color tint) {
    const ShipPicture ship = RenderShip(design, magnification);
    DrawCanvas(canvas, ship.canvas, static_cast<int>(cx) - ship.canvas.width / 2, static_cast<int>(cy) - ship.canvas.height / 2, tint);
}

// A key cap with its name; returns its right edge.
float DrawKey(Canvas& canvas, const std::string& name, float x, float y) {
    const float cell = 2.5f;
    const float width = std::max(44.0f, TextWidth(name, cell) + 24);
    FillRoundedRect(canvas, x, y, width, 40, 7, {0.05f, 0.06f, 0.1f, 1});
    FillRoundedRect(canvas, x + 2, y + 1, width - 4, 34, 6, kKeyFace);
    StrokeRoundedRect(canvas, x, y, width, 40, 7, 1.5f, kKeyRim);
    DrawTextCentred(canvas, name, x + width / 2, y + 10, cell, {1, 1, 1, 1});
    return x + width;
}

struct KeyLine {
    std::vector<std::string> keys;
    std::string meaning;
};

void DrawKeyTable(Canvas& canvas, const std::vector<KeyLine>& lines, float top) {
    float y = top;
    for (const KeyLine& line : lines) {
        float x = 90;
        for (size_t i = 0; i < line.keys.size(); ++i) {
            if (i > 0) {
                DrawText(canvas, "or", x + 10, y + 12, 2.5f, kBody);
                x += 52;
            }
            x = DrawKey(canvas, line.keys[i], x, y) + 4;
        }
        DrawText(canvas, line.meaning, 400, y + 10, 3, kBody);
        y += 58;
    }
}

Canvas TitleCard() {
    Canvas canvas = SpaceScene(11, {0.15f, 0.2f, 0.55f, 1}, {0.5f, 0.12f, 0.4f, 1}, 0.5f);
    DrawPlanet(canvas, {610, 470, 210, {0.55f, 0.45f, 0.3f, 1}, {0.12f, 0.25f, 0.45f, 1}, {0.45f, 0.65f, 1.0f, 1}, -2.4f, 5});
    DrawLogo(canvas, kWidth / 2.0f, 70, 13);
    const float y = 330;
    float x = 400 - (TextWidth("White  Red  Green  Blue", 3.5f)) / 2;
    for (int team = 0; team < 4; ++team) {
        DrawText(canvas, kTeamNames[team], x, y, 3.5f, kTeamColours[team]);
        x += TextWidth(std::string(kTeamNames[team]) + "  ", 3.5f) + 3.5f;
    }
    return canvas;
}

Canvas TeamsCard() {
    Canvas canvas = SpaceScene(23, {0.1f, 0.3f, 0.45f, 1}, {0.25f, 0.1f, 0.4f, 1}, 0.35f);
    DrawTextCentred(canvas, "Four teams, one battlefield", 400, 50, 5, kHeading);
    const int designs[] = {20, 52, 78, 91};
    for (int team = 0; team < 4; ++team) {
        const float cx = 115 + team * 190.0f;
        DrawShipAt(canvas, designs[team], 2.2f, cx, 290, kTeamColours[team]);
        DrawTextCentred(canvas, kTeamNames[team], cx, 440, 5, kTeamColours[team]);
    }
    DrawTextCentred(canvas, "You fly a ship of the White team.", 400, 520, 3, kBody);
    return canvas;
}

Canvas FlyingCard() {
    Canvas canvas = SpaceScene(37, {0.08f, 0.15f, 0.35f, 1}, {0.1f, 0.3f, 0.35f, 1}, 0.25f);
    DrawTextCentred(canvas, "Flying your ship", 400, 50, 5, kHeading);
    DrawKeyTable(canvas,
                 {{{"W", "Up"}, "accelerate"},
                  {{"S", "Down"}, "slow down"},
                  {{"A", "Left"}, "turn anticlockwise"},
                  {{"D", "Right"}, "turn clockwise"},
                  {{"Ctrl"}, "hold fire"}},
                 140);
    DrawTextCentred(canvas, "Your ship fires by itself at", 400, 460, 3, kBody);
    DrawTextCentred(canvas, "enemies close ahead of it.", 400, 490, 3, kBody);
    return canvas;
}

Canvas BattleKeysCard() {
    Canvas canvas = SpaceScene(41, {0.3f, 0.1f, 0.2f, 1}, {0.1f, 0.15f, 0.4f, 1}, 0.25f);
    DrawTextCentred(canvas, "In battle", 400, 50, 5, kHeading);
    DrawKeyTable(canvas,
                 {{{"Tab"}, "statistics"},
                  {{"Backspace"}, "turbo mode on"},
                  {{"Enter", "Space"}, "turbo mode off"},
                  {{"P"}, "pause"},
                  {{"Esc"}, "end the battle"}},
                 140);
    DrawTextCentred(canvas, "When the battle is over,", 400, 460, 3, kBody);
    DrawTextCentred(canvas, "PRESS ENTER KEY", 400, 490, 3, {1, 1, 0.5f, 1});
    return canvas;
}

Canvas ShipsCard() {
    Canvas canvas = SpaceScene(53, {0.12f, 0.25f, 0.4f, 1}, {0.35f, 0.25f, 0.1f, 1}, 0.3f);
    DrawTextCentred(canvas, "From fighters to capital ships", 400, 50, 4.5f, kHeading);
    const int designs[] = {1, 12, 26, 40, 55, 70, 91};
    float x = 40;
    for (int design : designs) {
        const ShipPicture ship = RenderShip(design, 1.0f);
        const float cx = x + ship.canvas.width / 2.0f;
        DrawCanvas(canvas, ship.canvas, static_cast<int>(x), 300 - ship.canvas.height / 2);
        x = cx + ship.canvas.width / 2.0f + 18;
    }
    DrawTextCentred(canvas, "Teams that destroy big ships", 400, 450, 3, kBody);
    DrawTextCentred(canvas, "send bigger ships into battle.", 400, 480, 3, kBody);
    return canvas;
}

void AddExplosion(Canvas& canvas, int frame, float cx, float cy, float scale) {
    const Canvas fire = Resize(ExplosionFrame(frame), static_cast<int>(kExplosionSize * scale), static_cast<int>(kExplosionSize * scale));
    const int x0 = static_cast<int>(cx) - fire.width / 2, y0 = static_cast<int>(cy) - fire.height / 2;
    for (int y = 0; y < fire.height; ++y)
        for (int x = 0; x < fire.width; ++x) AddPixel(canvas, x0 + x, y0 + y, fire.At(x, y), 1);
}

Canvas OpeningCard() {
    Canvas canvas = SpaceScene(67, {0.35f, 0.15f, 0.1f, 1}, {0.15f, 0.1f, 0.35f, 1}, 0.35f);
    Rng rng(67);
    for (int i = 0; i < 26; ++i) {
        const int team = i % 4;
        const float x = rng.RangeF(40, 760), y = rng.RangeF(170, 430);
        DrawShipAt(canvas, rng.Int(1, 60), 0.8f, x, y, kTeamColours[team]);
        if (rng.Chance(0.5)) DrawLine(canvas, x + rng.RangeF(-60, 60), y - 40, x + rng.RangeF(-60, 60), y - 52, 2, kTeamColours[team]);
    }
    AddExplosion(canvas, 4, 300, 260, 1.6f);
    AddExplosion(canvas, 9, 520, 360, 2.2f);
    AddExplosion(canvas, 2, 640, 230, 0.8f);
    DrawTextCentred(canvas, "Battle Commenses", 400, 60, 6, kHeading);
    DrawTextCentred(canvas, "May the best team win", 400, 500, 4, kBody);
    return canvas;
}

}  // namespace

void WriteSplashScreens(const std::string& root) {
    const Canvas screens[] = {TitleCard(), TeamsCard(), FlyingCard(), BattleKeysCard(), ShipsCard(), OpeningCard()};
    for (int n = 1; n <= kSplashScreens; ++n) {
        const Canvas& c = screens[n - 1];
        WriteTga(AssetPath(root, kUiFolder, "Splash" + std::to_string(n) + ".tga"), c.width, c.height, 3, ToRgb8(c));
    }
}

}  // namespace assets
