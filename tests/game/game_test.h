// Fixture for game tests: a headless platform with an open 800 x 600 display, the game's
// globals at their program-start values, the trig tables built and the view values derived.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "game/game.h"
#include "game/records.h"
#include "platform/display.h"
#include "harness/headless.h"

class GameTest : public ::testing::Test {
protected:
    // Tests that need scripted input fill this before calling StartPlatform again.
    void StartPlatform(const std::vector<platform::headless::InputEvent>& script = {})
    {
        platform::headless::Options options;
        options.script = script;
        platform::headless::Use(options);
        platform::OpenDisplay(800, 600, 16, 60);
    }

    void SetUp() override
    {
        ResetGameState();
        StartPlatform();
        BuildTrigTables();
        FitViewToDisplay();
    }

    void TearDown() override
    {
        ResetGameState();
        platform::headless::Shutdown();
    }

    // A ship appended to shipList with the given team and position.
    TShip* AddShip(int team, float x, float y)
    {
        TShip* ship = NewShip();
        ship->team = team;
        ship->controller = kSteeredByComputer;
        ship->x = x;
        ship->y = y;
        AppendShip(ship);
        return ship;
    }
};
