// The theme music: 26 bars in D minor at 96 beats a minute (65 s), stereo. Two bars of pads
// open it; then the progression plays three times: with arpeggios and bass, with the melody
// and drums, and with the melody in thirds. It ends on the dominant, which leads back to the
// opening chord, and sounds that ring past the end are folded onto the start, so the piece
// joins itself without a seam when the game starts it again.
#include <cmath>
#include <vector>

#include "assets/asset_files.h"
#include "assets/synth.h"
#include "assets/writers.h"

namespace assets {
namespace {

// A float copy of the sample rate, so per-sample time and frequency divisions stay in float.
constexpr float kRate = static_cast<float>(kSampleRate);
// Seconds per beat: 60 / 96 = 0.625 s, so a four-beat bar lasts 2.5 s.
constexpr float kBeat = 60.0f / 96.0f;
constexpr int kBeatsPerBar = 4;
constexpr int kIntroBars = 2;
constexpr int kSectionBars = 8;
// 2 + 3 x 8 = 26 bars of 2.5 s each, a 65 s loop.
constexpr int kBars = kIntroBars + 3 * kSectionBars;

struct Chord {
    // MIDI note numbers; each bass note lies at least an octave below its chord's lowest pad note.
    int bass;
    int pad[4];
    bool dominant;  // the A major chord raises C to C sharp
};

// Only kA sets dominant, which ThirdBelow uses to choose C sharp instead of C.
const Chord kDm{38, {57, 62, 65, 69}, false};
const Chord kBb{34, {58, 62, 65, 70}, false};
const Chord kF{41, {57, 60, 65, 69}, false};
const Chord kC{36, {55, 60, 64, 67}, false};
const Chord kGm{43, {55, 58, 62, 67}, false};
const Chord kA{45, {57, 61, 64, 69}, true};
// One chord per bar of an eight-bar section; each section ends on kA.
const Chord* const kProgression[kSectionBars] = {&kDm, &kBb, &kF, &kC, &kDm, &kBb, &kGm, &kA};

// Bars 0 and 1 hold D minor; later bars index the progression modulo 8, so bar 25, the last, gives
// (25 - 2) % 8 = 7, the A chord.
const Chord& ChordOfBar(int bar) { return bar < kIntroBars ? kDm : *kProgression[(bar - kIntroBars) % kSectionBars]; }

struct MelodyNote {
    // beat and length are counted in beats, not seconds, and pitch is a MIDI note.
    float beat, length;
    int pitch;
};

// Beats from the start of a section.
const MelodyNote kTheme[] = {
    {0, 1.5f, 69},  {1.5f, 0.5f, 74},  {2, 1, 77},     {3, 0.5f, 76},     {3.5f, 0.5f, 74},  // Dm
    {4, 1.5f, 77},  {5.5f, 0.5f, 74},  {6, 2, 70},                                           // Bb
    {8, 1, 72},     {9, 1, 77},        {10, 1.5f, 81}, {11.5f, 0.5f, 79},                    // F
    {12, 1.5f, 79}, {13.5f, 0.5f, 76}, {14, 1, 72},    {15, 1, 76},                          // C
    {16, 1.5f, 77}, {17.5f, 0.5f, 76}, {18, 1, 74},    {19, 1, 69},                          // Dm
    {20, 1, 74},    {21, 1, 77},       {22, 1.5f, 82}, {23.5f, 0.5f, 81},                    // Bb
    {24, 1.5f, 79}, {25.5f, 0.5f, 77}, {26, 1, 74},    {27, 1, 70},                          // Gm
};
// Section 2's final bar (beats 28 to 31) rises to 76, leading into section 3.
const MelodyNote kThemeOpenEnd[] = {{28, 1, 69}, {29, 1, 73}, {30, 2, 76}};                          // A, rising
// Section 3's final bar, the last of the loop, falls back to 69.
const MelodyNote kThemeClosedEnd[] = {{28, 1, 76}, {29, 0.5f, 74}, {29.5f, 0.5f, 73}, {30, 2, 69}};  // A, settling

// The piece as one loop: everything written past its end wraps to its start.
struct LoopBuffer {
    // Length of the loop in sample frames; Add wraps every index modulo this.
    size_t frames;
    // Dry left and right sums, plus the amounts each sound sends to the reverb and the echo that
    // AddEffects reads.
    std::vector<float> left, right, reverbSend, echoSend;

