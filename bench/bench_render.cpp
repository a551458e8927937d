// The renderer against SDL2's own software renderer on the same draw lists. Each case runs on
// both; at the end one line per case gives the ratio of our time to SDL's: "ratio <case> <value>",
// and "ratio backdrop_over_memcpy" our opaque backdrop against a memcpy of one frame.
//
// SDL gets the cheapest call that draws the same picture: screen and texture formats it blits
// between without conversion, blend mode NONE where the picture is opaque, source and
// destination cropped to the screen, nothing uploaded or converted per frame. Before timing,
// each case is drawn by both on the same background and the pictures compared ("picture
// <case>: ... same picture"); the program fails when they differ by more than SDL's way of
// sampling explains. --draw=<benchmark>,<times> only draws, for counting instructions.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <span>
#include <string>

#include "platform/draw.h"
#include "platform/render/framebuffer.h"
#include "platform/image.h"
#include "harness/image_fixtures.h"

namespace {

using namespace platform;

constexpr int kScreenWidth = 800, kScreenHeight = 600;

struct Picture {
    int width, height;
    std::vector<std::uint32_t> argb;
};

// A backdrop of soft noise with black gaps (which colour keying makes transparent).
Picture Backdrop()
{
    Picture p{1024, 1024, {}};
    std::mt19937 random(1);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t shade = std::uint32_t(64 + 40 * std::sin(x * 0.05) + 40 * std::cos(y * 0.07)) & 0xFF;
            p.argb.push_back(random() % 16 == 0 ? 0xFF000000u
                                                : 0xFF000000u | shade << 16 | (shade / 2) << 8 | (255 - shade));
        }
    }
    return p;
}

// A backdrop as the game's JPEG files hold them: opaque, with a hundred or so texels of exact
// black, which colour keying makes transparent.
Picture OpaqueBackdrop()
{
    Picture p{1280, 1024, {}};
    std::mt19937 random(6);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            auto shade = std::uint32_t(70 + 25 * std::sin(x * 0.031) + 25 * std::cos(y * 0.043));  // never black
            p.argb.push_back(random() % 12000 == 0 ? 0xFF000000u
                                                   : 0xFF000000u | (shade / 3) << 16 | (shade / 2) << 8 | shade);
        }
    }
    return p;
}

// A round sprite with a soft edge.
Picture Disc(int size, std::uint32_t colour)
{
    Picture p{size, size, {}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double d = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0) / (size / 2.0);
            auto alpha = std::uint32_t(std::clamp((1.0 - d) * 4.0, 0.0, 1.0) * 255);
            p.argb.push_back(alpha << 24 | colour);
        }
    }
    return p;
}

// The font as an SDL texture: one row of 8 x 16 cells for characters 32..127.
Picture FontStrip()
{
    ResizeBackBuffer(96 * 8, 16);
    ResetDrawState();
    std::string all;
    for (int c = 32; c < 128; ++c) all += char(c);
    DrawText(all, 0, 0);
    Picture p{96 * 8, 16, {}};
    for (std::uint32_t px : BackBuffer().pixels) p.argb.push_back(px ? 0xFFFFFFFFu : 0u);
    return p;
}

// A smoke puff as the explosion frames draw it: opaque, black (colour-keyed away) around a
// ragged disc filling about half the picture.
Picture Puff(int size)
{
    Picture p{size, size, {}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
            double edge = 0.8 + 0.06 * std::sin(5 * std::atan2(dy, dx));
            double density = std::clamp(1.0 - std::hypot(dx, dy) / (size / 2.0) / edge, 0.0, 1.0);
            auto grey = std::uint32_t(density * 200 + 0.5);
            p.argb.push_back(0xFF000000u | grey << 16 | (grey * 3 / 4) << 8 | grey / 2);
        }
    }
    return p;
}

struct Sprite {
    float x, y, rotation, scale;
    int red, green, blue;
    float alpha;
};

std::vector<Sprite> RandomSprites(int count, float minScale, float maxScale, bool rotated, unsigned seed)
{
    std::mt19937 random(seed);
    auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    std::vector<Sprite> sprites;
    for (int i = 0; i < count; ++i) {
        sprites.push_back(Sprite{uniform(-32, kScreenWidth + 32), uniform(-32, kScreenHeight + 32),
                                 rotated ? uniform(0, 360) : 0, uniform(minScale, maxScale), 128 + int(random() % 128),
                                 128 + int(random() % 128), 128 + int(random() % 128), uniform(0.3f, 1.0f)});
    }
    return sprites;
}

