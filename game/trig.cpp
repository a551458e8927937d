/*
 * Fills cosine and sine tables for whole degrees 0 to 360. Bearing gives the angle from p to q in
 * degrees, 0 when q is straight up the screen and 90 when it is to the right.
 */
#include <cmath>

#include "game/game.h"

void BuildTrigTables()
{
    constexpr double kRadiansPerDegree = 0.017453292519943295;
    for (int i = 0; i <= 360; ++i) {
        cosTable[i] = static_cast<float>(std::cos(i * kRadiansPerDegree));
        sinTable[i] = static_cast<float>(std::sin(i * kRadiansPerDegree));
    }
}

double Bearing(double px, double py, double qx, double qy)
{
    constexpr double kDegreesPerRadian = 57.29577951308232;
    return std::atan2(qx - px, py - qy) * kDegreesPerRadian;
}
