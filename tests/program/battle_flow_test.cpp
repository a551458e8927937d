// Whole battles on the headless backend: the squadrons as the screen shows them, a battle in
// turbo mode to its end, and the player's ship from its hand-over to its loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/image.h"
#include "tests/program/battle_frames.h"
#include "tests/program/program_harness.h"

namespace {

using namespace program;
namespace vk = platform::vk;
using platform::headless::AddKeyPress;

constexpr double kAlikeShare = 0.97;  // what lasers and wrecks of the frame may leave unexplained

// A whole run with the frames of its battles seen, and the pictures of some of them kept.
class BattleRun {
public:
    explicit BattleRun(std::function<bool(const FrameSeen&)> keepPicture = {}) : keepPicture_(std::move(keepPicture))
    {
        run_.onFrame = [this] {
            if (shipList.Empty()) return;
            frames_.push_back(SeeFrame(static_cast<int>(frames_.size()) + 1));
            if (keepPicture_ && keepPicture_(frames_.back())) run_.KeepPicture(frames_.back().picture);
            if (onBattleFrame) onBattleFrame(frames_.back());
        };
    }

    Ending Run(const Script& script, const std::string& folder) { return run_.Run(script, folder); }

    std::function<void(const FrameSeen&)> onBattleFrame;
    std::vector<FrameSeen>& Frames() { return frames_; }

private:
    WholeProgram run_;
    std::function<bool(const FrameSeen&)> keepPicture_;
    std::vector<FrameSeen> frames_;
};

// The heads-up image's size, for the part of the screen it covers.
struct HudSize {
    int width, height;
};
HudSize MeasureHud()
{
    platform::SetAutoMidHandle(false);
    const int hud = platform::LoadImage("Ui\\Hud.tga", platform::kImageDefault);
    return {platform::ImageWidth(hud), platform::ImageHeight(hud)};
}

// Where the ships left out would show in the frame's picture, and whether the game drew them
// there as DrawShipsAgain does.
Likeness LikenessOf(const FrameSeen& frame, HudSize hud, Redraw leftOut)
{
    const Picture with = DrawShipsAgain(frame);
    const Picture without = DrawShipsAgain(frame, leftOut);
    return Compare(frame.picture, with, without, NotShipsOnly(frame, hud.width, hud.height));
}

// The same for all of the frame's ships, at their fade alpha or fully opaque.
Likeness LikenessOfAll(const FrameSeen& frame, HudSize hud, bool ignoreFade)
{
    const Picture with = DrawShipsAgain(frame, {.ignoreFade = ignoreFade});
    const Picture black(static_cast<std::size_t>(kWidth * kHeight), 0);
    return Compare(frame.picture, with, black, NotShipsOnly(frame, hud.width, hud.height));
}

double MeanDistanceFromStart(const FrameSeen& start, const FrameSeen& later, int team)
{
    double sum = 0;
    int count = 0;
    for (const ShipSeen& first : start.ships) {
        for (const ShipSeen& ship : later.ships) {
            if (ship.id == first.id && ship.team == team) {
                sum += std::hypot(ship.x - first.x, ship.y - first.y);
                ++count;
            }
        }
    }
    return count == 0 ? 0 : sum / count;
}

TEST(BattleShipsTest, FourSquadronsFadeInFlyAndShowTheirTeamColours)
{
    AssetCopy assets;
    PlainBackdrops(assets);
    Script script;
    const std::int64_t battleAt = ChooseAndFight(script, SkipSplashes(script), 0, 0);
    script.push_back({battleAt + 8000, EventKind::Close});

    // Pictures while the squadrons fade in, and now and then after.
    BattleRun run([](const FrameSeen& f) {
        return (f.number >= 10 && f.number <= 70 && f.number % 6 == 0) || f.number % 25 == 0;
    });
    const Ending ending = run.Run(script, assets.Folder());
    EXPECT_EQ(ending.status, 0) << ending.errorText;
    const std::vector<FrameSeen>& frames = run.Frames();
    ASSERT_GT(frames.size(), 300u);

    // The first frame: four squadrons of five in team order, just begun to fade in, and the
    // last White ship handed to the player after the ship pass.
    const FrameSeen& first = frames.front();
    ASSERT_EQ(first.ships.size(), 20u);
    for (std::size_t i = 0; i < first.ships.size(); ++i) {
        EXPECT_EQ(first.ships[i].team, static_cast<int>(i / 5) + 1) << "ship " << i;
        EXPECT_EQ(first.ships[i].fadeIn, first.frameTime) << "ship " << i;
        EXPECT_EQ(first.ships[i].controller, i == 4 ? kSteeredByPlayer : kSteeredByComputer) << "ship " << i;
    }

    // Each ship's fade grows by the frame time until it is held at 1000.
    for (std::size_t f = 1; f < frames.size(); ++f) {
        for (const ShipSeen& ship : frames[f].ships) {
            for (const ShipSeen& before : frames[f - 1].ships) {
                if (before.id != ship.id) continue;
                const float grown = static_cast<float>(double(before.fadeIn) + frames[f].frameTime);
                EXPECT_EQ(ship.fadeIn, std::min(1000.0f, grown))
                    << "ship " << ship.id << " in frame " << frames[f].number;
            }
        }
    }

    OpenDisplayToCompare();
    const HudSize hud = MeasureHud();

    // Half faded in: the ships show at their fade alpha, visibly fainter than at full strength.
    const FrameSeen* fading = nullptr;
    for (const FrameSeen& f : frames) {
        if (!f.picture.empty() && f.ships.front().fadeIn >= 300 && f.ships.back().fadeIn <= 700) {
            fading = &f;
            break;
        }
    }
    ASSERT_NE(fading, nullptr);
    const Likeness faded = LikenessOfAll(*fading, hud, false);
    EXPECT_GT(faded.pixels, 500);
    EXPECT_GE(faded.Share(), kAlikeShare) << "frame " << fading->number;
    const Likeness opaque = LikenessOfAll(*fading, hud, true);
    EXPECT_LT(opaque.Share(), 0.5) << "the ships of frame " << fading->number << " are not faded";
    SaveOnFailure(fading->picture, "battle_ships_fading");

    // Later, flown apart: every team shows on the screen in its own colour, where its ships are.
    // By the end they have flown far from where they began.
    const FrameSeen* apart = nullptr;
    std::vector<Likeness> teams;
    for (const FrameSeen& f : frames) {
        if (f.picture.empty() || f.number <= 100) continue;
        std::vector<Likeness> shown;
        for (int team = 1; team <= 4; ++team) shown.push_back(LikenessOf(f, hud, {.leaveOutTeam = team}));
        if (std::all_of(shown.begin(), shown.end(), [](const Likeness& l) { return l.pixels >= 50; })) {
            apart = &f;
            teams = shown;
            break;
        }
    }
    ASSERT_NE(apart, nullptr) << "no kept frame shows all four teams";
    for (int team = 1; team <= 4; ++team) {
        EXPECT_GE(teams[team - 1].Share(), kAlikeShare) << "team " << team << " in frame " << apart->number;
        EXPECT_GT(MeanDistanceFromStart(first, frames.back(), team), 100) << "team " << team << " has not flown";
    }
    SaveOnFailure(apart->picture, "battle_ships_apart");
}

TEST(BattleCombatTest, ATurboBattleRunsToVictoryHoldsTheBattleOrderAndEnterLeaves)
{
    AssetCopy assets;
    PlainBackdrops(assets);
    PlainExplosions(assets);
    Script script;
    ChooseAndFight(script, SkipSplashes(script), 0, 0);

    BattleRun run;
    std::vector<unsigned> teamsOnField;  // per frame, the teams of the ship list as presented
    int orderShownAt = 0;                // frame of the first "Battle Order:"
    int leftAt = 0;
    run.onBattleFrame = [&](const FrameSeen& f) {
        unsigned teams = 0;
        for (const ShipSeen& ship : f.ships) teams |= 1u << ship.team;
        teamsOnField.push_back(teams);
        if (f.number == 1) PressNow(vk::Backspace);
        if (orderShownAt == 0 && messageLines[1] == "Battle Order:") orderShownAt = f.number;
        // Held well past a message's ten seconds, then left.
        if (orderShownAt != 0 && leftAt == 0 && f.number == orderShownAt + 450) {
            leftAt = f.number;
            PressNow(vk::Enter);
            platform::headless::AddScriptEvent({NowMs() + 500, EventKind::KeyDown, vk::Up});  // "EXIT GAME"
            platform::headless::AddScriptEvent({NowMs() + 550, EventKind::KeyUp, vk::Up});
            platform::headless::AddScriptEvent({NowMs() + 700, EventKind::KeyDown, vk::Enter});
            platform::headless::AddScriptEvent({NowMs() + 750, EventKind::KeyUp, vk::Enter});
        }
    };
    const Ending ending = run.Run(script, assets.Folder());
    EXPECT_EQ(ending.status, 0) << ending.errorText;
    const std::vector<FrameSeen>& frames = run.Frames();
    ASSERT_NE(orderShownAt, 0) << "no \"Battle Order:\" in " << frames.size() << " frames";
    ASSERT_NE(leftAt, 0);
    EXPECT_EQ(frames.back().number, leftAt + 1) << "Enter did not leave the battle in the frame it was seen";

    // Over in the first frame whose ship pass met at most one team: the teams of the ship list
    // as the frame before left it.
    auto teamCount = [](unsigned teams) { return std::popcount(teams); };
    int overAt = 0;
    for (const FrameSeen& f : frames) {
        if (f.number > 1 && f.turboMode == 0) ADD_FAILURE() << "turbo mode off in frame " << f.number;
        if (f.battleState == kBattleOver) {
            overAt = f.number;
            break;
        }
        if (f.number > 1) {
            EXPECT_GE(teamCount(teamsOnField[f.number - 2]), 2) << "the battle went on in frame " << f.number;
        }
    }
    ASSERT_NE(overAt, 0);
    EXPECT_LE(teamCount(teamsOnField[overAt - 2]), 1) << "declared over in frame " << overAt;
    for (const FrameSeen& f : frames) {
        if (f.number >= overAt) {
            EXPECT_NE(f.battleState, kBattleRuns) << "frame " << f.number;
        }
    }
    EXPECT_GT(orderShownAt, overAt);

    // The closing ranking stays on the panel until the battle is left.
    EXPECT_EQ(frames.back().battleState, kBattleLeave);
    EXPECT_EQ(messageLines[1], "Battle Order:");

    int kills = 0, deaths = 0, tonsKilled = 0, tonsLost = 0;
    for (int t = 1; t <= 4; ++t) {
        kills += teamKills[t];
        deaths += teamDeaths[t];
        tonsKilled += teamTonsKilled[t];
        tonsLost += teamTonsLost[t];
    }
    EXPECT_GT(kills, 20);
    EXPECT_EQ(kills, deaths);
    EXPECT_EQ(tonsKilled, tonsLost);
}

// Whether an enemy of the ship lay within the player's fire range and cone in that frame.
bool EnemyAhead(const FrameSeen& frame, const ShipSeen& player)
{
    for (const ShipSeen& ship : frame.ships) {
        if (ship.team == player.team) continue;
        if (std::hypot(ship.x - player.x, ship.y - player.y) >= 640) continue;
        double relative = std::fmod(Bearing(player.x, player.y, ship.x, ship.y) - player.angle, 360.0);
        while (relative < 0) relative += 360;
        if (relative < 45 || relative > 315) return true;
    }
    return false;
}

const ShipSeen* Find(const FrameSeen& frame, std::int64_t id)
{
    for (const ShipSeen& ship : frame.ships) {
        if (ship.id == id) return &ship;
    }
    return nullptr;
}

TEST(BattlePlayerTest, ThePlayerFliesItsShipFiresAndReceivesTheNextOneWhenItIsLost)
{
    AssetCopy assets;
    PlainBackdrops(assets);
    Script script;
    const std::int64_t battleAt = ChooseAndFight(script, SkipSplashes(script), 0, 0);
    const std::int64_t accelerateAt = battleAt + 500, turnAt = battleAt + 2200;
    AddKeyPress(script, accelerateAt, vk::W, 1500);
    AddKeyPress(script, turnAt, vk::D, 600);
    script.push_back({battleAt + 90000, EventKind::Close});  // should the player's ship live on

    // Before the speed key, after it, after the turn key.
    const std::int64_t lookAt[3] = {accelerateAt - 50, turnAt - 50, turnAt + 700};
    std::int64_t looked = 0;
    BattleRun run([&](const FrameSeen& f) {
        for (int i = 0; i < 3; ++i) {
            if (f.atMs >= lookAt[i] && !(looked & (1 << i))) {
                looked |= 1 << i;
                return true;
            }
        }
        return false;
    });
    int handedOverAgainAt = 0;
    run.onBattleFrame = [&](const FrameSeen& f) {
        if (handedOverAgainAt == 0 && f.playerDeaths == 1 && f.Player()) {
            handedOverAgainAt = f.number;
        } else if (handedOverAgainAt != 0 && f.number == handedOverAgainAt + 1) {
            platform::headless::AddScriptEvent({NowMs(), EventKind::Close});
        }
    };
    const Ending ending = run.Run(script, assets.Folder());
    EXPECT_EQ(ending.status, 0) << ending.errorText;
    std::vector<FrameSeen>& frames = run.Frames();
    ASSERT_NE(handedOverAgainAt, 0) << "the player's first ship was not lost, or no other was handed over";

    // Flown by the keys: the speed grows while W is held and then stays; the heading turns
    // clockwise while D is held; the camera keeps the ship in the middle of the screen.
    std::vector<const FrameSeen*> looks;
    for (const FrameSeen& f : frames) {
        if (!f.picture.empty()) looks.push_back(&f);
    }
    ASSERT_EQ(looks.size(), 3u);
    const std::int64_t firstShip = frames.front().Player()->id;
    const ShipSeen* atRest = Find(*looks[0], firstShip);
    const ShipSeen* sped = Find(*looks[1], firstShip);
    const ShipSeen* turned = Find(*looks[2], firstShip);
    ASSERT_TRUE(atRest && sped && turned);
    EXPECT_GT(sped->speed, atRest->speed);
    EXPECT_EQ(turned->speed, sped->speed);
    EXPECT_GT(std::hypot(sped->x - atRest->x, sped->y - atRest->y), 20) << "it did not move";
    EXPECT_EQ(sped->angle, atRest->angle);
    EXPECT_GT(turned->angle, sped->angle + 5) << "it did not turn clockwise";

    OpenDisplayToCompare();
    const HudSize hud = MeasureHud();
    for (const FrameSeen* look : {looks[1], looks[2]}) {
        const ShipSeen* ship = Find(*look, firstShip);
        EXPECT_EQ(ship->controller, kSteeredByPlayer);
        // The camera was set from the ship before it moved in this frame: near the middle.
        EXPECT_LT(std::hypot(ship->x - look->cameraX - 400, ship->y - look->cameraY - 300), 5);
        const Likeness shown = LikenessOf(*look, hud, {.leaveOutId = firstShip});
        EXPECT_GT(shown.pixels, 30) << "the player's ship does not show in frame " << look->number;
        EXPECT_GE(shown.Share(), kAlikeShare) << "frame " << look->number;
        SaveOnFailure(look->picture, "battle_player_" + std::to_string(look->number));
    }

    // It fires by itself, only when an enemy lies ahead within range.
    std::set<std::int64_t> seenLasers;
    int fired = 0;
    for (std::size_t f = 1; f < frames.size(); ++f) {
        const FrameSeen& before = frames[f - 1];
        const ShipSeen* player = before.Player();
        for (const auto& [id, owner] : frames[f].lasers) {
            if (!seenLasers.insert(id).second) continue;
            if (!player || owner != player->record || frames[f].playerAlive != 1) continue;
            ++fired;
            EXPECT_TRUE(EnemyAhead(before, *player)) << "fired with no enemy ahead in frame " << frames[f].number;
        }
    }
    EXPECT_GT(fired, 0);

    // Lost: the next frame hands the last White ship of the list over, with the camera left
    // where it was; the frame after follows the new ship.
    const FrameSeen& handOver = frames[handedOverAgainAt - 1];
    const FrameSeen& lost = frames[handedOverAgainAt - 2];
    const FrameSeen& following = frames[handedOverAgainAt];
    EXPECT_EQ(lost.playerDeaths, 1);
    EXPECT_EQ(lost.Player(), nullptr);
    EXPECT_EQ(Find(lost, firstShip), nullptr);
    const ShipSeen* next = handOver.Player();
    ASSERT_NE(next, nullptr);
    const ShipSeen* lastWhite = nullptr;
    for (const ShipSeen& ship : handOver.ships) {
        if (ship.team == 1 && ship.fadeIn > 0) lastWhite = &ship;  // not a reinforcement just sent
    }
    EXPECT_EQ(next, lastWhite);
    EXPECT_EQ(handOver.playerAlive, 0);
    EXPECT_EQ(handOver.cameraX, lost.cameraX);
    EXPECT_EQ(handOver.cameraY, lost.cameraY);
    EXPECT_EQ(following.playerAlive, 1);
    EXPECT_EQ(following.cameraX, next->x - 400);
    EXPECT_EQ(following.cameraY, next->y - 300);
}

}  // namespace
