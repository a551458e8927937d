// A text trace of a battle: the whole game state at the start and at the end of a frame, one
// record a line, floats written exactly (the shortest decimal that reads back to the same
// float). The format is described in bench/TRACE.md.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "game/battle.h"
#include "game/observer.h"
#include "harness/headless.h"

using SoundEvent = std::variant<SoundStart, ChannelRate>;

// What the game took from the platform or gave it since the previous snapshot, in order.
struct TraceEvents {
    std::span<const std::int64_t> clockReadings;  // of the millisecond clock
    std::span<const SoundEvent> sounds;
    std::span<const int> musicAnswers;  // 1 while the music channel played, else 0
};

// What holds for the whole run or battle: the scripted input and the headless frame step, the
// view and battlefield values, the tables, the asset handles, the pixel count of every ship
// design, and the clock readings of the battle's set-up (setUpReadings).
void AppendTraceHeader(std::string& out, std::span<const platform::headless::InputEvent> script,
                       std::span<const std::int64_t> setUpReadings);

// One snapshot of the state, opened by "frame <number> start" or "frame <number> end".
void AppendTraceSnapshot(std::string& out, int frame, bool starting, const BattleLoopState& battle,
                         const TraceEvents& events);
