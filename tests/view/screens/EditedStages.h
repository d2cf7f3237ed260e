#pragma once
// The fixture stages with some records replaced: a test or a demo that needs a variant of a fixture
// (another move limit, say) swaps in its own copy under the same id.
#include "tests/game/services/ServicesTestSupport.h"

#include <map>
#include <memory>

namespace Brimwell::View::Testing {

class EditedStages final : public Progression::IStageRepository {
public:
    explicit EditedStages(std::map<int, Puzzle::StageDefinition> replaced) {
        for (auto& [id, stage] : replaced) {
            stage.id = id;
            replaced_[id] = std::make_shared<const Puzzle::StageDefinition>(std::move(stage));
        }
    }

    std::int32_t Count() const override { return fixtures_.Count(); }
    std::shared_ptr<const Puzzle::StageDefinition> Get(std::int32_t stageId) const override {
        const auto it = replaced_.find(stageId);
        return it != replaced_.end() ? it->second : fixtures_.Get(stageId);
    }

private:
    Brimwell::Testing::FixtureStageRepository fixtures_;
    std::map<int, std::shared_ptr<const Puzzle::StageDefinition>> replaced_;
};

}  // namespace Brimwell::View::Testing
