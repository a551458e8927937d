// The renderer against the reference rasteriser (a table of transforms, blend modes and paints,
// run on every kernel set) and against hand-checked pixels.
#include <gtest/gtest.h>

#include <string>

#include "platform/draw.h"
#include "platform/render/framebuffer.h"
#include "platform/image.h"
#include "platform/render/render_kernels.h"  // white-box: the renderer's private header
#include "harness/image_fixtures.h"
#include "tests/platform/render_reference.h"

namespace {

using namespace platform;

// The scalar set is always present, and the SSE2 and AVX2 sets join only when their accessors
// return non-null, so each test runs once per available set.
std::vector<const render::KernelSet*> AllKernelSets()
{
    std::vector<const render::KernelSet*> sets = {&render::ScalarKernels()};
    if (render::Sse2Kernels()) sets.push_back(render::Sse2Kernels());
    if (render::Avx2Kernels()) sets.push_back(render::Avx2Kernels());
    return sets;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saving the active set lets TearDown restore it after tests that switch sets. Freeing
        // images and resetting draw state give each test the same start, and auto mid handle stays
        // off so that the only handles are those a test sets.
        kernelsBefore_ = &render::ActiveKernels();
        FreeAllImages();
        ResetDrawState();
        SetAutoMidHandle(false);
    }
    void TearDown() override
    {
        render::UseKernels(*kernelsBefore_);
        FreeAllImages();
        ResetDrawState();
        SetAutoMidHandle(false);
    }

    // EXPECT_NE is used rather than ASSERT_NE because gtest's ASSERT macros only work in functions
    // returning void; a failed load still returns its handle, 0.
    static int Load(const reference::Picture& picture, bool withAlpha, int flags)
    {
        int handle =
            LoadImageFromMemory(fixtures::Tga(picture.pixels, picture.width, picture.height, withAlpha), flags);
        EXPECT_NE(handle, 0) << LastImageError();
        return handle;
    }

    static void FillScreen(int width, int height)
    {
        // Each channel follows its own ramp, so neighbouring pixels differ; for example (2, 3)
        // gets red 14, green 27 and blue 25, which is 0x0E1B19.
        ResizeBackBuffer(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                BackBuffer().pixels[std::size_t(y) * width + x] =
                    std::uint32_t((x * 7) & 255) << 16 | std::uint32_t((y * 9) & 255) << 8 | ((x + y) * 5 & 255);
            }
        }
    }

    static void Apply(const reference::Draw& d)
    {
        // Only draw state is set here: the handle goes through SetImageHandle and the position
        // through DrawImage.
        SetBlend(d.blend);
        SetRotation(d.rotation);
        SetScale(d.scaleX, d.scaleY);
        SetColor(d.red, d.green, d.blue);
        SetAlpha(d.alpha);
    }

    // Draws with every kernel set and compares each picture with the reference's.
    void ExpectLikeReference(const reference::Picture& sprite, bool withAlpha, const reference::Draw& d,
                             const std::string& what)
    {
        // Filtering and colour keying map to load flags, and a draw with neither loads as
        // kImagePlain.
        int flags = (d.bilinear ? kImageFilter : 0) | (d.colourKey ? kImageMask : 0);
        if (flags == 0) flags = kImagePlain;
        int image = Load(sprite, withAlpha, flags);
        SetImageHandle(image, d.handleX, d.handleY);
        reference::Draw expected = d;
        // The reference keys black only for images without alpha, matching what the colour-key
        // test expects from the renderer.
        expected.colourKey = d.colourKey && !withAlpha;
        reference::Picture filed = sprite;  // what the file holds
        // An image saved without alpha reads back fully opaque, so the reference must see alpha
        // 255 in every texel.
        if (!withAlpha) {
            for (std::uint32_t& p : filed.pixels) p |= 0xFF000000;
        }
        for (const render::KernelSet* kernels : AllKernelSets()) {
            // The screen is refilled for each kernel set because the previous set's draw changed
            // it, and the reference draws its expected picture onto the same fill.
            FillScreen(kWidth, kHeight);
            std::vector<std::uint32_t> want = BackBuffer().pixels;
            reference::DrawImage(want, kWidth, kHeight, filed, expected);
            render::UseKernels(*kernels);
            Apply(d);
            DrawImage(image, d.x, d.y);
            int wrong = 0;
            // At most three mismatches are reported per set, to keep failure output short.
            for (std::size_t i = 0; i < want.size() && wrong < 3; ++i) {
                if (BackBuffer().pixels[i] != want[i]) {
                    // i % kWidth and i / kWidth turn the flat index back into (x, y).
                    ADD_FAILURE() << what << " [" << kernels->name << "] pixel (" << i % kWidth << ", " << i / kWidth
                                  << "): " << std::hex << BackBuffer().pixels[i] << " instead of " << want[i];
                    ++wrong;
                }
            }
        }
    }

    static constexpr int kWidth = 96, kHeight = 64;
    const render::KernelSet* kernelsBefore_ = nullptr;
};

