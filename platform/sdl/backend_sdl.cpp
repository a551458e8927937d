// The SDL2 backend: a desktop-sized window showing the back buffer scaled with its aspect
// kept, the real keyboard, the audio device and the steady clock. Video and audio start only
// when first needed, so a program that never opens the display needs no video driver.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/audio/clocked_mixer.h"
#include "platform/display.h"
#include "platform/render/framebuffer.h"
#include "platform/audio/mixer.h"
#include "platform/program.h"
#include "platform/sound.h"
#include "close_watch.h"
#include "sdl_backend.h"
#include "video_driver.h"
#include "x11_errors.h"

namespace platform {
namespace {

// Back-buffer pixels are 32-bit words, so a row's pitch in bytes is its width times this.
constexpr int kBytesPerPixel = 4;
// Frames per callback asked of the device; as no changes are allowed, SDL converts to the wanted
// format, so the callback always receives 16-bit stereo at kMixRate.
constexpr int kAudioBufferFrames = 1024;
// The longest WaitForEvent blocks, with or without a window.
constexpr int kEventWaitMs = 50;

// Taken at static initialisation; every time this backend reports counts from it.
const auto clockStart = std::chrono::steady_clock::now();

std::int64_t MicrosSinceStart()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - clockStart).count();
}

// 8, 9, 13 and 27 are what the key table gives Backspace, Tab, Return (and keypad Enter) and
// Escape.
bool TypesControlCharacter(int virtualKey)
{
    return virtualKey == 8 || virtualKey == 9 || virtualKey == 13 || virtualKey == 27;
}

// Posts every character of a UTF-8 text (characters beyond 16 bits are dropped).
void PostTypedText(const char* text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    while (*bytes) {
        // The lead byte gives the length: for "é", C3 A9 is two bytes, C3 & (0x7F >> 2) leaves 3,
        // and (3 << 6) | 0x29 gives 0xE9.
        int length = *bytes < 0x80 ? 1 : *bytes < 0xE0 ? 2 : *bytes < 0xF0 ? 3 : 4;
        int character = length == 1 ? *bytes : *bytes & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            // A terminating zero fails this test too, so a truncated sequence never reads past the
            // end of the string.
            if ((bytes[i] & 0xC0) != 0x80) return;  // malformed: drop the rest
            character = (character << 6) | (bytes[i] & 0x3F);
        }
        // A larger character is skipped but its bytes are still consumed, so decoding goes on
        // after it.
        if (character <= 0xFFFF) PostTypedChar(character);
        bytes += length;
    }
}

// The close signals are ours (close_watch.h): SDL installs no handlers of its own.
bool StartSdl(Uint32 subsystems)
{
    // Set before every subsystem start, since the hint is read when SDL initialises.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(subsystems) == 0;
}

// A close request from the window or a signal, which the game answers by ending.
void RequestClose()
{
    PostCloseRequest();
    StartCloseDeadline();
}

void SDLCALL FillAudioBuffer(void*, Uint8* stream, int length)
{
    // length counts bytes; a stereo 16-bit frame is 4 bytes, so 4096 bytes ask the mixer for 1024
    // frames.
    MixAudio(reinterpret_cast<std::int16_t*>(stream), length / (2 * int{sizeof(std::int16_t)}));
}

// Window, renderer and texture exist only between OpenWindow and CloseWindow; audio is Off, Device
// or Silent, and in Silent the clock drives silentMixer_ instead of the device callback.
class Sdl final : public Backend {
public:
    void OpenWindow(int width, int height, int refreshHz) override
    {
        // A rate of zero or less falls back to 60; it only paces presents when the renderer has no
        // vsync.
        refreshHz_ = refreshHz > 0 ? refreshHz : 60;
        // The window is created once; later calls only change the logical size and the texture.
        if (!window_) CreateWindow(width, height);
        // The logical size makes SDL scale the back buffer to the desktop-sized window with its
        // aspect kept.
        SDL_RenderSetLogicalSize(renderer_, width, height);
        CreateTexture(width, height);
    }

    void CloseWindow() override
    {
        if (!window_) return;
        // Texture, renderer and window are destroyed in that order, then the video subsystem
        // started in CreateWindow is released.
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // With the window gone, a pending close request no longer needs the forced exit.
        CancelCloseDeadline();
    }

    void SetTitle(std::string_view title) override
    {
        // Kept so that a window created later takes the title.
        title_ = title;
        if (window_) SDL_SetWindowTitle(window_, title_.c_str());
    }