struct Text {
    float x, y;
    int red, green, blue;
    std::string text;
};

std::vector<Text> RandomTexts(int count)
{
    std::mt19937 random(5);
    std::vector<Text> texts;
    for (int i = 0; i < count; ++i) {
        texts.push_back(Text{float(random() % (kScreenWidth - 80)), float(random() % (kScreenHeight - 16)),
                             int(random() % 256), int(random() % 256), int(random() % 256),
                             "Ships: " + std::to_string(random() % 1000)});
    }
    return texts;
}

// The draws of a case's list that run: all of them, but for the picture check (which draws
// additive lists a few at a time).
struct DrawRange {
    std::size_t first = 0, last = SIZE_MAX;
};
DrawRange drawnRange;

template <class T>
std::span<const T> Drawn(const std::vector<T>& list)
{
    std::size_t first = std::min(drawnRange.first, list.size()), last = std::min(drawnRange.last, list.size());
    return std::span<const T>(list.data() + first, std::max(first, last) - first);
}

constexpr std::size_t kShips = 1000, kBlasts = 200, kPuffs = 75, kTexts = 2000;

// Both renderers' copies of the same pictures.
struct Scene {
    Picture backdrop = Backdrop(), ship = Disc(64, 0xC0C0FF), blast = Disc(256, 0xFF8020), font = FontStrip();
    Picture puff = Puff(64), opaqueBackdrop = OpaqueBackdrop();
    std::vector<Sprite> ships = RandomSprites(kShips, 1, 1, true, 2);
    std::vector<Sprite> blasts = RandomSprites(kBlasts, 1, 3, false, 3);
    std::vector<Sprite> puffs = RandomSprites(kPuffs, 6, 6, true, 4);
    std::vector<Text> texts = RandomTexts(kTexts);
    int ourBackdrop = 0, ourOpaqueBackdrop = 0, ourShip = 0, ourBlast = 0, ourPuff = 0;

    // SDL draws into an XRGB8888 surface (SDL_PIXELFORMAT_RGB888) from ARGB8888 textures, or
    // for opaque pictures drawn without blending from XRGB8888 ones: formats its scaling and
    // blitting fast paths take without conversion. (Counted with callgrind, an ARGB8888 surface
    // costs SDL the same for the backdrops and 4 to 8% more instructions for every blend.)
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture *sdlBackdrop = nullptr, *sdlOpaqueBackdrop = nullptr, *sdlShip = nullptr, *sdlBlast = nullptr,
                *sdlPuff = nullptr, *sdlFont = nullptr;

    std::vector<std::uint32_t> frameFrom, frameTo;  // for the memcpy of one frame

    Scene()
    {
        ResizeBackBuffer(kScreenWidth, kScreenHeight);
        ResetDrawState();
        SetAutoMidHandle(false);
        ourBackdrop = Load(backdrop, false, kImageDefault);
        ourOpaqueBackdrop = Load(opaqueBackdrop, false, kImageDefault);
        SetAutoMidHandle(true);
        ourShip = Load(ship, true, kImagePlain);
        ourBlast = Load(blast, true, kImageDefault);
        ourPuff = Load(puff, false, kImageDefault);

        surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) std::fprintf(stderr, "SDL software renderer: %s\n", SDL_GetError());
        sdlBackdrop = MakeTexture(Bled(Keyed(backdrop)), SDL_BLENDMODE_BLEND, SDL_ScaleModeLinear);
        // The opaque backdrop as its file holds it, copied without blending (SDL's fastest
        // scaled draw). On the black of a cleared screen, where a backdrop is drawn, its few
        // black texels show as colour keying shows them (the check below draws on black).
        sdlOpaqueBackdrop = MakeTexture(opaqueBackdrop, SDL_BLENDMODE_NONE, SDL_ScaleModeLinear);
        sdlShip = MakeTexture(ship, SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest);
        sdlBlast = MakeTexture(blast, SDL_BLENDMODE_ADD, SDL_ScaleModeLinear);
        sdlPuff = MakeTexture(Bled(Keyed(puff)), SDL_BLENDMODE_ADD, SDL_ScaleModeLinear);
        sdlFont = MakeTexture(font, SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest);

