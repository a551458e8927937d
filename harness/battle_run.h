// Runs the whole game on the headless backend into a battle, in turbo mode on the virtual
// clock's 16 ms frames, for a fixed number of battle frames, and reports every frame's start
// and end to an observer. Shared by the battle benchmark and the trace tests.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/battle.h"
#include "game/game.h"
#include "harness/game_hooks.h"
#include "harness/headless.h"
#include "platform/input.h"
#include "platform/program.h"

namespace battle_run {

using platform::headless::InputEvent;

struct Setup {
    int squadronSize = 50;
    int reinforcements = 100;
    // Chosen on the title menu by scripted keys, or put into the settings before the start
    // (any value, for prepared battles).
    bool throughMenu = true;
    int frames = 3000;
};

// Battle frames are numbered from 1.
class Observer {
public:
    virtual ~Observer() = default;
    // The platform is ready (its hooks may be set); the game starts next with this script.
    virtual void Prepared(const std::vector<InputEvent>& /*script*/) {}
    virtual void FrameStart(int /*frame*/, const BattleLoopState& /*battle*/) {}
    virtual void FrameEnd(int /*frame*/, const BattleLoopState& /*battle*/) {}
};

namespace detail {

constexpr std::array<int, 5> kSquadronSizes = {5, 7, 10, 20, 50};
constexpr std::array<int, 5> kReinforcements = {5, 10, 20, 50, 100};
constexpr int kFirstMenuKeyMs = 1500;
constexpr int kMenuKeyStepMs = 200;
constexpr int kTurboKeyDelayMs = 60;  // after "SKIRMISH": in the battle's first frame

// Enter presses that step a menu setting from its start value to the wanted one.
inline int StepsTo(const std::array<int, 5>& values, int wanted)
{
    const auto it = std::find(values.begin(), values.end(), wanted);
    if (it == values.end()) throw std::invalid_argument("no menu choice " + std::to_string(wanted));
    return static_cast<int>(std::distance(values.begin(), it));
}

struct Run {
    Observer* observer = nullptr;
    int frames = 0;
    int frame = 0;
};
inline Run current;

inline void OnBattleFrame(const BattleLoopState& battle, bool starting)
{
    if (starting) {
        ++current.frame;
        current.observer->FrameStart(current.frame, battle);
        return;
    }
    current.observer->FrameEnd(current.frame, battle);
    if (current.frame >= current.frames) platform::EndProgram(0);
}

}  // namespace detail

// Splash screens skipped, the menu set to the battle's settings, "SKIRMISH", then Backspace.
inline std::vector<InputEvent> Script(const Setup& setup)
{
    using namespace platform::headless;
    namespace vk = platform::vk;
    std::vector<InputEvent> script;
    for (int i = 0; i < 6; ++i) AddTypedChar(script, 100 + 100 * i, 'a' + i);
    std::int64_t at = detail::kFirstMenuKeyMs;
    auto press = [&](int key) {
        AddKeyPress(script, at, key);
        at += detail::kMenuKeyStepMs;
    };
    if (setup.throughMenu) {
        press(vk::Down);  // squadron size
        for (int i = detail::StepsTo(detail::kSquadronSizes, setup.squadronSize); i > 0; --i) press(vk::Enter);
        press(vk::Down);  // reinforcements
        for (int i = detail::StepsTo(detail::kReinforcements, setup.reinforcements); i > 0; --i) press(vk::Enter);
        press(vk::Up);
        press(vk::Up);  // "SKIRMISH"
    }
    AddKeyPress(script, at, vk::Enter);
    AddKeyPress(script, at + detail::kTurboKeyDelayMs, vk::Backspace);
    return script;
}

// Runs the game until the end of battle frame setup.frames; returns the program's status
// (0 when it got there). Leaves the platform and the game's state as it found them.
inline int RunBattle(const Setup& setup, Observer& observer)
{
    const std::vector<InputEvent> script = Script(setup);
    ResetGameState();
    if (!setup.throughMenu) {
        squadronSize = setup.squadronSize;
        reinforcements = setup.reinforcements;
    }
    detail::current = {&observer, setup.frames, 0};
    platform::headless::Options options;
    options.script = script;
    platform::headless::Use(options);
    SetBattleFrameHook(detail::OnBattleFrame);
    observer.Prepared(script);
    platform::SetProgramFolder(TAVRENN_BIN_DIR);
    int status = platform::RunProgram(RunGame);
    if (status == 0 && detail::current.frame < setup.frames) status = -1;  // left the battle early
    SetBattleFrameHook(nullptr);
    SetTraceHooks({});
    ResetGameState();
    platform::headless::Shutdown();
    return status;
}

}  // namespace battle_run