// A 13 x 9 sprite with every kind of alpha the blend modes treat differently, and opaque black.
reference::Picture TestSprite()
{
    // Alpha comes from index (x + 3y) % 7. The values 127 and 128 sit either side of the
    // reference's mask threshold of 128, 0 and 255 are the ends, and 64 and 200 are partial.
    static constexpr std::uint32_t kAlphas[] = {255, 0, 127, 128, 200, 255, 64};
    reference::Picture p{13, 9, {}};
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t argb = kAlphas[(x + 3 * y) % 7] << 24 | std::uint32_t((x * 37 + y * 11) & 255) << 16 |
                                 std::uint32_t((x * 13 + y * 71) & 255) << 8 | std::uint32_t((x * 91 + y * 5) & 255);
            // Every texel whose (x + y) is divisible by 5 becomes opaque black, so colour keying
            // has texels to remove.
            if ((x + y) % 5 == 0) argb = 0xFF000000;
            p.pixels.push_back(argb);
        }
    }
    return p;
}

TEST_F(RenderTest, TableOfTransformsBlendsAndPaintsMatchesReference)
{
    struct Scale {
        float x, y;
    };
    struct PaintCase {
        int red, green, blue;
        float alpha;
    };
    const reference::Picture sprite = TestSprite();
    const float rotations[] = {0, 90, 45, 180};
    const Scale scales[] = {{1, 1}, {2, 2}, {0.5f, 0.5f}, {2, 0.5f}};
    const PaintCase paints[] = {{255, 255, 255, 1.0f}, {255, 128, 0, 0.5f}};
    // 5 blends x 4 rotations x 4 scales x 2 paints x 4 kinds gives 640 draws per kernel set.
    for (int blend = 1; blend <= 5; ++blend) {
        for (float rotation : rotations) {
            for (Scale scale : scales) {
                for (PaintCase paint : paints) {
                    for (int kind = 0; kind < 4; ++kind) {
                        // Kinds 0 and 1 load with alpha and kinds 2 and 3 load without it (and
                        // keyed); odd kinds filter.
                        bool withAlpha = kind < 2, bilinear = kind % 2 == 1;
                        // The handle (6.5, 4.5) is the sprite's centre, and the position has
                        // fractional parts. colourKey is true in every case, but
                        // ExpectLikeReference keys only images without alpha.
                        reference::Draw d{47.25f,    31.5f,       6.5f,       4.5f,        rotation, scale.x,  scale.y,
                                          paint.red, paint.green, paint.blue, paint.alpha, blend,    bilinear, true};
                        std::string what = "blend " + std::to_string(blend) + " rotation " + std::to_string(rotation) +
                                           " scale " + std::to_string(scale.x) + "x" + std::to_string(scale.y) +
                                           " colour " + std::to_string(paint.green) +
                                           (withAlpha ? " alpha image" : " keyed image") +
                                           (bilinear ? " bilinear" : " nearest");
                        ExpectLikeReference(sprite, withAlpha, d, what);
                        // Each case loads its own image, so freeing here releases it before the
                        // next case loads another.
                        FreeAllImages();
                    }
                }
            }
        }
    }
}