    void HidePointer() override
    {
        // Remembered so that CreateWindow applies it to a window opened later.
        pointerHidden_ = true;
        if (window_) SDL_ShowCursor(SDL_DISABLE);
    }

    void Present(PresentSync sync) override
    {
        if (!window_) return;
        const Framebuffer& frame = BackBuffer();
        // The texture follows the back buffer's size, which can differ from the one OpenWindow was
        // given.
        if (frame.width != textureWidth_ || frame.height != textureHeight_) {
            CreateTexture(frame.width, frame.height);
        }
        SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), frame.width * kBytesPerPixel);

        const bool paced = sync != PresentSync::Immediate;
        SetVSync(paced);
        // Without renderer vsync, pacing falls back to sleeping until one refresh period after the
        // previous present.
        if (paced && !vsyncAvailable_) WaitForNextRefresh();
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        // Taken after the present, as the base for the next WaitForNextRefresh.
        lastPresentMicros_ = MicrosSinceStart();
    }

    void PumpEvents() override
    {
        // The handler only raises a flag; the close request itself is posted here, on the thread
        // that pumps events, even with no window open.
        if (TakeSignalledClose()) PostCloseRequest();  // its deadline runs from the signal
        // Without a window the video subsystem is not running, so there are no SDL events to poll.
        if (!window_) return;
        SDL_Event event;
        while (SDL_PollEvent(&event)) Handle(event);
    }

    std::int64_t Millisecs() override
    {
        const std::int64_t now = MicrosSinceStart();
        // Reading the clock advances the silent mixer to now, so with no device its channels still
        // progress with time.
        if (audio_ == Audio::Silent) silentMixer_.MixUntil(now, nullptr);
        return now / 1000;
    }

    void Delay(int milliseconds) override
    {
        // Events are pumped on both sides of the sleep so input and close requests are not held
        // back by a long delay; the final clock read advances the silent mixer.
        PumpEvents();
        if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        PumpEvents();
        Millisecs();
    }

    void WaitForEvent() override
    {
        if (window_) {
            // Returns on the first event or after kEventWaitMs; the event is left in the queue for
            // PumpEvents.
            SDL_WaitEventTimeout(nullptr, kEventWaitMs);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(kEventWaitMs));
        }
        Millisecs();
    }

    void StartAudio() override
    {
        // Starts only from Off; a second call while a device or the silent mixer runs does
        // nothing.
        if (audio_ != Audio::Off) return;
        SDL_AudioSpec wanted{};
        wanted.freq = kMixRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = kAudioBufferFrames;
        wanted.callback = FillAudioBuffer;
        if (StartSdl(SDL_INIT_AUDIO)) {
            device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
            if (device_ != 0) {
                SDL_PauseAudioDevice(device_, 0);
                audio_ = Audio::Device;
                return;
            }
            // A failed open releases the audio subsystem again, so starts and quits stay balanced.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        // No device: the game plays on silently, the channels still advance with the clock.
        std::fprintf(stderr, "no audio device (%s): playing silently\n", SDL_GetError());
        // The silent mixer counts from now, so time before audio started is not mixed.
        silentMixer_.Restart(MicrosSinceStart());
        audio_ = Audio::Silent;
    }

    void StopAudio() override
    {
        // Silent needs no teardown: going back to Off stops Millisecs advancing the mixer.
        if (audio_ == Audio::Device) {
            SDL_CloseAudioDevice(device_);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            device_ = 0;
        }
        audio_ = Audio::Off;
    }

private:
    enum class Audio { Off, Device, Silent };

    void CreateWindow(int width, int height)
    {
        // Signal handlers go in with the first window; later calls do nothing.
        WatchCloseRequests();
        if (!StartSdl(SDL_INIT_VIDEO)) Fail(std::string("cannot start the video: ") + SDL_GetError());
        const char* driver = SDL_GetCurrentVideoDriver();
        // When InvisibleDriverUnasked holds for the chosen driver and the SDL_VIDEODRIVER hint,
        // video is shut down again before failing with advice.
        if (InvisibleDriverUnasked(driver, SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            Fail(
                "no display was found: name one with DISPLAY (X11) or WAYLAND_DISPLAY, "
                "or choose a video driver with SDL_VIDEODRIVER");
        }
        // X11 errors go through RouteX11Errors only when the x11 driver was chosen.
        if (driver && std::strcmp(driver, "x11") == 0) RouteX11Errors();
        // Set before the texture is created, which is when SDL reads this hint, so scaling filters
        // linearly.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // Created at the desktop's size too, so that it covers the screen even where no window
        // manager honours the full-screen request (a bare X server).
        SDL_DisplayMode desktop;
        // The desktop size replaces the requested one here; the requested size still becomes the
        // logical size in OpenWindow.
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            width = desktop.w;
            height = desktop.h;
        }
        window_ = SDL_CreateWindow(title_.c_str(), 0, 0, width, height, SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
        // renderer_ is null whether the window or the renderer failed; the error text is copied
        // first, before the cleanup calls can replace it.
        if (!renderer_) {
            const std::string reason = SDL_GetError();
            if (window_) SDL_DestroyWindow(window_);
            window_ = nullptr;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            Fail("cannot open the display: " + reason);
        }
        vsyncOn_ = false;
        // Vsync starts off; if even that call fails, vsyncAvailable_ stays false and Present paces
        // by the clock.
        vsyncAvailable_ = SDL_RenderSetVSync(renderer_, 0) == 0;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
        // Settings made before the window existed are applied now, and text input starts so typing
        // arrives as SDL_TEXTINPUT.
        SDL_ShowCursor(pointerHidden_ ? SDL_DISABLE : SDL_ENABLE);
        SDL_StartTextInput();
        // A new window starts focused and not minimised, so the suspension state begins clear.
        focused_ = true;
        minimised_ = false;
    }

    void CreateTexture(int width, int height)
    {
        // The same size keeps the texture, so Present's check and repeated OpenWindow calls cost
        // nothing.
        if (texture_ && width == textureWidth_ && height == textureHeight_) return;
        if (texture_) SDL_DestroyTexture(texture_);
        // XRGB8888: the back buffer's 0x00RRGGBB words as they lie in memory.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!texture_) Fail(std::string("cannot create the screen texture: ") + SDL_GetError());
        textureWidth_ = width;
        textureHeight_ = height;
    }

    void SetVSync(bool on)
    {
        // A failure to switch marks vsync unavailable for good, leaving clock pacing for every
        // later present.
        if (!vsyncAvailable_ || on == vsyncOn_) return;
        vsyncAvailable_ = SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0;
        vsyncOn_ = on;
    }

    // Paces presents with the clock where the renderer cannot wait for the refresh itself.
    void WaitForNextRefresh()
    {
        // At 60 Hz the next present is due 16666 microseconds after the last; a late present does
        // not sleep at all.
        const std::int64_t due = lastPresentMicros_ + 1000000 / refreshHz_;
        const std::int64_t wait = due - MicrosSinceStart();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(wait));
    }

    void Handle(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_KEYDOWN: {
            const int virtualKey = VirtualKeyFromScancode(event.key.keysym.scancode);
            // Auto-repeats post no key-down, but the control characters below are still typed on
            // each repeat.
            if (!event.key.repeat) PostKeyDown(virtualKey);
            // Printable characters come as text; these four come only as keys.
            if (TypesControlCharacter(virtualKey)) PostTypedChar(virtualKey);
            break;
        }
        case SDL_KEYUP: PostKeyUp(VirtualKeyFromScancode(event.key.keysym.scancode)); break;
        case SDL_TEXTINPUT: PostTypedText(event.text.text); break;
        // The quit event and a window close both start the grace deadline through RequestClose.
        case SDL_QUIT: RequestClose(); break;
        case SDL_WINDOWEVENT: HandleWindowEvent(event.window.event); break;
        default: break;
        }
    }

    void HandleWindowEvent(Uint8 windowEvent)
    {
        switch (windowEvent) {
        case SDL_WINDOWEVENT_CLOSE: RequestClose(); return;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
        // Other window events return before PostSuspended, so only focus and minimise changes are
        // reported.
        default: return;
        }
        // Suspended while minimised or unfocused: losing focus in a restored window gives true,
        // and regaining it gives false.
        PostSuspended(minimised_ || !focused_);
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    std::string title_;
    bool pointerHidden_ = false;
    // Used only for clock pacing.
    int refreshHz_ = 60;
    bool vsyncOn_ = false;
    bool vsyncAvailable_ = false;
    // Microseconds since clockStart at the last present.
    std::int64_t lastPresentMicros_ = 0;
    bool focused_ = true;
    bool minimised_ = false;
    Audio audio_ = Audio::Off;
    SDL_AudioDeviceID device_ = 0;
    // Advanced only in Audio::Silent, from Millisecs.
    ClockedMixer silentMixer_;
};

// The one instance, returned by SdlBackend.
Sdl backend;

}  // namespace

Backend& SdlBackend() { return backend; }

}  // namespace platform
