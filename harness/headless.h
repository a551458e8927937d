// The headless backend: no window, no device. The back buffer stays in memory, audio is mixed
// on demand in step with a virtual clock, and input comes from a script of timed events.
// With the same script a whole run is reproducible bit for bit.
//
// The virtual clock counts microseconds and only moves when the program waits or works:
//   - every clock reading and every input query costs 1 microsecond, so a busy-wait on the
//     clock or on a key always ends;
//   - Delay(ms) adds ms;
//   - PresentFrame(Immediate) moves to the next multiple of the frame step (16 ms by default);
//     PresentFrame(Refresh / VerticalBlank) to the next 60 Hz refresh;
//   - WaitKeyPress() moves to the time of the next scripted key press.
// A wait that no scripted event can end (the script is exhausted) raises PlatformError
// "headless input script exhausted", so a test can never hang.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform::headless {

// KeyDown also types what the key types on a keyboard without modifiers (Enter 13, Escape 27,
// Backspace 8, Tab 9, Space, letters in lower case, digits, ...); Char types one character alone.
enum class EventKind { KeyDown, KeyUp, Char, Close, Suspend, Resume };

struct InputEvent {
    std::int64_t atMs;  // virtual time at which the event arrives
    EventKind kind;
    int code = 0;  // virtual-key code, or the character for Char
};

struct Options {
    std::vector<InputEvent> script;
    int frameStepMs = 16;
    bool captureAudio = false;  // keep every mixed sample (see CapturedAudio)
};

// Selects the headless backend for the rest of the process (or until Shutdown), with a fresh
// virtual clock at 0, empty key state and the given script. Must come before OpenDisplay.
void Use(const Options& options);
bool Active();

// Returns the platform to its state before Use: display closed, images, sounds and channels
// freed, drawing state reset, generator back at its start state.
void Shutdown();

std::int64_t NowMicros();
// The step that PresentFrame(Immediate) moves the clock to multiples of (Options.frameStepMs,
// at least 1).
int FrameStepMs();
void AdvanceMicros(std::int64_t micros);

// Helpers to build scripts: a key press (down at t, up after holdMs) and a typed character.
void AddKeyPress(std::vector<InputEvent>& script, std::int64_t atMs, int virtualKey, int holdMs = 50);
void AddTypedChar(std::vector<InputEvent>& script, std::int64_t atMs, int character);

// Adds an event to the running script, for a probe that reacts to what it sees: it arrives with
// the first input query at or after its time (at once when that time has passed).
void AddScriptEvent(const InputEvent& event);

// Number of frames presented so far, and a copy of the picture last presented (0x00RRGGBB).
int PresentedFrames();
const std::vector<std::uint32_t>& LastPresentedFrame();

// Writes a 0x00RRGGBB picture as a PNG file (tests save frames on failure).
bool SavePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height);

// Every stereo sample mixed since Use, when captureAudio is on.
const std::vector<std::int16_t>& CapturedAudio();

// Called on every presented frame, before the picture is kept (a test's probe).
void SetFrameHook(void (*hook)(int frameNumber));

// Called with every reading of the millisecond clock (traces of the game's inputs).
void SetClockHook(void (*hook)(std::int64_t milliseconds));

}  // namespace platform::headless