    // The vectors start at zero, so Add can accumulate into them.
    explicit LoopBuffer(size_t n) : frames(n), left(n), right(n), reverbSend(n), echoSend(n) {}
    void Add(size_t i, float sample, float pan, float reverb, float echo)
    {
        // Wrapping folds tails past the end onto the start: a write to frame frames + 10 lands on
        // frame 10.
        i %= frames;
        // pan runs from -1 (left) to 1 (right); pan 0 gives gain 1 on each side, and pan -0.6
        // gives 1.6 left and 0.4 right.
        left[i] += sample * (1 - pan) * 2 * 0.5f;
        right[i] += sample * (1 + pan) * 2 * 0.5f;
        reverbSend[i] += sample * reverb;
        echoSend[i] += sample * echo;
    }
};

// Rounds to the nearest frame, so one beat at 0.625 s becomes the nearest whole number of frames.
size_t FrameAt(float seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }
// Bar 1 starts at 2.5 s; BarStart(kBars) is 65 s, the loop length.
float BarStart(int bar) { return bar * kBeatsPerBar * kBeat; }

float Release(float t, float length, float release)
{
    // 1 until length, then a linear fall to 0 over release seconds; with length 1 and release 0.5,
    // t = 1.25 gives 0.5.
    return t < length ? 1.0f : std::max(0.0f, 1 - (t - length) / release);
}

// Warm, slowly breathing chords: three detuned saws through a gentle low-pass.
void Pad(LoopBuffer& out, float start, float length, int note, float pan)
{
    const float attack = 0.5f, release = 1.2f;
    const float detune[3] = {-0.07f, 0.0f, 0.07f};
    // The first voice's start phase depends on the note (note 57 gives 57 % 9 = 3, so 0.33), so
    // chord tones don't start in step.
    float phases[3] = {0.11f * (note % 9), 0.37f, 0.71f};
    float steps[3];
    // The detune is in fractional semitones; steps are cycles per sample.
    for (int v = 0; v < 3; ++v) steps[v] = MidiFrequency(note + detune[v]) / kRate;
    Filter filter;
    // The pad sounds for its length plus the 1.2 s release, so each bar's chord overlaps the next.
    const size_t first = FrameAt(start), count = FrameAt(length + release);
    for (size_t i = 0; i < count; ++i) {
        const float t = i / kRate;
        const float at = start + t;
        float sum = 0;
        for (int v = 0; v < 3; ++v) sum += SawWave(Advance(phases[v], steps[v]), steps[v]);
        // Retuned every 64 samples; the cutoff sweeps 250 to 1150 Hz with absolute time at, so the
        // sweep carries on smoothly from bar to bar.
        if (i % 64 == 0) filter.Tune(700 + 450 * std::sin(at * 0.7f), 0.15f, kRate);
        filter.Process(sum);
        // A 0.5 s linear attack times the release tail.
        const float envelope = std::min(1.0f, t / attack) * Release(t, length, release);
        out.Add(first + i, filter.low * envelope * 0.055f, pan, 0.5f, 0);
    }
}

// A saw plus a square-like step (plus or minus 0.4 by half cycle) through a filter whose cutoff
// falls from 1580 Hz toward 180 Hz.
void Bass(LoopBuffer& out, float start, float length, int note, float level)
{
    const float release = 0.06f;
    float phase = 0;
    Filter filter;
    const size_t first = FrameAt(start), count = FrameAt(length + release);
    const float step = MidiFrequency(static_cast<float>(note)) / kRate;
    for (size_t i = 0; i < count; ++i) {
        const float t = i / kRate;
        Advance(phase, step);
        const float wave = SawWave(phase, step) * 0.6f + (phase < 0.5f ? 0.4f : -0.4f);
        // Retuned every sample because the cutoff moves fastest in the note's first tens of
        // milliseconds.
        filter.Tune(180 + 1400 * std::exp(-t * 14), 0.35f, kRate);
        filter.Process(wave);
        // A 4 ms attack, then a settle from 1 toward 0.65, times the 60 ms release.
        const float envelope =
            std::min(1.0f, t / 0.004f) * (0.65f + 0.35f * std::exp(-t * 6)) * Release(t, length, release);
        out.Add(first + i, filter.low * envelope * level, 0, 0.05f, 0);
    }
}

// A fixed 0.45 s sine note whose second harmonic dies away quickly.
void Pluck(LoopBuffer& out, float start, int note, float level, float pan)
{
    const float length = 0.45f;
    float phase = 0;
    const size_t first = FrameAt(start), count = FrameAt(length);
    const float step = MidiFrequency(static_cast<float>(note)) / kRate;
    for (size_t i = 0; i < count; ++i) {
        const float t = i / kRate;
        Advance(phase, step);
        const float wave = std::sin(kTwoPi * phase) + 0.3f * std::sin(2 * kTwoPi * phase) * std::exp(-t * 12);
        // The last factor fades over the final 50 ms, so the note reaches zero at 0.45 s instead
        // of stopping abruptly.
        const float envelope = std::min(1.0f, t / 0.003f) * std::exp(-t * 9) * std::min(1.0f, (length - t) / 0.05f);
        // The 0.35 echo send gives the arpeggio its ping-pong repeats.
        out.Add(first + i, wave * envelope * level, pan, 0.25f, 0.35f);
    }
}

// The melody's voice: two saws a little apart, with a delayed vibrato.
void Lead(LoopBuffer& out, float start, float length, int note, float level, float pan)
{
    const float release = 0.3f;
    float phaseA = 0, phaseB = 0.5f;
    // The second saw starts half a cycle apart and 0.09 semitone sharp, which thickens the tone.
    const float baseA = MidiFrequency(static_cast<float>(note)) / kRate, baseB = MidiFrequency(note + 0.09f) / kRate;
    Filter filter;
    const size_t first = FrameAt(start), count = FrameAt(length + release);
    for (size_t i = 0; i < count; ++i) {
        const float t = i / kRate;
        // Depth 0.22 semitone at 5.3 Hz; it stays at zero for 0.25 s, then grows to full depth
        // over the next third of a second.
        const float vibrato = 0.22f * std::min(1.0f, std::max(0.0f, t - 0.25f) * 3) * std::sin(kTwoPi * 5.3f * t);
        const float bend = 1 + vibrato * 0.0577623f;  // 2^(v/12) for small v
        const float stepA = baseA * bend, stepB = baseB * bend;
        Advance(phaseA, stepA);
        Advance(phaseB, stepB);
        // The cutoff starts at 3600 Hz and closes toward 1400 Hz, brightening the attack.
        filter.Tune(1400 + 2200 * std::exp(-t * 5), 0.2f, kRate);
        filter.Process(SawWave(phaseA, stepA) + SawWave(phaseB, stepB));
        const float envelope =
            std::min(1.0f, t / 0.02f) * (0.8f + 0.2f * std::exp(-t * 4)) * Release(t, length, release);
        out.Add(first + i, filter.low * envelope * level, pan, 0.45f, 0.3f);
    }
}

// The frequency falls from 152 Hz to 42 Hz; accumulating it into phase keeps the sweep free of
// clicks.
void Kick(LoopBuffer& out, float start, float level)
{
    float phase = 0;
    const size_t first = FrameAt(start), count = FrameAt(0.45f);
    for (size_t i = 0; i < count; ++i) {
        const float t = i / kRate;
        phase += (42 + 110 * std::exp(-t * 30)) / kRate;
        out.Add(first + i, std::sin(kTwoPi * phase) * std::exp(-t * 7) * level, 0, 0.02f, 0);
    }
}

// Noise through a 2600 Hz band-pass plus a 185 Hz sine body; the caller's seed varies the noise
// from hit to hit.
void Snare(LoopBuffer& out, float start, float level, std::uint64_t seed)
{
    NoiseSource noise(seed);
    Filter filter;
    filter.Tune(2600, 0.1f, kRate);
    const size_t first = FrameAt(start), count = FrameAt(0.3f);
    for (size_t i = 0; i < count; ++i) {
        const float t = i / kRate;
        filter.Process(noise.Next());
        const float body = std::sin(kTwoPi * 185 * t) * std::exp(-t * 25);
        out.Add(first + i, (filter.band * 1.4f * std::exp(-t * 16) + body * 0.5f) * level, 0.1f, 0.3f, 0);
    }
}

void Cymbal(LoopBuffer& out, float start, float length, float level, float pan, std::uint64_t seed)
{
    NoiseSource noise(seed);
    Filter filter;
    const size_t first = FrameAt(start), count = FrameAt(length);
    // exp(-4.6) is about 0.01, so each hit decays to about 1% by the end of its length.
    const float decay = 4.6f / length;
    filter.Tune(7000, 0.1f, kRate);
    for (size_t i = 0; i < count; ++i) {
        const float t = i / kRate;
        filter.Process(noise.Next());
        out.Add(first + i, filter.high * std::exp(-t * decay) * level, pan, 0.2f, 0);
    }
}

// The note a diatonic third below, in D minor (with C sharp over the A chord).
int ThirdBelow(int pitch, bool dominant)
{
    // Pitch classes with C = 0: D, E, F, G, A and B flat, plus C, or C sharp over the dominant.
    const int scale[] = {2, 4, 5, 7, 9, 10, dominant ? 1 : 0};
    auto inScale = [&](int p) {
        // The double modulo keeps pitch classes in 0 to 11 even for negative p.
        const int pc = ((p % 12) + 12) % 12;
        for (int s : scale)
            if (s == pc) return true;
        return false;
    };
    int found = 0;
    // Walks down at most five semitones and returns the second scale note found: 77 (F) gives 76
    // and then 74 (D); over the A chord, 73 gives 70 and then 69.
    for (int candidate = pitch - 1; candidate >= pitch - 5; --candidate)
        if (inScale(candidate) && ++found == 2) return candidate;
    // If the search finds fewer than two scale notes, a minor third below is used.
    return pitch - 3;
}

void WriteScore(LoopBuffer& out)
{
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = ChordOfBar(bar);
        const float barStart = BarStart(bar);
        const float barLength = kBeatsPerBar * kBeat;
        // 0 for the intro, then 1 to 3 by eight-bar section; bar 10 gives 1 + 8 / 8 = 2.
        const int section = bar < kIntroBars ? 0 : 1 + (bar - kIntroBars) / kSectionBars;  // 0 intro, 1..3
        // Four pad voices, panned -0.6, -0.2, 0.2 and 0.6.
        for (int v = 0; v < 4; ++v) Pad(out, barStart, barLength, chord.pad[v], -0.6f + 0.4f * v);
        // Plays in every section bar and in bar 1, the last intro bar.
        if (section >= 1 || bar == kIntroBars - 1) {  // arpeggio, fading in over the second bar
            // 16 sixteenths per bar, walking the pad voices up and down.
            static const int order[] = {0, 1, 2, 3, 2, 1, 2, 3};
            for (int step = 0; step < 16; ++step) {
                // In the intro the level rises from 0.02 to about 0.094 across the bar; the first
                // sixteenth of each beat is louder (x1 against x0.7).
                const float level =
                    (section == 0 ? 0.02f + 0.1f * step / 16.0f : 0.12f) * (step % 4 == 0 ? 1.0f : 0.7f);
                // An octave above the pad note, alternating right and left.
                Pluck(out, barStart + step * kBeat / 4, chord.pad[order[step % 8]] + 12, level,
                      step % 2 ? 0.4f : -0.4f);
            }
        }
        if (section == 1) {
            // Each half-bar note is 50 ms shorter than its slot, so the notes are separated.
            Bass(out, barStart, barLength / 2 - 0.05f, chord.bass, 0.22f);
            Bass(out, barStart + barLength / 2, barLength / 2 - 0.05f, chord.bass, 0.22f);
        } else if (section >= 2) {
            // Sections 2 and 3 play driving eighths; eighths 3 and 7 jump up an octave.
            for (int eighth = 0; eighth < 8; ++eighth)
                Bass(out, barStart + eighth * kBeat / 2, kBeat / 2 - 0.06f, chord.bass + (eighth % 4 == 3 ? 12 : 0),
                     0.24f);
        }
        if (section >= 2) {
            Kick(out, barStart, 0.55f);
            Kick(out, barStart + 2 * kBeat, 0.5f);
            // Section 3 adds a kick half a beat after beat 3 and a snare on beat 2.
            if (section == 3) Kick(out, barStart + 2.5f * kBeat, 0.35f);
            // Seeds derived from the bar give each bar's snares their own noise; the second snare
            // adds 1.
            Snare(out, barStart + 3 * kBeat, 0.22f, static_cast<std::uint64_t>(bar) * 2);
            if (section == 3) Snare(out, barStart + kBeat, 0.22f, static_cast<std::uint64_t>(bar) * 2 + 1);
            for (int eighth = 0; eighth < 8; ++eighth)
                Cymbal(out, barStart + eighth * kBeat / 2, 0.08f, eighth % 2 ? 0.05f : 0.08f, 0.3f,
                       static_cast<std::uint64_t>(bar) * 16 + eighth);
        }
    }
    // The last bar's fill leads back to the start, where a cymbal greets the opening chord.
    const float lastBar = BarStart(kBars - 1);
    // Eight sixteenth snares over the final two beats, rising from 0.08 to 0.22.
    for (int step = 8; step < 16; ++step)
        Snare(out, lastBar + step * kBeat / 4, 0.08f + 0.02f * (step - 8), 900u + step);
    // The cymbal at time 0 rings for a whole bar, over the opening chord.
    Cymbal(out, 0, 2.5f, 0.16f, -0.2f, 77);

