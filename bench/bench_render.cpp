// The renderer against SDL2's own software renderer on the same draw lists. Each case runs on
// both; at the end one line per case gives the ratio of our time to SDL's: "ratio <case> <value>".
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "platform/draw.h"
#include "platform/render/framebuffer.h"
#include "platform/image.h"
#include "tests/platform/image_fixtures.h"

namespace {

using namespace platform;

constexpr int kScreenWidth = 800, kScreenHeight = 600;

struct Picture {
    int width, height;
    std::vector<std::uint32_t> argb;
};

// A backdrop of soft noise with black gaps (which colour keying makes transparent).
Picture Backdrop() {
    Picture p{1024, 1024, {}};
    std::mt19937 random(1);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t shade = std::uint32_t(64 + 40 * std::sin(x * 0.05) + 40 * std::cos(y * 0.07)) & 0xFF;
            p.argb.push_back(random() % 16 == 0 ? 0xFF000000u : 0xFF000000u | shade << 16 | (shade / 2) << 8 | (255 - shade));
        }
    }
    return p;
}

// A backdrop as the game's JPEG files hold them: opaque, with a hundred or so texels of exact
// black, which colour keying makes transparent.
Picture OpaqueBackdrop() {
    Picture p{1280, 1024, {}};
    std::mt19937 random(6);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            auto shade = std::uint32_t(70 + 25 * std::sin(x * 0.031) + 25 * std::cos(y * 0.043));  // never black
            p.argb.push_back(random() % 12000 == 0 ? 0xFF000000u : 0xFF000000u | (shade / 3) << 16 | (shade / 2) << 8 | shade);
        }
    }
    return p;
}

