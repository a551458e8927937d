/*
 * Keeps one set of hook pointers. Each Note function forwards its argument only when the matching
 * pointer is set, so with an empty TraceHooks every note does nothing.
 */
#include "game/trace_hooks.h"

namespace {

TraceHooks hooks;

}  // namespace

void SetTraceHooks(const TraceHooks& newHooks) { hooks = newHooks; }

void NoteBattleSetUp()
{
    if (hooks.battleSetUp) hooks.battleSetUp();
}

void NoteSoundStarted(const SoundStart& start)
{
    if (hooks.soundStarted) hooks.soundStarted(start);
}

void NoteChannelRate(const ChannelRate& change)
{
    if (hooks.channelRateSet) hooks.channelRateSet(change);
}

void NoteMusicAsked(bool playing)
{
    if (hooks.musicAsked) hooks.musicAsked(playing);
}
