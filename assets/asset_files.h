// Where each asset lives beside the game, and the generators that write them.
#pragma once
#include <string>

namespace assets {

// Folder names on disk; the game's file lookup ignores case, so "UI" also serves "Ui\...".
inline constexpr const char* kShipsFolder = "Ships";
inline constexpr const char* kWeaponsFolder = "Weapons";
inline constexpr const char* kExplosionFolder = "Explosion";
inline constexpr const char* kUiFolder = "UI";
inline constexpr const char* kSoundFolder = "Sfx";
inline constexpr const char* kBackdropFolder = "Backdrop";

inline constexpr int kShipDesigns = 91;
inline constexpr int kExplosionFrames = 25;
inline constexpr int kBackdrops = 20;
inline constexpr int kSplashScreens = 6;
inline constexpr int kImpactSounds = 5;
inline constexpr int kSampleRate = 44100;

// The full path of a file in one of the folders above, under the output root.
inline std::string AssetPath(const std::string& root, const char* folder, const std::string& name)
{
    return root + "/" + folder + "/" + name;
}

void WriteShips(const std::string& root);
void WriteLaser(const std::string& root);
void WriteExplosions(const std::string& root);
void WriteBackdrops(const std::string& root);
void WriteDialogue(const std::string& root);
void WriteHud(const std::string& root);
void WriteTitle(const std::string& root);
void WriteSplashScreens(const std::string& root);
void WriteSoundEffects(const std::string& root);
void WriteMusic(const std::string& root);

// A picture of every ship design and explosion frame, for looking at the art.
void WriteContactSheet(const std::string& path);

}  // namespace assets
