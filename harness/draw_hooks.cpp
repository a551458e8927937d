/*
 * Keeps the draw hook and the emptied switch in file-local state; NoteDrawCall forwards each call
 * only when a hook is set.
 */
#include "harness/draw_hooks.h"

namespace platform {

namespace {

DrawHook drawHook = nullptr;
bool drawCallsEmptied = false;

}  // namespace

void SetDrawHook(DrawHook hook) { drawHook = hook; }
void SetDrawCallsEmptied(bool emptied) { drawCallsEmptied = emptied; }

void NoteDrawCall(DrawCall call, bool entering)
{
    if (drawHook) drawHook(call, entering);
}

bool DrawCallsEmptied() { return drawCallsEmptied; }

}  // namespace platform
