/*
 * Forwards the clock and delays to whichever backend is current at each call.
 */
#include "platform/clock.h"

#include "platform/backend.h"

namespace platform {

std::int64_t Millisecs() { return CurrentBackend().Millisecs(); }

void Delay(int milliseconds) { CurrentBackend().Delay(milliseconds); }

}  // namespace platform
