// Key state, typed characters and the application's state, fed by the backends.
#include "platform/input.h"

#include <array>
#include <deque>

#include "platform/backend.h"

namespace platform {
namespace {

constexpr int kKeyCount = 256;
constexpr int kLeftShift = 160, kRightShift = 161, kLeftAlt = 164, kRightAlt = 165;
constexpr int kAlt = 18;
// Only the splash screens read typed characters, so whatever is typed later (auto-repeat of a
// held key included) would pile up for the whole run: beyond this many the newest are dropped,
// as by a full keyboard buffer.
constexpr std::size_t kMaxTypedChars = 1024;

std::array<bool, kKeyCount> held{};
std::deque<int> typed;
int firstPressSinceFlush = 0;
bool suspended = false;
bool closeRequested = false;

bool Held(int virtualKey) { return held[static_cast<std::size_t>(virtualKey)]; }

void ForgetKeys()
{
    held.fill(false);
    typed.clear();
    firstPressSinceFlush = 0;
}

}  // namespace

void PostKeyDown(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey >= kKeyCount) return;
    held[static_cast<std::size_t>(virtualKey)] = true;
    if (firstPressSinceFlush == 0) firstPressSinceFlush = virtualKey;
}

void PostKeyUp(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey >= kKeyCount) return;
    held[static_cast<std::size_t>(virtualKey)] = false;
}

void PostTypedChar(int character)
{
    if (character > 0 && typed.size() < kMaxTypedChars) typed.push_back(character);
}

void PostCloseRequest() { closeRequested = true; }

void PostSuspended(bool isSuspended) { suspended = isSuspended; }

void ResetInputState()
{
    ForgetKeys();
    suspended = false;
    closeRequested = false;
}

bool KeyDown(int virtualKey)
{
    CurrentBackend().PumpEvents();
    if (virtualKey <= 0 || virtualKey >= kKeyCount) return false;
    // The generic Shift and Alt codes stand for either key; Ctrl is only known by side.
    if (virtualKey == vk::Shift) return Held(vk::Shift) || Held(kLeftShift) || Held(kRightShift);
    if (virtualKey == kAlt) return Held(kAlt) || Held(kLeftAlt) || Held(kRightAlt);
    return Held(virtualKey);
}

int NextTypedChar()
{
    CurrentBackend().PumpEvents();
    if (typed.empty()) return 0;
    const int character = typed.front();
    typed.pop_front();
    return character;
}

int WaitKeyPress()
{
    FlushKeys();
    Backend& backend = CurrentBackend();
    // A close request also ends the wait (with 0), so a closed window never hangs the game.
    while (firstPressSinceFlush == 0 && !closeRequested) {
        backend.WaitForEvent();
        backend.PumpEvents();
    }
    return firstPressSinceFlush;
}

void FlushKeys()
{
    CurrentBackend().PumpEvents();
    ForgetKeys();
}

bool AppSuspended()
{
    CurrentBackend().PumpEvents();
    return suspended;
}

bool TerminateRequested()
{
    CurrentBackend().PumpEvents();
    const bool requested = closeRequested;
    closeRequested = false;
    return requested;
}

}  // namespace platform
