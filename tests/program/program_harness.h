// Running the whole program on the headless backend: scripts of keys for the splash screens and
// the title menu, a probe called at every presented frame (which may press keys in reaction to
// what it sees), the pictures of chosen frames, and how the program ended.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "game/game.h"
#include "platform/display.h"
#include "harness/headless.h"
#include "platform/input.h"
#include "platform/program.h"

namespace program {

using platform::headless::EventKind;
using platform::headless::InputEvent;
using Script = std::vector<InputEvent>;
using Picture = std::vector<std::uint32_t>;

inline constexpr int kWidth = 800;
inline constexpr int kHeight = 600;
inline constexpr int kKeyGapMs = 150;  // between two scripted menu keys: longer than a press

inline std::int64_t NowMs() { return platform::headless::NowMicros() / 1000; }

// Six typed characters end the six splash screens; returns the time after them.
inline std::int64_t SkipSplashes(Script& script, std::int64_t atMs = 100)
{
    for (int i = 0; i < 6; ++i) platform::headless::AddTypedChar(script, atMs + 100 * i, 'a' + i);
    return atMs + 600 + kKeyGapMs;
}

// On the menu, from its first item: steps the squadron size and the reserve on by so many
// presses of Enter each (sizes 5 7 10 20 50, reserves 5 10 20 50 100), then starts the battle.
// Returns the time after the last key.
inline std::int64_t ChooseAndFight(Script& script, std::int64_t atMs, int sizeSteps, int reserveSteps)
{
    namespace vk = platform::vk;
    auto press = [&](int key) {
        platform::headless::AddKeyPress(script, atMs, key);
        atMs += kKeyGapMs;
    };
    press(vk::Down);
    for (int i = 0; i < sizeSteps; ++i) press(vk::Enter);
    press(vk::Down);
    for (int i = 0; i < reserveSteps; ++i) press(vk::Enter);
    press(vk::Up);
    press(vk::Up);
    press(vk::Enter);
    return atMs;
}

// Presses a key from a probe: down now, up after holdMs.
inline void PressNow(int key, int holdMs = 50)
{
    const std::int64_t now = NowMs();
    platform::headless::AddScriptEvent({now, EventKind::KeyDown, key});
    platform::headless::AddScriptEvent({now + holdMs, EventKind::KeyUp, key});
}

// How a run ended.
struct Ending {
    int status = 0;
    std::string errorText;  // what the program wrote to the standard error stream
    std::int64_t atMs = 0;  // virtual time
};

// Ends the test process when a run takes longer than its limit in real time: a program that
// hangs (in a wait that never ends) fails its test instead of stalling the suite.
class Watchdog {
public:
    explicit Watchdog(int seconds)
        : thread_([this, seconds] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished_; })) {
                  std::printf("the program did not end within %d seconds\n", seconds);
                  std::fflush(stdout);
                  std::_Exit(3);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

// A whole run of RunGame. onFrame is called at every presented frame with the game's globals
// as that frame was presented; inside it, KeepPicture asks for that frame's picture, which the
// backend hands over one frame later (or at the end of the run).
class WholeProgram {
public:
    std::function<void()> onFrame;
    int realSecondsLimit = 60;

    Ending Run(const Script& script, const std::string& folder = TAVRENN_BIN_DIR)
    {
        const Watchdog watchdog(realSecondsLimit);
        ResetGameState();
        current_ = this;
        platform::headless::Use({script});
        platform::headless::SetFrameHook(&WholeProgram::Hook);
        platform::SetProgramFolder(folder);
        ::testing::internal::CaptureStderr();
        Ending ending;
        ending.status = platform::RunProgram(RunGame);
        ending.errorText = ::testing::internal::GetCapturedStderr();
        ending.atMs = NowMs();
        platform::headless::SetFrameHook(nullptr);
        HandOverPictures();
        current_ = nullptr;
        return ending;
    }

    void KeepPicture(Picture& into) { wanted_.push_back(&into); }

    ~WholeProgram()
    {
        ResetGameState();
        platform::headless::Shutdown();
        platform::SetProgramFolder(TAVRENN_BIN_DIR);
    }

private:
    static void Hook(int)
    {
        current_->HandOverPictures();
        if (current_->onFrame) current_->onFrame();
    }

    void HandOverPictures()
    {
        for (Picture* picture : wanted_) *picture = platform::headless::LastPresentedFrame();
        wanted_.clear();
    }

    static inline WholeProgram* current_ = nullptr;
    std::vector<Picture*> wanted_;
};

namespace fs = std::filesystem;

// The program's asset folders in a temporary folder, every file a link to the original, so that
// files can be damaged or replaced without touching the build's own.
class AssetCopy {
public:
    AssetCopy()
    {
        std::string pattern = (fs::temp_directory_path() / "tavrenn-assets-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        root_ = pattern;
        const fs::path original = fs::absolute(TAVRENN_BIN_DIR);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(original)) {
            const fs::path copied = root_ / fs::relative(entry.path(), original);
            if (entry.is_directory()) {
                fs::create_directory(copied);
            } else if (entry.path().parent_path() != original) {  // not the program itself
                fs::create_symlink(entry.path(), copied);
            }
        }
    }
    ~AssetCopy()
    {
        platform::SetProgramFolder(TAVRENN_BIN_DIR);  // not inside the folder being removed
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    std::string Folder() const { return root_.string(); }

    void Remove(const std::string& file) { fs::remove(root_ / file); }

    void Truncate(const std::string& file, std::size_t keep)
    {
        std::ifstream in(root_ / file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), keep) << file;
        bytes.resize(keep);
        Write(file, bytes);
    }

    // Puts these bytes in the file's place.
    void Replace(const std::string& file, const std::vector<std::uint8_t>& bytes)
    {
        Write(file, std::vector<char>(bytes.begin(), bytes.end()));
    }

    void Garble(const std::string& file)
    {
        const std::string text = "This is not what the program expects to find in this file.";
        Write(file, std::vector<char>(text.begin(), text.end()));
    }

private:
    void Write(const std::string& file, const std::vector<char>& bytes)
    {
        fs::remove(root_ / file);  // the link, not the original
        std::ofstream out(root_ / file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path root_;
};

// Opens a headless display of our own to draw on after a run; the run's images stay loaded.
inline void OpenDisplayToCompare()
{
    platform::headless::Use({});
    platform::OpenDisplay(kWidth, kHeight, 16, 60);
}

// Saves a picture under the test output folder when the test has failed.
inline void SaveOnFailure(const Picture& picture, const std::string& name)
{
    if (!::testing::Test::HasFailure() || picture.empty()) return;
    std::filesystem::create_directories(TAVRENN_TEST_OUTPUT_DIR);
    platform::headless::SavePng(std::string(TAVRENN_TEST_OUTPUT_DIR) + "/" + name + ".png", picture, kWidth, kHeight);
}

}  // namespace program