// Pictures whose texels of alpha zero draws may skip (every mode but solid): a ragged blob in a
// transparent border with lone texels at its far corners, where a clip too tight would show
// first; one texel in a corner; and nothing at all. Transparent texels keep a colour, which
// solid drawing shows.
std::vector<reference::Picture> PicturesWithTransparentBorders()
{
    reference::Picture blob{17, 13, {}};
    for (int y = 0; y < blob.height; ++y) {
        for (int x = 0; x < blob.width; ++x) {
            int dx = 2 * x - 16, dy = 2 * y - 12;
            // The blob is an ellipse whose size varies with (x * 7 + y * 3) % 4, so its edge is
            // ragged; outside it alpha is 0.
            bool inside = dx * dx + 2 * dy * dy < 90 + 20 * ((x * 7 + y * 3) % 4);
            // Inside the blob, alpha runs from 80 to 255 because the remainder modulo 176 is 0 to
            // 175.
            std::uint32_t alpha = inside ? 80 + std::uint32_t(x * 23 + y * 41) % 176 : 0;
            blob.pixels.push_back(alpha << 24 | std::uint32_t(x * 15) << 16 | std::uint32_t(y * 19) << 8 | 0x5A);
        }
    }
    // (14, 1) and (2, 11) lie outside the blob, so a clip computed from the blob alone would miss
    // them.
    blob.pixels[1 * blob.width + 14] = 0xFFFFC040;  // lone texels past the blob
    blob.pixels[11 * blob.width + 2] = 0x30FF00FF;
    // Only index 5, column 5 of row 0, is visible; every other texel is white at alpha 0.
    reference::Picture corner{6, 5, std::vector<std::uint32_t>(30, 0x00FFFFFF)};
    corner.pixels[5] = 0xFFFF8000;  // top right
    // Wholly transparent but coloured, so only solid drawing changes the screen.
    reference::Picture clear{4, 4, std::vector<std::uint32_t>(16, 0x0080FF80)};
    return {blob, corner, clear};
}

TEST_F(RenderTest, TransparentTexelsLeaveTheScreenAsTheReferenceDoes)
{
    // 17 and 301.5 degrees test angles off the axes, and the scales range from shrinking to strong
    // magnification.
    const float rotations[] = {0, 90, 180, 17, 45, 301.5f};
    const float scales[] = {0.75f, 1, 2.5f, 6};
    const std::vector<reference::Picture> pictures = PicturesWithTransparentBorders();
    for (std::size_t picture = 0; picture < pictures.size(); ++picture) {
        const reference::Picture& sprite = pictures[picture];
        for (int blend = 1; blend <= 5; ++blend) {
            for (float rotation : rotations) {
                for (float scale : scales) {
                    for (bool bilinear : {false, true}) {
                        // The handle is each picture's centre. The corner picture is drawn with a
                        // negated y scale, which flips it vertically so its lone texel lands in
                        // another corner.
                        reference::Draw d{44.6f,
                                          29.3f,
                                          sprite.width / 2.0f,
                                          sprite.height / 2.0f,
                                          rotation,
                                          scale,
                                          picture == 1 ? -scale : scale,
                                          255,
                                          200,
                                          100,
                                          0.8f,
                                          blend,
                                          bilinear,
                                          false};
                        ExpectLikeReference(sprite, true, d,
                                            "picture " + std::to_string(picture) + " blend " + std::to_string(blend) +
                                                " rotation " + std::to_string(rotation) + " scale " +
                                                std::to_string(scale) + (bilinear ? " bilinear" : " nearest"));
                        FreeAllImages();
                    }
                }
            }
        }
    }
}

// An opaque picture with a few see-through texels: in its middle, at its left and right
// edges, and on its first and last rows; black ones too, which colour keying makes clear.
reference::Picture MostlyOpaquePicture()
{
    reference::Picture p{15, 11, {}};
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // Red is at least 40, so no generated texel is opaque black and only the two set below
            // are; the | 1 keeps blue nonzero.
            p.pixels.push_back(0xFF000000u | std::uint32_t(40 + x * 13) << 16 | std::uint32_t(30 + y * 21) << 8 |
                               ((std::uint32_t(x * y * 7) & 255) | 1));
        }
    }
    auto at = [&](int x, int y) -> std::uint32_t& { return p.pixels[std::size_t(y) * p.width + x]; };
    // The texel at 0x80 sits in the middle, 0x00 on the left edge, and 0xFE on the right edge.
    // 0xFE is one step below opaque, so the reference blends it rather than taking it whole.
    at(7, 5) = 0x80406080;
    at(0, 3) = 0x00FFFFFF;
    at(14, 8) = 0xFE102030;
    // Opaque black on the first and last rows, which keyed images lose.
    at(4, 0) = 0xFF000000;
    at(10, 10) = 0xFF000000;
    return p;
}

