/*
 * Builds the catalog of bottle looks once, on first use, and hands out shared read-only entries
 * from it. The plain glass goes in first, then the stage rewards, then the premium looks, and
 * callers see that order when they list them. An entry is appended with default fields and then
 * shaped by a builder chain on the returned reference; the id index is filled after the last entry
 * is in. A lookup with an unknown id gives the plain glass, so that entry must stay registered.
 */
#include "view/art/BottleLooks.h"

#include <string>
#include <unordered_map>

namespace Brimwell::View {

// Both containers point at the same instances: the vector keeps the order of registration, the map
// finds by id. The pointers are to const, so a look is written only through the reference Look
// returns while the catalog is being built.
struct BottleLooks::Catalog {
    std::vector<std::shared_ptr<const BottleLook>> all;
    std::unordered_map<std::string, std::shared_ptr<const BottleLook>> byId;
};

namespace {

using F = GlassFill;
using W = WallStyle;
using R = RimStyle;
using K = CollarStyle;
using B = BaseStyle;
using M = Motif;
// Stands for an absent colour text. The builders then take their fallback, such as the first wall
// colour for the second or the first collar colour for the accent.
constexpr auto none = std::nullopt;

}  // namespace

// The lambda runs on the first call, and the language makes it run once even if several threads
// arrive together. The section builders get the catalog as a parameter and must not call Built,
// All, Get or Has, because re-entering the initialisation of a static is undefined.
BottleLooks::Catalog& BottleLooks::Built() {
    static Catalog catalog = [] {
        Catalog c;
        // The plain glass is the record's own defaults.
        Look(c, PlainGlass);
        // Swapping these two calls, or statements inside them, changes the order that All returns.
        StageRewards(c);
        Premium(c);
        // One pass after all entries exist. With a duplicate id the later look would take the key
        // while All still listed both, so ids must be unique.
        for (const auto& look : c.all) c.byId[look->Id] = look;
        return c;
    }();
    return catalog;
}

// A reference to the one list, not a copy. Its content does not change once the first call has
// built it.
const std::vector<std::shared_ptr<const BottleLook>>& BottleLooks::All() { return Built().all; }

std::shared_ptr<const BottleLook> BottleLooks::Get(std::string_view id) {
    const Catalog& c = Built();
    // The map has std::string keys and no mixed-type lookup, so the view is copied into a string
    // first.
    const auto found = c.byId.find(std::string(id));
    // An unknown id falls back to the plain glass, so the caller does not get a null pointer. The
    // at call would throw std::out_of_range if Built stopped registering that look.
    return found != c.byId.end() ? found->second : c.byId.at(std::string(PlainGlass));
}

// Lets a caller tell a known id from one that Get would answer with the plain glass.
bool BottleLooks::Has(std::string_view id) { return Built().byId.contains(std::string(id)); }

// Appends the entry before its fields are set; the caller's builder chain then writes them through
// the returned reference.
BottleLook& BottleLooks::Look(Catalog& catalog, std::string_view id) {
    auto look = std::make_shared<BottleLook>(std::string(id));
    // Taken before the move below, which leaves look null. The look lives on the heap, so the
    // reference survives both that move and later growth of the vector, which shifts pointers and
    // not looks.
    BottleLook& ref = *look;
    catalog.all.push_back(std::move(look));
    return ref;
}

// Shorthand for looks that differ mainly in colour: it sets glass, ink, wall and a pill rim, and
// leaves all other fields at their defaults. The caller chains on what is special, and a later
// builder for the same group replaces what was set here.
BottleLook& BottleLooks::Framed(Catalog& catalog, std::string_view id, std::string_view ink, std::string_view frame,
                                BottleLook::ColorText frameLow, std::string_view glassTop, std::string_view glassBottom,
                                float opacity, std::string_view rimTop, std::string_view rimMid, std::string_view rimBottom,
                                float width) {
    // With a lower frame colour the wall is a gradient from frame to frameLow. Without one it is
    // flat, and WithWall copies frame into both wall colours. Dark side 1, ink border 2.5 and
    // bevel 0.7 are fixed, so a look that needs other values has to call the builder again or
    // start from Look.
    return Look(catalog, id)
        .Glass(glassTop, glassBottom, opacity, 1)
        .WithInk(ink)
        .WithWall(frameLow ? W::Gradient : W::Flat, frame, frameLow, width, 2.5f, 0.7f, 22)
        .WithRim(R::Pill, rimTop, rimMid, rimBottom, false, 0, 16);
}

// Appends its looks right after the plain glass. Those before bottle_starlight make no animation
// call, so their Fx stays empty. The order inside a chain is free where builders write different
// fields; ornaments are the exception, since they are drawn in the order they were added.
void BottleLooks::StageRewards(Catalog& c) {
    // Passes a wall width of 12; the other framed looks leave that argument to its declared
    // default.
    Framed(c, "bottle_sky", "#0E2A5C", "#7FD0FF", "#3E9EE8", "#C8ECFF", "#8FD2FF", 1.6f, "#FFFFFF", "#D6F0FF", "#7FC0EE", 12)
        .WithPreview({Blue, Cyan, White});
    // After the colour, the ornament arguments are rotation, mirror, fromTop, outline, gloss,
    // shadow and ink mix, in that order. An x of 0 puts the flower on the centre line.
    Framed(c, "bottle_rose", "#5C0E2A", "#FF9EC4", "#E8508A", "#FFD6E6", "#FF9CC2", 1.7f, "#FFFFFF", "#FFE0EC", "#EE88B0")
        .WithOrnament(M::Flower, 0, -40, 34, "#FF5F9E", 0, false, true, 4, 1, 1, 0)
        .WithPreview({Pink, Red, White});
    // The leaf stands off centre at x 40 with the mirror flag on. Ornaments at x 0 leave that flag
    // off throughout the catalog.
    Framed(c, "bottle_mint", "#0B4A34", "#8CF2C8", "#2FBF8A", "#D4FFEF", "#8EEBC6", 1.6f, "#FFFFFF", "#DFFFF2", "#7ED8B4")
        .WithFrost(0.55f)
        .WithOrnament(M::Leaf, 40, -36, 30, "#3DCB8A", -30, true, true, 4, 1, 1, 0)
        .WithPreview({Green, Teal, White});
    // The star has y -38 with fromTop true. In this catalog such ornaments have a negative y and
    // those with fromTop false a positive one, so changing the flag means choosing a new y as
    // well.
    Framed(c, "bottle_sunny", "#5A3300", "#FFE066", "#FFB020", "#FFF6C8", "#FFD866", 1.7f, "#FFFFFF", "#FFF2C0", "#F0C050")
        .WithOrnament(M::Star, 0, -38, 36, "#FFC020", 0, false, true, 4, 1, 1, 0)
        .WithPreview({Yellow, Orange, Red});
    // The fill arguments are kind, colour, alpha, size, spacing, motif, second colour and seed.
    // M::Dot is the default motif but has to be written out because later arguments follow it.
    // With none as the second colour, FillColor2 also becomes #8A4FF0.
    Framed(c, "bottle_grape", "#2E0A5C", "#C49CFF", "#7A3FE0", "#E8DAFF", "#B48CFF", 1.8f, "#FFFFFF", "#EADCFF", "#A888E0")
        .WithFill(F::Dots, "#8A4FF0", 0.5f, 14, 30, M::Dot, none, 0)
        .WithPreview({Purple, Pink, Blue});
    Framed(c, "bottle_ocean", "#04285A", "#5AB8FF", "#1A64D0", "#BFE4FF", "#3E8AE8", 1.9f, "#FFFFFF", "#CFEAFF", "#6AA8E8")
        .WithFill(F::Waves, "#FFFFFF", 0.5f, 10, 28, M::Dot, none, 0)
        .WithPreview({Blue, Cyan, Teal});
    Framed(c, "bottle_cherry", "#4A0610", "#FF7A86", "#D01E34", "#FFD0D6", "#FF6A7A", 1.8f, "#FFFFFF", "#FFD8DC", "#E07080")
        .WithOrnament(M::Heart, 36, -40, 28, "#E8203A", -20, true, true, 4, 1, 1, 0)
        .WithPreview({Red, Pink, White});
    // Two ornaments: the leaf at x 44 is added first, so the centred one is drawn after it and
    // lies on top where they overlap.
    Framed(c, "bottle_forest", "#0E3210", "#7CD86A", "#2E8A34", "#D2F5C8", "#6CC460", 1.9f, "#FFFFFF", "#DDF5D4", "#80C078")
        .WithOrnament(M::Leaf, 44, -30, 36, "#3E9E3A", -40, true, true, 4, 1, 1, 0)
        .WithOrnament(M::Leaf, 0, -62, 26, "#5CC050", 0, false, true, 4, 1, 1, 0)
        .WithPreview({Green, Brown, Lime});
    // Starts from Look because Framed offers a gradient or a flat wall, not stripes. The stripe
    // period is 26; walls of the other styles pass 22, the default.
    Look(c, "bottle_candy")
        .Glass("#FFE0F0", "#FFB0D8", 1.8f, 1)
        .WithFill(F::Motifs, "#FF6FB8", 0.55f, 18, 30, M::Candy, none, 0)
        .WithInk("#5A0A34")
        .WithWall(W::Stripes, "#FF5FA8", "#FFFFFF", 13, 2.5f, 0.4f, 26)
        .WithRim(R::Thick, "#FFFFFF", "#FFD0EA", "#FF8AC4", false, 0, 16)
        .WithOrnament(M::Lollipop, 0, -44, 40, "#FF4F9E", 0, false, true, 4, 1, 1, 0)
        .WithPreview({Pink, Cyan, Yellow});
    // Frost and FrontFrost are separate fields. This look sets the first to 0.65 and leaves the
    // second at 0.
    Framed(c, "bottle_frost", "#10385A", "#C8F0FF", "#70C0F0", "#EEFAFF", "#BCE6FF", 1.7f, "#FFFFFF", "#E6F8FF", "#A0D4F0")
        .WithFrost(0.65f)
        .WithOrnament(M::Snowflake, 0, -42, 38, "#FFFFFF", 0, false, true, 4, 1, 1, 0)
        .WithPreview({Cyan, White, Blue});
    Framed(c, "bottle_lemon", "#3A4200", "#F4F060", "#B8D020", "#FCFFD0", "#E6F070", 1.6f, "#FFFFFF", "#F8FFD0", "#C8D870")
        .WithFill(F::Dots, "#FFFFFF", 0.45f, 10, 24, M::Dot, none, 0)
        .WithPreview({Yellow, Lime, Green});
    // Glass strength 2.6 goes into the alpha of both glass colours. The dark side is 0.4, a value
    // Framed has no parameter for.
    Look(c, "bottle_night")
        .Glass("#3A4A9A", "#0E123A", 2.6f, 0.4f)
        .WithFill(F::Motifs, "#FFF2B0", 0.7f, 10, 26, M::Sparkle, none, 0)
        .WithInk("#05071A")
        .WithWall(W::Gradient, "#5A6AD0", "#1A1F5A", 12, 2, 0.6f, 22)
        .WithRim(R::Pill, "#E0E6FF", "#9AA6E8", "#4A56A8", false, 0, 16)
        .WithOrnament(M::Moon, 30, -40, 40, "#FFE89A", -20, false, true, 4, 1, 1, 0)
        .WithPreview({Blue, Purple, White});
    Framed(c, "bottle_coral", "#5A1A0A", "#FFA488", "#F0603E", "#FFE0D4", "#FF9C80", 1.7f, "#FFFFFF", "#FFE4DA", "#F09A84")
        .WithFill(F::Bubbles, "#FFFFFF", 0.5f, 12, 26, M::Dot, none, 0)
        .WithPreview({Orange, Pink, Teal});
    // WithRim runs after Framed and overwrites its pill rim, colours included. To change the rim
    // of this look, edit the scallop call, not the Framed arguments.
    Framed(c, "bottle_lilac", "#38105A", "#D8B4FF", "#9A6AE0", "#F2E6FF", "#CCB0F4", 1.7f, "#FFFFFF", "#EEE0FF", "#B89AE0")
        .WithRim(R::Scallop, "#FFFFFF", "#EEDCFF", "#B08AE8", false, 0, 16)
        .WithOrnament(M::Petal, 38, -34, 26, "#B87AF0", -35, true, true, 4, 1, 1, 0)
        .WithPreview({Purple, Pink, White});
    // The collar accent is none, so CollarC becomes #F0A070, the first collar colour. The metal
    // wall style and the metal flags of rim and collar are independent; none of them switches on
    // another.
    Look(c, "bottle_copper")
        .Glass("#FFD6B8", "#E8946A", 1.8f, 1)
        .WithInk("#3A1406")
        .WithWall(W::Metal, "#FFC49A", "#A04E20", 13, 2.5f, 0.8f, 22)
        .WithRim(R::Thick, "#FFE0C8", "#E08A50", "#8A3E14", true, 0, 16)
        .WithCollar(K::Band, "#F0A070", "#8A3E14", none, true, 24, 20)
        .WithPreview({Orange, Brown, Yellow});
    // Marble is given a second colour and a seed, which the dot, wave, bubble, stripe and motif
    // fills leave at none and 0. The marble and galaxy looks each pass a different seed, 5 here.
    Look(c, "bottle_jade")
        .Glass("#7ED8A8", "#1E7A54", 2.4f, 0.5f)
        .WithFill(F::Marble, "#E6FFF0", 0.55f, 0, 34, M::Dot, "#3EA878", 5)
        .WithInk("#062A1A")
        .WithWall(W::Gradient, "#8CE8B8", "#2A8A5E", 12, 2, 0.6f, 22)
        .WithRim(R::Double, "#E6FFF0", "#8CE0B4", "#2E8A5E", false, 0, 16)
        .WithPreview({Green, Teal, White});
    Framed(c, "bottle_berry", "#3A0630", "#E070C0", "#A0207A", "#FAD0EE", "#D870B8", 1.9f, "#FFFFFF", "#F8D8EE", "#C878B0")
        .WithOrnament(M::Gem, 0, -40, 30, "#C0208A", 0, false, true, 4, 1, 1, 0)
        .WithPreview({Purple, Red, Pink});
    // Size 5 at spacing 18 is the finest of the dot fills; the grape look uses 14 at 30.
    Framed(c, "bottle_sand", "#4A2E0E", "#F0D09A", "#C8964E", "#FFF2DC", "#EACB96", 1.6f, "#FFFFFF", "#FFF0D8", "#D8B47C")
        .WithFill(F::Dots, "#B8803E", 0.45f, 5, 18, M::Dot, none, 0)
        .WithPreview({Brown, Orange, Yellow});
    // The three rim colours are white and the rainbow is a separate flag. WithRim does not clear
    // that flag, so the two calls could come in either order. The wall has no second colour, so
    // both of its ends are #8AD4FF.
    Look(c, "bottle_bubble")
        .Glass("#D8F4FF", "#9ADCFF", 1.5f, 1)
        .WithFill(F::Bubbles, "#FFFFFF", 0.6f, 16, 30, M::Dot, none, 0)
        .WithInk("#0A3A5A")
        .WithWall(W::Flat, "#8AD4FF", none, 11, 2, 0.5f, 22)
        .WithRim(R::Beads, "#FFFFFF", "#FFFFFF", "#FFFFFF", false, 0, 16)
        .WithRainbowBeads()
        .WithPreview({Cyan, Pink, Blue});
    // The cloud belongs to one side: x is -30 and the mirror flag is off.
    Look(c, "bottle_sunset")
        .Glass("#FFC070", "#B04AA0", 2, 1)
        .WithInk("#3A0A2A")
        .WithWall(W::Gradient, "#FFB050", "#9A3A90", 13, 2.5f, 0.7f, 22)
        .WithRim(R::Double, "#FFF0C8", "#FFA860", "#A04A80", false, 0, 16)
        .WithOrnament(M::Cloud, -30, -48, 30, "#FFE0B0", 0, false, true, 4, 1, 1, 0)
        .WithPreview({Orange, Pink, Purple});
    // Front frost 0.4 comes from its own call; the glass frost of 0.7 does not imply it.
    Look(c, "bottle_ice")
        .Glass("#F0FCFF", "#B8E8FF", 1.5f, 1)
        .WithFrost(0.7f)
        .WithInk("#0E3A58")
        .WithWall(W::Gradient, "#E6F8FF", "#8CCEF0", 12, 2, 1, 22)
        .WithFrontFrost(0.4f)
        .WithRim(R::Thick, "#FFFFFF", "#E0F6FF", "#9ED4F0", false, 0, 16)
        .WithPreview({Cyan, White, Blue});
    // A band fill names a motif of its own, here a hexagon of size 22 at spacing 32. The rope
    // collar passes no accent, so CollarC is #E0A040.
    Look(c, "bottle_honey")
        .Glass("#FFD880", "#D88A10", 2.2f, 1)
        .WithFill(F::MotifBands, "#FFF0A0", 0.5f, 22, 32, M::Hexagon, none, 0)
        .WithInk("#4A2600")
        .WithWall(W::Gradient, "#FFD060", "#B06A00", 13, 2.5f, 0.6f, 22)
        .WithRim(R::Pill, "#FFF6D0", "#FFD070", "#C08010", false, 0, 16)
        .WithCollar(K::Rope, "#E0A040", "#8A5410", none, false, 24, 20)
        .WithPreview({Yellow, Orange, Brown});
    // Base height is in sprite pixels: 40 of the default 492 is about 8 percent of the bottle's
    // height.
    Look(c, "bottle_potion")
        .Glass("#9A6AE0", "#3A1A7A", 2.4f, 0.5f)
        .WithFill(F::Bubbles, "#B4F03C", 0.65f, 14, 26, M::Dot, none, 0)
        .WithInk("#14062E")
        .WithWall(W::Flat, "#6A3AC0", none, 13, 2.5f, 0.8f, 22)
        .WithRim(R::Thick, "#E0D0FF", "#9A7AE0", "#4A2A90", false, 0, 16)
        .WithBase(B::Cup, "#8A5AE0", "#3A1A7A", false, 40)
        .WithOrnament(M::Drop, 0, -50, 30, "#B4F03C", 0, false, true, 4, 1, 1, 0)
        .WithPreview({Green, Purple, Lime});
    Look(c, "bottle_flower")
        .Glass("#FFF0F6", "#FFD0E4", 1.5f, 1)
        .WithFill(F::Motifs, "#FF8AC0", 0.5f, 20, 32, M::Flower, none, 0)
        .WithInk("#5A1A3A")
        .WithWall(W::Gradient, "#8EE08A", "#3EA050", 12, 2, 0.5f, 22)
        .WithRim(R::Scallop, "#FFFFFF", "#FFE0EE", "#F0A0C8", false, 0, 16)
        .WithOrnament(M::Flower, 42, -34, 34, "#FFD83A", -15, true, true, 4, 1, 1, 0)
        .WithPreview({Pink, Yellow, Green});
    // WithShine sets streaks, edge and gleam in one call, 1.3, 1.2 and 1.2 against defaults of 1.
    // A look that wants to change just one of them still has to pass the ones before it.
    Look(c, "bottle_silver")
        .Glass("#F4F8FC", "#C0CAD6", 1.6f, 1)
        .WithInk("#1E2630")
        .WithWall(W::Metal, "#FFFFFF", "#8A96A4", 13, 2, 1, 22)
        .WithShine(1.3f, 1.2f, 1.2f, "#FFFFFF")
        .WithRim(R::Thick, "#FFFFFF", "#D0D8E0", "#7A8694", true, 0, 16)
        .WithCollar(K::Band, "#E6ECF2", "#7A8694", none, true, 24, 20)
        .WithPreview({Gray, White, Blue});
    // Uses the bead rim without the rainbow flag, so RainbowBeads stays false. The ornament
    // outline is 3 where most ornaments pass 4.
    Look(c, "bottle_pearl")
        .Glass("#FFFAF4", "#F0E4EC", 1.5f, 1)
        .WithIridescence(0.35f)
        .WithInk("#4A3A44")
        .WithWall(W::Gradient, "#FFFFFF", "#D8C8D8", 12, 1.5f, 0.8f, 22)
        .WithRim(R::Beads, "#FFFFFF", "#F4ECF0", "#D0C0CC", false, 0, 16)
        .WithOrnament(M::Bubble, 0, -44, 26, "#FFF6FA", 0, false, true, 3, 1, 1, 0)
        .WithPreview({White, Pink, Cyan});
    // The last rim argument is the crown height, 17 here. Looks with another rim style pass the
    // default 16. The crown has no gems, because CrownGems stays false until its own builder is
    // called.
    Look(c, "bottle_emerald")
        .Glass("#5AE09A", "#0A6A3A", 2.8f, 0.45f)
        .WithInk("#03200E")
        .WithWall(W::Metal, "#FFE8A0", "#A07A20", 13, 2.5f, 0.9f, 22)
        .WithRim(R::Crown, "#FFF0C0", "#E0B850", "#8A6418", true, 0, 17)
        .WithOrnament(M::Gem, 0, -46, 32, "#3EE08A", 0, false, true, 4, 1, 1, 0)
        .WithPreview({Green, Teal, Yellow});
    // The pattern strength 0.7 is kept in FillAlpha, while both fill colours have alpha 1. To make
    // the pattern fainter, change that number and not the colours.
    Look(c, "bottle_lava")
        .Glass("#FF7A3A", "#7A1008", 2.8f, 0.4f)
        .WithFill(F::Marble, "#FFC040", 0.7f, 0, 34, M::Dot, "#FF3A10", 3)
        .WithInk("#1E0400")
        .WithWall(W::Gradient, "#FF6A20", "#6A0A04", 13, 2.5f, 0.5f, 22)
        .WithRim(R::Thick, "#FFD080", "#FF6A2A", "#7A1A06", false, 0, 16)
        .WithPreview({Red, Orange, Yellow});
    // The galaxy fill passes a size, 55, and spacing 0; the marble fills do the reverse and pass
    // size 0 with a spacing.
    Look(c, "bottle_galaxy")
        .Glass("#5A3AB0", "#120A3A", 3, 0.3f)
        .WithFill(F::Galaxy, "#FF8AE0", 0.75f, 55, 0, M::Dot, "#5AC8FF", 7)
        .WithInk("#06031A")
        .WithWall(W::Gradient, "#8A6AF0", "#2A1A7A", 12, 2, 0.6f, 22)
        .WithRim(R::Pill, "#E6DCFF", "#A08AF0", "#4A3AA0", false, 0, 16)
        .WithOrnament(M::Star, 28, -46, 24, "#FFF2B0", -10, false, true, 4, 1, 1, 0)
        .WithPreview({Purple, Blue, Pink});
    // Frost and fill write different fields, so both apply: frost 0.5 and petals at alpha 0.55.
    Look(c, "bottle_sakura")
        .Glass("#FFF0F4", "#FFC8DA", 1.6f, 1)
        .WithFrost(0.5f)
        .WithFill(F::Motifs, "#FF9ABE", 0.55f, 16, 30, M::Petal, none, 0)
        .WithInk("#5A1A30")
        .WithWall(W::Gradient, "#FFC4D8", "#E07898", 12, 2, 0.6f, 22)
        .WithRim(R::Scallop, "#FFFFFF", "#FFE2EC", "#F0A4BE", false, 0, 16)
        .WithOrnament(M::Flower, 44, -32, 30, "#FFB4CE", -20, true, true, 4, 1, 1, 0)
        .WithPreview({Pink, White, Red});
    // The double collar takes #FFD83A and #2A5AC0, and its absent accent falls back to #FFD83A.
    Look(c, "bottle_mosaic")
        .Glass("#E0F0FF", "#A8D0F0", 1.8f, 1)
        .WithFill(F::MotifBands, "#2F7BFF", 0.6f, 24, 34, M::GirihStar, none, 0)
        .WithInk("#0A1E4A")
        .WithWall(W::Flat, "#2A5AC0", none, 12, 2, 0.4f, 22)
        .WithRim(R::Double, "#FFFFFF", "#FFD83A", "#C08A10", false, 0, 16)
        .WithCollar(K::Double, "#FFD83A", "#2A5AC0", none, false, 24, 20)
        .WithPreview({Blue, Yellow, Red});
    // The crown rim, 18 high, and the crown ornament of size 40 are set apart from each other;
    // resizing one leaves the other as it is.
    Look(c, "bottle_royal")
        .Glass("#6A5AE0", "#1A1060", 2.6f, 0.5f)
        .WithInk("#08042A")
        .WithWall(W::Metal, "#FFEAA0", "#B08A28", 13, 2.5f, 1, 22)
        .WithRim(R::Crown, "#FFF4C8", "#F0C850", "#9A7018", true, 0, 18)
        .WithBase(B::Stand, "#F0C850", "#9A7018", true, 40)
        .WithOrnament(M::Crown, 0, -48, 40, "#FFD040", 0, false, true, 4, 1, 1, 0)
        .WithPreview({Purple, Blue, Yellow});
    // WithWall has no default for its first colour, so the rainbow style passes one too. With none
    // as the second, WallA and WallB both hold #FF3B47.
    Look(c, "bottle_rainbow")
        .Glass("#FFFFFF", "#F0F4FF", 1.5f, 1)
        .WithIridescence(0.4f)
        .WithInk("#2A1A4A")
        .WithWall(W::Rainbow, "#FF3B47", none, 13, 2, 0.5f, 22)
        .WithRim(R::Pill, "#FFFFFF", "#F0E8FF", "#C0B0F0", false, 0, 16)
        .WithOrnament(M::Cloud, -28, -44, 30, "#FFFFFF", 0, false, true, 4, 1, 1, 0)
        .WithPreview({Red, Yellow, Blue});
    // Glass strengths passed in this catalog run from 1.4, as here, to 3.2, so whatever reads the
    // glass alpha cannot take 1 as its upper end.
    Look(c, "bottle_crystal")
        .Glass("#F4FCFF", "#D0ECFF", 1.4f, 1)
        .WithIridescence(0.25f)
        .WithInk("#1A3050")
        .WithWall(W::Gradient, "#FFFFFF", "#A8D8F4", 11, 1.5f, 1.2f, 22)
        .WithShine(1.4f, 1.3f, 1.3f, "#FFFFFF")
        .WithRim(R::Thick, "#FFFFFF", "#E8F6FF", "#A8D0EC", false, 0, 16)
        .WithOrnament(M::Gem, 0, -44, 34, "#C8F0FF", 0, false, true, 3, 1, 1, 0)
        .WithPreview({Cyan, Purple, White});
    // The studs get an accent of their own, so CollarC is #FFE0A0 and not the fallback #E0A860.
    Look(c, "bottle_bronze")
        .Glass("#F0C890", "#A8703A", 2, 1)
        .WithInk("#301806")
        .WithWall(W::Metal, "#F0C080", "#7A4A18", 14, 2.5f, 0.9f, 22)
        .WithRim(R::Thick, "#FFE0B0", "#C88A44", "#6A3E12", true, 0, 16)
        .WithCollar(K::Studs, "#E0A860", "#6A3E12", "#FFE0A0", true, 24, 20)
        .WithBase(B::Cup, "#D09A58", "#6A3E12", true, 38)
        .WithPreview({Brown, Orange, Yellow});
    // Two periods that do not depend on each other: the wall stripes repeat at 26, the waves in
    // the glass at 30.
    Look(c, "bottle_wave")
        .Glass("#C8F4FF", "#2A9AD0", 2, 1)
        .WithFill(F::Waves, "#FFFFFF", 0.6f, 12, 30, M::Dot, none, 0)
        .WithInk("#04304A")
        .WithWall(W::Stripes, "#3AB8E8", "#E6FAFF", 12, 2, 0.5f, 26)
        .WithRim(R::Pill, "#FFFFFF", "#CCF0FF", "#6AC0E8", false, 0, 16)
        .WithOrnament(M::Fish, 30, -60, 30, "#FF8A1F", 0, false, true, 4, 1, 1, 0)
        .WithPreview({Blue, Teal, Cyan});
    // The neon wall style does not raise the glow by itself: GlowAlpha starts at 0, so a look with
    // this style also needs WithGlow. The wall colour is repeated there with width 8, alpha 0.55
    // and inner glow 0.4, and the two colours must be changed together to keep them equal. The
    // neon walls pass bevel 0.
    Look(c, "bottle_neon_blue")
        .Glass("#2A3A6A", "#0A0E24", 2.4f, 0.4f)
        .WithInk("#02040E")
        .WithWall(W::Neon, "#22D3EE", none, 12, 2, 0, 22)
        .WithGlow("#22D3EE", 8, 0.55f, 0.4f)
        .WithRim(R::Pill, "#CFFAFF", "#40E0F8", "#1080A8", false, 0, 16)
        .WithOrnament(M::Note, 24, -44, 30, "#40E8FF", -10, false, true, 4, 1, 1, 0)
        .WithPreview({Cyan, Blue, Purple});
    Look(c, "bottle_marble")
        .Glass("#F4F4F4", "#C8CCD2", 1.8f, 1)
        .WithFill(F::Marble, "#6A7280", 0.6f, 0, 38, M::Dot, "#B8C0CA", 11)
        .WithInk("#1E2228")
        .WithWall(W::Flat, "#8A929E", none, 12, 2, 0.6f, 22)
        .WithRim(R::Double, "#FFFFFF", "#D8DCE2", "#8A929E", false, 0, 16)
        .WithBase(B::Cup, "#D8DCE2", "#6A7280", false, 36)
        .WithPreview({Gray, White, Teal});
    // The leaf has fromTop false and y 30, so it is placed up from the bottom edge, while the
    // flower at y -40 hangs from the top.
    Look(c, "bottle_garden")
        .Glass("#E6FFE0", "#A8E89A", 1.6f, 1)
        .WithFill(F::Motifs, "#4AB84A", 0.5f, 18, 30, M::Leaf, none, 0)
        .WithInk("#123A10")
        .WithWall(W::Gradient, "#8AE07A", "#3A9A3A", 12, 2, 0.6f, 22)
        .WithRim(R::Scallop, "#FFFFFF", "#E0FFD8", "#8AD080", false, 0, 16)
        .WithBase(B::Cup, "#B07A4A", "#6A4420", false, 40)
        .WithOrnament(M::Flower, 36, -40, 30, "#FF8AC0", -10, true, true, 4, 1, 1, 0)
        .WithOrnament(M::Leaf, -30, 30, 26, "#3A9A3A", 10, false, false, 4, 1, 1, 0)
        .WithPreview({Green, Lime, Pink});
    // The first look in the list with animation. WithShimmer makes the effects record and
    // WithSparkles adds to the same one. Four glints share two colours by index modulo 2: glints 0
    // and 2 are #FFFFFF, 1 and 3 are #FFE89A.
    Look(c, "bottle_starlight")
        .Glass("#4A5AB8", "#101640", 2.6f, 0.4f)
        .WithFill(F::Motifs, "#FFF0A0", 0.7f, 12, 26, M::Star, none, 0)
        .WithInk("#04061E")
        .WithWall(W::Gradient, "#8A9AF0", "#2A347A", 12, 2, 0.7f, 22)
        .WithRim(R::Pill, "#FFFFFF", "#C8D0FF", "#5A66B8", false, 0, 16)
        .WithOrnament(M::Star, 0, -44, 36, "#FFE070", 0, false, true, 4, 1, 1, 0)
        .WithShimmer(0.4f, "#E0E6FF", 3.4f, 0)
        .WithSparkles(4, {"#FFFFFF", "#FFE89A"})
        .WithPreview({Blue, Yellow, White});
    // Sweep and halo without glints, so Sparkles stays 0. The halo's peak alpha is 0.35 and a
    // quarter of it breathes, 0.35 times 0.25 or 0.0875. The crown gems and the gem ornament have
    // separate colours.
    Look(c, "bottle_ruby")
        .Glass("#FF5A6A", "#7A0614", 2.6f, 0.5f)
        .WithInk("#22020A")
        .WithWall(W::Metal, "#FFE6A0", "#A8801E", 13, 2.5f, 1, 22)
        .WithRim(R::Crown, "#FFF2C0", "#F0C04A", "#9A6A14", true, 0, 16)
        .WithCrownGems("#FF2A48")
        .WithOrnament(M::Gem, 0, -46, 34, "#FF3A58", 0, false, true, 4, 1, 1, 0)
        .WithShimmer(0.45f, "#FFD0D8", 3.4f, 0)
        .WithHalo("#FF3A58", 0.35f, 0.25f)
        .WithPreview({Red, Pink, Orange});
    // Has an effects record but no sweep: WithShimmer is not called, so Shimmer stays 0. A reader
    // has to test each strength, not just whether Fx is present.
    Look(c, "bottle_arctic")
        .Glass("#F4FCFF", "#A8DCF8", 1.6f, 1)
        .WithFrost(0.7f)
        .WithFill(F::Motifs, "#FFFFFF", 0.6f, 18, 32, M::Snowflake, none, 0)
        .WithInk("#0A3050")
        .WithWall(W::Gradient, "#E0F6FF", "#6AB8E8", 12, 2, 1, 22)
        .WithRim(R::Thick, "#FFFFFF", "#DDF4FF", "#8AC8EE", false, 0, 16)
        .WithSparkles(4, {"#FFFFFF", "#BFEFFF"})
        .WithHalo("#BFEFFF", 0.3f, 0.3f)
        .WithPreview({Cyan, White, Blue});
    Look(c, "bottle_dune")
        .Glass("#FFE8C0", "#D8A060", 1.9f, 1)
        .WithDust(0.12f, "#FFF4D8")
        .WithFill(F::Waves, "#C08040", 0.5f, 8, 24, M::Dot, none, 0)
        .WithInk("#3E2206")
        .WithWall(W::Gradient, "#F0C88A", "#A86E30", 12, 2, 0.6f, 22)
        .WithRim(R::Pill, "#FFF6E0", "#F0D4A0", "#B8884A", false, 0, 16)
        .WithBase(B::Cup, "#D8A060", "#7A4E1E", false, 36)
        .WithPreview({Brown, Orange, Yellow});
    // The lower flower is placed from the bottom with y 34 and passes shadow 0; the petal keeps
    // shadow 1.
    Look(c, "bottle_orchid")
        .Glass("#F8E0FF", "#C88AE8", 1.8f, 1)
        .WithFrost(0.5f)
        .WithInk("#3A0A4A")
        .WithWall(W::Gradient, "#E8B8FF", "#9A4AC8", 12, 2, 0.6f, 22)
        .WithRim(R::Scallop, "#FFFFFF", "#F4DCFF", "#B87AE0", false, 0, 16)
        .WithOrnament(M::Flower, 0, 34, 40, "#E070E0", 0, false, false, 4, 1, 0, 0)
        .WithOrnament(M::Petal, 40, -36, 24, "#C060E0", -25, true, true, 4, 1, 1, 0)
        .WithPreview({Purple, Pink, White});
    // Strength 3.2 and dark side 0.3 are the ends of the ranges the catalog uses, which makes this
    // a good look for checking how the glass renders at its heaviest.
    Look(c, "bottle_obsidian")
        .Glass("#3A3440", "#08060C", 3.2f, 0.3f)
        .WithInk("#000000")
        .WithWall(W::Metal, "#8A8296", "#1E1A24", 14, 2.5f, 1.1f, 22)
        .WithShine(1.2f, 1.3f, 1.1f, "#E0D8FF")
        .WithRim(R::Thick, "#C8C0D8", "#5A5268", "#14101A", true, 0, 16)
        .WithOrnament(M::Triangle, 0, -46, 28, "#A45CFF", 0, false, true, 3, 1, 1, 0)
        .WithPreview({Purple, Gray, Red});
    // The sweep takes 4 seconds and a hue of 0.18, where most looks pass 3.4 and 0. Three glints
    // over two colours: 0 and 2 take #B8FFE0, 1 takes #D8C0FF.
    Look(c, "bottle_aurora")
        .Glass("#B8FFE0", "#5A3AB0", 2.2f, 1)
        .WithIridescence(0.45f)
        .WithInk("#0A1A2A")
        .WithWall(W::Gradient, "#7AF0C0", "#8A5AE0", 12, 2, 0.7f, 22)
        .WithRim(R::Pill, "#FFFFFF", "#C8FFE8", "#7A6AD0", false, 0, 16)
        .WithShimmer(0.5f, "#C8FFE8", 4, 0.18f)
        .WithSparkles(3, {"#B8FFE0", "#D8C0FF"})
        .WithPreview({Green, Cyan, Purple});
    // Five glints over four colours: glint 4 wraps to index 0 and repeats #FF3B47. Sweep and halo
    // strengths stay 0.
    Look(c, "bottle_carnival")
        .Glass("#FFF6E0", "#FFD8A0", 1.7f, 1)
        .WithFill(F::Motifs, "#FF5FB2", 0.6f, 16, 28, M::Confetti, none, 0)
        .WithInk("#3A1030")
        .WithWall(W::Stripes, "#FF3B47", "#FFD83A", 13, 2.5f, 0.5f, 26)
        .WithRim(R::Beads, "#FFFFFF", "#FFFFFF", "#FFFFFF", false, 0, 16)
        .WithRainbowBeads()
        .WithOrnament(M::Balloon, 34, -46, 32, "#2F7BFF", -15, true, true, 4, 1, 1, 0)
        .WithSparkles(5, {"#FF3B47", "#FFD83A", "#2F7BFF", "#3DDC4A"})
        .WithPreview({Red, Yellow, Blue});
    // The first look in the list that sets all three effects. They write different fields of one
    // record, so their order does not matter.
    Look(c, "bottle_sapphire")
        .Glass("#5A8AFF", "#0A1E7A", 2.8f, 0.45f)
        .WithInk("#020A2A")
        .WithWall(W::Metal, "#FFFFFF", "#8A96B0", 13, 2.5f, 1, 22)
        .WithRim(R::Crown, "#FFFFFF", "#D0DAEA", "#7A86A0", true, 0, 17)
        .WithCrownGems("#3A7AFF")
        .WithOrnament(M::Gem, 0, -46, 34, "#4A8AFF", 0, false, true, 4, 1, 1, 0)
        .WithShimmer(0.45f, "#D8E4FF", 3.4f, 0)
        .WithSparkles(3, {"#FFFFFF"})
        .WithHalo("#3A7AFF", 0.35f, 0.25f)
        .WithPreview({Blue, Cyan, White});
    // Collar and base are separate groups with their own metal flags and colours. The collar has
    // no accent of its own, so CollarC is #F0F4F8.
    Look(c, "bottle_platinum")
        .Glass("#FAFCFF", "#D8DEE6", 1.6f, 1)
        .WithInk("#20262E")
        .WithWall(W::Metal, "#FFFFFF", "#9AA4B0", 14, 2, 1.2f, 22)
        .WithShine(1.4f, 1.3f, 1.3f, "#FFFFFF")
        .WithRim(R::Double, "#FFFFFF", "#E0E6EC", "#8A96A4", true, 0, 16)
        .WithCollar(K::Double, "#F0F4F8", "#8A96A4", none, true, 24, 20)
        .WithBase(B::Stand, "#E6ECF2", "#7A8694", true, 40)
        .WithShimmer(0.6f, "#FFFFFF", 3.4f, 0)
        .WithSparkles(3, {"#FFFFFF", "#E0F0FF"})
        .WithPreview({Gray, White, Cyan});
    // Dust without a fill: Fill is None when WithDust runs, so the tint #FFE08A lands in FillColor
    // and colours the specks. Adding a fill to this look would replace that colour.
    Look(c, "bottle_champion")
        .Glass("#FFE8A8", "#E0A840", 2, 1)
        .WithDust(0.15f, "#FFE08A")
        .WithInk("#3A1A00")
        .WithWall(W::Metal, "#FFF0B0", "#B07818", 14, 2.5f, 0, 22)
        .WithRim(R::Crown, "#FFF6C8", "#FFD040", "#B07818", true, 0, 18)
        .WithCrownGems("#FF3B5A")
        .WithCollar(K::Studs, "#FFE08A", "#B07818", "#FF4A5E", true, 24, 20)
        .WithBase(B::Stand, "#FFE08A", "#A86E14", true, 36)
        .WithOrnament(M::Leaf, 52, -30, 36, "#FFD040", -40, true, true, 4, 1, 1, 0)
        .WithOrnament(M::Star, 0, -25, 32, "#FFFFFF", 0, false, true, 4, 1, 1, 0)
        .WithShimmer(0.55f, "#FFF6D0", 3.4f, 0)
        .WithSparkles(5, {"#FFFFFF", "#FFE08A"})
        .WithHalo("#FFD040", 0.35f, 0.2f)
        .WithPreview({Yellow, Orange, Red});
}

// Appends its looks after the stage rewards, so the last one here ends the list. Each look in this
// section sets a shimmer and sparkles. The first three set no halo and keep Glow at 0; the others
// use all three effects.
void BottleLooks::Premium(Catalog& c) {
    // Glow and halo are different groups: WithGlow fills the wall's glow fields on the look
    // itself, WithHalo the animated record. This look has just the first.
    Look(c, "bottle_neon_pink")
        .Glass("#4A1A4A", "#14041A", 2.6f, 0.4f)
        .WithInk("#0A020E")
        .WithWall(W::Neon, "#FF5FB2", none, 12, 2, 0, 22)
        .WithGlow("#FF6ABA", 8, 0.6f, 0.45f)
        .WithRim(R::Pill, "#FFD8EE", "#FF70C0", "#A0206A", false, 0, 16)
        .WithOrnament(M::Heart, 0, -46, 32, "#FF6ABA", 0, false, true, 4, 1, 1, 0)
        .WithShimmer(0.4f, "#FFC0E4", 3.4f, 0)
        .WithSparkles(3, {"#FF9AD0", "#FFFFFF"})
        .WithPreview({Pink, Purple, Cyan});
    // The stripes in the glass and on the wall both repeat at 30, but these are two numbers, the
    // spacing in WithFill and the last argument of WithWall. Change both to keep them in step.
    Look(c, "bottle_candy_cane")
        .Glass("#FFFFFF", "#FFE6E6", 1.6f, 1)
        .WithFill(F::Stripes, "#E8202E", 0.5f, 10, 30, M::Dot, none, 0)
        .WithInk("#4A0608")
        .WithWall(W::Stripes, "#E8202E", "#FFFFFF", 14, 2.5f, 0.6f, 30)
        .WithRim(R::Thick, "#FFFFFF", "#FFD0D4", "#E8202E", false, 0, 16)
        .WithOrnament(M::Candy, 36, -44, 28, "#3DDC4A", -20, true, true, 4, 1, 1, 0)
        .WithShimmer(0.45f, "#FFFFFF", 3.4f, 0)
        .WithSparkles(3, {"#FFFFFF", "#FFD0D4"})
        .WithPreview({Red, White, Green});
    // Two glints with one colour: any index modulo 1 is 0, so both are white. The heart near the
    // bottom uses fromTop false, y 30 and shadow 0.
    Look(c, "bottle_bubble_tea")
        .Glass("#F4E0C8", "#B88A5A", 1.8f, 1)
        .WithFill(F::Bubbles, "#3A2010", 0.7f, 16, 28, M::Dot, none, 0)
        .WithInk("#2A1606")
        .WithWall(W::Flat, "#A87A4A", none, 12, 2, 0.5f, 22)
        .WithRim(R::Thick, "#FFFFFF", "#FFD0E4", "#E07AA8", false, 0, 16)
        .WithCollar(K::Band, "#FF9AC8", "#E07AA8", none, false, 24, 20)
        .WithBase(B::Cup, "#E8C8A0", "#8A6038", false, 38)
        .WithOrnament(M::Heart, 0, 30, 28, "#FF9AC8", 0, false, false, 4, 1, 0, 0)
        .WithShimmer(0.3f, "#FFF0E0", 3.4f, 0)
        .WithSparkles(2, {"#FFFFFF"})
        .WithPreview({Brown, White, Pink});
    // Frost 0.75 and front frost 0.45 are the highest values the catalog gives either field. The
    // centred snowflake is added second and has the thinner outline, 3 against 4.
    Look(c, "bottle_frost_queen")
        .Glass("#F4FCFF", "#B0D8FF", 1.7f, 1)
        .WithFrost(0.75f)
        .WithInk("#102A5A")
        .WithWall(W::Metal, "#FFFFFF", "#8AB0E0", 13, 2, 1.1f, 22)
        .WithFrontFrost(0.45f)
        .WithRim(R::Crown, "#FFFFFF", "#D8ECFF", "#7A9ED8", true, 0, 19)
        .WithCrownGems("#8AD8FF")
        .WithOrnament(M::Snowflake, 40, -42, 30, "#FFFFFF", -15, true, true, 4, 1, 1, 0)
        .WithOrnament(M::Snowflake, 0, -70, 22, "#DDF4FF", 0, false, true, 3, 1, 1, 0)
        .WithShimmer(0.5f, "#E8F6FF", 3.4f, 0)
        .WithSparkles(5, {"#FFFFFF", "#BFEFFF"})
        .WithHalo("#BFEFFF", 0.35f, 0.3f)
        .WithPreview({Cyan, White, Purple});
    // The white flower is a second ornament drawn after the mirrored one, not a variant of it. The
    // halo breathes by 0.3 times 0.25, or 0.075.
    Look(c, "bottle_sakura_bloom")
        .Glass("#FFF4F8", "#FFB8D0", 1.7f, 1)
        .WithFill(F::MotifBands, "#FF8AB4", 0.55f, 18, 30, M::Petal, none, 0)
        .WithInk("#5A1030")
        .WithWall(W::Gradient, "#FFD0E0", "#E06A90", 13, 2, 0.8f, 22)
        .WithRim(R::Scallop, "#FFFFFF", "#FFE4EE", "#F098B8", false, 0, 16)
        .WithCollar(K::Rope, "#FFC0D6", "#C05078", none, false, 24, 20)
        .WithOrnament(M::Flower, 46, -34, 32, "#FFB0CC", -20, true, true, 4, 1, 1, 0)
        .WithOrnament(M::Flower, 0, -66, 24, "#FFFFFF", 0, false, true, 4, 1, 1, 0)
        .WithShimmer(0.45f, "#FFE4EE", 3.4f, 0)
        .WithSparkles(4, {"#FFFFFF", "#FFC0D6"})
        .WithHalo("#FFB0CC", 0.3f, 0.25f)
        .WithPreview({Pink, White, Red});
    // Six glints over three colours give two of each: 0 and 3 are #FFFFFF, 1 and 4 #FFB0F0, 2 and
    // 5 #A0E8FF.
    Look(c, "bottle_galaxy_deluxe")
        .Glass("#6A4AD0", "#0A0628", 3, 0.3f)
        .WithFill(F::Galaxy, "#FF7AE0", 0.8f, 60, 0, M::Dot, "#4AD8FF", 13)
        .WithInk("#04021A")
        .WithWall(W::Metal, "#E0D8FF", "#5A4AA0", 13, 2.5f, 1, 22)
        .WithRim(R::Double, "#FFFFFF", "#C8B8FF", "#5A4AA0", true, 0, 16)
        .WithOrnament(M::Star, 40, -40, 26, "#FFF2B0", -10, true, true, 4, 1, 1, 0)
        .WithOrnament(M::Moon, 0, -70, 24, "#FFE89A", 0, false, true, 4, 1, 1, 0)
        .WithShimmer(0.5f, "#E0D0FF", 3.4f, 0)
        .WithSparkles(6, {"#FFFFFF", "#FFB0F0", "#A0E8FF"})
        .WithHalo("#8A5AFF", 0.4f, 0.35f)
        .WithPreview({Purple, Blue, Cyan});
    // Carries both the wall glow and the animated halo, in slightly different oranges. The halo
    // breathes by 0.45 times 0.45, about 0.2 of alpha, the widest swing in the catalog. The drop
    // passes a rotation of 180.
    Look(c, "bottle_lava_core")
        .Glass("#FFB03A", "#A8200A", 3, 0.3f)
        .WithFill(F::Marble, "#FFE08A", 0.85f, 0, 30, M::Dot, "#FF4A10", 9)
        .WithInk("#140300")
        .WithWall(W::Neon, "#FF5A10", none, 13, 2.5f, 0, 22)
        .WithGlow("#FF6A1E", 9, 0.6f, 0.45f)
        .WithRim(R::Crown, "#FFD08A", "#FF7A2A", "#6A1A04", false, 0, 16)
        .WithCrownGems("#FFE04A")
        .WithOrnament(M::Drop, 0, -24, 30, "#FFB03A", 180, false, true, 4, 1, 1, 0)
        .WithShimmer(0.35f, "#FFD08A", 3.4f, 0)
        .WithSparkles(5, {"#FFD04A", "#FF8A3D"})
        .WithHalo("#FF5A10", 0.45f, 0.45f)
        .WithPreview({Orange, Red, Yellow});
    // Bubble and fish stand on opposite sides, x -30 and x 30, as two separate entries with the
    // mirror flag off, so moving one does not move the other.
    Look(c, "bottle_ocean_pearl")
        .Glass("#C8F0FF", "#1A6AB0", 2.2f, 1)
        .WithIridescence(0.3f)
        .WithFill(F::Waves, "#FFFFFF", 0.55f, 10, 26, M::Dot, none, 0)
        .WithInk("#042440")
        .WithWall(W::Gradient, "#E0F8FF", "#2A80C0", 13, 2, 0.8f, 22)
        .WithRim(R::Beads, "#FFFFFF", "#F0F4FA", "#C8D4E4", false, 0, 16)
        .WithOrnament(M::Bubble, -30, -50, 30, "#FFF8FC", 0, false, true, 4, 1, 1, 0)
        .WithOrnament(M::Fish, 30, -80, 24, "#FF8A1F", 0, false, true, 4, 1, 1, 0)
        .WithShimmer(0.45f, "#E8F8FF", 3.4f, 0)
        .WithSparkles(4, {"#FFFFFF", "#D8F4FF"})
        .WithHalo("#8AD8FF", 0.3f, 0.25f)
        .WithPreview({Blue, Teal, White});
    // The collar is 24 high where the other collars pass 20, and it names an accent, #F0C080, so
    // the fallback is not used.
    Look(c, "bottle_steampunk")
        .Glass("#E8C89A", "#7A5430", 2.2f, 0.6f)
        .WithInk("#1E1006")
        .WithWall(W::Metal, "#F0B070", "#6A3A14", 15, 2.5f, 1.2f, 22)
        .WithRim(R::Thick, "#FFE0B0", "#C88040", "#5A3010", true, 0, 16)
        .WithCollar(K::Rope, "#C89A5A", "#5A3A18", "#F0C080", true, 24, 24)
        .WithBase(B::Stand, "#C88040", "#4A2A0E", true, 44)
        .WithOrnament(M::Hexagon, 36, -50, 26, "#D8A060", 0, true, true, 4, 1, 1, 0)
        .WithOrnament(M::Plus, 0, -50, 20, "#F0C080", 0, false, true, 3, 1, 1, 0)
        .WithShimmer(0.3f, "#FFE0B0", 3.4f, 0)
        .WithSparkles(2, {"#FFD08A"})
        .WithHalo("#F0A050", 0.3f, 0.2f)
        .WithPreview({Brown, Orange, Gray});
    // Four glints and four colours, so each colour appears once. The sweep period of 3 seconds is
    // the shortest in the catalog. The rainbow wall passes white, which lands in both wall
    // colours.
    Look(c, "bottle_rainbow_prism")
        .Glass("#FFFFFF", "#F4F0FF", 1.6f, 1)
        .WithIridescence(0.5f)
        .WithInk("#1E1440")
        .WithWall(W::Rainbow, "#FFFFFF", none, 14, 2, 0.8f, 22)
        .WithRim(R::Beads, "#FFFFFF", "#FFFFFF", "#FFFFFF", false, 0, 16)
        .WithRainbowBeads()
        .WithOrnament(M::Gem, 0, -46, 32, "#FFFFFF", 0, false, true, 4, 1, 1, 0)
        .WithShimmer(0.6f, "#FFFFFF", 3, 0)
        .WithSparkles(4, {"#FF3B47", "#FFD83A", "#3DDC4A", "#2F7BFF"})
        .WithHalo("#E0D0FF", 0.35f, 0.3f)
        .WithPreview({Red, Green, Blue});
    // The double collar mixes #E8C050 with #C0202E, and its accent falls back to the first.
    // WithCrownGems is not called, so this crown has no gems.
    Look(c, "bottle_jade_dynasty")
        .Glass("#8AE8B8", "#0E6A44", 2.6f, 0.5f)
        .WithFill(F::Marble, "#E8FFF2", 0.6f, 0, 36, M::Dot, "#2A9A6A", 15)
        .WithInk("#04200E")
        .WithWall(W::Metal, "#FFE8A0", "#A87A20", 14, 2.5f, 1, 22)
        .WithRim(R::Crown, "#FFF2C0", "#E8C050", "#8A6414", true, 0, 18)
        .WithCollar(K::Double, "#E8C050", "#C0202E", none, true, 24, 20)
        .WithOrnament(M::Lantern, 0, -60, 34, "#E8283A", 0, false, true, 4, 1, 1, 0)
        .WithShimmer(0.4f, "#E8FFF2", 3.4f, 0)
        .WithSparkles(3, {"#FFE8A0", "#FFFFFF"})
        .WithHalo("#4AD89A", 0.35f, 0.25f)
        .WithPreview({Green, Teal, Yellow});
    // No fill is set, so the dust tint #FFF6D0 stays in FillColor, as in the champion look. There
    // are no ornaments either, and the list stays empty.
    Look(c, "bottle_gold")
        .Glass("#FFF0B8", "#E0A020", 2.2f, 1)
        .WithDust(0.2f, "#FFF6D0")
        .WithInk("#3A2000")
        .WithWall(W::Metal, "#FFF4C0", "#A87010", 15, 2.5f, 1.2f, 22)
        .WithShine(1.3f, 1.2f, 1.3f, "#FFFBE8")
        .WithRim(R::Thick, "#FFF8D8", "#FFD040", "#A87010", true, 0, 16)
        .WithCollar(K::Band, "#FFE070", "#A87010", none, true, 24, 20)
        .WithBase(B::Stand, "#FFE070", "#A06A0C", true, 42)
        .WithShimmer(0.65f, "#FFF8D8", 3.4f, 0)
        .WithSparkles(5, {"#FFFFFF", "#FFE070"})
        .WithHalo("#FFD040", 0.4f, 0.3f)
        .WithPreview({Yellow, Orange, White});
    // The paisley's ink mix is 0.4; the other ornaments in the catalog pass 0. Four glints over
    // three colours: glint 3 wraps to #FFE08A.
    Look(c, "bottle_persian_gold")
        .Glass("#3ACFC0", "#0A5A6A", 2.6f, 0.5f)
        .WithFill(F::MotifBands, "#FFE08A", 0.6f, 26, 34, M::GirihStar, none, 0)
        .WithInk("#041E22")
        .WithWall(W::Metal, "#FFEEB0", "#B08420", 14, 2.5f, 1, 22)
        .WithRim(R::Crown, "#FFF4C8", "#F0C850", "#9A6E14", true, 0, 20)
        .WithCrownGems("#22D3EE")
        .WithCollar(K::Studs, "#F0C850", "#9A6E14", "#22D3EE", true, 24, 20)
        .WithOrnament(M::Paisley, 40, -50, 34, "#FFD050", -30, true, true, 4, 1, 1, 0.4f)
        .WithShimmer(0.5f, "#FFF0C0", 3.4f, 0)
        .WithSparkles(4, {"#FFE08A", "#FFFFFF", "#22D3EE"})
        .WithHalo("#FFD050", 0.35f, 0.25f)
        .WithPreview({Yellow, Teal, Red});
    // At size 50 the centred heart is the largest ornament in the catalog. The small hearts at x
    // 44 come after it and so are drawn over it if they touch.
    Look(c, "bottle_crystal_heart")
        .Glass("#FFF0F6", "#FFB0CC", 1.6f, 1)
        .WithIridescence(0.35f)
        .WithInk("#4A0A24")
        .WithWall(W::Gradient, "#FFFFFF", "#F080A8", 12, 1.5f, 1.2f, 22)
        .WithShine(1.4f, 1.3f, 1.4f, "#FFFFFF")
        .WithRim(R::Thick, "#FFFFFF", "#FFE0EC", "#F0A0C0", false, 0, 16)
        .WithOrnament(M::Heart, 0, -56, 50, "#FF4A8A", 0, false, true, 4, 1, 1, 0)
        .WithOrnament(M::Heart, 44, -28, 20, "#FFB0CC", 15, true, true, 3, 1, 1, 0)
        .WithShimmer(0.55f, "#FFE6F0", 3.4f, 0)
        .WithSparkles(4, {"#FFFFFF", "#FFC0D8"})
        .WithHalo("#FF70A8", 0.35f, 0.35f)
        .WithPreview({Pink, Red, White});
    // The shine values 1.5, 1.4 and 1.5 and the shimmer of 0.7 are the highest in the catalog. The
    // builders store them unclamped, so the limits are whatever the drawing side can show.
    Look(c, "bottle_diamond")
        .Glass("#FFFFFF", "#E0F4FF", 1.4f, 1)
        .WithIridescence(0.4f)
        .WithInk("#14283E")
        .WithWall(W::Metal, "#FFFFFF", "#A0B8D0", 13, 2, 1.2f, 22)
        .WithShine(1.5f, 1.4f, 1.5f, "#FFFFFF")
        .WithRim(R::Crown, "#FFFFFF", "#E8F4FF", "#A0B8D0", true, 0, 18)
        .WithCrownGems("#BFF4FF")
        .WithOrnament(M::Gem, 0, -50, 44, "#E8FAFF", 0, false, true, 4, 1, 1, 0)
        .WithOrnament(M::Sparkle, 40, -26, 22, "#FFFFFF", 0, true, true, 3, 1, 1, 0)
        .WithShimmer(0.7f, "#FFFFFF", 3.2f, 0)
        .WithSparkles(6, {"#FFFFFF", "#CFF6FF"})
        .WithHalo("#CFF6FF", 0.35f, 0.3f)
        .WithPreview({White, Cyan, Blue});
    // This crown rim and the lava core's pass metal false; the other crown rims pass true. Five
    // glints over three colours: 3 and 4 reuse #FFE070 and #FF8A1F.
    Look(c, "bottle_phoenix")
        .Glass("#FFD060", "#C02A0A", 2.6f, 0.6f)
        .WithInk("#200400")
        .WithWall(W::Neon, "#FF8A1F", none, 13, 2.5f, 0, 22)
        .WithGlow("#FF9A2A", 8, 0.55f, 0.4f)
        .WithRim(R::Crown, "#FFF0A0", "#FFA030", "#8A2A06", false, 0, 19)
        .WithCrownGems("#FFE04A")
        .WithOrnament(M::Feather, 40, -46, 40, "#FFB030", -50, true, true, 4, 1, 1, 0)
        .WithOrnament(M::Drop, 0, -70, 24, "#FFE070", 0, false, true, 4, 1, 1, 0)
        .WithShimmer(0.5f, "#FFE0A0", 3.4f, 0)
        .WithSparkles(5, {"#FFE070", "#FF8A1F", "#FFFFFF"})
        .WithHalo("#FF7A1A", 0.45f, 0.4f)
        .WithPreview({Orange, Red, Yellow});
    // The red of the crown gems and of the gem ornament is written twice, as #FF3B47, so a change
    // of colour needs both edits. The halo breathes by 0.4 times 0.35, or 0.14.
    Look(c, "bottle_dragon")
        .Glass("#6AD06A", "#0A3A14", 2.8f, 0.4f)
        .WithFill(F::Motifs, "#B4F03C", 0.5f, 14, 22, M::Hexagon, none, 0)
        .WithInk("#021404")
        .WithWall(W::Metal, "#E0C880", "#5A4A18", 14, 2.5f, 1.1f, 22)
        .WithRim(R::Crown, "#F0E0A0", "#B89A40", "#4A3A10", true, 0, 20)
        .WithCrownGems("#FF3B47")
        .WithBase(B::Stand, "#B89A40", "#3A2E0A", true, 46)
        .WithOrnament(M::Gem, 0, -52, 34, "#FF3B47", 0, false, true, 4, 1, 1, 0)
        .WithOrnament(M::Feather, 42, -30, 30, "#8AE05A", -55, true, true, 4, 1, 1, 0)
        .WithShimmer(0.45f, "#E8FFC0", 3.4f, 0)
        .WithSparkles(3, {"#FFE070", "#B4F03C"})
        .WithHalo("#5AE04A", 0.4f, 0.35f)
        .WithPreview({Green, Red, Yellow});
    // Shares nothing with bottle_aurora at run time: it is a full entry of its own, so a change
    // there has to be repeated here if both should follow. Its hue of 0.25 is the largest in the
    // catalog.
    Look(c, "bottle_aurora_deluxe")
        .Glass("#C0FFE8", "#4A2AA8", 2.4f, 1)
        .WithIridescence(0.5f)
        .WithFill(F::Waves, "#C8FFE8", 0.5f, 12, 30, M::Dot, none, 0)
        .WithInk("#080E24")
        .WithWall(W::Gradient, "#8AFFD0", "#9A6AF0", 13, 2, 0.9f, 22)
        .WithRim(R::Double, "#FFFFFF", "#C8FFE8", "#8A6AE0", false, 0, 16)
        .WithOrnament(M::Star, 36, -40, 22, "#FFFFFF", 0, true, true, 3, 1, 1, 0)
        .WithShimmer(0.6f, "#D0FFF0", 3.4f, 0.25f)
        .WithSparkles(5, {"#B8FFE0", "#D8C0FF", "#FFFFFF"})
        .WithHalo("#7AF0C0", 0.4f, 0.4f)
        .WithPreview({Green, Purple, Cyan});
    // Three places set gem-like colours on their own: crown gems #FF3B5A, collar accent #3A7AFF
    // and the gem ornament #FF3B5A. The base, 48 high, is the tallest in the catalog.
    Look(c, "bottle_royal_crown")
        .Glass("#8A5AE8", "#2A0A6A", 2.8f, 0.45f)
        .WithInk("#0E0420")
        .WithWall(W::Metal, "#FFF0B0", "#B08420", 15, 2.5f, 1.2f, 22)
        .WithRim(R::Crown, "#FFF6D0", "#FFD040", "#A07010", true, 0, 20)
        .WithCrownGems("#FF3B5A")
        .WithCollar(K::Studs, "#FFE080", "#A07010", "#3A7AFF", true, 24, 20)
        .WithBase(B::Stand, "#FFE080", "#A07010", true, 48)
        .WithOrnament(M::Crown, 0, -56, 46, "#FFD040", 0, false, true, 4, 1, 1, 0)
        .WithOrnament(M::Gem, 44, -30, 20, "#FF3B5A", 0, true, true, 3, 1, 1, 0)
        .WithShimmer(0.55f, "#FFF0C0", 3.4f, 0)
        .WithSparkles(5, {"#FFFFFF", "#FFE080", "#FF8AA0"})
        .WithHalo("#FFD040", 0.4f, 0.3f)
        .WithPreview({Purple, Yellow, Red});
    // Three ornaments are the most any look here has, well under the eight slots the renderer
    // sends. Six glints over four colours: 4 and 5 wrap to #FFFFFF and #FFE89A. The crown height
    // of 15 is the lowest used.
    Look(c, "bottle_celestial")
        .Glass("#3A5AD0", "#06082A", 3.2f, 0.3f)
        .WithFill(F::Galaxy, "#8AB0FF", 0.7f, 50, 0, M::Dot, "#E07AFF", 19)
        .WithInk("#02030E")
        .WithWall(W::Metal, "#E8ECFF", "#4A5AA0", 13, 2.5f, 1, 22)
        .WithRim(R::Crown, "#FFFFFF", "#C8D4FF", "#4A5AA0", true, 0, 15)
        .WithCrownGems("#FFE070")
        .WithOrnament(M::Moon, -26, -46, 34, "#FFE89A", 20, false, true, 4, 1, 1, 0)
        .WithOrnament(M::Star, 30, -70, 22, "#FFFFFF", 0, true, true, 3, 1, 1, 0)
        .WithOrnament(M::Sparkle, 0, -84, 24, "#FFF2B0", 0, false, true, 3, 1, 1, 0)
        .WithShimmer(0.5f, "#E0E8FF", 3.4f, 0)
        .WithSparkles(6, {"#FFFFFF", "#FFE89A", "#C0D0FF", "#F0C0FF"})
        .WithHalo("#6A8AFF", 0.4f, 0.35f)
        .WithPreview({Blue, Purple, Yellow});
}

}  // namespace Brimwell::View
