// What a trace of the battle hears of besides the state it reads at the start and the end of
// every frame: the start of a battle's set-up, the sounds started, their rate changes, and the
// music channel's answer to the battle loop. No hook is set by default.
#pragma once

enum class SoundCall { PlaySoundAt, PlayLoudSoundAt, Music };

struct SoundStart {
    SoundCall call;
    int sound;
    int x, y;      // where it is heard from; 0, 0 for the music
    float volume;  // as given to the channel
    int channel;
};

struct ChannelRate {
    int channel;
    float rate;
};

struct TraceHooks {
    void (*battleSetUp)() = nullptr;  // after the title menu, before the squadrons are spawned
    void (*soundStarted)(const SoundStart& start) = nullptr;
    void (*channelRateSet)(const ChannelRate& change) = nullptr;
    void (*musicAsked)(bool playing) = nullptr;  // whether the music channel still plays
};

void SetTraceHooks(const TraceHooks& hooks);  // TraceHooks{} for none

// Each calls its hook when one is set.
void NoteBattleSetUp();
void NoteSoundStarted(const SoundStart& start);
void NoteChannelRate(const ChannelRate& change);
void NoteMusicAsked(bool playing);
