/*
 * Runs the stereo reverb's delay lines and converts float samples to 16-bit PCM. Process feeds
 * each input sample into four damped feedback combs per side, sums the comb outputs, and sends
 * each sum through two allpasses in series. The two sides use different delay lengths.
 */
#include "assets/synth.h"

#include <algorithm>

namespace assets {

Reverb::Reverb(float sampleRate, float decay)
{
    // The delay lengths are in samples at 44100 Hz and are scaled to the actual rate. At 22050 Hz,
    // for example, the 1116-sample comb gets 558 samples.
    const float scale = sampleRate / 44100.0f;
    auto make = [&](int length, float feedback) {
        Delay d;
        d.line.assign(static_cast<size_t>(length * scale), 0);
        d.feedback = feedback;
        d.damp = 0.3f;
        return d;
    };
    for (int length : {1116, 1188, 1277, 1356}) combsLeft_.push_back(make(length, decay));
    for (int length : {1139, 1211, 1300, 1379}) combsRight_.push_back(make(length, decay));
    for (int length : {556, 441}) allpassLeft_.push_back(make(length, 0.5f));
    for (int length : {579, 464}) allpassRight_.push_back(make(length, 0.5f));
}

float Reverb::Comb(Delay& d, float input)
{
    const float out = d.line[d.at];
    // A one-pole low-pass in the feedback path keeps 30 % of its old value on each pass, so high
    // frequencies die away sooner than low ones.
    d.memory = out * (1 - d.damp) + d.memory * d.damp;
    d.line[d.at] = input + d.memory * d.feedback;
    if (++d.at == d.line.size()) d.at = 0;
    return out;
}

float Reverb::Allpass(Delay& d, float input)
{
    const float delayed = d.line[d.at];
    const float out = delayed - input;
    d.line[d.at] = input + delayed * d.feedback;
    if (++d.at == d.line.size()) d.at = 0;
    return out;
}

void Reverb::Process(float input, float& left, float& right)
{
    float l = 0, r = 0;
    for (Delay& d : combsLeft_) l += Comb(d, input);
    for (Delay& d : combsRight_) r += Comb(d, input);
    for (Delay& d : allpassLeft_) l = Allpass(d, l);
    for (Delay& d : allpassRight_) r = Allpass(d, r);
    left = l * 0.25f;
    right = r * 0.25f;
}

std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples, float peak)
{
    // The tiny floor keeps the division below finite for silent or empty input. In that case every
    // output sample is 0.
    float loudest = 1e-9f;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    // Worked example: with peak 0.9 and loudest 0.5, the gain is 58980.6, so a sample of 0.5
    // becomes 29490.
    const float gain = peak * 32767.0f / loudest;
    std::vector<std::int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i] * gain, -32767.0f, 32767.0f)));
    return out;
}

}  // namespace assets
