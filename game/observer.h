// The game's seam to whoever watches it run: it tells of its battles' set-up and frames, of the
// sounds it starts and their rate changes and of the music channel's answers, and it asks
// whether the laser grid stands in for the plain walk of the lasers. Which side answers is
// chosen when a program is linked: the shipped program links game/observer_none.cpp (nobody
// listens, the grid on), tests and benchmarks the harness's hooks and switch
// (harness/game_hooks.h).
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

// The laser grid gives the results of the plain walk (tests compare the two); it is on unless
// switched off.
bool LaserGridEnabled();