        frameFrom.assign(std::size_t(kScreenWidth) * kScreenHeight, 0x00204060u);
        frameTo.assign(frameFrom.size(), 0);
    }

    static Picture Keyed(Picture p)
    {  // as colour keying does
        for (std::uint32_t& c : p.argb) c = c == 0xFF000000u ? 0 : c;
        return p;
    }

    // SDL filters straight colour, not premultiplied, so the black of transparent texels would
    // darken their neighbours; as an SDL user would for smooth scaling, transparent texels take
    // the mean colour of their visible neighbours (keeping alpha zero, so costing SDL nothing).
    static Picture Bled(Picture p)
    {
        Picture bled = p;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                if (p.argb[std::size_t(y) * p.width + x] >> 24) continue;
                std::uint32_t sum[3] = {}, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
                        std::uint32_t c = p.argb[std::size_t(ny) * p.width + nx];
                        if (!(c >> 24)) continue;
                        for (int i = 0; i < 3; ++i) sum[i] += c >> (8 * i) & 0xFF;
                        ++n;
                    }
                }
                if (n) bled.argb[std::size_t(y) * p.width + x] = (sum[2] / n) << 16 | (sum[1] / n) << 8 | sum[0] / n;
            }
        }
        return bled;
    }

    static int Load(const Picture& p, bool withAlpha, int flags)
    {
        return LoadImageFromMemory(fixtures::Tga(p.argb, p.width, p.height, withAlpha), flags);
    }

    SDL_Texture* MakeTexture(const Picture& p, SDL_BlendMode blend, SDL_ScaleMode scale)
    {
        // Without blending, SDL scales straight into the screen only from the screen's format.
        Uint32 format = blend == SDL_BLENDMODE_NONE ? surface->format->format : Uint32(SDL_PIXELFORMAT_ARGB8888);
        SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
        SDL_UpdateTexture(t, nullptr, p.argb.data(), p.width * 4);
        SDL_SetTextureBlendMode(t, blend);
        SDL_SetTextureScaleMode(t, scale);
        return t;
    }

    static Scene& Get()
    {
        static Scene scene;
        return scene;
    }
};

// --- SDL's cheapest calls ----------------------------------------------------------------

// An unrotated picture of width x height texels drawn to the screen rectangle (x, y, w, h).
// SDL's software renderer scales a destination that reaches off screen into a temporary
// surface of the whole rectangle before blitting it, so the destination is cropped to the
// screen (whole pixels, as SDL places them anyway) and the source to the texels that reach it.
void SdlCopyCropped(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height, double x, double y, double w,
                    double h)
{
    int left = std::max(0, int(std::lround(x))), right = std::min(kScreenWidth, int(std::lround(x + w)));
    int top = std::max(0, int(std::lround(y))), bottom = std::min(kScreenHeight, int(std::lround(y + h)));
    if (left >= right || top >= bottom) return;
    int u0 = std::max(0, int(std::floor((left - x) / w * width)));
    int u1 = std::min(width, int(std::ceil((right - x) / w * width)));
    int v0 = std::max(0, int(std::floor((top - y) / h * height)));
    int v1 = std::min(height, int(std::ceil((bottom - y) / h * height)));
    SDL_Rect from{u0, v0, u1 - u0, v1 - v0}, to{left, top, right - left, bottom - top};
    SDL_RenderCopy(renderer, texture, &from, &to);
}

