// Windows virtual-key codes for SDL scancodes.
#include <SDL_scancode.h>

#include <array>

#include "sdl_backend.h"

namespace platform {
namespace {

// One scancode and the virtual-key code it maps to, for keys not covered by a run.
struct KeyPair {
    SDL_Scancode scancode;
    int virtualKey;
};

// Keys outside the runs of letters, digits, function keys and keypad digits.
constexpr KeyPair kSingleKeys[] = {
    {SDL_SCANCODE_RETURN, 13},      {SDL_SCANCODE_ESCAPE, 27},       {SDL_SCANCODE_BACKSPACE, 8},
    {SDL_SCANCODE_TAB, 9},          {SDL_SCANCODE_SPACE, 32},        {SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_EQUALS, 187},     {SDL_SCANCODE_LEFTBRACKET, 219}, {SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_BACKSLASH, 220},  {SDL_SCANCODE_NONUSHASH, 220},   {SDL_SCANCODE_SEMICOLON, 186},
    {SDL_SCANCODE_APOSTROPHE, 222}, {SDL_SCANCODE_GRAVE, 192},       {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_PERIOD, 190},     {SDL_SCANCODE_SLASH, 191},       {SDL_SCANCODE_NONUSBACKSLASH, 226},
    {SDL_SCANCODE_CAPSLOCK, 20},    {SDL_SCANCODE_PRINTSCREEN, 44},  {SDL_SCANCODE_SCROLLLOCK, 145},
    {SDL_SCANCODE_PAUSE, 19},       {SDL_SCANCODE_INSERT, 45},       {SDL_SCANCODE_DELETE, 46},
    {SDL_SCANCODE_HOME, 36},        {SDL_SCANCODE_END, 35},          {SDL_SCANCODE_PAGEUP, 33},
    {SDL_SCANCODE_PAGEDOWN, 34},    {SDL_SCANCODE_LEFT, 37},         {SDL_SCANCODE_UP, 38},
    {SDL_SCANCODE_RIGHT, 39},       {SDL_SCANCODE_DOWN, 40},         {SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDL_SCANCODE_KP_DIVIDE, 111},  {SDL_SCANCODE_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_MINUS, 109},
    {SDL_SCANCODE_KP_PLUS, 107},    {SDL_SCANCODE_KP_ENTER, 13},     {SDL_SCANCODE_KP_0, 96},
    {SDL_SCANCODE_KP_PERIOD, 110},  {SDL_SCANCODE_APPLICATION, 93},  {SDL_SCANCODE_LCTRL, 162},
    {SDL_SCANCODE_RCTRL, 163},      {SDL_SCANCODE_LSHIFT, 160},      {SDL_SCANCODE_RSHIFT, 161},
    {SDL_SCANCODE_LALT, 164},       {SDL_SCANCODE_RALT, 165},        {SDL_SCANCODE_LGUI, 91},
    {SDL_SCANCODE_RGUI, 92},        {SDL_SCANCODE_MUTE, 173},        {SDL_SCANCODE_VOLUMEDOWN, 174},
    {SDL_SCANCODE_VOLUMEUP, 175},   {SDL_SCANCODE_AUDIONEXT, 176},   {SDL_SCANCODE_AUDIOPREV, 177},
    {SDL_SCANCODE_AUDIOSTOP, 178},  {SDL_SCANCODE_AUDIOPLAY, 179},
};

using ScancodeTable = std::array<unsigned char, SDL_NUM_SCANCODES>;

// Maps consecutive scancodes to consecutive key codes: SDL_SCANCODE_A to SDL_SCANCODE_Z become 'A'
// to 'Z', which relies on SDL numbering each run contiguously.
constexpr void MapRun(ScancodeTable& table, int firstScancode, int lastScancode, int firstKey)
{
    for (int s = firstScancode; s <= lastScancode; ++s) {
        table[s] = static_cast<unsigned char>(firstKey + s - firstScancode);
    }
}

// Runs are laid down first and single keys after, so a single key's entry wins; scancodes in
// neither stay 0.
constexpr ScancodeTable BuildScancodeTable()
{
    ScancodeTable table{};
    MapRun(table, SDL_SCANCODE_A, SDL_SCANCODE_Z, 'A');
    MapRun(table, SDL_SCANCODE_1, SDL_SCANCODE_9, '1');
    // SDL places 0 after 9, while the key codes put '0' before '1', so it is mapped on its own.
    table[SDL_SCANCODE_0] = '0';
    MapRun(table, SDL_SCANCODE_F1, SDL_SCANCODE_F12, 112);
    // F1 to F12 become 112 to 123, and F13 to F24 continue at 124 to 135.
    MapRun(table, SDL_SCANCODE_F13, SDL_SCANCODE_F24, 124);
    // Keypad 1 to 9 become 97 to 105; keypad 0 is 96 among the single keys.
    MapRun(table, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_9, 97);
    for (const KeyPair& key : kSingleKeys) {
        // Several scancodes may share a code, such as Return and keypad Enter both giving 13.
        table[key.scancode] = static_cast<unsigned char>(key.virtualKey);
    }
    return table;
}

// Built at compile time, so a lookup is one array read.
constexpr ScancodeTable kVirtualKeys = BuildScancodeTable();

}  // namespace

int VirtualKeyFromScancode(int sdlScancode)
{
    // Negative or too-large scancodes give 0, the same as an unmapped key.
    if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
    return kVirtualKeys[sdlScancode];
}

}  // namespace platform
