/*
 * Checks the sine and cosine tables, 361 entries each, against the standard library's double
 * result rounded once to float, and checks Bearing's angle between two points, in degrees, for the
 * eight main directions and for a point compared with itself.
 */
#include <cmath>

#include "tests/game/game_test.h"

namespace {

using TrigTest = GameTest;

TEST_F(TrigTest, TablesHoldTheWholeDegreesAsFloats)
{
    for (int i = 0; i <= 360; ++i) {
        EXPECT_EQ(sinTable[i], static_cast<float>(std::sin(i * 0.017453292519943295))) << i;
        EXPECT_EQ(cosTable[i], static_cast<float>(std::cos(i * 0.017453292519943295))) << i;
    }
    EXPECT_EQ(sinTable[90], 1.0f);
    EXPECT_EQ(cosTable[180], -1.0f);
    // A whole turn's sine is not exactly 0 in double precision, so entry 360 is only near entry 0.
    EXPECT_NEAR(sinTable[360], sinTable[0], 1e-6);
    EXPECT_EQ(cosTable[360], cosTable[0]);
    // A heading is truncated to its whole degree.
    EXPECT_EQ(sinTable[static_cast<int>(359.9f)], sinTable[359]);
}

TEST_F(TrigTest, BearingPointsFromOnePointToTheOther)
{
    // Positions are measured from (100, 100), with y growing downward: 0 is straight up, 90 is
    // right, -90 is left, and (50, 150) below and to the left gives -135.
    const struct {
        double qx, qy;
        double bearing;
    } cases[] = {
        {100, 50, 0},                                     // straight above
        {150, 100, 90},                                   // right
        {100, 150, 180},                                  // below
        {50, 100, -90},                                   // left
        {150, 50, 45},   {50, 150, -135}, {100, 100, 0},  // the point itself
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Bearing(100, 100, c.qx, c.qy), c.bearing) << c.qx << ", " << c.qy;
    }
}

}  // namespace
