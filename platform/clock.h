// The millisecond clock and delays.
#pragma once
#include <cstdint>

namespace platform {

// Milliseconds since the platform started; 64-bit and monotonic.
std::int64_t Millisecs();

// Waits the given number of milliseconds (processing window events meanwhile).
void Delay(int milliseconds);

}  // namespace platform