// Blending over, or masking, at full alpha copies the opaque texels: the draws that may copy
// (rows of constant v) and some that may not, at alphas that do and do not allow it.
TEST_F(RenderTest, OpaqueTexelsAreDrawnAsTheReferenceBlendsThem)
{
    struct Mode {
        int blend;
        float alpha;
    };
    struct Transform {
        float rotation, scaleX, scaleY;
    };
    // In the reference's threshold mode, an opaque texel at alpha 0.5 scales to 128 and stays
    // drawn, while 0.49 gives 125 and falls below 128; 0.99 is just short of full alpha.
    const Mode modes[] = {
        {kBlendAlpha, 1.0f}, {kBlendAlpha, 0.99f}, {kBlendMask, 1.0f}, {kBlendMask, 0.5f}, {kBlendMask, 0.49f}};
    // At 0 and 180 degrees the reference's vX = -sin / scaleY is zero, so v stays constant along
    // each screen row; 90 and 30 degrees make v change along the row.
    const Transform transforms[] = {{0, 1, 1},       {0, 2, 2},   {0, 0.5f, 0.5f}, {0, 3.3f, 1.7f}, {0, -2, 2},
                                    {180, 2, -1.5f}, {180, 1, 1}, {90, 2, 2},      {30, 2, 2}};
    const float xs[] = {40.3f, 40.05f, 40.55f, 40.8f};  // pixel centres land on many texel fractions
    const reference::Picture sprite = MostlyOpaquePicture();
    for (Mode mode : modes) {
        for (Transform t : transforms) {
            for (float x : xs) {
                for (int kind = 0; kind < 4; ++kind) {
                    bool withAlpha = kind < 2, bilinear = kind % 2 == 1;
                    // The handle (7.5, 5.5) is the picture's centre, and each x gives a different
                    // sub-pixel offset.
                    reference::Draw d{x,   30.6f, 7.5f, 5.5f,       t.rotation, t.scaleX, t.scaleY,
                                      200, 255,   90,   mode.alpha, mode.blend, bilinear, true};
                    ExpectLikeReference(sprite, withAlpha, d,
                                        "blend " + std::to_string(mode.blend) + " alpha " + std::to_string(mode.alpha) +
                                            " rotation " + std::to_string(t.rotation) + " scale " +
                                            std::to_string(t.scaleX) + "x" + std::to_string(t.scaleY) + " at " +
                                            std::to_string(x) + (withAlpha ? " alpha image" : " keyed image") +
                                            (bilinear ? " bilinear" : " nearest"));
                    FreeAllImages();
                }
            }
        }
    }
}

TEST_F(RenderTest, ClippingAtEveryEdgeMatchesReference)
{
    struct Position {
        const char* name;
        float x, y;
    };
    // Each position puts the sprite across one edge or corner. "far off" lies wholly off screen,
    // and "covering" at scale 12 turns the 13 x 9 sprite into 156 x 108, larger than the 96 x 64
    // screen.
    const Position positions[] = {{"left", -4.5f, 30},   {"right", 90.25f, 30}, {"top", 48, -3.75f},
                                  {"bottom", 48, 61},    {"top-left", -5, -5},  {"bottom-right", 93, 62},
                                  {"far off", -300, 30}, {"covering", 48, 32}};
    const reference::Picture sprite = TestSprite();
    for (const Position& at : positions) {
        for (float rotation : {0.0f, 90.0f, 45.0f, 200.0f}) {
            // The centred case uses the sprite's centre as handle; the other uses its top-left
            // corner.
            for (bool centred : {true, false}) {
                float scale = std::string(at.name) == "covering" ? 12.0f : 1.5f;
                reference::Draw d{at.x,
                                  at.y,
                                  centred ? 6.5f : 0.0f,
                                  centred ? 4.5f : 0.0f,
                                  rotation,
                                  scale,
                                  scale,
                                  255,
                                  255,
                                  255,
                                  0.75f,
                                  kBlendAlpha,
                                  true,
                                  false};
                ExpectLikeReference(sprite, true, d,
                                    std::string(at.name) + " rotation " + std::to_string(rotation) +
                                        (centred ? " centred" : " top-left"));
                FreeAllImages();
            }
        }
    }
}

