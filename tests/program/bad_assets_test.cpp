// A damaged or missing asset file ends the program with a message that names the file and
// status 255, at the moment the file is needed: never a crash, never a hang. So does a small
// file that claims a huge image (refused before its pixels are allocated: the run's memory
// stays far below what they would take), and an allocation that fails while a file loads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <algorithm>
#include <string>
#include <vector>

#define ALLOCATION_COUNTER_STATE_ONLY  // the operators are frame_allocation_test.cpp's
#include "harness/allocation_counter.h"
#include "harness/wav_fixtures.h"
#include "platform/image/image_decode.h"
#include "tests/platform/image_bombs.h"
#include "tests/platform/jpeg_fixtures.h"
#include "tests/program/program_harness.h"

namespace {

namespace fs = std::filesystem;
using namespace program;
namespace vk = platform::vk;
using platform::headless::AddKeyPress;

// Down to the backdrop item, switch to low quality, back up to "SKIRMISH" and fight.
void FightWithLowQualityBackdrops(Script& script)
{
    std::int64_t at = SkipSplashes(script);
    for (int key : {vk::Down, vk::Down, vk::Down, vk::Enter, vk::Up, vk::Up, vk::Up, vk::Enter}) {
        AddKeyPress(script, at, key);
        at += kKeyGapMs;
    }
}

void Fight(Script& script) { ChooseAndFight(script, SkipSplashes(script), 0, 0); }

// The twenty backdrop files of one quality, in the given spelling of the folder.
std::vector<std::string> Backdrops(const char* folder, const char* suffix)
{
    std::vector<std::string> files;
    for (int n = 1; n <= 20; ++n) files.push_back(folder + std::string("backdrop") + std::to_string(n) + suffix);
    return files;
}

struct BadAssetCase {
    const char* name;
    std::vector<std::string> files;  // as the build writes them
    std::function<void(AssetCopy&, const std::string&)> damage;
    std::vector<std::string> named;             // the message names one of these, as the game does
    std::function<void(Script&)> keys = Fight;  // far enough to need the file
    const char* reason = "";                    // also in the message
};

void PrintTo(const BadAssetCase& c, std::ostream* out) { *out << c.name; }

const auto kRemoved = [](AssetCopy& copy, const std::string& file) { copy.Remove(file); };
const auto kGarbled = [](AssetCopy& copy, const std::string& file) { copy.Garble(file); };
const auto kCutInHalf = [](AssetCopy& copy, const std::string& file) {
    copy.Truncate(file, fs::file_size(fs::path(copy.Folder()) / file) / 2);
};
const auto kCutInHeader = [](AssetCopy& copy, const std::string& file) { copy.Truncate(file, 30); };
// Small files that claim 16384 x 16384 (PNG, JPEG) or 12000 x 12000 pixels (TGA): 1 GB or
// more of pixels each.
const auto kPngBomb = [](AssetCopy& copy, const std::string& file) { copy.Replace(file, bombs::Png(16384, 16384)); };
const auto kJpegBomb = [](AssetCopy& copy, const std::string& file) { copy.Replace(file, bombs::Jpeg(16384, 16384)); };
const auto kTgaBomb = [](AssetCopy& copy, const std::string& file) { copy.Replace(file, bombs::Tga(12000, 12000)); };

// Something other than a file in the file's place.
const auto kFolderInstead = [](AssetCopy& copy, const std::string& file) {
    copy.Remove(file);
    fs::create_directory(fs::path(copy.Folder()) / file);
};
const auto kFifoInstead = [](AssetCopy& copy, const std::string& file) {
    copy.Remove(file);
    ASSERT_EQ(mkfifo((fs::path(copy.Folder()) / file).c_str(), 0644), 0);
};
const auto kLinkToItself = [](AssetCopy& copy, const std::string& file) {
    copy.Remove(file);
    fs::create_symlink(fs::path(file).filename(), fs::path(copy.Folder()) / file);
};

// Far below the gigabyte a bomb's pixels take, well above the whole game's needs.
constexpr long long kMostHeldBytes = 512ll << 20;

// The keys, then, should the program go on regardless, those that leave the battle and the menu.
Script ThenLeave(const std::function<void(Script&)>& keys)
{
    Script script;
    keys(script);
    AddKeyPress(script, 5000, vk::Escape);
    AddKeyPress(script, 6000, vk::Enter);
    AddKeyPress(script, 7000, vk::Up);
    AddKeyPress(script, 7500, vk::Enter);
    return script;
}

Ending RunOn(const AssetCopy& copy, const std::function<void(Script&)>& keys)
{
    WholeProgram run;
    return run.Run(ThenLeave(keys), copy.Folder());
}

class BadAssetTest : public ::testing::TestWithParam<BadAssetCase> {};

TEST_P(BadAssetTest, EndsTheProgramWithAMessageNamingTheFile)
{
    const BadAssetCase& c = GetParam();
    AssetCopy copy;
    for (const std::string& file : c.files) c.damage(copy, file);

    const long long before = allocation_counter::heldBytes;
    allocation_counter::ResetPeak();
    const Ending ending = RunOn(copy, c.keys);
    EXPECT_EQ(ending.status, 255);
    EXPECT_TRUE(std::any_of(c.named.begin(), c.named.end(),
                            [&](const std::string& name) { return ending.errorText.find(name) != std::string::npos; }))
        << "the message: " << ending.errorText;
    EXPECT_NE(ending.errorText.find(c.reason), std::string::npos) << "the message: " << ending.errorText;
    EXPECT_LT(allocation_counter::peakBytes - before, kMostHeldBytes);
}

const BadAssetCase kCases[] = {
    {"ship_design", {"Ships/37.png"}, kCutInHalf, {"Ships\\37.png"}},
    {"laser", {"Weapons/whiteLaser.png"}, kGarbled, {"Weapons\\whiteLaser.png"}},
    {"explosion_frame", {"Explosion/dth13.tga"}, kCutInHalf, {"Explosion/dth13.tga"}},
    {"panel", {"UI/dialogue.png"}, kRemoved, {"UI\\dialogue.png"}},
    {"sound", {"Sfx/impact3.wav"}, kGarbled, {"Sfx\\impact3.wav"}},
    {"music", {"Sfx/brovel.wav"}, kCutInHeader, {"Sfx\\brovel.wav"}},
    {"splash_image", {"UI/Splash4.tga"}, kCutInHalf, {"Ui\\Splash4.tga"}},
    {"title", {"UI/TavrennTitle.png"}, kGarbled, {"Ui\\TavrennTitle.png"}},
    {"heads_up_image", {"UI/Hud.tga"}, kRemoved, {"Ui\\Hud.tga"}},
    {"high_quality_backdrops", Backdrops("Backdrop/", ".jpg"), kGarbled, Backdrops("Backdrop\\", ".jpg")},
    {"low_quality_backdrops", Backdrops("Backdrop/", "LQ.jpg"), kCutInHalf, Backdrops("Backdrop\\", "LQ.jpg"),
     FightWithLowQualityBackdrops},
    {"ship_design_bomb", {"Ships/37.png"}, kPngBomb, {"Cannot load image Ships\\37.png: PNG: image too large"}},
    {"explosion_frame_bomb",
     {"Explosion/dth13.tga"},
     kTgaBomb,
     {"Cannot load image Explosion/dth13.tga: TGA: image too large"}},
    {"backdrop_bombs", Backdrops("Backdrop/", ".jpg"), kJpegBomb, Backdrops("Backdrop\\", ".jpg"), Fight,
     "JPEG: image too large (16384 x 16384 pixels"},
    {"heads_up_image_a_folder",
     {"UI/Hud.tga"},
     kFolderInstead,
     {"Cannot load image Ui\\Hud.tga: "},
     Fight,
     "not a regular file (a folder)"},
    {"music_a_fifo",
     {"Sfx/brovel.wav"},
     kFifoInstead,
     {"Cannot load sound Sfx\\brovel.wav: "},
     Fight,
     "not a regular file (a FIFO)"},
    {"ship_design_a_link_to_itself",
     {"Ships/37.png"},
     kLinkToItself,
     {"Cannot load image Ships\\37.png: "},
     Fight,
     "Too many levels of symbolic links"},
};

INSTANTIATE_TEST_SUITE_P(EveryKindOfFile, BadAssetTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sounds that claim a gigabyte of 8-bit samples, more than a sound may have: refused from the
// header before any sample is made, whether the file is cut short after it (4 KB) or holds
// all it claims in a hole that takes no disk.
constexpr std::uint32_t kGigabyte = 1u << 30;
const auto kCutShortGigabyteSound = [](AssetCopy& copy, const std::string& file) {
    copy.Replace(file, fixtures::WavClaiming(1, 8, kGigabyte, std::vector<std::uint8_t>(4096, 128)));
};
const auto kSparseGigabyteSound = [](AssetCopy& copy, const std::string& file) {
    const std::vector<std::uint8_t> header = fixtures::WavClaiming(1, 8, kGigabyte);
    copy.Replace(file, header);
    fs::resize_file(fs::path(copy.Folder()) / file, header.size() + kGigabyte);
};

const BadAssetCase kSoundBudgetCases[] = {
    {"music_cut_short_of_a_gigabyte",
     {"Sfx/brovel.wav"},
     kCutShortGigabyteSound,
     {"Cannot load sound Sfx\\brovel.wav: sound too large (1073741824 samples, more than 16777216)"}},
    {"laser_sound_a_sparse_gigabyte",
     {"Sfx/laser.wav"},
     kSparseGigabyteSound,
     {"Cannot load sound Sfx\\laser.wav: sound too large (1073741824 samples, more than 16777216)"}},
};

INSTANTIATE_TEST_SUITE_P(SoundBudget, BadAssetTest, ::testing::ValuesIn(kSoundBudgetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the whole message: what failed, the file once, then the reason ------------------------

struct MessageCase {
    const char* name;
    const char* file;  // as the build writes it
    std::function<void(AssetCopy&, const std::string&)> damage;
    const char* message;  // all that the program writes
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

const auto kManyScans = [](AssetCopy& copy, const std::string& file) {
    copy.Replace(file, fixtures::ManyScanJpeg(64, 64, platform::kMaxJpegScans + 1));
};

const MessageCase kMessageCases[] = {
    {"image_missing", "UI/dialogue.png", kRemoved, "Cannot load image UI\\dialogue.png: file not found\n"},
    {"image_a_fifo", "Ships/37.png", kFifoInstead, "Cannot load image Ships\\37.png: not a regular file (a FIFO)\n"},
    {"image_a_link_to_itself", "Explosion/dth13.tga", kLinkToItself,
     "Cannot load image Explosion/dth13.tga: Too many levels of symbolic links\n"},
    {"image_of_too_many_scans", "Ships/37.png", kManyScans,
     "Cannot load image Ships\\37.png: JPEG: too many scans (more than 100)\n"},
    {"sound_missing", "Sfx/impact3.wav", kRemoved, "Cannot load sound Sfx\\impact3.wav: file not found\n"},
    {"sound_a_folder", "Sfx/laser.wav", kFolderInstead,
     "Cannot load sound Sfx\\laser.wav: not a regular file (a folder)\n"},
    {"sound_a_fifo", "Sfx/brovel.wav", kFifoInstead,
     "Cannot load sound Sfx\\brovel.wav: not a regular file (a FIFO)\n"},
};

class BadAssetMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(BadAssetMessageTest, NamesTheFileOnceAfterWhatFailed)
{
    const MessageCase& c = GetParam();
    AssetCopy copy;
    c.damage(copy, c.file);
    const Ending ending = RunOn(copy, Fight);
    EXPECT_EQ(ending.status, 255);
    EXPECT_EQ(ending.errorText, c.message);
}

INSTANTIATE_TEST_SUITE_P(EveryWayOfFailing, BadAssetMessageTest, ::testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Allocations of 3 MB or more fail (the back buffer takes less, the music and the backdrops
// more): the first file that needs one ends the program with status 255 and a message naming
// it, never a bare std::bad_alloc.
TEST(OutOfMemoryTest, AFailedAllocationWhileAFileLoadsEndsTheProgramNamingTheFile)
{
    WholeProgram run;
    allocation_counter::failFromBytes = std::size_t(3) << 20;
    const Ending ending = run.Run(ThenLeave(Fight));
    allocation_counter::failFromBytes = 0;
    EXPECT_EQ(ending.status, 255);
    EXPECT_EQ(ending.errorText.rfind("Cannot load ", 0), 0u) << "the message: " << ending.errorText;
    EXPECT_NE(ending.errorText.find(": out of memory\n"), std::string::npos) << "the message: " << ending.errorText;
}

}  // namespace
