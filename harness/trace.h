// A text trace of a battle: the whole game state at the start and at the end of a frame, one
// record a line, floats written exactly (the shortest decimal that reads back to the same
// float). The format is described in bench/TRACE.md.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/battle.h"
#include "harness/headless.h"

// What holds for the whole run or battle: the scripted input, the view and battlefield
// values, the tables, the asset handles and the pixel count of every ship design.
void AppendTraceHeader(std::string& out, std::span<const platform::headless::InputEvent> script);

// One snapshot of the state, opened by "frame <number> start" or "frame <number> end".
// clockReadings are the millisecond-clock readings made since the previous snapshot.
void AppendTraceSnapshot(std::string& out, int frame, bool starting, const BattleLocals& battle,
                         std::span<const std::int64_t> clockReadings);
