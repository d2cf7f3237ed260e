/*
 * Builds, replaces and searches the ordered list of stage records. FromStored takes a list exactly
 * as given, while SetContent clones, sorts and time-stamps it. Since a stored list may have gaps,
 * nulls or any order, Get confirms the id at the expected position before it answers from there.
 */
#include "host/StageDatabase.h"

#include "core/Errors.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace Brimwell::Runtime {

StageDatabase StageDatabase::FromStored(std::string planName, std::string generatedAtUtc, std::int32_t planSeed,
                                        std::string validationSummary, std::vector<StagePointer> stages)
{
    StageDatabase database;
    database.planName_ = std::move(planName);
    database.generatedAtUtc_ = std::move(generatedAtUtc);
    database.planSeed_ = planSeed;
    database.validationSummary_ = std::move(validationSummary);
    database.stages_ = std::move(stages);
    return database;
}

StageDatabase::StagePointer StageDatabase::Get(std::int32_t stageId) const
{
    // 64-bit so that the smallest id cannot wrap the position round to a valid index.
    const std::int64_t position = static_cast<std::int64_t>(stageId) - 1;
    // Stage 5 is expected at index 4. In a list with the ids 1, 2 and 4, stage 4 would be at index
    // 3, past the end, and the scan below finds it at index 2.
    if (position >= 0 && position < static_cast<std::int64_t>(stages_.size())) {
        const auto& entry = stages_[static_cast<std::size_t>(position)];
        if (entry && entry->id == stageId) {
            return entry;
        }
    }
    for (const auto& entry : stages_) {
        if (entry && entry->id == stageId) {
            return entry;
        }
    }
    return nullptr;
}

void StageDatabase::SetContent(const std::vector<StagePointer>* content, std::string plan, std::int32_t seed,
                               std::string validation)
{
    if (content == nullptr) {
        throw ArgumentNullError("content");
    }
    // The new list is complete before any member changes, so a Clone that throws leaves the old
    // content in place.
    std::vector<StagePointer> copies;
    copies.reserve(content->size());
    for (const auto& entry : *content) {
        if (entry) {
            copies.push_back(std::make_shared<const Puzzle::StageDefinition>(entry->Clone()));
        }
    }
    // Stable, so records that share an id keep the order they were given in.
    std::stable_sort(copies.begin(), copies.end(),
                     [](const StagePointer& a, const StagePointer& b) { return a->id < b->id; });
    stages_ = std::move(copies);
    planName_ = std::move(plan);
    planSeed_ = seed;
    generatedAtUtc_ = UtcNowText();
    validationSummary_ = std::move(validation);
}

std::string StageDatabase::UtcNowText()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // Room for the widest case: six ints of 11 characters, six separators and the terminator make
    // 73.
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

}  // namespace Brimwell::Runtime