    // The melody plays only in sections 2 and 3, which start at 25 s and 45 s.
    for (int section = 2; section <= 3; ++section) {
        const float sectionStart = BarStart(kIntroBars + (section - 1) * kSectionBars);
        std::vector<MelodyNote> notes(std::begin(kTheme), std::end(kTheme));
        if (section == 2)
            notes.insert(notes.end(), std::begin(kThemeOpenEnd), std::end(kThemeOpenEnd));
        else
            notes.insert(notes.end(), std::begin(kThemeClosedEnd), std::end(kThemeClosedEnd));
        for (const MelodyNote& n : notes) {
            // Notes sound for 92% of their written length; a one-beat note lasts 0.575 s.
            const float start = sectionStart + n.beat * kBeat, length = n.length * kBeat * 0.92f;
            Lead(out, start, length, n.pitch, 0.11f, 0.1f);
            if (section == 3) {
                // Beats 28 and later fall in the last bar, over the A chord.
                const bool dominant = n.beat >= 28;
                // The harmony a third below is quieter and panned to the other side.
                Lead(out, start, length, ThirdBelow(n.pitch, dominant), 0.07f, -0.25f);
            }
        }
    }
}

// Runs the reverb and the echo round the loop twice, keeping the second, settled pass, so the
// tails that cross the end are heard at the start.
void AddEffects(LoopBuffer& out)
{
    // One reverb state runs through both passes, so pass 1 starts with the tails left over from
    // the end of pass 0.
    Reverb reverb(kRate, 0.84f);
    // A dotted-eighth delay: 0.75 beat = 0.46875 s.
    const size_t echoFrames = FrameAt(kBeat * 0.75f);
    std::vector<float> echoLeft(out.frames), echoRight(out.frames);
    std::vector<float> wetLeft(out.frames), wetRight(out.frames);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < out.frames; ++i) {
            float l = 0, r = 0;
            reverb.Process(out.reverbSend[i], l, r);
            // Ping-pong echo: each repeat crosses to the other side.
            const size_t back = (i + out.frames - echoFrames) % out.frames;
            // Left takes the new send plus the right side's repeat; right takes only the left
            // side's repeat, so each repeat switches sides at 0.4 gain.
            echoLeft[i] = out.echoSend[i] + echoRight[back] * 0.4f;
            echoRight[i] = echoLeft[back] * 0.4f;
            if (pass == 1) {
                // Only the settled second pass is kept, reverb and echo half each.
                wetLeft[i] = l * 0.5f + echoLeft[back] * 0.5f;
                wetRight[i] = r * 0.5f + echoRight[back] * 0.5f;
            }
        }
    for (size_t i = 0; i < out.frames; ++i) {
        out.left[i] += wetLeft[i];
        out.right[i] += wetRight[i];
    }
}

}  // namespace

void WriteMusic(const std::string& root)
{
    // One frame per sample of the 65 s loop.
    LoopBuffer loop(FrameAt(BarStart(kBars)));
    // The score must fill the sends before AddEffects reads them.
    WriteScore(loop);
    AddEffects(loop);
    std::vector<float> interleaved(loop.frames * 2);
    for (size_t i = 0; i < loop.frames; ++i) {
        // tanh with a 1.1 drive soft-limits peaks where many parts overlap.
        interleaved[2 * i] = std::tanh(loop.left[i] * 1.1f);
        interleaved[2 * i + 1] = std::tanh(loop.right[i] * 1.1f);
    }
    // Interleaved left and right frames, written as a two-channel file at the shared sample rate.
    WriteWav(AssetPath(root, kSoundFolder, "brovel.wav"), 2, kSampleRate, ToPcm16(interleaved, 0.85f));
}

}  // namespace assets
