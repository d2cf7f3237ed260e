#pragma once
// The 16 prop pictures that stand on skyline layers (cells of the props texture in this order).
namespace Brimwell::View {

enum class Prop {
    Pagoda = 0, Torii = 1, Palm = 2, CoralFan = 3, CoralBranch = 4, Kelp = 5, Seaweed = 6, Lighthouse = 7,
    Windmill = 8, Camel = 9, Sailboat = 10, RockArch = 11, Cypress = 12, Mushroom = 13, Cactus = 14, Tower = 15,
};

}  // namespace Brimwell::View
