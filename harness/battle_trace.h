// The trace of a battle run (format in bench/TRACE.md): the header at the first frame, then
// the state at the start and at the end of every frame, handed on in one piece a snapshot.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/battle_run.h"
#include "harness/trace.h"

namespace battle_run {

class TraceObserver : public Observer {
public:
    using Output = std::function<void(std::string_view text)>;
    explicit TraceObserver(Output output) : output_(std::move(output)) {}

    void Prepared(const std::vector<InputEvent>& script) override
    {
        script_ = script;
        Readings().clear();
        platform::headless::SetClockHook([](std::int64_t ms) { Readings().push_back(ms); });
    }

    void FrameStart(int frame, const BattleLocals& battle) override
    {
        // Readings before the battle's first frame (splash screens, menu) are not listed.
        if (frame == 1) {
            Readings().clear();
            AppendTraceHeader(text_, script_);
        }
        Snapshot(frame, true, battle);
    }

    void FrameEnd(int frame, const BattleLocals& battle) override { Snapshot(frame, false, battle); }

private:
    static std::vector<std::int64_t>& Readings()
    {
        static std::vector<std::int64_t> readings;
        return readings;
    }

    void Snapshot(int frame, bool starting, const BattleLocals& battle)
    {
        AppendTraceSnapshot(text_, frame, starting, battle, Readings());
        Readings().clear();
        output_(text_);
        text_.clear();
    }

    Output output_;
    std::vector<InputEvent> script_;
    std::string text_;
};

}  // namespace battle_run
