#pragma once
// Prices and advertisement switches of the in-stage assists, held by the game configuration under
// "assistance"; the field names are the configuration's keys. Read-only once the game runs.
#include "game/economy/AssistType.h"

#include <cstdint>

namespace Brimwell::Economy {

struct AssistanceConfig {
    std::int32_t undoCoinCost = 100;
    std::int32_t hintCoinCost = 100;
    // Also the amount paid back when a bought bottle cannot be added.
    std::int32_t extraBottleCoinCost = 250;
    std::int32_t extraMovesCoinCost = 100;
    // Moves added by one grant; values below 1 grant 1.
    std::int32_t extraMovesCount = 5;
    // Whether a rewarded advertisement may pay for each assist.
    bool undoAdEnabled = true;
    bool hintAdEnabled = true;
    bool extraBottleAdEnabled = true;
    bool extraMovesAdEnabled = true;

    // The field of `type`; a value outside the enumeration reads the extra-bottle field.
    std::int32_t CoinCost(AssistType type) const noexcept
    {
        switch (type) {
        case AssistType::Undo: return undoCoinCost;
        case AssistType::Hint: return hintCoinCost;
        case AssistType::ExtraMoves: return extraMovesCoinCost;
        default: return extraBottleCoinCost;
        }
    }
    bool AdEnabled(AssistType type) const noexcept
    {
        switch (type) {
        case AssistType::Undo: return undoAdEnabled;
        case AssistType::Hint: return hintAdEnabled;
        case AssistType::ExtraMoves: return extraMovesAdEnabled;
        default: return extraBottleAdEnabled;
        }
    }
};

} // namespace Brimwell::Economy
