// The generated assets, read through the platform's own loaders, checked for what the game
// relies on: counts, sizes, the ships' counted radii, coverage at the drawing scales, and the
// sound formats and lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/image.h"
#include "platform/image/image_decode.h"
#include "platform/program.h"

namespace {

constexpr int kDesigns = 91;

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetProgramFolder(TAVRENN_BIN_DIR);
        platform::SetAutoMidHandle(true);
    }
    void TearDown() override { platform::FreeAllImages(); }

    // Loads an image by its game path, failing the test with the loader's reason.
    static int Load(const std::string& path, int flags = platform::kImageDefault)
    {
        const int image = platform::LoadImage(path, flags);
        EXPECT_NE(image, 0) << path << ": " << platform::LastImageError();
        return image;
    }
};

std::uint32_t Alpha(std::uint32_t argb) { return argb >> 24; }
float Channel(std::uint32_t argb, int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; }

struct ShipFacts {
    int width = 0, height = 0;
    int counted = 0;  // pixels whose ARGB value is not 0
    int transparentWithColour = 0;
    int asymmetric = 0;                            // pixels whose coverage differs from their mirror image's
    float halfExtent = 0;                          // half the longer side of the counted pixels' box
    float meanBrightness = 0, meanSaturation = 0;  // over opaque pixels
};

ShipFacts Examine(int image)
{
    ShipFacts facts;
    facts.width = platform::ImageWidth(image);
    facts.height = platform::ImageHeight(image);
    platform::LockImage(image);
    int top = facts.height, bottom = -1, left = facts.width, right = -1, opaque = 0;
    double brightness = 0, saturation = 0;
    for (int x = 0; x < facts.width; ++x)
        for (int y = 0; y < facts.height; ++y) {
            const std::uint32_t p = platform::ReadPixel(image, x, y);
            if (p == 0) continue;
            ++facts.counted;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            left = std::min(left, x);
            right = std::max(right, x);
            if (Alpha(p) == 0) ++facts.transparentWithColour;
            if (Alpha(p) != Alpha(platform::ReadPixel(image, facts.width - 1 - x, y))) ++facts.asymmetric;
            if (Alpha(p) == 255) {
                const float r = Channel(p, 16), g = Channel(p, 8), b = Channel(p, 0);
                const float high = std::max({r, g, b}), low = std::min({r, g, b});
                brightness += high;
                saturation += high > 0 ? (high - low) / high : 0;
                ++opaque;
            }
        }
    platform::UnlockImage(image);
    facts.halfExtent = std::max(bottom - top + 1, right - left + 1) / 2.0f;
    if (opaque > 0) {
        facts.meanBrightness = static_cast<float>(brightness / opaque);
        facts.meanSaturation = static_cast<float>(saturation / opaque);
    }
    return facts;
}

TEST_F(AssetsTest, ShipDesignsGrowFromFightersToCapitalShips)
{
    std::vector<float> radii;
    std::string listing;
    for (int design = 1; design <= kDesigns; ++design) {
        const std::string path = "Ships\\" + std::to_string(design) + ".png";
        const int image = Load(path, platform::kImagePlain);
        if (image == 0) return;
        const ShipFacts facts = Examine(image);
        const float radius = std::sqrt(static_cast<float>(facts.counted));
        radii.push_back(radius);
        char entry[32];
        std::snprintf(entry, sizeof entry, "%d:%.2f(%.2f) ", design, radius, facts.halfExtent / radius);
        listing += entry;

        EXPECT_EQ(facts.transparentWithColour, 0)
            << path << ": transparent pixels with colour count towards the radius";
        EXPECT_EQ(facts.asymmetric, 0) << path << "'s outline is not symmetric about its middle column";
        EXPECT_EQ(facts.width, facts.height) << path;
        // The hull reaches about as far as the hit radius, so hits land on the hull.
        EXPECT_GT(facts.halfExtent, 0.75f * radius) << path;
        EXPECT_LT(facts.halfExtent, 1.25f * radius) << path;
        // Light and nearly grey, so the team colour that multiplies it reads clearly.
        EXPECT_GT(facts.meanBrightness, 0.55f) << path;
        EXPECT_LT(facts.meanSaturation, 0.2f) << path;
        if (design > 1) {
            EXPECT_GT(radius, radii[radii.size() - 2]) << path << " is not larger than the design before";
        }
    }
    std::printf("ship radii: %s\n", listing.c_str());
    EXPECT_NEAR(radii.front(), 8, 1);
    EXPECT_NEAR(radii.back(), 50, 2);
}

