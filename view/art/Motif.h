#pragma once
// The 32 small pictures of the motif atlas, shared by the backgrounds, the bottle skins and the
// particles. The value is the atlas cell: column value mod 8, row value div 8, row 0 at the top.
namespace Brimwell::View {

enum class Motif {
    Drop = 0, Bubble = 1, Sparkle = 2, TinyBottle = 3, Star = 4, Heart = 5, Dot = 6, Ring = 7,
    Snowflake = 8, Leaf = 9, Petal = 10, Flower = 11, Hexagon = 12, Gem = 13, Triangle = 14, Plus = 15,
    Moon = 16, Cloud = 17, Note = 18, GirihStar = 19, Paisley = 20, Crown = 21, Candy = 22, Lollipop = 23,
    Balloon = 24, Lantern = 25, Jellyfish = 26, Fish = 27, Feather = 28, Confetti = 29, SoftDot = 30, Streak = 31,
};

}  // namespace Brimwell::View
