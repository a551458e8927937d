// The game's seam to whoever watches it run: it tells of its battles' set-up and frames, of the
// sounds it starts and their rate changes and of the music channel's answers, and it asks
// whether its indexes stand in for their plain walks. Which side answers is chosen when a
// program is linked: the shipped program links game/observer_none.cpp (nobody listens, every
// index on), tests and benchmarks the harness's hooks and switches (harness/game_hooks.h).
#pragma once

struct BattleLoopState;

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

void NoteBattleSetUp();  // after the title menu, before the squadrons are spawned
// At the start (starting true) and at the very end of every battle frame.
void NoteBattleFrame(const BattleLoopState& battle, bool starting);
void NoteSoundStarted(const SoundStart& start);
void NoteChannelRate(const ChannelRate& change);
void NoteMusicAsked(bool playing);  // whether the music channel still plays

// The indexes give the results of their plain walks (tests compare the two); each is on unless
// switched off.
bool LaserGridEnabled();
bool EnemyGridEnabled();
bool EnemyGridForEveryField();  // whether the enemy grid answers for small fields too (tests)
bool PushBatchEnabled();