// Hand-checked results of one opaque or translucent texel on one pixel.
TEST_F(RenderTest, BlendArithmeticGivesExactValues)
{
    struct Case {
        const char* name;
        int blend;
        std::uint32_t texel;  // ARGB
        int red, green, blue;
        float alpha;
        std::uint32_t before, after;
    };
    // Worked example for white at half over black in the reference's over mode: alpha 0.5 rounds
    // to 128, and the colour factor (255*128*256 + 32512) / 65025 is 129. The source becomes
    // (255*129 + 128) >> 8 = 128 and the black destination adds nothing, giving 0x80. Over white,
    // the destination adds (255*127 + 255) >> 8 = 127, reaching 255.
    const Case cases[] = {
        {"alpha: white at half over black", kBlendAlpha, 0xFFFFFFFF, 255, 255, 255, 0.5f, 0x000000, 0x808080},
        {"alpha: white at half over white", kBlendAlpha, 0xFFFFFFFF, 255, 255, 255, 0.5f, 0xFFFFFF, 0xFFFFFF},
        {"alpha: texel alpha 128 over blue", kBlendAlpha, 0x80FF0000, 255, 255, 255, 1.0f, 0x0000FF, 0x80007F},
        {"alpha: transparent texel", kBlendAlpha, 0x00FFFFFF, 255, 255, 255, 1.0f, 0x123456, 0x123456},
        {"alpha: opaque tinted", kBlendAlpha, 0xFFFFFFFF, 255, 128, 0, 1.0f, 0x00FF00, 0xFF8000},
        {"light: adds", kBlendLight, 0xFF808080, 255, 255, 255, 1.0f, 0x101010, 0x909090},
        {"light: saturates", kBlendLight, 0xFF808080, 255, 255, 255, 1.0f, 0xC0C0C0, 0xFFFFFF},
        {"light: scaled by alpha", kBlendLight, 0xFFFFFFFF, 255, 255, 255, 0.5f, 0x000010, 0x808090},
        {"multiply: opaque", kBlendMultiply, 0xFF808080, 255, 255, 255, 1.0f, 0xC8C8C8, 0x646464},
        {"multiply: white keeps", kBlendMultiply, 0xFFFFFFFF, 255, 255, 255, 1.0f, 0xC8C8C8, 0xC8C8C8},
        {"multiply: transparent keeps", kBlendMultiply, 0x00000000, 255, 255, 255, 1.0f, 0xC8C8C8, 0xC8C8C8},
        {"multiply: black at half", kBlendMultiply, 0xFF000000, 255, 255, 255, 0.5f, 0xC8C8C8, 0x646464},
        {"mask: alpha 127 not drawn", kBlendMask, 0x7FFFFFFF, 255, 255, 255, 1.0f, 0x123456, 0x123456},
        {"mask: alpha 128 drawn opaque", kBlendMask, 0x80FF0000, 255, 255, 255, 1.0f, 0x123456, 0xFF0000},
        {"mask: global alpha 0.5 drawn", kBlendMask, 0xFF00FF00, 255, 255, 255, 0.5f, 0x123456, 0x00FF00},
        {"mask: global alpha 0.49 not drawn", kBlendMask, 0xFF00FF00, 255, 255, 255, 0.49f, 0x123456, 0x123456},
        {"mask: tinted", kBlendMask, 0xFFFFFFFF, 128, 128, 255, 1.0f, 0x000000, 0x8080FF},
        {"solid: ignores alpha", kBlendSolid, 0x00FF8000, 255, 255, 255, 0.0f, 0x123456, 0xFF8000},
        {"solid: tinted", kBlendSolid, 0xFFFFFFFF, 255, 128, 0, 1.0f, 0x123456, 0xFF8000},
        {"unknown mode draws nothing", 7, 0xFFFFFFFF, 255, 255, 255, 1.0f, 0x123456, 0x123456},
    };
    for (const render::KernelSet* kernels : AllKernelSets()) {
        render::UseKernels(*kernels);
        for (const Case& c : cases) {
            // A fresh 1 x 1 image with alpha for each case, loaded plain so that neither filtering
            // nor keying applies.
            int image = Load(reference::Picture{1, 1, {c.texel}}, true, kImagePlain);
            ResizeBackBuffer(1, 1);
            // Set before the draw because the blends that read the screen depend on it.
            BackBuffer().pixels[0] = c.before;
            SetBlend(c.blend);
            SetColor(c.red, c.green, c.blue);
            SetAlpha(c.alpha);
            DrawImage(image, 0, 0);
            EXPECT_EQ(BackBuffer().pixels[0], c.after) << c.name << " [" << kernels->name << "]";
            FreeAllImages();
        }
    }
}

