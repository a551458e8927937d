// The headless backend: a virtual clock, a scripted keyboard and an in-memory screen.
#include <algorithm>
#include <array>

#include "platform/backend.h"
#include "platform/audio/clocked_mixer.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/draw_observer.h"
#include "platform/render/framebuffer.h"
#include "harness/headless.h"
#include "platform/image.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/sound.h"

namespace platform {
namespace {

constexpr std::int64_t kMicrosPerMs = 1000;
constexpr std::int64_t kMicrosPerSecond = 1000000;
constexpr std::int64_t kRefreshHz = 60;
// Each clock reading and each event pump moves the virtual clock on by one microsecond, so a loop
// that only polls still reaches its deadline.
constexpr std::int64_t kQueryCostMicros = 1;

// The characters keys type without modifiers, for scripted key presses.
using CharacterTable = std::array<unsigned char, 256>;

// A letter key types its lowercase letter: code 65 types 'a'. Digit keys 48 to 57 type themselves,
// and keypad codes 96 to 105 type the same digits, so 99 types '3'. Any code left unset types 0.
constexpr CharacterTable BuildCharacterTable()
{
    CharacterTable table{};
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<unsigned char>(c - 'A' + 'a');
    for (int c = '0'; c <= '9'; ++c) {
        table[c] = static_cast<unsigned char>(c);
        table[96 + c - '0'] = static_cast<unsigned char>(c);  // keypad digits
    }
    constexpr int kTyped[][2] = {
        {8, 8},     {9, 9},     {13, 13},    {27, 27},   {32, ' '},   {106, '*'},  {107, '+'}, {109, '-'},
        {110, '.'}, {111, '/'}, {186, ';'},  {187, '='}, {188, ','},  {189, '-'},  {190, '.'}, {191, '/'},
        {192, '`'}, {219, '['}, {220, '\\'}, {221, ']'}, {222, '\''}, {226, '\\'},
    };
    // Each pair is a key code and the character it types, written over whatever the loops above
    // set.
    for (const auto& key : kTyped) table[key[0]] = static_cast<unsigned char>(key[1]);
    return table;
}

constexpr CharacterTable kCharacters = BuildCharacterTable();

int CharacterFromVirtualKey(int virtualKey)
{
    // Codes outside the table type 0, the same as a key that types nothing.
    if (virtualKey < 0 || virtualKey >= 256) return 0;
    return kCharacters[virtualKey];
}

// Time is a virtual microsecond count. It moves only through queries, pumps, presents, Delay and
// WaitForEvent, and every move mixes audio up to the new time.
class Headless final : public Backend {
public:
    void Start(const headless::Options& options)
    {
        script_ = options.script;
        // The stable sort keeps events with equal times in the order the script gave them.
        std::stable_sort(script_.begin(), script_.end(),
                         [](const headless::InputEvent& a, const headless::InputEvent& b) { return a.atMs < b.atMs; });
        nextEvent_ = 0;
        // A frame step of 0 or less becomes 1 millisecond, so an immediate present always moves
        // time forward.
        frameStepMicros_ = std::max(1, options.frameStepMs) * kMicrosPerMs;
        captureAudio_ = options.captureAudio;
        nowMicros_ = 0;
        mixer_.Restart(0);
        presentedFrames_ = 0;
        lastFrame_.clear();
        capturedAudio_.clear();
        frameHook_ = nullptr;
        clockHook_ = nullptr;
    }

    std::int64_t NowMicros() const { return nowMicros_; }
    int FrameStepMs() const { return static_cast<int>(frameStepMicros_ / kMicrosPerMs); }

    void AddEvent(const headless::InputEvent& event)
    {
        // Among the events still to come, after those of the same time.
        const auto later = std::upper_bound(
            script_.begin() + static_cast<std::ptrdiff_t>(nextEvent_), script_.end(), event,
            [](const headless::InputEvent& a, const headless::InputEvent& b) { return a.atMs < b.atMs; });
        // An event whose time is earlier than every pending one goes in at nextEvent_, so it is
        // delivered by the next pump rather than lost.
        script_.insert(later, event);
    }

    void Advance(std::int64_t micros)
    {
        // Zero or negative steps are ignored, so AdvanceTo a time already passed never moves the
        // clock back.
        if (micros <= 0) return;
        nowMicros_ += micros;
        mixer_.MixUntil(nowMicros_, captureAudio_ ? &capturedAudio_ : nullptr);
    }

    int PresentedFrames() const { return presentedFrames_; }
    const std::vector<std::uint32_t>& LastFrame() const { return lastFrame_; }
    const std::vector<std::int16_t>& CapturedAudio() const { return capturedAudio_; }
    void SetFrameHook(void (*hook)(int)) { frameHook_ = hook; }
    void SetClockHook(void (*hook)(std::int64_t)) { clockHook_ = hook; }

    void OpenWindow(int, int, int) override {}
    void CloseWindow() override {}
    void SetTitle(std::string_view) override {}
    void HidePointer() override {}

    void Present(PresentSync sync) override
    {
        if (sync == PresentSync::Immediate) {
            // This rounds up to the next multiple of the frame step. With a 16 ms step, 20000 µs
            // becomes 32000, and exactly 16000 also becomes 32000.
            AdvanceTo((nowMicros_ / frameStepMicros_ + 1) * frameStepMicros_);
        } else {
            // This goes to the next 60 Hz tick, rounded up to a whole microsecond. From 0 the
            // clock goes to (1000000+59)/60 = 16667; from 16667 the tick is 2 and the clock goes
            // to 33334.
            const std::int64_t tick = nowMicros_ * kRefreshHz / kMicrosPerSecond + 1;
            AdvanceTo((tick * kMicrosPerSecond + kRefreshHz - 1) / kRefreshHz);
        }
        ++presentedFrames_;
        if (frameHook_) frameHook_(presentedFrames_);
        if (!DrawCallsEmptied()) lastFrame_ = BackBuffer().pixels;
    }