// A sprite turned about its centre. SDL scales the source rectangle into a temporary surface,
// rotates that into another and blits the result. A scaled sprite partly off screen is cropped
// to the texels that can reach the screen, plus two (so that the edge SDL's rotation gives the
// crop stays off screen), placed and turned as the whole would be. Unscaled sprites are drawn
// whole: SDL rotates them straight from the texture, and a crop would add the scaling copy.
void SdlRotated(SDL_Renderer* renderer, SDL_Texture* texture, const Picture& picture, const Sprite& sprite)
{
    double scale = sprite.scale, w = picture.width * scale, h = picture.height * scale;
    SDL_Rect from{0, 0, picture.width, picture.height};
    SDL_FRect to{float(sprite.x - w / 2), float(sprite.y - h / 2), float(w), float(h)};
    if (scale != 1) {
        double radians = sprite.rotation * (3.14159265358979323846 / 180), c = std::cos(radians), s = std::sin(radians);
        double u0 = INFINITY, u1 = -INFINITY, v0 = INFINITY, v1 = -INFINITY;
        for (int corner = 0; corner < 4; ++corner) {  // the screen's corners in texels
            double dx = (corner & 1 ? kScreenWidth : 0) - sprite.x, dy = (corner & 2 ? kScreenHeight : 0) - sprite.y;
            double u = (c * dx + s * dy) / scale + picture.width / 2.0;
            double v = (c * dy - s * dx) / scale + picture.height / 2.0;
            u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
        }
        int left = int(std::max(0.0, std::floor(u0) - 2)), top = int(std::max(0.0, std::floor(v0) - 2));
        int right = int(std::min(double(picture.width), std::ceil(u1) + 2));
        int bottom = int(std::min(double(picture.height), std::ceil(v1) + 2));
        if (left >= right || top >= bottom) return;
        from = SDL_Rect{left, top, right - left, bottom - top};
        to = SDL_FRect{float(sprite.x + (left - picture.width / 2.0) * scale),
                       float(sprite.y + (top - picture.height / 2.0) * scale), float(from.w * scale),
                       float(from.h * scale)};
    }
    SDL_FPoint centre{sprite.x - to.x, sprite.y - to.y};
    SDL_RenderCopyExF(renderer, texture, &from, &to, sprite.rotation, &centre, SDL_FLIP_NONE);
}

// --- the cases, ours and SDL's -----------------------------------------------------------

void OursBackdrop(int image)
{
    SetBlend(kBlendAlpha);
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetRotation(0);
    SetScale(2, 2);
    DrawImage(image, -300.5f, -200.25f);
}
void SdlBackdrop(Scene& s, SDL_Texture* texture, const Picture& picture)
{
    SdlCopyCropped(s.renderer, texture, picture.width, picture.height, -300.5, -200.25, 2.0 * picture.width,
                   2.0 * picture.height);
}

void OursSprites(int image, const std::vector<Sprite>& sprites, int blend)
{
    SetBlend(blend);
    for (const Sprite& sprite : Drawn(sprites)) {
        SetColor(sprite.red, sprite.green, sprite.blue);
        SetAlpha(blend == kBlendLight ? sprite.alpha : 1.0f);
        SetRotation(sprite.rotation);
        SetScale(sprite.scale, sprite.scale);
        DrawImage(image, sprite.x, sprite.y);
    }
}
void SdlSprites(SDL_Renderer* renderer, SDL_Texture* texture, const Picture& picture,
                const std::vector<Sprite>& sprites, bool useAlpha)
{
    for (const Sprite& sprite : Drawn(sprites)) {
        SDL_SetTextureColorMod(texture, Uint8(sprite.red), Uint8(sprite.green), Uint8(sprite.blue));
        SDL_SetTextureAlphaMod(texture, Uint8(useAlpha ? sprite.alpha * 255 : 255));
        if (std::fmod(sprite.rotation, 360.0f) == 0) {
            double w = picture.width * double(sprite.scale), h = picture.height * double(sprite.scale);
            SdlCopyCropped(renderer, texture, picture.width, picture.height, sprite.x - w / 2, sprite.y - h / 2, w, h);
        } else {
            SdlRotated(renderer, texture, picture, sprite);
        }
    }
}

void OursTexts(Scene& s)
{
    SetBlend(kBlendMask);
    SetAlpha(1);
    SetRotation(0);
    SetScale(1, 1);
    for (const Text& t : Drawn(s.texts)) {
        SetColor(t.red, t.green, t.blue);
        DrawText(t.text, t.x, t.y);
    }
}
// Glyph by glyph from the font texture, unscaled: SDL blits each straight onto the screen.
void SdlTexts(Scene& s)
{
    for (const Text& t : Drawn(s.texts)) {
        SDL_SetTextureColorMod(s.sdlFont, Uint8(t.red), Uint8(t.green), Uint8(t.blue));
        int x = int(t.x);
        for (char c : t.text) {
            SDL_Rect from{(c - 32) * 8, 0, 8, 16};
            SDL_Rect to{x, int(t.y), 8, 16};
            SDL_RenderCopy(s.renderer, s.sdlFont, &from, &to);
            x += 8;
        }
    }
}

struct Case {
    const char* name;
    void (*ours)(Scene&);
    void (*sdl)(Scene&);
    // For the check that both draw the same picture: the background, how many draws of the
    // list (all: 0) go on one background and the share of pixels that may differ by more than
    // 16 levels.
    std::uint32_t background;
    std::size_t draws, group;
    double apart = 0.002;
};