// Expected pictures as text: one letter a texel of the image below, '.' the untouched screen.
void ExpectPicture(const std::vector<std::string>& rows, const char* what)
{
    // Texel values 1 to 6 map to letters, 0 to '.', and any other value to '?', so a blended or
    // misplaced pixel shows up.
    static const std::string kLetters = "ABCDEF";
    const Framebuffer& screen = BackBuffer();
    // ASSERT stops here before rows[y] could be read past its end when the row count is wrong.
    ASSERT_EQ(int(rows.size()), screen.height);
    for (int y = 0; y < screen.height; ++y) {
        std::string got;
        for (int x = 0; x < screen.width; ++x) {
            std::uint32_t p = screen.pixels[std::size_t(y) * screen.width + x];
            got += p == 0 ? '.' : (p >= 1 && p <= 6 ? kLetters[p - 1] : '?');
        }
        EXPECT_EQ(got, rows[y]) << what << ", row " << y;
    }
}

TEST_F(RenderTest, SmallPicturesLandOnTheExpectedPixels)
{
    // Texel values 1..6 read back as letters A..F.
    const reference::Picture abc{3, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006}};
    struct Case {
        const char* name;
        float x, y, rotation, scaleX, scaleY;
        bool centred;
        std::vector<std::string> picture;
    };
    // Worked example for "half size": the texel coordinate starts at (0.5 - 1) / 0.5 = -1 and
    // steps by 2 per pixel. Pixel (1, 1) therefore samples texel (1, 1), which is E, and pixel 2
    // reaches u = 3, past the 3-wide image. For "off the left edge", pixel 0's centre maps to u =
    // 1.5, which is B.
    const Case cases[] = {
        {"top-left handle", 2, 1, 0, 1, 1, false, {"......", "..ABC.", "..DEF.", "......", "......"}},
        {"centred handle", 3, 2, 0, 1, 1, true, {"......", ".ABC..", ".DEF..", "......", "......"}},
        {"quarter turn", 3, 1, 90, 1, 1, false, {"......", ".DA...", ".EB...", ".FC...", "......"}},
        {"half turn", 4, 3, 180, 1, 1, false, {"......", ".FED..", ".CBA..", "......", "......"}},
        {"three quarters", 1, 4, 270, 1, 1, false, {"......", ".CF...", ".BE...", ".AD...", "......"}},
        {"double", 0, 0, 0, 2, 2, false, {"AABBCC", "AABBCC", "DDEEFF", "DDEEFF", "......"}},
        {"mirrored", 4, 1, 0, -1, 1, false, {"......", ".CBA..", ".FED..", "......", "......"}},
        {"half size", 1, 1, 0, 0.5f, 0.5f, false, {"......", ".E....", "......", "......", "......"}},
        {"off the left edge", -1, 0, 0, 1, 1, false, {"BC....", "EF....", "......", "......", "......"}},
        {"off the bottom edge", 3, 4, 0, 1, 1, false, {"......", "......", "......", "......", "...ABC"}},
    };
    for (const render::KernelSet* kernels : AllKernelSets()) {
        render::UseKernels(*kernels);
        for (const Case& c : cases) {
            // Set before loading because the handle is fixed when the image loads.
            SetAutoMidHandle(c.centred);
            // Loaded without alpha and plain, so the solid blend writes the texel values 1 to 6,
            // which read back as letters.
            int image = Load(abc, false, kImagePlain);
            ResizeBackBuffer(6, 5);
            SetBlend(kBlendSolid);
            SetRotation(c.rotation);
            SetScale(c.scaleX, c.scaleY);
            DrawImage(image, c.x, c.y);
            ExpectPicture(c.picture, (std::string(c.name) + " [" + kernels->name + "]").c_str());
            FreeAllImages();
        }
    }
}

