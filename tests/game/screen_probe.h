// Looking at what the game drew: the picture presented last, regions of it, and tiny images and
// sounds built in memory so that a test does not depend on the asset files.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/draw.h"
#include "harness/headless.h"

namespace probe {

inline constexpr int kWidth = 800;
inline constexpr int kHeight = 600;

// Presents the back buffer at once and returns the picture shown.
inline std::vector<std::uint32_t> PresentAndGrab()
{
    platform::PresentFrame(platform::PresentSync::Immediate);
    return platform::headless::LastPresentedFrame();
}

inline std::uint32_t Pixel(const std::vector<std::uint32_t>& frame, int x, int y)
{
    return frame[static_cast<std::size_t>(y) * kWidth + x] & 0xFFFFFF;
}

// Whether any pixel of the rectangle [x0, x1) x [y0, y1) is not black.
inline bool AnyInk(const std::vector<std::uint32_t>& frame, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (Pixel(frame, x, y) != 0) return true;
        }
    }
    return false;
}

// Where a text has ink: drawn white on a black screen at (x, y), unscaled.
inline std::vector<std::uint32_t> InkOf(const char* text, int x, int y)
{
    platform::ClearFrame();
    const platform::DrawState saved = platform::CurrentDrawState();
    platform::SetBlend(platform::kBlendMask);
    platform::SetColor(255, 255, 255);
    platform::SetAlpha(1);
    platform::SetRotation(0);
    platform::SetScale(1, 1);
    platform::DrawText(text, static_cast<float>(x), static_cast<float>(y));
    auto ink = PresentAndGrab();
    platform::ClearFrame();
    platform::SetBlend(saved.blend);
    platform::SetColor(saved.red, saved.green, saved.blue);
    platform::SetAlpha(saved.alpha);
    platform::SetRotation(saved.rotation);
    platform::SetScale(saved.scaleX, saved.scaleY);
    return ink;
}

// Whether the picture is pure white wherever the ink is: the text stands there in white.
inline bool ShowsWhiteText(const std::vector<std::uint32_t>& picture, const std::vector<std::uint32_t>& ink)
{
    if (picture.size() != ink.size()) return false;
    for (std::size_t i = 0; i < ink.size(); ++i) {
        if ((ink[i] & 0xFFFFFF) != 0 && (picture[i] & 0xFFFFFF) != 0xFFFFFF) return false;
    }
    return true;
}

// Saves the picture under the test output folder when the test has failed, for a look.
inline void SaveOnFailure(const std::vector<std::uint32_t>& frame, const std::string& name)
{
    if (!::testing::Test::HasFailure()) return;
    platform::headless::SavePng(std::string(TAVRENN_TEST_OUTPUT_DIR) + "/" + name + ".png", frame, kWidth, kHeight);
}

inline void PutLe(std::vector<std::uint8_t>& bytes, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// An uncompressed 24-bit TGA of one colour, top-left origin.
inline std::vector<std::uint8_t> SolidTga(int width, int height, std::uint32_t rgb)
{
    std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutLe(bytes, static_cast<std::uint32_t>(width), 2);
    PutLe(bytes, static_cast<std::uint32_t>(height), 2);
    bytes.push_back(24);
    bytes.push_back(0x20);
    for (int i = 0; i < width * height; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(rgb));
        bytes.push_back(static_cast<std::uint8_t>(rgb >> 8));
        bytes.push_back(static_cast<std::uint8_t>(rgb >> 16));
    }
    return bytes;
}

// A 16-bit mono PCM WAV at 44.1 kHz of the given length, a quiet square wave.
inline std::vector<std::uint8_t> ToneWav(int milliseconds)
{
    const auto samples = static_cast<std::uint32_t>(std::int64_t{44100} * milliseconds / 1000);
    std::vector<std::uint8_t> bytes;
    auto tag = [&](const char* text) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(text[i]));
    };
    tag("RIFF");
    PutLe(bytes, 36 + samples * 2, 4);
    tag("WAVE");
    tag("fmt ");
    PutLe(bytes, 16, 4);
    PutLe(bytes, 1, 2);  // PCM
    PutLe(bytes, 1, 2);  // mono
    PutLe(bytes, 44100, 4);
    PutLe(bytes, 44100 * 2, 4);
    PutLe(bytes, 2, 2);
    PutLe(bytes, 16, 2);
    tag("data");
    PutLe(bytes, samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) PutLe(bytes, (i / 50) % 2 ? 2000 : 0xF830, 2);
    return bytes;
}

}  // namespace probe
