#pragma once
// The 32 silhouette shapes of the skyline layers. The value is the shape's row in the profile texture.
namespace Brimwell::View {

enum class Skyline {
    Hills = 0, RollingHills = 1, Mountains = 2, Peaks = 3, Dunes = 4, Pines = 5, RoundTrees = 6, City = 7,
    Domes = 8, Pagoda = 9, Castle = 10, Houses = 11, Icebergs = 12, Crystals = 13, Mesas = 14, Coral = 15,
    Kelp = 16, Islands = 17, Flowers = 18, Rocks = 19, Stalactites = 20, Waves = 21, Terraces = 22, Palms = 23,
    CloudBank = 24, Minarets = 25, Towers = 26, FarHills = 27, Bushes = 28, Ridge = 29, Spires = 30, Reeds = 31,
};

}  // namespace Brimwell::View