TEST_F(RenderTest, BilinearMagnificationInterpolatesBetweenTexelCentres)
{
    // Black and white at scale 2: pixel centres sit at a quarter and three quarters of a texel.
    for (const render::KernelSet* kernels : AllKernelSets()) {
        render::UseKernels(*kernels);
        // At scale 2 the pixel centres fall at u = 0.25, 0.75, 1.25 and 1.75. Less the half texel,
        // these give weights 192 (between the clamped edge and black), 64, 192 and 64 (between
        // white and clamped white), hence 0, 0x40, 0xBF and 0xFF.
        int image = Load(reference::Picture{2, 1, {0xFF000000, 0xFFFFFFFF}}, true, kImageFilter);
        ResizeBackBuffer(4, 2);
        SetBlend(kBlendSolid);
        SetScale(2, 2);
        DrawImage(image, 0, 0);
        const std::vector<std::uint32_t> expected = {0x000000, 0x404040, 0xBFBFBF, 0xFFFFFF,
                                                     0x000000, 0x404040, 0xBFBFBF, 0xFFFFFF};
        EXPECT_EQ(BackBuffer().pixels, expected) << kernels->name;
        FreeAllImages();
    }
}

TEST_F(RenderTest, ColourKeyMakesBlackTransparentOnlyInImagesWithoutAlpha)
{
    const reference::Picture blackAndRed{2, 1, {0xFF000000, 0xFFFF0000}};
    struct Case {
        bool withAlpha;
        int flags;
        std::uint32_t left;  // what the black texel leaves on a grey screen
    };
    // Only an image without alpha loaded with kImageMask loses its black texel, leaving the grey.
    // Plain loading or stored alpha draws the black.
    for (Case c :
         {Case{false, kImageMask, 0x808080}, Case{false, kImagePlain, 0x000000}, Case{true, kImageMask, 0x000000}}) {
        int image = Load(blackAndRed, c.withAlpha, c.flags);
        ResizeBackBuffer(2, 1);
        BackBuffer().pixels = {0x808080, 0x808080};
        DrawImage(image, 0, 0);
        EXPECT_EQ(BackBuffer().pixels[0], c.left) << "alpha " << c.withAlpha << " flags " << c.flags;
        // The red texel is drawn in all three cases.
        EXPECT_EQ(BackBuffer().pixels[1], 0xFF0000u);
        FreeAllImages();
    }
}

TEST_F(RenderTest, DrawingNothingLeavesTheScreen)
{
    // Loaded once; image + 1 below is therefore a handle that was never loaded.
    int image = Load(TestSprite(), true, kImageDefault);
    struct Case {
        const char* name;
        int handle;
        float scaleX, scaleY, x;
    };
    // The scale is set for each case, so a zero or infinite scale does not carry into the next
    // case.
    for (Case c : {Case{"handle 0", 0, 1, 1, 48}, Case{"unknown handle", image + 1, 1, 1, 48},
                   Case{"zero scale", image, 0, 1, 48}, Case{"not a number", image, 1, 1, NAN},
                   Case{"infinite scale", image, INFINITY, 1, 48}}) {
        FillScreen(kWidth, kHeight);
        // The copy lets the check require every pixel to be unchanged.
        std::vector<std::uint32_t> before = BackBuffer().pixels;
        SetScale(c.scaleX, c.scaleY);
        DrawImage(c.handle, c.x, 30);
        EXPECT_EQ(BackBuffer().pixels, before) << c.name;
    }
}

// Huge and tiny scales, far positions and very long texts: whatever they cover, every kernel
// set keeps to the screen and the texture (the sanitizer build checks the reads) and agrees
// with the reference.
TEST_F(RenderTest, ExtremeDrawsMatchReferenceAndStayInBounds)
{
    struct Case {
        const char* name;
        float x, y, rotation, scale;
    };
    const reference::Picture sprite = TestSprite();
    // Scales of 5000 and 3000 make spans far wider than the screen, 0.001 shrinks the sprite below
    // one pixel, and 1e9 lies far outside the screen.
    for (Case c : {Case{"huge scale", 48, 32, 33, 5000}, Case{"huge scale far away", -15000, 9000, 0, 3000},
                   Case{"tiny scale", 48, 32, 10, 0.001f}, Case{"far off", 1e9f, -1e9f, 45, 1}}) {
        reference::Draw d{c.x, c.y, 6.5f, 4.5f, c.rotation,  c.scale, c.scale,
                          255, 255, 255,  1.0f, kBlendAlpha, true,    false};
        ExpectLikeReference(sprite, true, d, c.name);
        FreeAllImages();
    }
    ResizeBackBuffer(kWidth, kHeight);
    // At 0.01 horizontal scale, the 3000 glyphs of 8 pixels span about 240 pixels; the test
    // requires only some lit pixels, and the sanitizer checks the bounds.
    SetScale(0.01f, 1);
    SetRotation(30);
    DrawText(std::string(3000, 'W'), -5, 3);
    int lit = 0;
    for (std::uint32_t p : BackBuffer().pixels) lit += p != 0;
    EXPECT_GT(lit, 0);
}

