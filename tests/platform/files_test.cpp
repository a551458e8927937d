#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>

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
    EXPECT_EQ(error, "Ui\\Missing.tga: file not found");
}

// Whatever is found in a file's place, the message names the file and says what it is.
struct FoundInstead {
    const char* name;
    std::function<void(const fs::path& root)> put;  // in the place of UI/Hud.tga
    const char* gamePath;
    const char* error;
};

// Puts something made by make in the place of the file.
std::function<void(const fs::path&)> Instead(std::function<void(const fs::path& file)> make)
{
    return [make](const fs::path& root) {
        fs::remove(root / "UI/Hud.tga");
        make(root / "UI/Hud.tga");
    };
}

const FoundInstead kFoundInstead[] = {
    {"a folder", Instead([](const fs::path& file) { fs::create_directory(file); }), "Ui\\Hud.tga",
     "Ui\\Hud.tga: not a regular file (a folder)"},
    {"a FIFO", Instead([](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }), "Ui\\Hud.tga",
     "Ui\\Hud.tga: not a regular file (a FIFO)"},
    {"a link to a device", Instead([](const fs::path& file) { fs::create_symlink("/dev/zero", file); }), "Ui\\Hud.tga",
     "Ui\\Hud.tga: not a regular file (a character device)"},
    {"a link to itself", Instead([](const fs::path& file) { fs::create_symlink("Hud.tga", file); }), "Ui\\Hud.tga",
     "Ui\\Hud.tga: Too many levels of symbolic links"},
    {"a link to nothing", Instead([](const fs::path& file) { fs::create_symlink("Gone.tga", file); }), "Ui\\Hud.tga",
     "Ui\\Hud.tga: file not found"},
    {"a file in a folder's place", [](const fs::path&) {}, "Ui\\Hud.tga\\x", "Ui\\Hud.tga\\x: Not a directory"},
    {"an unreadable folder", [](const fs::path& root) { fs::permissions(root / "UI", fs::perms::none); }, "Ui\\Hud.tga",
     "Ui\\Hud.tga: Permission denied"},
    {"an unreadable file", [](const fs::path& root) { fs::permissions(root / "UI/Hud.tga", fs::perms::none); },
     "Ui\\Hud.tga", "Ui\\Hud.tga: Permission denied"},
};

// Runs in a process of its own, as nobody when run as root (whom no permission stops).
// Ends with 0 when opening gives the expected message; a FIFO opened for reading that waits
// for a writer is ended by the alarm.
void OpenAsOrdinaryUser(const FoundInstead& c)
{
    alarm(10);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(2);
    std::string error;
    const bool opened = OpenGameFile(c.gamePath, error) != nullptr;
    std::fprintf(stderr, "%s\n", error.c_str());
    std::_Exit(!opened && error == c.error ? 0 : 1);
}

TEST_F(FilesTest, WhatIsFoundInAFilesPlaceIsNamed)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    // Open to everyone, so that only what a case changes stops the ordinary user.
    for (const fs::path& folder : {root, root / "UI"}) fs::permissions(folder, fs::perms::all);
    for (const FoundInstead& c : kFoundInstead) {
        c.put(root);
        EXPECT_EXIT(OpenAsOrdinaryUser(c), ::testing::ExitedWithCode(0), "") << c.name << ": expected " << c.error;
        std::error_code ignored;
        fs::permissions(root / "UI", fs::perms::all, ignored);
        fs::remove_all(root / "UI" / "Hud.tga", ignored);
        Write("UI/Hud.tga", "UI/Hud.tga");
        fs::permissions(root / "UI", fs::perms::all);
        fs::permissions(root / "UI/Hud.tga", fs::perms::all);
    }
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
