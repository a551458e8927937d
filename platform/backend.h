// The seam between the platform's modules and the backends (SDL2 in platform/sdl/, headless in
// harness/). Internal to the platform layer.
#pragma once
#include <cstdint>
#include <string_view>

namespace platform {

enum class PresentSync;

class Backend {
public:
    virtual ~Backend() = default;
    virtual void OpenWindow(int width, int height, int refreshHz) = 0;
    virtual void CloseWindow() = 0;
    virtual void SetTitle(std::string_view title) = 0;
    virtual void HidePointer() = 0;
    virtual void Present(PresentSync sync) = 0;  // shows BackBuffer()
    virtual void PumpEvents() = 0;               // feeds the key state and typed characters
    virtual std::int64_t Millisecs() = 0;
    virtual void Delay(int milliseconds) = 0;
    virtual void WaitForEvent() = 0;  // blocks until some event may have arrived
    virtual void StartAudio() = 0;    // starts pulling MixAudio
    virtual void StopAudio() = 0;
};

// The backend in use, set at start: the shipped program sets SDL2's, tests and benchmarks the
// headless one. Until then every use but closing the display and stopping audio fails.
void SetBackend(Backend& backend);
Backend& CurrentBackend();

// Closes the display if it is open (program end, headless::Shutdown).
void CloseDisplay();

// Key state and typed characters, written by backends' PumpEvents.
void PostKeyDown(int virtualKey);
void PostKeyUp(int virtualKey);
void PostTypedChar(int character);
void PostCloseRequest();
void PostSuspended(bool suspended);
// Forgets held keys, typed characters and the suspended and terminate states.
void ResetInputState();

}  // namespace platform
