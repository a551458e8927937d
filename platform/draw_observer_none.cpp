// The shipped program's side of the platform's seam to a drawing observer: nobody listens, and
// every call draws.
#include "platform/draw_observer.h"

namespace platform {

void NoteDrawCall(DrawCall, bool) {}
bool DrawCallsEmptied() { return false; }

}  // namespace platform
