/*
 * Holds the backend in use behind one pointer. Until it is set, a placeholder sends window, clock,
 * event and audio-start calls to Fail, while closing the window and stopping audio do nothing.
 */
#include "platform/backend.h"

#include "platform/program.h"

namespace platform {
namespace {

// Before SetBackend there is no window, device or clock; shutting down has nothing to do.
class NoBackend final : public Backend {
public:
    void OpenWindow(int, int, int) override { Missing(); }
    void CloseWindow() override {}
    void SetTitle(std::string_view) override { Missing(); }
    void HidePointer() override { Missing(); }
    void Present(PresentSync) override { Missing(); }
    void PumpEvents() override { Missing(); }
    // Needs no return statement because Missing never returns.
    std::int64_t Millisecs() override { Missing(); }
    void Delay(int) override { Missing(); }
    void WaitForEvent() override { Missing(); }
    void StartAudio() override { Missing(); }
    void StopAudio() override {}

private:
    [[noreturn]] static void Missing() { Fail("no platform backend is set"); }
};

NoBackend noBackend;
// Starts at the placeholder and is only ever set from a reference, so CurrentBackend can always
// dereference it.
Backend* current = &noBackend;

}  // namespace

// Only the address is kept, so the backend must outlive every later use.
void SetBackend(Backend& backend) { current = &backend; }

Backend& CurrentBackend() { return *current; }

}  // namespace platform
