// Every operation of the battle game.
#pragma once
#include <string>

#include "game/state.h"

// Tables and geometry.
void BuildTrigTables();
// The heading from (px, py) to (qx, qy), -180..180, 0 when the points coincide.
double Bearing(double px, double py, double qx, double qy);

// Start-up and outer loop.
void RunGame();
void LoadShipImages();
// Removes every record and resets the battle flags and the player's counters.
void ClearBattle();
// Sets the arena bounds, the view window and the screen centre from the open display's size.
void FitViewToDisplay();
// Whether a world point lies strictly inside the view window around the camera.
bool InsideViewWindow(float x, float y);
// Loads an asset or ends the program with a message that names the file.
int LoadImageOrFail(const std::string& path, int flags);
int LoadSoundOrFail(const std::string& path);
// The image a load gave, or the end of the program with the image loader's reason for the
// failed load (which names the file) when it gave 0.
int LoadedImageOrFail(int image);

// Battle loop, frame timing and camera.
void RunBattle();
void UpdateFrameTime();
void ResetFrameTime();
// Puts the camera on the ship and draws the backdrop, which moves with it.
void UpdateCamera(TShip& ship);

// Statistics table and closing prompt.
void DrawShadowedText(const std::string& text, int x, int y, int red, int green, int blue);
// Draws the statistics table; when the closing prompt is due, Enter there ends the battle
// (battleState := kBattleLeave).
void DrawBattleStatistics();

// Message panel and team names.
void ShowMessage(const std::string& line1, const std::string& line2);
void SetTeamName(int team);
void UpdateMessagePanel();

// Squadrons.
void SpawnSquadron(int count, int team);

// Ship movement and drawing; the damage smoke (step 5) and laser hits (step 11) inside it.
void UpdateShip(TShip& ship);
void UpdateDamageSmoke(TShip& ship);
void UpdateLaserHits(TShip& ship);

// Positional sound.
void PlaySoundAt(int x, int y, int sound);
int PlayLoudSoundAt(int x, int y, int sound);

// Lasers.
void FireLaser(TShip& ship);
void UpdateLasers();

// Ship control.
void ControlAIShip(TShip& ship, TShipList& ships);
void ControlPlayerShip(TShip& ship);
// Moves the turn rate of a ship that is not turning one step toward 0, without crossing it.
void DecayTurnRate(TShip& ship, double step);

// Explosions.
void SpawnExplosion(float x, float y, float scale, float spread);
void UpdateExplosions();

// Reinforcements, victory and defeat.
void UpdateReinforcements();

// Heads-up display and team ranking.
void DrawHeadsUpDisplay(int hudImage);
void UpdateTeamRanking();

// Title menu and splash screens.
void RunTitleMenu();
void DrawTitleMenu(int titleImage, int selected);
void ShowSplashScreens();
