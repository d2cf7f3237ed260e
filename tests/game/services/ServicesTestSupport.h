#pragma once
// A service container over memory for the container and router tests: a save service that keeps the
// record as it is (no text), a hand-set clock, recorded analytics, instant advertisements, and a stage
// repository whose first stages are the hand-made fixtures.
#include "game/GameServices.h"
#include "game/ads/SimulatedAdService.h"
#include "game/analytics/RecordingAnalyticsService.h"
#include "game/clock/ManualClock.h"
#include "game/save/ISaveService.h"
#include "tests/fixtures/StageFixtures.h"

#include <memory>
#include <optional>
#include <vector>

namespace Brimwell::Testing {

class RecordSaveService final : public Save::ISaveService {
public:
    std::optional<Save::PlayerData> stored;
    int loads = 0;
    int saves = 0;

    std::optional<Save::PlayerData> Load(Save::SaveLoadStatus& status) override
    {
        ++loads;
        status = stored ? Save::SaveLoadStatus::Loaded : Save::SaveLoadStatus::NewPlayer;
        return stored;
    }
    bool Save(const Save::PlayerData& data) override
    {
        ++saves;
        stored = data;
        return true;
    }
    void Delete() override { stored.reset(); }
};

// Stages 1-10 are the fixtures in their id order; stages beyond, up to `count`, are the plain fixture
// under another id, so a save may stand far into the game.
class FixtureStageRepository final : public Progression::IStageRepository {
public:
    explicit FixtureStageRepository(std::int32_t count = 10) : count_(count)
    {
        for (auto& named : Fixtures::AllStages()) {
            fixtures_.push_back(std::make_shared<const Puzzle::StageDefinition>(std::move(named.stage)));
        }
    }

    std::int32_t Count() const override { return count_; }

    std::shared_ptr<const Puzzle::StageDefinition> Get(std::int32_t stageId) const override
    {
        if (stageId < 1 || stageId > count_) return nullptr;
        if (stageId <= static_cast<std::int32_t>(fixtures_.size())) {
            return fixtures_[static_cast<std::size_t>(stageId - 1)];
        }
        auto stage = std::make_shared<Puzzle::StageDefinition>(*fixtures_.front());
        stage->id = stageId;
        return stage;
    }

private:
    std::int32_t count_;
    std::vector<std::shared_ptr<const Puzzle::StageDefinition>> fixtures_;
};

struct ServicesFixture {
    std::shared_ptr<RecordSaveService> saves = std::make_shared<RecordSaveService>();
    std::shared_ptr<Core::ManualClock> clock =
        std::make_shared<Core::ManualClock>(Core::DateTime(2024, 3, 10, 9, 30, 0), Core::TimeSpan::FromMinutes(210));
    std::shared_ptr<Analytics::RecordingAnalyticsService> analytics =
        std::make_shared<Analytics::RecordingAnalyticsService>();
    std::shared_ptr<Ads::SimulatedAdService> ads = std::make_shared<Ads::SimulatedAdService>();
    std::shared_ptr<FixtureStageRepository> stages = std::make_shared<FixtureStageRepository>();

    Core::PlatformServices Platform() const
    {
        Core::PlatformServices platform;
        platform.Save = saves;
        platform.Ads = ads;
        platform.Analytics = analytics;
        platform.Clock = clock;
        return platform;
    }

    std::unique_ptr<Core::GameServices> Build(std::optional<Core::GameConfig> config = std::nullopt) const
    {
        return std::make_unique<Core::GameServices>(std::move(config), stages, Platform());
    }
};

// Taps the stage's stored solution, two taps a pour.
// Holds the play by its shared pointer, as the tap input does: the pour that solves it may end it and
// start the next stage from inside its own events.
inline void PlayStoredSolution(std::shared_ptr<Gameplay::PuzzleSession> play)
{
    for (auto move = play->NextStoredSolutionMove(); move.From >= 0 && !play->IsSolved();
         move = play->NextStoredSolutionMove()) {
        play->Tap(move.From);
        play->Tap(move.To);
    }
}

}  // namespace Brimwell::Testing
