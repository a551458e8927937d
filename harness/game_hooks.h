// What tests and benchmarks hear of the game, and the switches of its indexes: the harness's
// side of the game's seam (game/observer.h). No hook is set and every index is on by default.
#pragma once
#include "game/observer.h"

struct TraceHooks {
    void (*battleSetUp)() = nullptr;
    void (*soundStarted)(const SoundStart& start) = nullptr;
    void (*channelRateSet)(const ChannelRate& change) = nullptr;
    void (*musicAsked)(bool playing) = nullptr;
};
void SetTraceHooks(const TraceHooks& hooks);  // TraceHooks{} for none

// Called at the start (starting true) and at the very end of every battle frame.
using BattleFrameHook = void (*)(const BattleLoopState& battle, bool starting);
void SetBattleFrameHook(BattleFrameHook hook);

// The switches between each index (on) and its plain walk of every ship or laser. By default
// the enemy grid leaves a small field to the plain walk; `always` has it answer for every field.
void SetLaserGridEnabled(bool enabled);
void SetEnemyGridEnabled(bool enabled, bool always = false);
void SetPushBatchEnabled(bool enabled);
