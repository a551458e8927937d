// The platform's seeded generator: Park-Miller, multiplier 48271, modulus 2^31 - 1.
#pragma once
#include <cstdint>

namespace platform {

constexpr std::int32_t kRandomStartState = 4660;

// One step of the generator on the running state.
void StepRandom();
// A real number in [0, 1), a multiple of 2^-53 (two steps).
double NextRandomReal();
// A real number between a and b; the order of the bounds does not matter.
double RandomReal(double a, double b);
// An integer from a to b inclusive; the order of the bounds does not matter.
int RandomInt(int a, int b);
// Seeds the generator (0 and 0x7FFFFFFF give the start state).
void SeedRandom(std::int32_t seed);
// The running state, unchanged.
std::int32_t RandomSeed();

}  // namespace platform
