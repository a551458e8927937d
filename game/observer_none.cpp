// The shipped program's side of the game's seam to an observer: nobody listens, and the laser
// grid is on.
#include "game/observer.h"

void NoteBattleSetUp() {}
void NoteBattleFrame(const BattleLoopState&, bool) {}
void NoteSoundStarted(const SoundStart&) {}
void NoteChannelRate(const ChannelRate&) {}
void NoteMusicAsked(bool) {}

bool LaserGridEnabled() { return true; }
