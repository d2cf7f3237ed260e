#pragma once
// The busy board the board benchmark, its allocation test and its pictures play on: capacity 4, any
// number of containers from 4, a completed bottle, and from 8 containers every mechanic on show (hidden
// layers, stones, a narrow neck, a cap, a lock, a live bomb and ice), with two empty containers at the
// end so the first pours have somewhere to go. Container 1's top pair pours into the last container.
#include "puzzle/StageDefinition.h"
#include "puzzle/StageRuleFlags.h"

#include <string>

namespace Brimwell::Bench {

inline Puzzle::StageDefinition BoardStage(int containers) {
    static const char* const fills[] = {"1122", "2211", "3344", "4433", "5566", "6655"};
    Puzzle::StageDefinition stage;
    stage.id = 1;
    stage.world = 1;
    stage.capacity = 4;
    stage.colorCount = 7;
    stage.containerCount = containers;
    std::string layout = "0000";
    for (int i = 1; i < containers; ++i) {
        layout += ',';
        if (i == 5) layout += "112";  // leaves room for its stone
        else if (i < containers - 2) layout += fills[i % 6];
    }
    stage.layout = layout;
    using F = Puzzle::StageRuleFlags;
    // A smaller board keeps the mechanics that still have a container of their own.
    const auto at = [containers](int container, const char* value) {
        return container < containers - 2 ? std::to_string(container) + ":" + value : std::string();
    };
    Puzzle::StageModifiers m;
    m.hidden = at(2, "2");
    m.stones = at(5, "1");
    m.necks = at(6, "1");
    m.locked = at(3, "6");
    m.bombs = at(4, "9");
    if (containers >= 8) {
        m.capped = std::to_string(containers - 2) + ":1";
        m.frozen = std::to_string(containers - 3) + ":5";
    }
    F flags = F::None;
    if (!m.hidden.empty()) flags = flags | F::HiddenLayers;
    if (!m.stones.empty()) flags = flags | F::Stones;
    if (!m.necks.empty()) flags = flags | F::NarrowNecks;
    if (!m.locked.empty()) flags = flags | F::LockedBottles;
    if (!m.bombs.empty()) flags = flags | F::Bombs;
    if (!m.capped.empty()) flags = flags | F::ColorCaps | F::FrozenBottles;
    stage.specialRules = flags;
    stage.modifiers = m;
    stage.theme = "bench";
    return stage;
}

}  // namespace Brimwell::Bench
