// The theme music, started by the title menu's first visit and played again by the menu and
// the battle loop whenever music is on and it has stopped.
#pragma once

// Plays the music on a new channel when none has been started yet (musicChannel is 0).
void StartMusic();

// When music is on and its channel has stopped, plays the music again on a new channel at
// volume 1.
void RestartMusic();
