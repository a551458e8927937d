/*
 * Park-Miller generator on one shared 31-bit state. Every draw steps it with Schrage's method, so
 * the products stay within 32 bits.
 */
#include "platform/random.h"

namespace platform {
namespace {

std::int32_t state = kRandomStartState;

constexpr std::int32_t kMultiplier = 48271;
constexpr std::int32_t kModulus = 2147483647;
constexpr std::int32_t kQuotient = kModulus / kMultiplier;   // 44488
constexpr std::int32_t kRemainder = kModulus % kMultiplier;  // 3399

}  // namespace

void StepRandom()
{
    // Schrage's method keeps every product inside 32 bits.
    std::int32_t next = kMultiplier * (state % kQuotient) - kRemainder * (state / kQuotient);
    // The difference lies between -(2^31 - 1) and 2^31 - 1; adding the modulus keeps the state in
    // 1 .. 2^31 - 2.
    if (next < 0) next += kModulus;
    state = next;
}

double NextRandomReal()
{
    StepRandom();
    const double s1 = state & 0x1FFFFFFC;
    StepRandom();
    const double s2 = state & 0x1FFFFFF8;
    // The largest s1 is 2^29 - 4 and s2 / 2^27 stays below 4, so the sum is below 2^29 and the
    // result below 1.
    return (s1 + s2 / 134217728.0) / 536870912.0;
}

double RandomReal(double a, double b)
{
    const double r = NextRandomReal();
    return b > a ? a + r * (b - a) : b + r * (a - b);
}

int RandomInt(int a, int b)
{
    const double r = NextRandomReal();
    const double range = static_cast<double>(b) - static_cast<double>(a);
    // For a = 1, b = 6: range 5, so r * 6 + 1 lies in [1, 7) and truncates to 1..6; swapped bounds
    // take the second branch with the same numbers.
    return range > 0 ? static_cast<int>(r * (range + 1) + a) : static_cast<int>(r * (1 - range) + b);
}

void SeedRandom(std::int32_t seed)
{
    state = seed & 0x7FFFFFFF;
    // A state of 0 would stay 0 forever, and 0x7FFFFFFF is the modulus itself.
    if (state == 0 || state == 0x7FFFFFFF) state = kRandomStartState;
}

std::int32_t RandomSeed() { return state; }

}  // namespace platform
