// The battle's sound effects: the laser shot, five hits and the explosion of a ship.
#include <cmath>
#include <string>
#include <vector>

#include "assets/asset_files.h"
#include "assets/synth.h"
#include "assets/writers.h"

namespace assets {
namespace {

constexpr float kRate = static_cast<float>(kSampleRate);

std::vector<float> Silence(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }

// A short zap: a bright tone that falls quickly in pitch, with a crackle at its start.
std::vector<float> LaserShot()
{
    std::vector<float> out = Silence(0.2f);
    NoiseSource noise(5);
    float phase = 0, phase2 = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = i / kRate;
        const float frequency = 260 + 2100 * std::exp(-t * 22);
        Advance(phase, frequency / kRate);
        Advance(phase2, frequency * 1.503f / kRate);
        const float tone = std::tanh(2.5f * std::sin(kTwoPi * phase + 1.2f * std::sin(kTwoPi * phase2)));
        const float envelope = std::min(1.0f, t / 0.002f) * std::exp(-t * 16) * std::min(1.0f, (0.2f - t) / 0.01f);
        const float crackle = noise.Next() * std::exp(-t * 120) * 0.5f;
        out[i] = (tone * 0.8f + crackle) * envelope;
    }
    return out;
}

struct HitRecipe {
    float length;       // seconds
    float thump;        // start frequency of the low knock, Hz (0: none)
    float thumpDrop;    // how fast it falls
    float noiseCutoff;  // Hz
    float noiseDecay;   // per second
    float rings[3];     // metal ring partials, Hz (0: unused)
    float ringDecay;
    float grit;  // distortion of the noise
    std::uint64_t seed;
};

std::vector<float> Hit(const HitRecipe& recipe)
{
    std::vector<float> out = Silence(recipe.length);
    NoiseSource noise(recipe.seed);
    Filter filter;
    float thumpPhase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = i / kRate;
        const float fadeOut = std::min(1.0f, (recipe.length - t) / 0.02f);
        filter.Tune(recipe.noiseCutoff * (0.4f + 0.6f * std::exp(-t * 10)), 0.2f, kRate);
        filter.Process(noise.Next());
        float noisy = filter.low * 2.2f * std::exp(-t * recipe.noiseDecay);
        if (recipe.grit > 0) noisy = std::tanh(noisy * (1 + recipe.grit * 6)) / (1 + recipe.grit);
        float sample = noisy;
        if (recipe.thump > 0) {
            thumpPhase += (recipe.thump * std::exp(-t * recipe.thumpDrop) + 40) / kRate;
            sample += std::sin(kTwoPi * thumpPhase) * std::exp(-t * 14) * 0.9f;
        }
        for (float ring : recipe.rings)
            if (ring > 0) sample += std::sin(kTwoPi * ring * t) * std::exp(-t * recipe.ringDecay) * 0.22f;
        out[i] = sample * std::min(1.0f, t / 0.0015f) * fadeOut;
    }
    return out;
}

const HitRecipe kHits[kImpactSounds] = {
    {0.35f, 180, 18, 5000, 30, {620, 1490, 2630}, 14, 0, 11},  // clank on armour
    {0.3f, 140, 25, 1800, 22, {0, 0, 0}, 0, 0.3f, 12},         // dull thud
    {0.22f, 0, 0, 9000, 45, {3100, 4470, 0}, 30, 0.6f, 13},    // sparking crackle
    {0.4f, 230, 12, 3500, 35, {880, 1320, 2150}, 9, 0, 14},    // ringing hull
    {0.28f, 110, 20, 6000, 26, {0, 0, 0}, 0, 1.0f, 15},        // crunch
};

// A ship breaking up: a crack, a roar of noise that darkens as it fades, crackles in the
// fire and a deep knock below it all. It is full of high sound, so it still roars when a
// large ship plays it many times slower.
std::vector<float> Explosion()
{
    const float length = 1.8f;
    std::vector<float> out = Silence(length);
    NoiseSource noise(21);
    Rng crackles(22);
    Filter body, rumble;
    rumble.Tune(160, 0.3f, kRate);
    float knock = 0, crackle = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = i / kRate;
        const float white = noise.Next();
        body.Tune(300 + 9000 * std::exp(-t * 3.2f), 0.1f, kRate);
        body.Process(white);
        rumble.Process(white);
        const float crack = white * std::exp(-t * 60) * 0.8f;
        const float roar = body.low * std::exp(-t * 2.2f) * 1.6f;
        const float low = rumble.low * std::exp(-t * 1.4f) * 3.0f;
        knock += (95 * std::exp(-t * 6) + 30) / kRate;
        const float thump = std::sin(kTwoPi * knock) * std::exp(-t * 4.5f) * 0.8f;
        if (crackles.Chance(0.0025 * std::exp(-t * 1.5))) crackle = crackles.RangeF(-1, 1);
        crackle *= 0.985f;
        const float envelope = std::min(1.0f, t / 0.003f) * std::min(1.0f, (length - t) / 0.25f);
        out[i] = (crack + roar + low + thump + crackle * 0.5f) * envelope;
    }
    return out;
}

void WriteMono(const std::string& root, const std::string& name, const std::vector<float>& sound, float peak)
{
    WriteWav(AssetPath(root, kSoundFolder, name), 1, kSampleRate, ToPcm16(sound, peak));
}

}  // namespace

void WriteSoundEffects(const std::string& root)
{
    WriteMono(root, "laser.wav", LaserShot(), 0.6f);
    for (int n = 1; n <= kImpactSounds; ++n)
        WriteMono(root, "impact" + std::to_string(n) + ".wav", Hit(kHits[n - 1]), 0.7f);
    WriteMono(root, "bang1.wav", Explosion(), 0.9f);
}

}  // namespace assets
