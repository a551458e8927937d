// Close requests of the real program. TERM, INT and HUP are caught here (in place of SDL's own
// handlers; one the program was started with ignored stays ignored) and become close requests
// where the events are pumped. A close request that has not
// brought the window down within a few seconds ends the process at once, with the status a
// close gives: the main loop may be stuck in a display that no longer answers (a stopped X
// server never returns a round trip). Internal to the platform layer.
#pragma once

namespace platform {

// Installs the signal handlers and starts the watch; only the first call does anything.
void WatchCloseRequests();

// Whether a signal asked for a close since the last call.
bool TakeSignalledClose();

// A close was requested: the grace period starts unless one runs. Async-signal-safe.
void StartCloseDeadline();

// The window is down: a close request no longer waits for the main loop.
void CancelCloseDeadline();

}  // namespace platform
