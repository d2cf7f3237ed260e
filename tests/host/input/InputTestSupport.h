#pragma once
// A headless app (no display) on a temporary data folder with a live host over the fixture stages, a
// camera, the tap and back-key inputs, and bottles: an object per container of the running stage, each
// with a box collider and its container target. Presses are injected as the player gives them.
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Application.h"
#include "engine/io/DataFolder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/clock/ManualClock.h"
#include "host/GameBootstrap.h"
#include "host/input/BackButtonInput.h"
#include "host/input/BoardTapInput.h"
#include "host/input/ContainerTarget.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "tests/host/HostTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Brimwell::Testing {

class InputTest : public ::testing::Test {
protected:
    static constexpr float Pitch = 1.275f;  // neighbouring colliders touch, as the board lays them out

    void SetUp() override
    {
        ClearHostHooks();
        Engine::DataFolder::SetOverride(dataFolder.Path());
        Engine::Application::OverrideDevelopmentBuild(false);
        Runtime::GameBootstrap::ClockOverride = clock;
        Runtime::GameBootstrap::SaveOverride = saves;

        Engine::Scene& scene = driver.GetScene();
        auto& host = scene.CreateObject("Host").Add<Runtime::GameBootstrap>();
        host.config = std::make_shared<const Runtime::GameConfigAsset>();
        host.stages = FixtureDatabase();
        cameraObject = &scene.CreateObject("Main Camera");
        cameraObject->Transform().SetPosition({0, 0, -10});
        camera = &cameraObject->Add<Engine::Camera>();
        camera->halfHeight = 6.0f;
        Engine::SceneObject& inputs = scene.CreateObject("Input");
        tap = &inputs.Add<Runtime::BoardTapInput>();
        tap->worldCamera = camera;
        back = &inputs.Add<Runtime::BackButtonInput>();
        ASSERT_TRUE(driver.Step());
        services = Runtime::GameBootstrap::Services();
        ASSERT_NE(services, nullptr);
    }
    void TearDown() override
    {
        driver.Close();
        ClearHostHooks();
        Engine::DataFolder::SetOverride("");
        Engine::Application::ClearDevelopmentBuildOverride();
    }

    // Starts the stage and puts a bottle under each of its containers, counting its selection changes.
    void StartStage(std::int32_t id)
    {
        ASSERT_TRUE(services->Flow().StartStage(id, false));
        play = services->Flow().Session();
        selections = 0;
        play->SelectionChanged.Add([this](int, int) { ++selections; });
        for (Engine::SceneObject* bottle : bottles) bottle->Destroy();
        bottles.clear();
        const int count = play->Board().ContainerCount();
        for (int i = 0; i < count; ++i) {
            Engine::SceneObject& bottle = driver.GetScene().CreateObject("Bottle");
            bottle.Transform().SetPosition({(static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * Pitch, 0, 0});
            bottle.Add<Engine::BoxCollider>().SetSize({Pitch, 3.0f});
            bottle.Add<Runtime::ContainerTarget>().SetIndex(i);
            bottles.push_back(&bottle);
        }
    }

    Engine::Vec2 ScreenPointOf(int container) const
    {
        return camera->WorldToScreen(bottles[static_cast<std::size_t>(container)]->Transform().Position()).XY();
    }

    TempFolder dataFolder;
    std::shared_ptr<Core::ManualClock> clock =
        std::make_shared<Core::ManualClock>(Core::DateTime(2024, 3, 10, 9, 30, 0), Core::TimeSpan::FromMinutes(210));
    std::shared_ptr<RecordSaveService> saves = std::make_shared<RecordSaveService>();
    Engine::HeadlessDriver driver{Engine::AppOptions{}};
    Engine::SceneObject* cameraObject = nullptr;
    Engine::Camera* camera = nullptr;
    Runtime::BoardTapInput* tap = nullptr;
    Runtime::BackButtonInput* back = nullptr;
    std::shared_ptr<Core::GameServices> services;
    std::shared_ptr<Gameplay::PuzzleSession> play;
    std::vector<Engine::SceneObject*> bottles;
    int selections = 0;
};

}  // namespace Brimwell::Testing