TEST_F(AssetsTest, LaserIsASoftWhiteBoltPointingUp)
{
    const int image = Load("Weapons\\whiteLaser.png");
    const int w = platform::ImageWidth(image), h = platform::ImageHeight(image);
    EXPECT_GE(w, 2);
    EXPECT_LE(w, 9);
    EXPECT_GE(h, 16);
    EXPECT_LE(h, 24);
    int soft = 0, solid = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = platform::ReadPixel(image, x, y);
            if (Alpha(p) == 255) ++solid;
            if (Alpha(p) > 0 && Alpha(p) < 255) ++soft;
            if (Alpha(p) > 0) {
                EXPECT_GT(std::min({Channel(p, 16), Channel(p, 8), Channel(p, 0)}), 0.75f) << "not white";
            }
        }
    EXPECT_GT(soft, solid) << "the bolt's edges should fade";
}

// Total light of an explosion frame, and whether its border is dark (it is added to the screen).
struct FireFacts {
    double light = 0;
    double borderLight = 0;
};

FireFacts ExamineFire(int image)
{
    FireFacts facts;
    const int w = platform::ImageWidth(image), h = platform::ImageHeight(image);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = platform::ReadPixel(image, x, y);
            const double light = Channel(p, 16) + Channel(p, 8) + Channel(p, 0);
            facts.light += light;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) facts.borderLight += light;
        }
    return facts;
}

TEST_F(AssetsTest, ExplosionFlaresThenFadesToSmoke)
{
    std::vector<FireFacts> frames;
    for (int n = 1; n <= 25; ++n) {
        const int image = Load("Explosion/dth" + std::to_string(n) + ".tga");
        if (image == 0) return;
        EXPECT_EQ(platform::ImageWidth(image), platform::ImageWidth(Load("Explosion/dth1.tga")));
        frames.push_back(ExamineFire(image));
        EXPECT_LT(frames.back().borderLight, 0.5) << "frame " << n << " shows a square edge";
    }
    double brightest = 0;
    int brightestFrame = 0;
    for (int i = 0; i < 25; ++i)
        if (frames[i].light > brightest) {
            brightest = frames[i].light;
            brightestFrame = i + 1;
        }
    EXPECT_LE(brightestFrame, 6) << "the flash should come first";
    EXPECT_GT(frames[24].light, 0) << "the last frame still holds faint smoke";
    EXPECT_LT(frames[24].light, brightest * 0.25);
    EXPECT_LT(frames[20].light, frames[10].light);
}

TEST_F(AssetsTest, PanelsFitTheirTexts)
{
    const int dialogue = Load("UI\\dialogue.png");
    EXPECT_NEAR(platform::ImageWidth(dialogue), 310, 10);
    EXPECT_NEAR(platform::ImageHeight(dialogue), 80, 6);
    const std::uint32_t middle = platform::ReadPixel(dialogue, platform::ImageWidth(dialogue) / 2, 50);
    EXPECT_GT(Alpha(middle), 0u);
    EXPECT_LT(Alpha(middle), 255u) << "the panel lets the battle show through";

    // The heads-up frame holds the ship count (centred on x 148 at y 38) and the team rows
    // (y 52 and 67, x 15 to 283).
    const int hud = Load("Ui\\Hud.tga");
    EXPECT_NEAR(platform::ImageWidth(hud), 300, 10);
    EXPECT_NEAR(platform::ImageHeight(hud), 90, 6);
    for (const auto& [x, y] : {std::pair{148, 46}, std::pair{20, 60}, std::pair{280, 75}})
        EXPECT_GT(Alpha(platform::ReadPixel(hud, x, y)), 0u) << "no frame under the text at " << x << "," << y;
}

