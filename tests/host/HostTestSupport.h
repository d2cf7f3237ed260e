#pragma once
// A scene with host objects on a temporary data folder: a hand-set clock through the clock hook, the
// hand-made fixture stages as the stage database, a development build unless a test says otherwise,
// and every hook and override put back at the end.
#include "engine/core/Application.h"
#include "engine/core/FrameStepper.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/io/DataFolder.h"
#include "game/clock/ManualClock.h"
#include "host/GameBootstrap.h"
#include "tests/fixtures/StageFixtures.h"
#include "tests/host/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Brimwell::Testing {

inline std::shared_ptr<const Runtime::StageDatabase> FixtureDatabase()
{
    std::vector<Runtime::StageDatabase::StagePointer> stages;
    for (auto& named : Fixtures::AllStages()) {
        stages.push_back(std::make_shared<const Puzzle::StageDefinition>(std::move(named.stage)));
    }
    auto database = std::make_shared<Runtime::StageDatabase>();
    database->SetContent(stages, "fixtures", 1, "");
    return database;
}

inline void ClearHostHooks()
{
    using Runtime::GameBootstrap;
    GameBootstrap::SaveOverride.reset();
    GameBootstrap::AdServiceOverride.reset();
    GameBootstrap::AdServiceMixworks = nullptr;
    GameBootstrap::AnalyticsOverride.reset();
    GameBootstrap::StagesOverride = nullptr;
    GameBootstrap::ClockOverride.reset();
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearHostHooks();
        Engine::DataFolder::SetOverride(dataFolder.Path());
        Engine::Application::OverrideDevelopmentBuild(true);
        Runtime::GameBootstrap::ClockOverride = clock;
    }
    void TearDown() override
    {
        scene.DestroyAll();
        ClearHostHooks();
        Engine::DataFolder::SetOverride("");
        Engine::Application::ClearDevelopmentBuildOverride();
    }

    // A host on a new root object, with the fixture stages and the built-in configuration unless told
    // otherwise. It starts in the next frame.
    Runtime::GameBootstrap& AddHost(bool withConfig = true, bool withStages = true, std::string name = "Host")
    {
        auto host = std::make_unique<Runtime::GameBootstrap>();
        if (withConfig) host->config = std::make_shared<const Runtime::GameConfigAsset>();
        if (withStages) host->stages = stages;
        return static_cast<Runtime::GameBootstrap&>(scene.CreateObject(std::move(name)).Adopt(std::move(host)));
    }

    std::string SavePath() const { return dataFolder.File(Runtime::GameBootstrap::SaveFileName); }
    std::vector<std::string> FilesInDataFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dataFolder.Path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    TempFolder dataFolder;
    std::shared_ptr<Core::ManualClock> clock =
        std::make_shared<Core::ManualClock>(Core::DateTime(2024, 3, 10, 9, 30, 0), Core::TimeSpan::FromMinutes(210));
    std::shared_ptr<const Runtime::StageDatabase> stages = FixtureDatabase();
    Engine::Scene scene;
    Engine::FrameStepper frames{scene};
};

}  // namespace Brimwell::Testing
