#pragma once
// A player data store over memory and a hand-set clock, for the service tests: it counts saves, can
// be told to fail them, and keeps each saved record.
#include "game/clock/ManualClock.h"
#include "game/save/ISaveService.h"
#include "game/save/PlayerDataStore.h"

#include <memory>
#include <vector>

namespace Brimwell::Testing {

class CountingSaveService final : public Save::ISaveService {
public:
    std::vector<Save::PlayerData> saved;
    bool failSaves = false;

    std::optional<Save::PlayerData> Load(Save::SaveLoadStatus& status) override
    {
        status = Save::SaveLoadStatus::NewPlayer;
        return std::nullopt;
    }
    bool Save(const Save::PlayerData& data) override
    {
        saved.push_back(data);
        return !failSaves;
    }
    void Delete() override {}

    int SaveCount() const { return static_cast<int>(saved.size()); }
};

struct StoreFixture {
    std::shared_ptr<Core::ManualClock> clock;
    std::shared_ptr<CountingSaveService> saves = std::make_shared<CountingSaveService>();
    std::unique_ptr<Save::PlayerDataStore> store;

    // The store starts clean, with `data` as loaded, and nothing saved yet.
    explicit StoreFixture(Core::DateTime localNow = Core::DateTime(2024, 3, 10, 9, 30, 0),
                          Save::PlayerData data = {})
        : clock(std::make_shared<Core::ManualClock>(localNow, Core::TimeSpan::FromMinutes(210))),
          store(std::make_unique<Save::PlayerDataStore>(saves, clock, std::move(data), Save::SaveLoadStatus::Loaded))
    {
    }

    Save::PlayerData& Data() { return store->Data(); }
};

}  // namespace Brimwell::Testing
