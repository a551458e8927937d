// The trace of a battle run (format in bench/TRACE.md): the header at the first frame, then
// the state at the start and at the end of every frame, handed on in one piece a snapshot.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/game_hooks.h"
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
        Heard() = {};
        platform::headless::SetClockHook([](std::int64_t ms) { Heard().readings.push_back(ms); });
        TraceHooks hooks;
        // The splash screens and the menu are not traced: what they heard is dropped.
        hooks.battleSetUp = [] { Heard() = {}; };
        hooks.soundStarted = [](const SoundStart& start) { Heard().sounds.emplace_back(start); };
        hooks.channelRateSet = [](const ChannelRate& change) { Heard().sounds.emplace_back(change); };
        hooks.musicAsked = [](bool playing) { Heard().musicAnswers.push_back(playing ? 1 : 0); };
        SetTraceHooks(hooks);
    }

    void FrameStart(int frame, const BattleLoopState& battle) override
    {
        // The readings of the battle's set-up go into the header.
        if (frame == 1) {
            AppendTraceHeader(text_, script_, Heard().readings);
            Heard().readings.clear();
        }
        Snapshot(frame, true, battle);
    }

    void FrameEnd(int frame, const BattleLoopState& battle) override { Snapshot(frame, false, battle); }

private:
    // What the hooks heard since the previous snapshot.
    struct Events {
        std::vector<std::int64_t> readings;
        std::vector<SoundEvent> sounds;
        std::vector<int> musicAnswers;
    };
    static Events& Heard()
    {
        static Events events;
        return events;
    }

    void Snapshot(int frame, bool starting, const BattleLoopState& battle)
    {
        Events& heard = Heard();
        AppendTraceSnapshot(text_, frame, starting, battle, {heard.readings, heard.sounds, heard.musicAnswers});
        heard.readings.clear();
        heard.sounds.clear();
        heard.musicAnswers.clear();
        output_(text_);
        text_.clear();
    }

    Output output_;
    std::vector<InputEvent> script_;
    std::string text_;
};

}  // namespace battle_run
