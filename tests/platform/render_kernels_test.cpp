// Every kernel set draws the same pixels: many random draws of large sprites, so that spans
// are long enough for every vector loop, its unit-step path and its scalar remainder.
#include <gtest/gtest.h>

#include <random>

#include "platform/draw.h"
#include "platform/render/framebuffer.h"
#include "platform/image.h"
#include "platform/render/render_kernels.h"  // white-box: the renderer's private header
#include "harness/image_fixtures.h"

namespace {

using namespace platform;

std::vector<std::uint32_t> DrawRandomScene(const render::KernelSet& kernels, const std::vector<int>& images,
                                           unsigned seed)
{
    // The caller's active kernel set is saved here and restored before returning, so the scene
    // leaves the renderer as it found it.
    const render::KernelSet& before = render::ActiveKernels();
    render::UseKernels(kernels);
    ResizeBackBuffer(203, 151);
    // A varied backdrop means that blend modes which read the screen see a different destination
    // value at each pixel; the mask keeps the top byte zero.
    for (std::size_t i = 0; i < BackBuffer().pixels.size(); ++i)
        BackBuffer().pixels[i] = std::uint32_t(i * 2654435761u) & 0xFFFFFF;
    // Every kernel set gets the same seed, so each set sees the same sequence of draws as long as
    // the number of random() calls does not depend on the set.
    std::mt19937 random(seed);
    auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    for (int draw = 0; draw < 400; ++draw) {
        SetBlend(int(random() % 5) + 1);
        SetColor(int(random() % 256), int(random() % 256), int(random() % 256));
        SetAlpha(random() % 4 == 0 ? 1.0f : uniform(0, 1));
        bool axisAligned = random() % 3 == 0;
        // One draw in three turns by a multiple of 90 degrees; the rest use arbitrary angles.
        SetRotation(axisAligned ? float(random() % 4) * 90 : uniform(-720, 720));
        float scale = random() % 4 == 0 ? 1.0f : uniform(0.3f, 3.5f);
        SetScale(scale, random() % 2 ? scale : uniform(-2, 3));
        float x = uniform(-40, 240), y = uniform(-40, 190);
        // Rounded positions add draws on whole-pixel coordinates to the fractional ones.
        if (random() % 3 == 0) x = std::round(x), y = std::round(y);
        // Every seventh draw is text rather than an image.
        if (draw % 7 == 0)
            DrawText("Kernels agree: 0123456789", x, y);
        else
            DrawImage(images[random() % images.size()], x, y);
    }
    render::UseKernels(before);
    return BackBuffer().pixels;
}

TEST(RenderKernels, EverySetDrawsTheSamePixelsAsTheScalarSet)
{
    FreeAllImages();
    ResetDrawState();
    // Auto mid handle is on only while the images load, so they get centred handles.
    SetAutoMidHandle(true);
    std::mt19937 random(7);
    std::vector<int> images;
    for (int i = 0; i < 6; ++i) {
        int width = 20 + int(random() % 60), height = 10 + int(random() % 50);
        std::vector<std::uint32_t> argb(std::size_t(width) * height);
        // One texel in five is opaque black, the value that colour keying treats specially.
        for (std::uint32_t& p : argb) p = random() % 5 == 0 ? 0xFF000000u : std::uint32_t(random());
        // For example, i = 0 gives kImagePlain, i = 2 and 4 give kImageFilter, and odd i gives
        // kImageDefault; images 0 to 3 are stored with alpha.
        int flags = i % 2 ? kImageDefault : (i % 3 ? kImageFilter : kImagePlain);
        images.push_back(LoadImageFromMemory(fixtures::Tga(argb, width, height, i < 4), flags));
        ASSERT_NE(images.back(), 0) << LastImageError();
    }
    SetAutoMidHandle(false);

    std::vector<std::uint32_t> scalar = DrawRandomScene(render::ScalarKernels(), images, 11);
    for (const render::KernelSet* kernels : {render::Sse2Kernels(), render::Avx2Kernels()}) {
        // A null set is skipped.
        if (!kernels) continue;
        std::vector<std::uint32_t> vector = DrawRandomScene(*kernels, images, 11);
        std::size_t differing = 0;
        // Counting every differing pixel reports how far a set is off, not only that it is off.
        for (std::size_t i = 0; i < scalar.size(); ++i) differing += scalar[i] != vector[i];
        EXPECT_EQ(differing, 0u) << kernels->name;
    }
    FreeAllImages();
    ResetDrawState();
}

}  // namespace