    void PumpEvents() override
    {
        Advance(kQueryCostMicros);
        // Every event due at or before the current time is delivered, in script order; event times
        // are milliseconds, scaled to microseconds to compare.
        while (nextEvent_ < script_.size() && script_[nextEvent_].atMs * kMicrosPerMs <= nowMicros_) {
            Deliver(script_[nextEvent_++]);
        }
    }

    std::int64_t Millisecs() override
    {
        Advance(kQueryCostMicros);
        // The reading truncates to whole milliseconds, and the clock hook sees each reading handed
        // out.
        const std::int64_t reading = nowMicros_ / kMicrosPerMs;
        if (clockHook_) clockHook_(reading);
        return reading;
    }

    void Delay(int milliseconds) override { Advance(std::int64_t{milliseconds} * kMicrosPerMs); }

    // The clock only jumps to the next event's time; the event itself is delivered by the next
    // PumpEvents. If that time has passed, nothing moves.
    void WaitForEvent() override
    {
        if (nextEvent_ >= script_.size()) Fail("headless input script exhausted");
        AdvanceTo(script_[nextEvent_].atMs * kMicrosPerMs);
    }

    // Mixing follows the virtual clock whether or not a sound was played.
    void StartAudio() override {}
    void StopAudio() override {}

private:
    void AdvanceTo(std::int64_t micros) { Advance(micros - nowMicros_); }

    static void Deliver(const headless::InputEvent& event)
    {
        switch (event.kind) {
        case headless::EventKind::KeyDown:
            // A KeyDown posts both the key and the character it types; a Char event posts only the
            // character.
            PostKeyDown(event.code);
            // A scripted key types what the key types on a keyboard, as with the SDL backend.
            PostTypedChar(CharacterFromVirtualKey(event.code));
            break;
        case headless::EventKind::KeyUp: PostKeyUp(event.code); break;
        case headless::EventKind::Char: PostTypedChar(event.code); break;
        case headless::EventKind::Close: PostCloseRequest(); break;
        case headless::EventKind::Suspend: PostSuspended(true); break;
        case headless::EventKind::Resume: PostSuspended(false); break;
        }
    }

    std::vector<headless::InputEvent> script_;
    std::size_t nextEvent_ = 0;
    std::int64_t frameStepMicros_ = 16 * kMicrosPerMs;
    bool captureAudio_ = false;
    std::int64_t nowMicros_ = 0;
    ClockedMixer mixer_;
    int presentedFrames_ = 0;
    std::vector<std::uint32_t> lastFrame_;
    std::vector<std::int16_t> capturedAudio_;
    void (*frameHook_)(int) = nullptr;
    void (*clockHook_)(std::int64_t) = nullptr;
};

// There is a single instance, which Use installs and Start re-initialises for each run.
Headless backend;
Backend* replaced = nullptr;  // the backend before Use, given back by Shutdown

}  // namespace

namespace headless {

void Use(const Options& options)
{
    // Nothing of the previous backend may keep running, least of all an audio device pulling
    // the mixer from its own thread.
    CloseDisplay();
    CurrentBackend().StopAudio();
    // The replaced backend is recorded only while headless is not already current, so a second Use
    // still restores the first backend on Shutdown.
    if (!Active()) replaced = &CurrentBackend();
    SetBackend(backend);
    backend.Start(options);
    // Input state is cleared after the swap, so keys held under the previous backend are not
    // carried in.
    ResetInputState();
}

bool Active() { return &CurrentBackend() == &backend; }

void Shutdown()
{
    CloseDisplay();
    CurrentBackend().StopAudio();
    FreeAllImages();
    FreeAllSounds();
    ResetDrawState();
    SetAutoMidHandle(false);
    SeedRandom(kRandomStartState);
    ResetInputState();
    // Starting with default options empties the script and the captured frame and audio, and
    // clears both hooks.
    backend.Start(Options{});
    // The recorded backend is put back only when headless is the current one.
    if (Active()) SetBackend(*replaced);
}

std::int64_t NowMicros() { return backend.NowMicros(); }

int FrameStepMs() { return backend.FrameStepMs(); }

void AdvanceMicros(std::int64_t micros) { backend.Advance(micros); }

// Events are appended unsorted; Start sorts the script, so a key's press and release may be added
// in any order relative to other keys.
void AddKeyPress(std::vector<InputEvent>& script, std::int64_t atMs, int virtualKey, int holdMs)
{
    script.push_back({atMs, EventKind::KeyDown, virtualKey});
    script.push_back({atMs + holdMs, EventKind::KeyUp, virtualKey});
}

void AddTypedChar(std::vector<InputEvent>& script, std::int64_t atMs, int character)
{
    script.push_back({atMs, EventKind::Char, character});
}

// Unlike the builders above, this inserts into the running script, in time order among the events
// not yet delivered.
void AddScriptEvent(const InputEvent& event) { backend.AddEvent(event); }

int PresentedFrames() { return backend.PresentedFrames(); }

const std::vector<std::uint32_t>& LastPresentedFrame() { return backend.LastFrame(); }

const std::vector<std::int16_t>& CapturedAudio() { return backend.CapturedAudio(); }

void SetFrameHook(void (*hook)(int frameNumber)) { backend.SetFrameHook(hook); }

void SetClockHook(void (*hook)(std::int64_t milliseconds)) { backend.SetClockHook(hook); }

}  // namespace headless
}  // namespace platform