constexpr std::uint32_t kGrey = 0x404040;

// Additive layers are checked a few at a time: SDL truncates where we round, some levels apart
// after many layers (and the screen white after all 200 blasts). The keyed backdrop's holes are
// single texels: where SDL's pixels fall a quarter texel from ours (SDL places whole pixels),
// the darkest pixel of a hole may lie darker than all SDL's around it.
const Case kCases[] = {
    {"backdrop_bilinear_scale2", [](Scene& s) { OursBackdrop(s.ourBackdrop); },
     [](Scene& s) { SdlBackdrop(s, s.sdlBackdrop, s.backdrop); }, kGrey, 1, 0, 0.02},
    {"opaque_backdrop_bilinear_scale2", [](Scene& s) { OursBackdrop(s.ourOpaqueBackdrop); },
     [](Scene& s) { SdlBackdrop(s, s.sdlOpaqueBackdrop, s.opaqueBackdrop); }, 0, 1, 0},
    {"rotated_sprites_alpha", [](Scene& s) { OursSprites(s.ourShip, s.ships, kBlendAlpha); },
     [](Scene& s) { SdlSprites(s.renderer, s.sdlShip, s.ship, s.ships, false); }, kGrey, kShips, 0},
    {"additive_sprites_256", [](Scene& s) { OursSprites(s.ourBlast, s.blasts, kBlendLight); },
     [](Scene& s) { SdlSprites(s.renderer, s.sdlBlast, s.blast, s.blasts, true); }, 0, kBlasts, 1},
    {"additive_puffs_64_scale6", [](Scene& s) { OursSprites(s.ourPuff, s.puffs, kBlendLight); },
     [](Scene& s) { SdlSprites(s.renderer, s.sdlPuff, s.puff, s.puffs, true); }, 0, kPuffs, 1},
    {"text_strings", OursTexts, SdlTexts, kGrey, kTexts, 0},
};

// How far our picture lies from SDL's: per pixel, how many levels it lies outside the range of
// SDL's pixels around it (3 x 3) in its furthest channel, so that SDL's placement (whole
// pixels) and edges may differ by a pixel.
struct Difference {
    double beyond16 = 0, mean = 0;  // the share of pixels more than 16 levels outside; the mean
};

Difference Compare(const Framebuffer& ours, const SDL_Surface* theirs)
{
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, kScreenWidth - 1), y = std::clamp(y, 0, kScreenHeight - 1);
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(theirs->pixels) +
                                                      std::size_t(y) * theirs->pitch)[x];
    };
    std::size_t beyond = 0, sum = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            std::uint32_t a = ours.pixels[std::size_t(y) * kScreenWidth + x];
            if (((a ^ at(x, y)) & 0xFFFFFF) == 0) continue;
            int excess = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                int c = int(a >> shift & 0xFF), low = 255, high = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int t = int(at(x + dx, y + dy) >> shift & 0xFF);
                        low = std::min(low, t), high = std::max(high, t);
                    }
                }
                excess = std::max({excess, c - high, low - c});
            }
            sum += std::size_t(excess);
            beyond += excess > 16;
        }
    }
    double count = double(kScreenWidth) * kScreenHeight;
    return Difference{beyond / count, sum / count};
}

// Both draw the case on the same background, a group of its draws at a time; in every group
// few pixels may lie more than 16 levels from SDL's, and the mean at most 2 levels.
// Prints what it found; false when the pictures differ.
bool SamePicture(Scene& s, const Case& c)
{
    std::size_t group = c.group ? c.group : c.draws, groups = 0;
    Difference worst;
    for (std::size_t first = 0; first < c.draws; first += group, ++groups) {
        drawnRange = DrawRange{first, first + group};
        std::fill(BackBuffer().pixels.begin(), BackBuffer().pixels.end(), c.background);
        SDL_FillRect(s.surface, nullptr, 0xFF000000u | c.background);
        c.ours(s);
        c.sdl(s);
        SDL_RenderFlush(s.renderer);
        Difference d = Compare(BackBuffer(), s.surface);
        worst.beyond16 = std::max(worst.beyond16, d.beyond16), worst.mean = std::max(worst.mean, d.mean);
    }
    drawnRange = DrawRange{};
    bool same = worst.beyond16 <= c.apart && worst.mean <= 2;
    std::printf(
        "picture %s: %zu draws on #%06X in %zu groups; at worst %.3f%% of pixels more than 16 levels from SDL's "
        "(at most %.1f%%), mean %.2f levels (at most 2): %s\n",
        c.name, c.draws, unsigned(c.background), groups, 100 * worst.beyond16, 100 * c.apart, worst.mean,
        same ? "same picture" : "DIFFERENT");
    return same;
}

