#pragma once
// Every stage of the game as one ordered list of records, with a few facts about how the list was made
// (plan name and seed, when it was written, the content tool's validation report). At run time it is
// the game's stage repository: the host loads it once (StageDatabaseJson) and the game services read it
// on the main thread. Only the content tool writes it, through SetContent; the game never does.
//
// Records are held as shared immutable objects, so a record handed out by Get stays valid for as long as
// the caller keeps it, even after the content is replaced.
#include "game/progression/IStageRepository.h"
#include "puzzle/StageDefinition.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Brimwell::Runtime {

class StageDatabase final : public Progression::IStageRepository {
public:
    using StagePointer = std::shared_ptr<const Puzzle::StageDefinition>;

    // A new asset: no stages, empty texts, seed 0.
    StageDatabase() = default;

    // An asset exactly as it was stored: the list keeps its stored order (null entries included) and
    // no field is recomputed. The reader of the stored form builds databases this way.
    static StageDatabase FromStored(std::string planName, std::string generatedAtUtc, std::int32_t planSeed,
                                    std::string validationSummary, std::vector<StagePointer> stages);

    const std::string& PlanName() const noexcept { return planName_; }
    const std::string& GeneratedAtUtc() const noexcept { return generatedAtUtc_; }
    std::int32_t PlanSeed() const noexcept { return planSeed_; }
    const std::string& ValidationSummary() const noexcept { return validationSummary_; }

    // Entries of the list, null entries included.
    std::int32_t Count() const override { return static_cast<std::int32_t>(stages_.size()); }
    std::span<const StagePointer> Stages() const noexcept { return stages_; }

    // Constant time when stage n sits at position n - 1 (the normal case); otherwise the first present
    // entry with that id in list order, or null.
    StagePointer Get(std::int32_t stageId) const override;

    // Replaces the whole content with copies of the present entries of `content` (null entries are
    // skipped), sorted by id; sets the plan and seed, the validation text, and the write time to now in
    // UTC ("2024-03-09 17:05:00Z"). A null `content` raises ArgumentNullError("content") and leaves the
    // asset unchanged.
    void SetContent(const std::vector<StagePointer>* content, std::string plan, std::int32_t seed,
                    std::string validation);
    void SetContent(const std::vector<StagePointer>& content, std::string plan, std::int32_t seed,
                    std::string validation)
    {
        SetContent(&content, std::move(plan), seed, std::move(validation));
    }

    void SetValidationSummary(std::string summary) { validationSummary_ = std::move(summary); }

    // "yyyy-MM-dd HH:mm:ssZ" of the current UTC time.
    static std::string UtcNowText();

private:
    std::string planName_;
    std::string generatedAtUtc_;
    std::int32_t planSeed_ = 0;
    std::string validationSummary_;
    std::vector<StagePointer> stages_;
};

}  // namespace Brimwell::Runtime