TEST_F(RenderTest, TextShowsTheGlyphsOfTheBuiltInFont)
{
    ResizeBackBuffer(40, 20);
    SetColor(255, 0, 0);
    // Skipped characters take no room: "A\tB" draws "AB".
    DrawText("A\tB\xC3", 3, 2);
    ResizeBackBuffer(40, 20);
    std::vector<std::uint32_t> skipped;
    // The screen is resized before each draw so that both draws start from the same state; the tab
    // and the lone 0xC3 byte must take no room.
    DrawText("A\tB\xC3", 3, 2);
    skipped = BackBuffer().pixels;
    ResizeBackBuffer(40, 20);
    DrawText("AB", 3, 2);
    EXPECT_EQ(BackBuffer().pixels, skipped);

    // Every lit pixel is red, inside the two cells, and both letters have pixels.
    int litA = 0, litB = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            std::uint32_t p = BackBuffer().pixels[std::size_t(y) * 40 + x];
            if (!p) continue;
            EXPECT_EQ(p, 0xFF0000u);
            // The two 8 x 16 cells from (3, 2) cover x 3 to 18 and y 2 to 17; pixels left of x =
            // 11 belong to the A.
            EXPECT_TRUE(x >= 3 && x < 19 && y >= 2 && y < 18) << x << ", " << y;
            (x < 11 ? litA : litB) += 1;
        }
    }
    // More than ten pixels in each cell rules out a blank or nearly blank glyph.
    EXPECT_GT(litA, 10);
    EXPECT_GT(litB, 10);
}

TEST_F(RenderTest, TextIsTransformedAboutItsTopLeftCorner)
{
    // At scale 2 every font pixel becomes a 2 x 2 block; rotated a quarter turn the text runs down.
    ResizeBackBuffer(40, 40);
    // The unscaled W at the origin is the picture that the transformed draws are checked against.
    DrawText("W", 0, 0);
    std::vector<std::uint32_t> plain = BackBuffer().pixels;
    ResizeBackBuffer(40, 40);
    SetScale(2, 2);
    DrawText("W", 4, 2);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 16; ++x) {
            // At scale 2, screen pixel (x + 4, y + 2) must equal font pixel (x / 2, y / 2), so the
            // 8 x 16 glyph fills 16 x 32.
            EXPECT_EQ(BackBuffer().pixels[std::size_t(y + 2) * 40 + x + 4], plain[std::size_t(y / 2) * 40 + x / 2]);
        }
    }
    ResizeBackBuffer(40, 40);
    SetScale(1, 1);
    SetRotation(90);
    DrawText("W", 20, 0);  // the text's top-left corner stays at (20, 0); columns run down
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The font pixel at column c, row r must land on screen column 19 - r, row c: the top
            // font row becomes column 19, just left of x = 20, and the glyph's columns run down.
            EXPECT_EQ(BackBuffer().pixels[std::size_t(y) * 40 + 19 - x], plain[std::size_t(x) * 40 + y]);
        }
    }
}

TEST_F(RenderTest, TextMeasuresIgnoreTheScale)
{
    SetScale(3, 3);
    // Each character measures 8 pixels wide and text 16 high despite the scale of 3, so "Ships:
    // 12" is 9 x 8 = 72.
    EXPECT_EQ(TextWidth("Ships: 12"), 72);
    EXPECT_EQ(TextWidth(""), 0);
    EXPECT_EQ(TextWidth("a\nb"), 16);  // skipped characters are not measured
    EXPECT_EQ(TextHeight("Ships"), 16);
}

}  // namespace
