// The mixer under a battle's heavy load: 256 channels at once, of mono and stereo sounds at
// three sample rates, played at rates from 0.5 to 2. One iteration mixes one second of audio in
// the blocks an audio device asks for. The last line gives the CPU time of that second as a
// fraction of it: "mixer_fraction_of_realtime <value>".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "harness/headless.h"
#include "platform/audio/mixer.h"
#include "platform/sound.h"
#include "harness/wav_fixtures.h"

namespace {

using namespace platform;

constexpr int kChannels = 256;
constexpr int kDeviceBlockFrames = 1024;
constexpr int kSoundSeconds = 3;  // outlasts one second at rate 2

struct SoundKind {
    int sampleRate;
    int channels;
};

std::vector<int> LoadSounds()
{
    std::vector<int> sounds;
    for (const SoundKind kind : {SoundKind{22050, 1}, SoundKind{44100, 1}, SoundKind{48000, 2}}) {
        const int frames = kind.sampleRate * kSoundSeconds;
        std::vector<std::int16_t> samples = fixtures::Tone(523.25, frames * kind.channels, kind.sampleRate, 8000);
        sounds.push_back(LoadSoundFromMemory(fixtures::Wav16(samples, kind.channels, kind.sampleRate)));
    }
    return sounds;
}

std::vector<int> StartChannels(const std::vector<int>& sounds)
{
    std::vector<int> channels;
    for (int i = 0; i < kChannels; ++i) {
        const int channel = PlaySound(sounds[static_cast<std::size_t>(i) % sounds.size()]);
        SetChannelRate(channel, 0.5f + static_cast<float>(i % 16) / 10.0f);
        SetChannelVolume(channel, 0.2f + static_cast<float>(i % 5) / 5.0f);
        channels.push_back(channel);
    }
    return channels;
}

void MixOneSecond(std::int16_t* out)
{
    for (int done = 0; done < kMixRate; done += kDeviceBlockFrames) {
        MixAudio(out, std::min(kDeviceBlockFrames, kMixRate - done));
    }
}

template <bool withOutput>
void MixChannels(benchmark::State& state)
{
    headless::Use({});  // no device mixes alongside
    const std::vector<int> sounds = LoadSounds();
    std::vector<std::int16_t> out(2 * kDeviceBlockFrames);
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<int> channels = StartChannels(sounds);
        state.ResumeTiming();
        MixOneSecond(withOutput ? out.data() : nullptr);
        state.PauseTiming();
        for (int channel : channels) StopChannel(channel);
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(out.data());
    headless::Shutdown();
}

void BM_Mix256Channels(benchmark::State& state) { MixChannels<true>(state); }
void BM_Advance256ChannelsWithoutOutput(benchmark::State& state) { MixChannels<false>(state); }

BENCHMARK(BM_Mix256Channels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Advance256ChannelsWithoutOutput)->Unit(benchmark::kMicrosecond);

class FractionReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_name.function_name != "BM_Mix256Channels") continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            secondsPerSecond_ = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    double SecondsPerSecond() const { return secondsPerSecond_; }

private:
    double secondsPerSecond_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    FractionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("mixer_fraction_of_realtime %.4f\n", reporter.SecondsPerSecond());
    return 0;
}