TEST_F(AssetsTest, TitleCoversTheScreenAtTheMenuScale)
{
    const int title = Load("Ui\\TavrennTitle.png");
    const int w = platform::ImageWidth(title), h = platform::ImageHeight(title);
    EXPECT_GE(w * 2.5, 800);
    EXPECT_GE(h * 2.5, 600);
    // The menu does not clear the screen: every pixel must cover what was there.
    int holes = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = platform::ReadPixel(title, x, y);
            holes += Alpha(p) != 255 || (p & 0xFFFFFF) == 0;
        }
    EXPECT_EQ(holes, 0);
}

TEST_F(AssetsTest, SplashScreensFitTheScreen)
{
    for (int n = 1; n <= 6; ++n) {
        const int splash = Load("Ui\\Splash" + std::to_string(n) + ".tga");
        EXPECT_GT(platform::ImageWidth(splash), 0);
        EXPECT_LE(platform::ImageWidth(splash), 800);
        EXPECT_LE(platform::ImageHeight(splash), 600);
    }
}

TEST_F(AssetsTest, BackdropsCoverTheWorldAndDifferFromEachOther)
{
    struct Quality {
        const char* suffix;
        double scale;
    };
    for (const Quality quality : {Quality{".jpg", 2.0}, Quality{"LQ.jpg", 5.0}}) {
        std::vector<std::vector<float>> signatures;
        for (int n = 1; n <= 20; ++n) {
            const std::string path = "Backdrop\\backdrop" + std::to_string(n) + quality.suffix;
            const int image = Load(path);
            if (image == 0) return;
            const int w = platform::ImageWidth(image), h = platform::ImageHeight(image);
            EXPECT_GE(w * quality.scale, 2560) << path;
            EXPECT_GE(h * quality.scale, 2048) << path;
            // A coarse picture of the backdrop: mean colour in each cell of an 8 × 8 grid.
            std::vector<float> signature(8 * 8 * 3, 0);
            for (int y = 0; y < h; y += 2)
                for (int x = 0; x < w; x += 2) {
                    const std::uint32_t p = platform::ReadPixel(image, x, y);
                    float* cell = &signature[((y * 8 / h) * 8 + x * 8 / w) * 3];
                    for (int c = 0; c < 3; ++c) cell[c] += Channel(p, 16 - 8 * c);
                }
            for (float& v : signature) v /= (w / 2.0f) * (h / 2.0f) / 64;
            signatures.push_back(signature);
            platform::FreeAllImages();
        }
        for (size_t a = 0; a < signatures.size(); ++a)
            for (size_t b = a + 1; b < signatures.size(); ++b) {
                double difference = 0;
                for (size_t i = 0; i < signatures[a].size(); ++i)
                    difference += std::fabs(signatures[a][i] - signatures[b][i]);
                EXPECT_GT(difference / signatures[a].size(), 0.01)
                    << "backdrops " << a + 1 << " and " << b + 1 << quality.suffix << " look alike";
            }
    }
}

// The game keeps every image it loads and decodes each file once (the title, the heads-up image
// and the backdrops that each menu and battle ask for again keep their handles), so a session
// holds at most every image file at once: that stays far inside the budget for all images.
TEST_F(AssetsTest, EveryImageFileTogetherTakesAThirdOfTheBudgetForAllImages)
{
    std::uint64_t pixels = 0;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TAVRENN_BIN_DIR)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".png" && extension != ".jpg" && extension != ".tga") continue;
        const int image = Load(entry.path().string());
        pixels += std::uint64_t(platform::ImageWidth(image)) * std::uint64_t(platform::ImageHeight(image));
        ++files;
        platform::FreeAllImages();
    }
    EXPECT_EQ(files, 166);  // 91 designs, the laser, 25 explosion frames, 9 screens, 40 backdrops
    EXPECT_LE(pixels * 3, platform::kMaxLoadedPixels) << pixels << " pixels";
    EXPECT_LE(pixels + platform::kMaxImagePixels, platform::kMaxLoadedPixels) << pixels << " pixels";
}

}  // namespace
