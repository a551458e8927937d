/*
 * Covers three layers of input: the table from SDL scancodes to virtual keys, the key state and
 * typed-character queue fed by a scripted headless backend, and the SDL backend's handling of real
 * SDL events pushed onto its queue under the dummy video driver. Headless tests build a script of
 * timed events, install it with headless::Use, and advance the headless clock so the events fall
 * due before anything is read. The SDL tests swap in an SDL backend and open a small display;
 * after each test they close it and put the previous backend back.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_backend.h"
#include "platform/display.h"
#include "harness/headless.h"
#include "platform/input.h"

using namespace platform;
using headless::EventKind;
using headless::InputEvent;

namespace {

TEST(KeyMapTest, ScancodesGiveWindowsVirtualKeys)
{
    struct Case {
        int scancode;
        int virtualKey;
    } cases[] = {
        {SDL_SCANCODE_A, 'A'},
        {SDL_SCANCODE_P, vk::P},
        {SDL_SCANCODE_Z, 'Z'},
        {SDL_SCANCODE_1, '1'},
        {SDL_SCANCODE_9, '9'},
        {SDL_SCANCODE_0, '0'},
        {SDL_SCANCODE_RETURN, vk::Enter},
        {SDL_SCANCODE_KP_ENTER, vk::Enter},
        {SDL_SCANCODE_ESCAPE, vk::Escape},
        {SDL_SCANCODE_SPACE, vk::Space},
        {SDL_SCANCODE_BACKSPACE, vk::Backspace},
        {SDL_SCANCODE_TAB, vk::Tab},
        {SDL_SCANCODE_LEFT, vk::Left},
        {SDL_SCANCODE_UP, vk::Up},
        {SDL_SCANCODE_RIGHT, vk::Right},
        {SDL_SCANCODE_DOWN, vk::Down},
        {SDL_SCANCODE_LCTRL, vk::LeftControl},
        {SDL_SCANCODE_RCTRL, vk::RightControl},
        {SDL_SCANCODE_LSHIFT, 160},
        {SDL_SCANCODE_RSHIFT, 161},
        {SDL_SCANCODE_LALT, 164},
        {SDL_SCANCODE_F1, 112},
        {SDL_SCANCODE_F12, 123},
        {SDL_SCANCODE_F13, 124},
        {SDL_SCANCODE_KP_0, 96},
        {SDL_SCANCODE_KP_1, 97},
        {SDL_SCANCODE_KP_9, 105},
        {SDL_SCANCODE_KP_PLUS, 107},
        {SDL_SCANCODE_KP_PERIOD, 110},
        {SDL_SCANCODE_NUMLOCKCLEAR, 144},
        {SDL_SCANCODE_HOME, 36},
        {SDL_SCANCODE_DELETE, 46},
        {SDL_SCANCODE_SEMICOLON, 186},
        {SDL_SCANCODE_SLASH, 191},
        {SDL_SCANCODE_UNKNOWN, 0},
        {-1, 0},
        {SDL_NUM_SCANCODES, 0},
    };
    // Both Enter keys give the same code. Unknown or out-of-range scancodes, including -1 and
    // SDL_NUM_SCANCODES, give 0.
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromScancode(c.scancode), c.virtualKey) << c.scancode;
}

class InputTest : public ::testing::Test {
protected:
    void Start(const std::vector<InputEvent>& script)
    {
        headless::Options options;
        options.script = script;
        headless::Use(options);
        // Advances the clock 1 ms, past the script's events at time 0.
        Delay(1);
    }

    void Delay(int ms) { headless::AdvanceMicros(ms * 1000); }

    // Drains the queue until NextTypedChar returns 0, so a character with code 0 could never be
    // collected.
    std::vector<int> TypedChars()
    {
        std::vector<int> chars;
        while (int c = NextTypedChar()) chars.push_back(c);
        return chars;
    }

    void TearDown() override { headless::Shutdown(); }
};

TEST_F(InputTest, TypedCharactersQueueInOrder)
{
    std::vector<InputEvent> script;
    for (int key : {vk::Enter, vk::Escape, vk::Backspace, vk::Tab, vk::A, vk::Space, int{'7'}, vk::Shift, vk::Up}) {
        headless::AddKeyPress(script, 0, key);
    }
    headless::AddTypedChar(script, 0, 0xE9);
    Start(script);
    // Non-character keys type control codes (13, 27, 8 and 9), A types a lower-case a, and Shift
    // and Up type nothing. The typed 0xE9 follows the key presses in script order.
    EXPECT_EQ(TypedChars(), (std::vector<int>{13, 27, 8, 9, 'a', ' ', '7', 0xE9}));
    // An empty queue answers 0.
    EXPECT_EQ(NextTypedChar(), 0);
}

// Nothing reads typed characters during a battle: they must not pile up without end. What is
// kept is what came first, in order.
TEST_F(InputTest, UnreadTypedCharactersAreBounded)
{
    constexpr int kTyped = 100000;
    std::vector<InputEvent> script;
    for (int i = 0; i < kTyped; ++i) headless::AddTypedChar(script, 0, 'a' + i % 26);
    Start(script);
    const std::vector<int> chars = TypedChars();
    // The queue keeps at most 1024 of the 100000 characters; the loop checks that the kept ones
    // are the first typed, each letter in turn.
    EXPECT_LE(chars.size(), 1024u);
    ASSERT_FALSE(chars.empty());
    for (std::size_t i = 0; i < chars.size(); ++i) ASSERT_EQ(chars[i], 'a' + static_cast<int>(i % 26)) << i;
}

TEST_F(InputTest, ShiftStandsForEitherSideAndCtrlIsOnlyKnownBySide)
{
    // 160 is the code the key map gives left Shift, and the generic Shift reads as down for it.
    Start({{0, EventKind::KeyDown, 160}, {0, EventKind::KeyDown, vk::RightControl}});
    EXPECT_TRUE(KeyDown(vk::Shift));
    EXPECT_TRUE(KeyDown(vk::RightControl));
    EXPECT_FALSE(KeyDown(vk::LeftControl));
    // The codes 17, 0 and 1000 all read as up.
    EXPECT_FALSE(KeyDown(17));
    EXPECT_FALSE(KeyDown(0));
    EXPECT_FALSE(KeyDown(1000));
}

TEST_F(InputTest, FlushForgetsHeldKeysAndTypedCharacters)
{
    std::vector<InputEvent> script = {{0, EventKind::KeyDown, vk::W}};
    headless::AddTypedChar(script, 0, 'q');
    Start(script);
    // Flushing both releases the held W and empties the queue holding q.
    FlushKeys();
    EXPECT_FALSE(KeyDown(vk::W));
    EXPECT_EQ(NextTypedChar(), 0);
}

// The SDL backend's translation of keyboard events, on SDL's dummy video driver.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument 0 keeps any driver the environment already names.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // The current backend is remembered so that TearDown can put it back.
        before_ = &CurrentBackend();
        SetBackend(SdlBackend());
        OpenDisplay(64, 48, 16, 60);
    }
    void TearDown() override
    {
        // Key state set by the pushed events is cleared before the display closes.
        FlushKeys();
        CloseDisplay();
        SetBackend(*before_);
    }

    static void PushKey(Uint32 type, SDL_Scancode scancode, bool repeat = false)
    {
        // Zeroing the event leaves every field not set here at 0.
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = scancode;
        event.key.repeat = repeat;
        SDL_PushEvent(&event);
    }

    static void PushText(const char* text)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // SDL_strlcpy cuts the text to the size of the event's buffer and ends it with a NUL.
        SDL_strlcpy(event.text.text, text, sizeof event.text.text);
        SDL_PushEvent(&event);
    }

private:
    Backend* before_ = nullptr;
};

TEST_F(SdlInputTest, KeysAndTextBecomeKeyStateAndTypedCharacters)
{
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LCTRL);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, true);  // auto-repeat types again
    // The two UTF-8 bytes after the a arrive as the single character 0xE9.
    PushText("a\xC3\xA9");
    EXPECT_TRUE(KeyDown(vk::LeftControl));
    EXPECT_TRUE(KeyDown(vk::Enter));
    // Enter types 13 twice, once for the press and once for its auto-repeat. Ctrl types nothing,
    // and the final 0 is the empty queue.
    const int expected[] = {13, 13, 'a', 0xE9, 0};
    for (int c : expected) EXPECT_EQ(NextTypedChar(), c);

    PushKey(SDL_KEYUP, SDL_SCANCODE_LCTRL);
    // Releasing the key clears its state.
    EXPECT_FALSE(KeyDown(vk::LeftControl));
}

TEST_F(SdlInputTest, AutoRepeatIsNoNewPress)
{
    // Pressed while the wait runs: the wait first flushes what came before it.
    std::thread typist([] {
        // The pause lets WaitKeyPress begin and discard the D pushed before it; the auto-repeated
        // W is then passed over and the fresh S is returned.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_W, true);
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_S);
    });
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_D);
    EXPECT_EQ(WaitKeyPress(), vk::S);
    typist.join();
}

TEST_F(SdlInputTest, ClosingTheWindowRequestsTermination)
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    // The close request is reported once, and the second query sees none.
    EXPECT_TRUE(TerminateRequested());
    EXPECT_FALSE(TerminateRequested());
}

}  // namespace
