// Six splash screens of 800 × 600, each shown for three seconds before the first menu: the
// title card, the four teams, flying the ship, the battle keys, the ships and the opening call.
#include <algorithm>
#include <cmath>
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

// Every position and size on the cards is in pixels of this 800 × 600 canvas; headings and the
// ship row are fitted into 740 pixels, which leaves a 30-pixel margin on each side.
constexpr int kWidth = 800, kHeight = 600;
const Color kHeading = {0.85f, 0.9f, 1.0f, 1};
const Color kBody = {0.75f, 0.78f, 0.85f, 1};
const Color kKeyFace = {0.16f, 0.2f, 0.3f, 1};
const Color kKeyRim = {0.7f, 0.8f, 0.95f, 1};

// The team colours the game tints its ships with.
const Color kTeamColours[] = {{1, 1, 1, 1}, {1, 0.5f, 0.5f, 1}, {0.5f, 1, 0.5f, 1}, {0.5f, 0.5f, 1, 1}};
// Indexed by team number in step with kTeamColours, so kTeamNames[i] is drawn in kTeamColours[i].
const char* const kTeamNames[] = {"White", "Red", "Green", "Blue"};

// Each card gets its own seed, so the backdrops differ from card to card but come out the same on
// every run. The nebula is worked out at 400 × 300 and resized to full size. The grain reuses the
// nebula's seed, while the stars take seed + 1 so they do not follow the same random sequence as
// the gas.
Canvas SpaceScene(std::uint32_t seed, Color primary, Color secondary, float brightness)
{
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

// The heading is passed through unchanged to DrawCanvasTurned, which turns the ship about (cx,
// cy). OpeningCard passes degrees here.
void DrawShipAt(Canvas& canvas, int design, float magnification, float cx, float cy, Color tint, float heading = 0)
{
    DrawCanvasTurned(canvas, RenderShip(design, magnification).canvas, cx, cy, heading, 1, tint);
}

// A heading across the screen, in the largest size up to cell that fits.
void DrawHeading(Canvas& canvas, const char* text, float y, float cell)
{
    // TextWidth grows in proportion to cell, so 740 / TextWidth(text, 1) is the cell at which the
    // text is exactly 740 pixels wide. For example, if the text were 185 pixels wide at cell 1,
    // the cap would be 4, and a requested 5 would drop to 4.
    DrawTextCentred(canvas, text, kWidth / 2.0f, y, std::min(cell, 740 / TextWidth(text, 1)), kHeading);
}

// A key cap with its name; returns its right edge.
float DrawKey(Canvas& canvas, const std::string& name, float x, float y)
{
    const float cell = 2.5f;
    // The cap is the label's width plus 12 pixels on each side, but never narrower than 44. A
    // one-letter key such as "W" therefore gets the 44-pixel minimum.
    const float width = std::max(44.0f, TextWidth(name, cell) + 24);
    // The dark body is 40 pixels tall. The face inside it is inset 2 pixels at the sides and 1
    // pixel at the top and is 34 pixels tall, leaving a 5-pixel dark lip at the bottom (40 − 1 −
    // 34) that makes the cap look raised.
    FillRoundedRect(canvas, x, y, width, 40, 7, {0.05f, 0.06f, 0.1f, 1});
    FillRoundedRect(canvas, x + 2, y + 1, width - 4, 34, 6, kKeyFace);
    StrokeRoundedRect(canvas, x, y, width, 40, 7, 1.5f, kKeyRim);
    // Capitals at cell 2.5 are 17.5 pixels tall, so the label runs from y + 10 to y + 27.5. That
    // is roughly centred on the face, which spans y + 1 to y + 35.
    DrawTextCentred(canvas, name, x + width / 2, y + 10, cell, {1, 1, 1, 1});
    // Returning the right edge lets DrawKeyTable chain the alternative keys along one row.
    return x + width;
}

// A table row: one or more keys that do the same thing, and the action they perform.
struct KeyLine {
    std::vector<std::string> keys;
    std::string meaning;
};

void DrawKeyTable(Canvas& canvas, const std::vector<KeyLine>& lines, float top)
{
    float y = top;
    for (const KeyLine& line : lines) {
        // Each row starts at x 90. A gap of 52 pixels between alternatives holds the word "or",
        // and 4 pixels follow each key. The meanings start at a fixed x 400, so a row's keys must
        // end before that.
        float x = 90;
        for (size_t i = 0; i < line.keys.size(); ++i) {
            if (i > 0) {
                DrawText(canvas, "or", x + 10, y + 12, 2.5f, kBody);
                x += 52;
            }
            x = DrawKey(canvas, line.keys[i], x, y) + 4;
        }
        DrawText(canvas, line.meaning, 400, y + 10, 3, kBody);
        // Rows are 58 pixels apart. With five rows from top 140, the last key ends at 140 + 4 × 58
        // + 40 = 412, above the notes the cards draw at y 460.
        y += 58;
    }
}

Canvas TitleCard()
{
    Canvas canvas = SpaceScene(11, {0.15f, 0.2f, 0.55f, 1}, {0.5f, 0.12f, 0.4f, 1}, 0.5f);
    // The planet sits at (650, 530) with radius 210, so it reaches past the right edge (860) and
    // the bottom edge (740). Only its upper left shows, lit from the upper left.
    DrawPlanet(canvas,
               {650, 530, 210, {0.42f, 0.4f, 0.26f, 1}, {0.1f, 0.22f, 0.42f, 1}, {0.45f, 0.65f, 1.0f, 1}, -2.4f, 5});
    DrawLogo(canvas, kWidth / 2.0f, 70, 13);
    const float y = 330;
    // The whole line is measured with two spaces between the names so that it can be centred on x
    // 400. Each name is then drawn separately in its team's colour.
    float x = 400 - (TextWidth("White  Red  Green  Blue", 3.5f)) / 2;
    for (int team = 0; team < 4; ++team) {
        DrawText(canvas, kTeamNames[team], x, y, 3.5f, kTeamColours[team]);
        // TextWidth of k characters is (k × advance − 1) cells. Adding back one cell (3.5 pixels)
        // makes the step equal the full advance of the name and its two spaces, matching the
        // positions in the measured line.
        x += TextWidth(std::string(kTeamNames[team]) + "  ", 3.5f) + 3.5f;
    }
    return canvas;
}

Canvas TeamsCard()
{
    Canvas canvas = SpaceScene(23, {0.1f, 0.3f, 0.45f, 1}, {0.25f, 0.1f, 0.4f, 1}, 0.35f);
    DrawHeading(canvas, "Four teams, one battlefield", 50, 5);
    const int designs[] = {20, 52, 78, 91};
    for (int team = 0; team < 4; ++team) {
        // The four columns fall at x 115, 305, 495 and 685, symmetric about the screen's centre at
        // 400.
        const float cx = 115 + team * 190.0f;
        DrawShipAt(canvas, designs[team], 2.2f, cx, 290, kTeamColours[team]);
        DrawTextCentred(canvas, kTeamNames[team], cx, 440, 5, kTeamColours[team]);
    }
    DrawTextCentred(canvas, "You fly a ship of the White team.", 400, 520, 3, kBody);
    return canvas;
}

Canvas FlyingCard()
{
    Canvas canvas = SpaceScene(37, {0.08f, 0.15f, 0.35f, 1}, {0.1f, 0.3f, 0.35f, 1}, 0.25f);
    DrawHeading(canvas, "Flying your ship", 50, 5);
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

Canvas BattleKeysCard()
{
    Canvas canvas = SpaceScene(41, {0.3f, 0.1f, 0.2f, 1}, {0.1f, 0.15f, 0.4f, 1}, 0.25f);
    DrawHeading(canvas, "In battle", 50, 5);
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

Canvas ShipsCard()
{
    Canvas canvas = SpaceScene(53, {0.12f, 0.25f, 0.4f, 1}, {0.35f, 0.25f, 0.1f, 1}, 0.3f);
    DrawHeading(canvas, "From fighters to capital ships", 50, 5);
    const int designs[] = {1, 12, 26, 40, 55, 70, 91};
    constexpr float gap = 16;
    float total = -gap;
    // The first pass renders each design without a magnification argument, only to add up the
    // widths and gaps of the whole row.
    for (int design : designs) total += RenderShip(design).canvas.width + gap;
    // The row is taken to be total × magnification wide. The magnification is capped at 2 and
    // shrinks below that if the row would otherwise exceed 740 pixels.
    const float magnification = std::min(2.0f, 740 / total);
    float x = kWidth / 2.0f - total * magnification / 2;
    for (int design : designs) {
        const Canvas ship = RenderShip(design, magnification).canvas;
        // Each ship is centred vertically on y 290, with its left edge at x truncated to a whole
        // pixel.
        DrawCanvas(canvas, ship, static_cast<int>(x), 290 - ship.height / 2);
        x += ship.width + gap * magnification;
    }
    DrawTextCentred(canvas, "Teams that destroy big ships", 400, 450, 3, kBody);
    DrawTextCentred(canvas, "send bigger ships into battle.", 400, 480, 3, kBody);
    return canvas;
}

void AddExplosion(Canvas& canvas, int frame, float cx, float cy, float scale)
{
    // The explosion frame is resized to a square of kExplosionSize × scale pixels and centred on
    // (cx, cy). Its pixels go through AddPixel with weight 1 instead of a blend.
    const Canvas fire = Resize(ExplosionFrame(frame), static_cast<int>(kExplosionSize * scale),
                               static_cast<int>(kExplosionSize * scale));
    const int x0 = static_cast<int>(cx) - fire.width / 2, y0 = static_cast<int>(cy) - fire.height / 2;
    for (int y = 0; y < fire.height; ++y)
        for (int x = 0; x < fire.width; ++x) AddPixel(canvas, x0 + x, y0 + y, fire.At(x, y), 1);
}

Canvas OpeningCard()
{
    Canvas canvas = SpaceScene(67, {0.35f, 0.15f, 0.1f, 1}, {0.15f, 0.1f, 0.35f, 1}, 0.35f);
    // The layout comes from an Rng with a fixed seed, so the battle scene is the same on every
    // run.
    Rng rng(67);
    // Two fleets close in: White and Green from the left, Red and Blue from the right.
    for (int i = 0; i < 28; ++i) {
        // i % 4 cycles through the teams, so the 28 ships give seven to each team.
        const int team = i % 4;
        const bool fromLeft = team == 0 || team == 2;
        // The left fleet stays in x 40–380 and the right fleet in x 420–760, leaving a 40-pixel
        // gap at the centre. The y range 170–430 keeps the ships clear of the heading at the top
        // and the closing line at the bottom.
        const float x = fromLeft ? rng.RangeF(40, 380) : rng.RangeF(420, 760), y = rng.RangeF(170, 430);
        // By the bolt formula below, heading 0 points up and angles turn clockwise: 90 faces right
        // and 270 faces left. Each ship is tilted by up to 35 degrees either way from its fleet's
        // direction.
        const float heading = (fromLeft ? 90.0f : 270.0f) + rng.RangeF(-35, 35);
        DrawShipAt(canvas, rng.Int(1, 70), 0.8f, x, y, kTeamColours[team], heading);
        if (rng.Chance(0.6)) {  // a bolt ahead of the ship, along its heading
            const float radians = heading * 3.14159265f / 180, reach = rng.RangeF(40, 120);
            // With heading 90 and reach 100, sin is 1 and cos is 0. The bolt starts at (x + 100,
            // y) and runs 14 pixels further to (x + 114, y).
            const float bx = x + std::sin(radians) * reach, by = y - std::cos(radians) * reach;
            DrawLine(canvas, bx, by, bx + std::sin(radians) * 14, by - std::cos(radians) * 14, 2.2f,
                     kTeamColours[team]);
        }
    }
    // The explosions are added after all the ships, so their light falls over them. The heading
    // and the closing line come last, on top of everything.
    AddExplosion(canvas, 4, 330, 270, 1.6f);
    AddExplosion(canvas, 9, 470, 360, 2.4f);
    AddExplosion(canvas, 2, 420, 220, 0.8f);
    DrawHeading(canvas, "Battle Commenses", 60, 6);
    DrawTextCentred(canvas, "May the best team win", 400, 500, 4, kBody);
    return canvas;
}

}  // namespace

void WriteSplashScreens(const std::string& root)
{
    // All six cards are built first, in file order. Screen n is written as Splash<n>.tga from
    // screens[n − 1], so kSplashScreens must not exceed the six cards built here. The files have
    // three channels and no alpha.
    const Canvas screens[] = {TitleCard(), TeamsCard(), FlyingCard(), BattleKeysCard(), ShipsCard(), OpeningCard()};
    for (int n = 1; n <= kSplashScreens; ++n) {
        const Canvas& c = screens[n - 1];
        WriteTga(AssetPath(root, kUiFolder, "Splash" + std::to_string(n) + ".tga"), c.width, c.height, 3, ToRgb8(c));
    }
}

}  // namespace assets