// A round sprite with a soft edge.
Picture Disc(int size, std::uint32_t colour) {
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
Picture FontStrip() {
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
Picture Puff(int size) {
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

std::vector<Sprite> RandomSprites(int count, float minScale, float maxScale, bool rotated, unsigned seed) {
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

std::vector<Text> RandomTexts(int count) {
    std::mt19937 random(5);
    std::vector<Text> texts;
    for (int i = 0; i < count; ++i) {
        texts.push_back(Text{float(random() % (kScreenWidth - 80)), float(random() % (kScreenHeight - 16)),
                             int(random() % 256), int(random() % 256), int(random() % 256),
                             "Ships: " + std::to_string(random() % 1000)});
    }
    return texts;
}

// Both renderers' copies of the same pictures.
struct Scene {
    Picture backdrop = Backdrop(), ship = Disc(64, 0xC0C0FF), blast = Disc(256, 0xFF8020), font = FontStrip();
    Picture puff = Puff(64), opaqueBackdrop = OpaqueBackdrop();
    std::vector<Sprite> ships = RandomSprites(1000, 1, 1, true, 2);
    std::vector<Sprite> blasts = RandomSprites(200, 1, 3, false, 3);
    std::vector<Sprite> puffs = RandomSprites(75, 6, 6, true, 4);
    std::vector<Text> texts = RandomTexts(2000);
    int ourBackdrop = 0, ourOpaqueBackdrop = 0, ourShip = 0, ourBlast = 0, ourPuff = 0;

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture *sdlBackdrop = nullptr, *sdlOpaqueBackdrop = nullptr, *sdlShip = nullptr, *sdlBlast = nullptr, *sdlPuff = nullptr, *sdlFont = nullptr;

    Scene() {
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
        sdlBackdrop = MakeTexture(Keyed(backdrop), SDL_BLENDMODE_BLEND, SDL_ScaleModeLinear);
        sdlOpaqueBackdrop = MakeTexture(Keyed(opaqueBackdrop), SDL_BLENDMODE_BLEND, SDL_ScaleModeLinear);
        sdlShip = MakeTexture(ship, SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest);
        sdlBlast = MakeTexture(blast, SDL_BLENDMODE_ADD, SDL_ScaleModeLinear);
        sdlPuff = MakeTexture(Keyed(puff), SDL_BLENDMODE_ADD, SDL_ScaleModeLinear);
        sdlFont = MakeTexture(font, SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest);
    }

    static Picture Keyed(Picture p) {  // as colour keying does
        for (std::uint32_t& c : p.argb) c = c == 0xFF000000u ? 0 : c;
        return p;
    }

    static int Load(const Picture& p, bool withAlpha, int flags) {
        return LoadImageFromMemory(fixtures::Tga(p.argb, p.width, p.height, withAlpha), flags);
    }

    SDL_Texture* MakeTexture(const Picture& p, SDL_BlendMode blend, SDL_ScaleMode scale) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
        SDL_UpdateTexture(t, nullptr, p.argb.data(), p.width * 4);
        SDL_SetTextureBlendMode(t, blend);
        SDL_SetTextureScaleMode(t, scale);
        return t;
    }

    static Scene& Get() {
        static Scene scene;
        return scene;
    }
};

// --- the cases, ours and SDL's -----------------------------------------------------------

void OursBackdrop(int image) {
    SetBlend(kBlendAlpha);
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetRotation(0);
    SetScale(2, 2);
    DrawImage(image, -300.5f, -200.25f);
}
void SdlBackdrop(Scene& s, SDL_Texture* texture, const Picture& picture) {
    SDL_FRect to{-300.5f, -200.25f, 2.0f * picture.width, 2.0f * picture.height};
    SDL_RenderCopyF(s.renderer, texture, nullptr, &to);
}

void OursSprites(int image, const std::vector<Sprite>& sprites, int blend) {
    SetBlend(blend);
    for (const Sprite& sprite : sprites) {
        SetColor(sprite.red, sprite.green, sprite.blue);
        SetAlpha(blend == kBlendLight ? sprite.alpha : 1.0f);
        SetRotation(sprite.rotation);
        SetScale(sprite.scale, sprite.scale);
        DrawImage(image, sprite.x, sprite.y);
    }
}
void SdlSprites(SDL_Renderer* renderer, SDL_Texture* texture, const Picture& picture,
                const std::vector<Sprite>& sprites, bool useAlpha) {
    for (const Sprite& sprite : sprites) {
        SDL_SetTextureColorMod(texture, Uint8(sprite.red), Uint8(sprite.green), Uint8(sprite.blue));
        SDL_SetTextureAlphaMod(texture, Uint8(useAlpha ? sprite.alpha * 255 : 255));
        float w = picture.width * sprite.scale, h = picture.height * sprite.scale;
        SDL_FRect to{sprite.x - w / 2, sprite.y - h / 2, w, h};
        SDL_FPoint centre{w / 2, h / 2};
        SDL_RenderCopyExF(renderer, texture, nullptr, &to, sprite.rotation, &centre, SDL_FLIP_NONE);
    }
}

void OursTexts(Scene& s) {
    SetBlend(kBlendMask);
    SetAlpha(1);
    SetRotation(0);
    SetScale(1, 1);
    for (const Text& t : s.texts) {
        SetColor(t.red, t.green, t.blue);
        DrawText(t.text, t.x, t.y);
    }
}
void SdlTexts(Scene& s) {
    for (const Text& t : s.texts) {
        SDL_SetTextureColorMod(s.sdlFont, Uint8(t.red), Uint8(t.green), Uint8(t.blue));
        float x = t.x;
        for (char c : t.text) {
            SDL_Rect from{(c - 32) * 8, 0, 8, 16};
            SDL_FRect to{x, t.y, 8, 16};
            SDL_RenderCopyF(s.renderer, s.sdlFont, &from, &to);
            x += 8;
        }
    }
}

struct Case {
    const char* name;
    void (*ours)(Scene&);
    void (*sdl)(Scene&);
};

const Case kCases[] = {
    {"backdrop_bilinear_scale2", [](Scene& s) { OursBackdrop(s.ourBackdrop); },
     [](Scene& s) { SdlBackdrop(s, s.sdlBackdrop, s.backdrop); }},
    {"opaque_backdrop_bilinear_scale2", [](Scene& s) { OursBackdrop(s.ourOpaqueBackdrop); },
     [](Scene& s) { SdlBackdrop(s, s.sdlOpaqueBackdrop, s.opaqueBackdrop); }},
    {"rotated_sprites_alpha", [](Scene& s) { OursSprites(s.ourShip, s.ships, kBlendAlpha); },
     [](Scene& s) { SdlSprites(s.renderer, s.sdlShip, s.ship, s.ships, false); }},
    {"additive_sprites_256", [](Scene& s) { OursSprites(s.ourBlast, s.blasts, kBlendLight); },
     [](Scene& s) { SdlSprites(s.renderer, s.sdlBlast, s.blast, s.blasts, true); }},
    {"additive_puffs_64_scale6", [](Scene& s) { OursSprites(s.ourPuff, s.puffs, kBlendLight); },
     [](Scene& s) { SdlSprites(s.renderer, s.sdlPuff, s.puff, s.puffs, true); }},
    {"text_strings", OursTexts, SdlTexts},
};

void RunOurs(benchmark::State& state, const Case* c) {
    Scene& scene = Scene::Get();
    for (auto _ : state) {
        c->ours(scene);
        benchmark::DoNotOptimize(BackBuffer().pixels.data());
    }
}

void RunSdl(benchmark::State& state, const Case* c) {
    Scene& scene = Scene::Get();
    for (auto _ : state) {
        c->sdl(scene);
        SDL_RenderFlush(scene.renderer);  // queued drawing must happen inside the timing
        benchmark::DoNotOptimize(scene.surface->pixels);
    }
}

// Keeps each benchmark's median time per iteration (machines shared with other work are
// noisy), to print the ratios after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                seconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }
    void PrintRatios() const {
        for (const Case& c : kCases) {
            auto ours = seconds_.find(std::string("ours/") + c.name), sdl = seconds_.find(std::string("sdl/") + c.name);
            if (ours != seconds_.end() && sdl != seconds_.end() && sdl->second > 0) {
                std::printf("ratio %s %.3f\n", c.name, ours->second / sdl->second);
            }
        }
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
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
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
