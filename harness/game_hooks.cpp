/*
 * Holds the trace hooks, the battle frame hook and the laser grid switch in file-local state. Each
 * Note function forwards to its hook only when that hook is set, and otherwise does nothing.
 */
#include "harness/game_hooks.h"

namespace {

TraceHooks traceHooks;
BattleFrameHook frameHook = nullptr;
// Stays as set until the next SetLaserGridEnabled; nothing here resets it.
bool laserGrid = true;

}  // namespace

// Copies all four pointers at once, so TraceHooks{} clears every trace hook.
void SetTraceHooks(const TraceHooks& hooks) { traceHooks = hooks; }
void SetBattleFrameHook(BattleFrameHook hook) { frameHook = hook; }

void SetLaserGridEnabled(bool enabled) { laserGrid = enabled; }

void NoteBattleSetUp()
{
    if (traceHooks.battleSetUp) traceHooks.battleSetUp();
}

void NoteBattleFrame(const BattleLoopState& battle, bool starting)
{
    if (frameHook) frameHook(battle, starting);
}

void NoteSoundStarted(const SoundStart& start)
{
    if (traceHooks.soundStarted) traceHooks.soundStarted(start);
}

void NoteChannelRate(const ChannelRate& change)
{
    if (traceHooks.channelRateSet) traceHooks.channelRateSet(change);
}

void NoteMusicAsked(bool playing)
{
    if (traceHooks.musicAsked) traceHooks.musicAsked(playing);
}

bool LaserGridEnabled() { return laserGrid; }
