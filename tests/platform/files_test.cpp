#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/program.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// A program folder of its own per test process (ctest runs tests in parallel).
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousFolder = fs::current_path();
        root = fs::path(::testing::TempDir()) / ("files_test_" + std::to_string(getpid()));
        fs::remove_all(root);
        for (const char* file :
             {"UI/dialogue.png", "UI/Hud.tga", "Sfx/Laser.WAV", "Ships/1.png", "Dup/Same.txt", "Dup/same.txt"}) {
            Write(file, file);
        }
        SetProgramFolder(root.string());
    }

    void TearDown() override
    {
        SetProgramFolder(previousFolder.string());
        fs::remove_all(root);
    }

    void Write(const std::string& relative, const std::string& text)
    {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }

    std::string Real(const std::string& relative) { return (root / relative).string(); }

    fs::path previousFolder;
    fs::path root;
};

TEST_F(FilesTest, ResolvesGamePathsWhateverTheCaseAndSeparator)
{
    struct Case {
        const char* gamePath;
        const char* file;
    } cases[] = {
        {"UI\\dialogue.png", "UI/dialogue.png"},
        {"Ui\\Hud.tga", "UI/Hud.tga"},
        {"ui/HUD.TGA", "UI/Hud.tga"},
        {"sfx\\laser.wav", "Sfx/Laser.WAV"},
        {"Ships/1.png", "Ships/1.png"},
        {".\\Ships\\..\\ui//Dialogue.PNG", "UI/dialogue.png"},
        {"Dup\\same.txt", "Dup/same.txt"},  // the exact spelling wins
        {"Dup\\SAME.TXT", "Dup/Same.txt"},  // else the first name in order
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fs::path(ResolvePath(c.gamePath)), fs::path(Real(c.file)).lexically_normal()) << c.gamePath;
    }
}

TEST_F(FilesTest, ResolvesAbsolutePaths)
{
    EXPECT_EQ(fs::path(ResolvePath(root.string() + "/ui\\hud.TGA")), fs::path(Real("UI/Hud.tga")));
}

TEST_F(FilesTest, MissingFilesAndFoldersResolveToNothing)
{
    for (const char* gamePath : {"Ui\\Missing.tga", "Nowhere\\Hud.tga", "UI", "UI\\Hud.tga\\x", ""}) {
        EXPECT_EQ(ResolvePath(gamePath), "") << gamePath;
    }
}

TEST_F(FilesTest, ReadsAWholeFile)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ReadWholeFile("sfx\\LASER.wav", bytes, error)) << error;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Sfx/Laser.WAV");
}

TEST_F(FilesTest, AMissingFileIsReportedWithItsPath)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(ReadWholeFile("Ui\\Missing.tga", bytes, error));
    EXPECT_EQ(error, "file not found: Ui\\Missing.tga");
}

TEST_F(FilesTest, TheProgramFolderBecomesTheWorkingDirectory)
{
    EXPECT_EQ(fs::current_path(), fs::canonical(root));
    EXPECT_EQ(fs::path(ProgramFolder()), root.lexically_normal());

    // Paths stay under the program's folder even after the working directory moves.
    fs::current_path(root / "Ships");
    EXPECT_EQ(fs::path(ResolvePath("ui\\hud.tga")), fs::path(Real("UI/Hud.tga")));
}

TEST_F(FilesTest, EnteringAMissingFolderFails)
{
    EXPECT_THROW(SetProgramFolder((root / "nowhere").string()), PlatformError);
}

}  // namespace