void RunOurs(benchmark::State& state, const Case* c)
{
    Scene& scene = Scene::Get();
    for (auto _ : state) {
        c->ours(scene);
        benchmark::DoNotOptimize(BackBuffer().pixels.data());
    }
}

void RunSdl(benchmark::State& state, const Case* c)
{
    Scene& scene = Scene::Get();
    for (auto _ : state) {
        c->sdl(scene);
        SDL_RenderFlush(scene.renderer);  // queued drawing must happen inside the timing
        benchmark::DoNotOptimize(scene.surface->pixels);
    }
}

// The floor of any full-screen draw: copying one frame.
void RunMemcpy(benchmark::State& state)
{
    Scene& scene = Scene::Get();
    for (auto _ : state) {
        std::memcpy(scene.frameTo.data(), scene.frameFrom.data(), scene.frameTo.size() * sizeof scene.frameTo[0]);
        benchmark::DoNotOptimize(scene.frameTo.data());
        benchmark::ClobberMemory();
    }
}

// Keeps each benchmark's median time per iteration (machines shared with other work are
// noisy), to print the ratios after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                seconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }
    void PrintRatios() const
    {
        for (const Case& c : kCases) Ratio(c.name, std::string("ours/") + c.name, std::string("sdl/") + c.name);
        Ratio("backdrop_over_memcpy", "ours/opaque_backdrop_bilinear_scale2", kMemcpyName);
    }

    static constexpr const char* kMemcpyName = "memcpy/frame_800x600x4";

private:
    void Ratio(const std::string& name, const std::string& of, const std::string& to) const
    {
        auto a = seconds_.find(of), b = seconds_.find(to);
        if (a != seconds_.end() && b != seconds_.end() && b->second > 0) {
            std::printf("ratio %s %.3f\n", name.c_str(), a->second / b->second);
        }
    }

    std::map<std::string, double> seconds_;
};

}  // namespace

// --draw=<benchmark>,<times>: only draws that benchmark's frame so many times, unchecked and
// untimed (for counting instructions, as with valgrind --tool=callgrind, on a busy machine).
int DrawOnly(const std::string& what)
{
    std::size_t comma = what.find(',');
    std::string name = what.substr(0, comma);
    int times = comma == std::string::npos ? 1 : std::atoi(what.c_str() + comma + 1);
    Scene& scene = Scene::Get();
    for (const Case& c : kCases) {
        bool ours = name == std::string("ours/") + c.name, sdl = name == std::string("sdl/") + c.name;
        if (!ours && !sdl) continue;
        for (int i = 0; i < times; ++i) {
            if (ours)
                c.ours(scene);
            else
                c.sdl(scene), SDL_RenderFlush(scene.renderer);
        }
        return 0;
    }
    if (name == RatioReporter::kMemcpyName) {
        for (int i = 0; i < times; ++i) {
            std::memcpy(scene.frameTo.data(), scene.frameFrom.data(), scene.frameTo.size() * sizeof scene.frameTo[0]);
            benchmark::DoNotOptimize(scene.frameTo.data());
        }
        return 0;
    }
    std::fprintf(stderr, "bench_render: no benchmark %s\n", name.c_str());
    return 2;
}

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--draw=", 7) == 0) return DrawOnly(argv[i] + 7);
    }
    Scene& scene = Scene::Get();
    bool same = true;
    for (const Case& c : kCases) same = SamePicture(scene, c) && same;
    std::fflush(stdout);

    for (const Case& c : kCases) {
        struct Side {
            const char* prefix;
            void (*run)(benchmark::State&, const Case*);
        };
        for (Side side : {Side{"ours/", RunOurs}, Side{"sdl/", RunSdl}}) {
            benchmark::RegisterBenchmark((side.prefix + std::string(c.name)).c_str(), side.run, &c)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->DisplayAggregatesOnly(true);
        }
    }
    benchmark::RegisterBenchmark(RatioReporter::kMemcpyName, RunMemcpy)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->DisplayAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    if (!same) std::fprintf(stderr, "bench_render: the two renderers drew different pictures (see above)\n");
    return same ? 0 : 1;
}
