// The frame time: the mean of the last five frame durations, by which every change is scaled.
#include "game/game.h"
#include "platform/clock.h"

void UpdateFrameTime()
{
    for (int k = 0; k < 4; ++k) frameSamples[k] = frameSamples[k + 1];

    // Every sample is at least one tick long.
    std::int64_t reading = platform::Millisecs();
    while (reading <= lastFrameClock) reading = platform::Millisecs();
    frameSamples[4] = static_cast<float>(reading - lastFrameClock);
    lastFrameClock = reading;

    const double sum = double(frameSamples[0]) + double(frameSamples[1]) + double(frameSamples[2]) +
                       double(frameSamples[3]) + double(frameSamples[4]);
    frameTime = static_cast<float>(sum * double(0.2f));
}

void ResetFrameTime()
{
    // The first measurement covers the time away from the battle and is shifted out by the
    // five back-to-back ticks that follow.
    for (int i = 0; i < 6; ++i) UpdateFrameTime();
}
