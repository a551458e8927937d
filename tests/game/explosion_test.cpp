/*
 * Tests for the explosion routines: SpawnExplosion ignores a blast lying on the view window's
 * edge, scatters one particle with two offset draws then a rotation draw, and pushes nearby ships.
 * UpdateExplosions then animates each particle through 25 frames and draws it in additive light.
 * Each test starts from the GameTest fixture; the random seed and frameTime are set per test so
 * particle positions and frame counts can be compared exactly. Pictures are taken from the
 * headless platform and compared with a reference drawn by hand.
 */
#include <cstdint>
#include <map>
#include <vector>

#include "platform/display.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/random.h"
#include "tests/game/game_test.h"

namespace {

class ExplosionTest : public GameTest {
protected:
    // Every ship here is on team 2; only position and radius vary, since radius divides the push.
    TShip* AddShipOfRadius(float x, float y, float radius)
    {
        TShip* ship = AddShip(2, x, y);
        ship->radius = radius;
        return ship;
    }

    TExplosion* OnlyParticle()
    {
        // EXPECT rather than ASSERT, so the test goes on and reports further mismatches when the
        // count is wrong.
        EXPECT_EQ(explosionList.Count(), 1u);
        return explosionList.First();
    }
};

struct EdgeCase {
    const char* name;
    float x, y;              // on the edge
    float insideX, insideY;  // a fraction of a pixel inside
};

TEST_F(ExplosionTest, BlastOnTheViewWindowEdgeDoesNothingAndDrawsNoRandomNumber)
{
    cameraX = 100;
    cameraY = 50;  // window: x -60..1060, y -70..770
    const EdgeCase cases[] = {
        {"left", -60, 300, -59.75f, 300},
        {"right", 1060, 300, 1059.75f, 300},
        {"top", 500, -70, 500, -69.75f},
        {"bottom", 500, 770, 500, 769.75f},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TShip* near = AddShipOfRadius(c.x, c.y, 10);
        // The seed is read before the spawn so the check below shows that an edge blast makes no
        // random draw at all.
        const auto seed = platform::RandomSeed();
        SpawnExplosion(c.x, c.y, 2.0f, 0);
        EXPECT_TRUE(explosionList.Empty());
        EXPECT_EQ(platform::RandomSeed(), seed);
        EXPECT_EQ(near->pushVX, 0);
        EXPECT_EQ(near->pushVY, 0);

        // A quarter pixel inside the same edge the blast is accepted, which shows the bound is
        // strict.
        SpawnExplosion(c.insideX, c.insideY, 0.2f, 0);
        EXPECT_EQ(explosionList.Count(), 1u);
        explosionList.ForEach([](TExplosion& particle) { RemoveExplosion(&particle); });
        RemoveShip(near);
    }
}

TEST_F(ExplosionTest, ParticleDrawsOffsetsThenRotationInThatOrder)
{
    // The same seed is replayed for SpawnExplosion, so its three draws must match these three, in
    // this order.
    platform::SeedRandom(987654);
    const double dx = platform::RandomReal(-8.0, 8.0);
    const double dy = platform::RandomReal(-8.0, 8.0);
    const double rotation = platform::RandomReal(0.0, 360.0);
    const auto afterThree = platform::RandomSeed();

    platform::SeedRandom(987654);
    SpawnExplosion(400.5f, 300.25f, 0.3f, 8.0f);
    TExplosion* particle = OnlyParticle();
    EXPECT_EQ(particle->x, static_cast<float>(400.5 + dx));
    EXPECT_EQ(particle->y, static_cast<float>(300.25 + dy));
    EXPECT_EQ(particle->rotation, static_cast<int>(rotation));
    EXPECT_EQ(particle->scale, 0.3f);
    EXPECT_EQ(particle->frame, 0);
    EXPECT_EQ(particle->frameTimer, 0);
    EXPECT_EQ(platform::RandomSeed(), afterThree);
}

TEST_F(ExplosionTest, ZeroSpreadStillDrawsBothOffsets)
{
    // With a spread of 0 the two offset draws are still made and discarded, so the rotation comes
    // from the third draw.
    platform::SeedRandom(4242);
    platform::RandomReal(0, 1);
    platform::RandomReal(0, 1);
    const double rotation = platform::RandomReal(360.0, 0.0);

    platform::SeedRandom(4242);
    SpawnExplosion(400, 300, 0.1f, 0);
    TExplosion* particle = OnlyParticle();
    EXPECT_EQ(particle->x, 400.0f);
    EXPECT_EQ(particle->y, 300.0f);
    EXPECT_EQ(particle->rotation, static_cast<int>(rotation));
}

TEST_F(ExplosionTest, PushReachesFiveHundredPixelsPerUnitOfScaleFromHalfAScaleUp)
{
    struct Case {
        float scale;
        float distance;
        bool pushed;
    };
    // Both values are worked out in double and rounded to float: 25 * 0.02 gives exactly 0.5
    // (asserted below), 24 * 0.02 gives 0.48.
    const float smokeOf24 = static_cast<float>(24 * double(0.02f));
    const float smokeOf25 = static_cast<float>(25 * double(0.02f));
    ASSERT_EQ(smokeOf25, 0.5f);
    // Reach is 500 px per unit of scale, exclusive: scale 0.5 pushes at 249.5 but not at 250,
    // scale 2 pushes at 999 but not at 1000. Below scale 0.5 nothing is pushed, even at distance
    // 0.
    const Case cases[] = {
        {0.5f, 249.5f, true},      {0.5f, 250.0f, false}, {smokeOf25, 0.0f, true}, {smokeOf24, 0.0f, false},
        {smokeOf24, 10.0f, false}, {2.0f, 999.0f, true},  {2.0f, 1000.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " distance " << c.distance);
        TShip* ship = AddShipOfRadius(400 + c.distance, 300, 10);
        SpawnExplosion(400, 300, c.scale, 0);
        EXPECT_EQ(ship->pushVX != 0 || ship->pushVY != 0, c.pushed);
        RemoveShip(ship);
    }
}

TEST_F(ExplosionTest, PushPointsAwayFromTheBlastAndAddsUp)
{
    TShip* right = AddShipOfRadius(500, 300, 10);  // 100 px to the right
    right->pushVY = 0.25f;
    TShip* onPoint = AddShipOfRadius(400, 300, 20);
    TShip* above = AddShipOfRadius(400, 200, 10);
    SpawnExplosion(400, 300, 1.0f, 0);

    // Bearing to the blast 270: pushed to the right by (500 - 100) * 0.00025 / 10.
    EXPECT_NEAR(right->pushVX, 0.01, 1e-7);
    // The earlier pushVY of 0.25 survives, which shows the push is added, not assigned.
    EXPECT_NEAR(right->pushVY, 0.25, 1e-8);
    // At the blast point the bearing is 0: straight down the screen at full strength.
    EXPECT_EQ(onPoint->pushVX, 0.0f);
    // Full strength is 500 * 0.00025 / 20 = 0.00625, with no distance taken off.
    EXPECT_FLOAT_EQ(onPoint->pushVY, 500 * 0.00025f / 20);
    // Above the blast: bearing 180, pushed up.
    EXPECT_NEAR(above->pushVX, 0, 1e-8);
    EXPECT_NEAR(above->pushVY, -0.01, 1e-7);

    SpawnExplosion(400, 300, 1.0f, 0);
    // A second equal blast adds another 0.01, giving 0.02.
    EXPECT_NEAR(right->pushVX, 0.02, 1e-7);
}

TEST_F(ExplosionTest, PushIsMeasuredFromTheBlastPointNotTheScatteredParticle)
{
    TShip* ship = AddShipOfRadius(400, 300, 10);
    // A spread of 200 can move the particle far off, yet the ship at the blast point still gets
    // the full downward push.
    SpawnExplosion(400, 300, 1.0f, 200.0f);
    EXPECT_EQ(ship->pushVX, 0.0f);
    EXPECT_FLOAT_EQ(ship->pushVY, 500 * 0.00025f / 10);
}

// Updates drawn per animation frame until the particle is gone.
std::map<int, int> RunParticleToTheEnd(float steadyFrameTime)
{
    frameTime = steadyFrameTime;
    SpawnExplosion(400, 300, 0.2f, 0);
    std::map<int, int> drawnAt;
    while (!explosionList.Empty()) {
        // Counted before each update, so an entry is the number of updates drawn at that frame.
        ++drawnAt[explosionList.First()->frame];
        UpdateExplosions();
        // Stops a runaway particle: more than 25 frames, or the highest frame seen over 1000
        // times.
        if (drawnAt.size() > 25 || drawnAt.rbegin()->second > 1000) break;
    }
    return drawnAt;
}

int Total(const std::map<int, int>& drawnAt)
{
    int total = 0;
    for (const auto& [frame, count] : drawnAt) total += count;
    return total;
}

TEST_F(ExplosionTest, ParticleLivesForAFixedNumberOfUpdatesAtSteadyFrameTimes)
{
    struct Case {
        float frameTime;
        int atFrameZero;
        int total;
    };
    // At 20 ms: 2 updates at frame 0 plus 24 frames of 5 gives 122. At 33 ms: 1 + 24 * 3 + 1
    // (frame 3 takes 4) gives 74. At 100 and 250 ms each frame is drawn once, so a frame advances
    // at most one per update.
    const Case cases[] = {{16, 2, 152}, {20, 2, 122}, {33, 1, 74}, {100, 1, 25}, {250, 1, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frameTime " << c.frameTime);
        const std::map<int, int> drawnAt = RunParticleToTheEnd(c.frameTime);
        EXPECT_EQ(drawnAt.size(), 25u);
        EXPECT_EQ(drawnAt.at(0), c.atFrameZero);
        EXPECT_EQ(Total(drawnAt), c.total);
    }
}

TEST_F(ExplosionTest, AnimationFramesLastAboutAHundredMilliseconds)
{
    const std::map<int, int> at20 = RunParticleToTheEnd(20);
    // 5 updates of 20 ms make 100 ms per frame.
    for (int frame = 1; frame <= 24; ++frame) EXPECT_EQ(at20.at(frame), 5) << frame;

    const std::map<int, int> at16 = RunParticleToTheEnd(16);
    for (int frame = 1; frame <= 24; ++frame) {
        // 16 ms updates reach 100 ms after 96 or 112 ms, so a frame is drawn 6 or 7 times.
        EXPECT_TRUE(at16.at(frame) == 6 || at16.at(frame) == 7) << frame;
    }

    const std::map<int, int> at33 = RunParticleToTheEnd(33);
    for (int frame = 1; frame <= 24; ++frame) EXPECT_EQ(at33.at(frame), frame == 3 ? 4 : 3) << frame;
}

TEST_F(ExplosionTest, PassEndsInAdditiveLightAtFullAlphaWithTheLastParticlesTransform)
{
    platform::SetBlend(platform::kBlendAlpha);
    platform::SetAlpha(0.3f);
    // Even with no particles the pass leaves light blend and full alpha behind.
    UpdateExplosions();
    EXPECT_EQ(platform::CurrentDrawState().blend, platform::kBlendLight);
    EXPECT_EQ(platform::CurrentDrawState().alpha, 1.0f);

    frameTime = 16;
    SpawnExplosion(400, 300, 0.2f, 0);
    SpawnExplosion(410, 300, 0.7f, 0);
    int lastRotation = 0;
    explosionList.ForEach([&](TExplosion& particle) {
        particle.frame = 20;
        lastRotation = particle.rotation;
    });
    UpdateExplosions();
    const platform::DrawState state = platform::CurrentDrawState();
    EXPECT_EQ(state.alpha, 1.0f);
    EXPECT_EQ(state.scaleX, 0.7f);
    EXPECT_EQ(state.scaleY, 0.7f);
    // The last particle's scale and rotation stay set after the pass, while alpha is put back to
    // 1.
    EXPECT_EQ(state.rotation, static_cast<float>(lastRotation));
}

TEST_F(ExplosionTest, TruncationLowersAPositiveTimerAndRaisesANegativeOne)
{
    SpawnExplosion(400, 300, 0.2f, 0);
    TExplosion* particle = OnlyParticle();
    frameTime = 10.7f;
    UpdateExplosions();
    EXPECT_EQ(particle->frameTimer, 10);
    particle->frameTimer = -50;
    UpdateExplosions();
    // 10.7 is truncated toward zero: 0 + 10.7 gives 10, and -50 + 10.7 = -39.3 gives -39.
    EXPECT_EQ(particle->frameTimer, -39);
}

std::vector<std::uint32_t> TakePicture()
{
    platform::PresentFrame(platform::PresentSync::Immediate);
    std::vector<std::uint32_t> picture = platform::headless::LastPresentedFrame();
    // Cleared so the next picture starts from an empty frame.
    platform::ClearFrame();
    return picture;
}

// An uncompressed 24-bit TGA of one grey, origin at the top left.
std::vector<std::uint8_t> GreyTga(int width, int height, std::uint8_t grey)
{
    // Type 2 is uncompressed true colour. Width and height are stored only in their low byte, so
    // both must stay below 256. Descriptor 0x20 puts the origin at the top left.
    std::vector<std::uint8_t> bytes = {
        0, 0,  2,   0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(width), 0, static_cast<std::uint8_t>(height),
        0, 24, 0x20};
    bytes.resize(bytes.size() + 3u * width * height, grey);
    return bytes;
}

TEST_F(ExplosionTest, ParticleIsDrawnAtItsScreenPositionInAdditiveLightWithItsFrameAlpha)
{
    const std::vector<std::uint8_t> tga = GreyTga(20, 12, 120);
    const int image = platform::LoadImageFromMemory(tga);
    ASSERT_NE(image, 0);
    // Every animation frame uses the test image, so the picture does not depend on which frame is
    // shown.
    explosionFrames.fill(image);
    cameraX = 1000.25f;
    cameraY = 500;
    // Spread 0 keeps the particle on the blast point: its screen position is 1300 - 1000.25 =
    // 299.75 by 650 - 500 = 150, as drawn by hand below.
    SpawnExplosion(1300, 650, 1.5f, 0);
    TExplosion* particle = OnlyParticle();
    particle->frame = 18;  // alpha 0.6
    const int rotation = particle->rotation;

    // A 1 ms update keeps frame 18 for the draw; it is set again before the second pass anyway.
    frameTime = 1;
    // Alpha 1 is set before the pass, so the 0.6 in the picture can only come from the particle's
    // frame.
    platform::SetAlpha(1);
    UpdateExplosions();  // twice over the same spot: the light adds up
    particle->frame = 18;
    UpdateExplosions();
    const std::vector<std::uint32_t> drawn = TakePicture();

    platform::SetBlend(platform::kBlendLight);
    platform::SetScale(1.5f, 1.5f);
    platform::SetRotation(static_cast<float>(rotation));
    platform::SetAlpha(static_cast<float>(1 - 4 / 10.0));
    platform::DrawImage(image, 299.75f, 150);
    platform::DrawImage(image, 299.75f, 150);
    EXPECT_TRUE(drawn == TakePicture());
}

}  // namespace
