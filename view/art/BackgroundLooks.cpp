/*
 * Fills one catalogue of named background recipes on first use and answers lookups in it by id.
 * Look registers a new entry, and the calls chained after it then set that entry up in place.
 * Built runs the three groups of recipes once, in a fixed order, and then indexes the result by
 * id. All, Get and Has go through Built, while BuildCount reads the shared state without starting
 * a build. Nothing here alters the catalogue after that, so the references handed out hold until
 * the static catalogue is destroyed at program exit.
 */
#include "view/art/BackgroundLooks.h"

#include <map>
#include <memory>
#include <string>

namespace Brimwell::View {
namespace {

using S = Skyline;
using M = Motif;
using P = Prop;
using PM = ParticleMotion;

// The state shared by the builders and the lookups. Only owned holds the looks themselves; all and
// byId point into it, so an entry taken out of owned would have to leave the other two as well.
struct Catalog {
    // Each look has its own heap allocation, so growing this vector moves the unique_ptrs and not
    // the looks. If the looks were stored by value, a reallocation would leave the pointers in
    // all, and the reference a recipe is still chaining on, pointing at freed memory.
    std::vector<std::unique_ptr<BackgroundLook>> owned;
    // Keeps registration order: the eight looks of Originals take positions 0 to 7, the 45 of
    // StageRewards 8 to 52 and the 20 of Premium 53 to 72. An id registered twice would appear
    // here twice, although byId can hold it only once.
    std::vector<const BackgroundLook*> all;
    // The transparent comparator std::less<> lets find and contains take a std::string_view as it
    // is, without a temporary std::string. With the map's default comparator those lookups would
    // not compile, because a string_view does not convert to a string implicitly.
    std::map<std::string, const BackgroundLook*, std::less<>> byId;
    // Serves both as the guard that keeps the recipes from running again and as the number
    // BuildCount reports. It goes from 0 to 1 and is never reset.
    int builds = 0;
};

// The static is constructed on the first call, so it exists no matter which caller comes first.
// This accessor does not fill it. Look depends on that: it runs while Built is still filling the
// catalogue and only needs the containers.
Catalog& TheCatalog() {
    static Catalog catalog;
    return catalog;
}

// Registers the look before any of its settings are made and returns it by reference, so the
// chained calls change the catalogued object itself. That is why the recipes can drop the result
// of their chain. The entry is incomplete until its statement ends, which callers outside do not
// see, because Built returns only after every recipe has run.
BackgroundLook& Look(const char* id) {
    Catalog& c = TheCatalog();
    c.owned.push_back(std::make_unique<BackgroundLook>(id));
    // Takes the address from owned.back(), so this line must follow the push_back above. Both
    // vectors then grow in step, with all[i] pointing at the look held by owned[i].
    c.all.push_back(c.owned.back().get());
    return *c.owned.back();
}

// The recipe of the original eight: a glowing gradient, soft bokeh, the drops-and-bottles pattern and
// two rows of waves over the sky's bottom colour.
BackgroundLook& Classic(const char* id, int seed, const char* top, const char* mid, const char* low, const char* bottom,
                        const char* glow, const char* vignette, const char* waveBack, const char* waveFront,
                        const char* waveLine, const char* motif = "#FFFFFF", float motifTop = 0.12f,
                        float motifBottom = 0.05f) {
    // Three arguments are used twice. For bg_classic the seed 7 goes to both the bokeh and the
    // pattern, the motif colour tints both of them, and the bottom colour "#22176E" ends the sky
    // and is also the third wave colour. Changing one of these arguments therefore changes two
    // parts of the look. The remaining numbers are the same for all looks made here.
    return Look(id)
        .Sky(top, mid, low, bottom, 0.4f, 0.78f)
        .WithGlow(glow, 540, 1674, 918, 0.55f)
        .WithBokeh(motif, 9, seed, 70, 220, 0.1f, 360)
        .WithPattern(motif, motifTop, motifBottom, seed, {M::Drop, M::Bubble, M::Sparkle, M::TinyBottle})
        .WithWaves(waveBack, waveFront, bottom, waveLine, 336, 204, 1, 0.85f, 0.4f)
        .WithVignette(0.5f, 0.6f, 0.35f, vignette);
}

// Every look here goes through Classic, so a change to its fixed numbers reaches all eight. The
// nine colours after the seed are all plain const char*, so two of them in the wrong order still
// compile and only show up on screen. Check them against the parameter order: top, mid, low,
// bottom, glow, vignette, then the three wave colours.
void Originals() {
    // Stops after the nine colours and so takes Classic's defaults: a white motif with strengths
    // 0.12 and 0.05. The candy, toy, ocean and volcano looks do the same.
    Classic("bg_classic", 7, "#6C4FE8", "#4E38C8", "#33239A", "#22176E", "#C9B8FF", "#0B0726", "#2B1F86", "#1E1566",
            "#8C78FF");
    Classic("bg_candy", 11, "#F06BB5", "#D2489A", "#A92E7D", "#7A1C5E", "#FFC4E6", "#2A0620", "#8F2470", "#6E1757",
            "#FF9BD2");
    // Spells out "#FFFFFF" although it equals the default, because C++ cannot skip a defaulted
    // argument. It is there to reach the two values behind it, where 0.16 and 0.07 replace 0.12
    // and 0.05.
    Classic("bg_space", 23, "#2B3A8F", "#1E2A70", "#141C52", "#0B1033", "#9FB4FF", "#03051A", "#17215C", "#0F1644",
            "#6E86FF", "#FFFFFF", 0.16f, 0.07f);
    Classic("bg_toy", 41, "#F7A23A", "#E27F28", "#C25E1E", "#933F12", "#FFE3A3", "#3A1504", "#A94F18", "#823A0F",
            "#FFD27A");
    Classic("bg_ocean", 53, "#2FB0E0", "#1E8ACB", "#1466AA", "#0C4480", "#B8F1FF", "#031A33", "#0F5795", "#0A3F74",
            "#7FE3FF");
    Classic("bg_volcano", 71, "#E0553A", "#BC3A2A", "#8A2420", "#5A1414", "#FFC08A", "#1F0404", "#761E1A", "#561412",
            "#FF8A5C");
    // Classic returns the catalogued look and not a copy, so the extra WithParticles call still
    // lands on bg_neon. Its two particle colours repeat this look's own glow, "#FF4FD8", and wave
    // line, "#3CF2FF"; a recolour has to touch both places.
    Classic("bg_neon", 31, "#3B0F6B", "#2A0A55", "#1C0640", "#10032B", "#FF4FD8", "#06010F", "#25094F", "#18053A",
            "#3CF2FF", "#7CF7FF", 0.16f, 0.08f)
        .WithParticles(M::SoftDot, PM::Rise, 10, 30, 60, 15, 30, 0.2f, 0.45f, 30, 0, 0, 2400, {"#FF4FD8", "#3CF2FF"});
    // The particle colour repeats the motif colour "#A6FFE0" passed to Classic. The two zeros
    // after 18, 32 are shared by every Twinkle call in the catalogue, while Rise, Fall, Drift,
    // Wander and Shoot calls give non-zero numbers there.
    Classic("bg_cyber", 61, "#1F6B5A", "#164F45", "#0F3831", "#08241F", "#7CFFC9", "#02100C", "#0F3F36", "#0A2E27",
            "#39FFB0", "#A6FFE0", 0.14f, 0.06f)
        .WithParticles(M::Sparkle, PM::Twinkle, 12, 18, 32, 0, 0, 0.5f, 0.9f, 0, 0, 0, 2400, {"#A6FFE0"});
}

// Each statement builds one complete look from its own numbers, with no shared recipe behind it,
// so an edit stays within that look. The chains all begin with Sky, whose two closing fractions
// rise in every call, such as 0.42 then 0.8. A look added here moves every look of Premium one
// place up in All, for example bg_balloon_sky from 53 to 54, while lookups by id are unaffected.
void StageRewards() {
    // The fourth WithProps argument is an optional second Prop, and std::nullopt leaves it out.
    // Only bg_coral_reef and bg_sunken_palace name one. It cannot simply be dropped from the call,
    // since the numbers after it are positional.
    Look("bg_mint_breeze")
        .Sky("#BFF5E4", "#8FE3CC", "#5CC7AE", "#3A9F8C", 0.42f, 0.8f)
        .WithNoise(1, "#FFFFFF", "#E2FFF6", 1900, 260, 0.5f, 300, 90, 4)
        .WithSun("#FFFBE6", 820, 1990, 110, "#FFFFFF", 2.6f, 0.3f)
        .WithLayer(S::FarHills, 520, 380, "#7FD3BC", "#6CC2AB", 0.45f, 0.1f)
        .WithLayer(S::RollingHills, 180, 420, "#3FA98E", "#2C8A73", 0, 0.55f)
        .WithProps(P::Windmill, 520, 260, std::nullopt, 0.6f, 0.15f, 10, 5)
        .WithVignette(0.3f, 0.4f, 0.15f)
        .WithParticles(M::Leaf, PM::Drift, 8, 26, 40, 40, 80, 0.35f, 0.6f, 40, 60, 500, 1800, {"#E8FFF4", "#A6F0D4"});
    // Glow and sun share 540 as their first number, with 760 and 700 as the second, so shifting
    // one without the other pulls them apart. Unlike in Classic, the third wave colour, "#6E2A48",
    // is chosen separately from the sky's last colour, "#C75B68".
    Look("bg_peach_sunset")
        .Sky("#FFB38A", "#FF9577", "#F07A6E", "#C75B68", 0.45f, 0.78f)
        .WithNoise(1, "#FFE0C8", "#FF9F8A", 1850, 300, 0.45f, 320, 140, 8)
        .WithGlow("#FFD6A0", 540, 760, 900, 0.45f)
        .WithSun("#FFF1D6", 540, 700, 170, "#FFC890", 3.2f, 0.45f)
        .WithLayer(S::FarHills, 420, 300, "#D9707A", "#C9636F", 0.4f)
        .WithLayer(S::Hills, 300, 260, "#A8485E", "#93394F", 0.1f, 0.4f)
        .WithWaves("#B0506A", "#8E3A58", "#6E2A48", "#FFC8A8", 300, 170, 0.8f, 0.85f, 0.45f)
        .WithVignette(0.35f, 0.5f, 0.2f)
        .WithParticles(M::SoftDot, PM::Rise, 10, 14, 26, 15, 30, 0.2f, 0.45f, 30, 0, 200, 2000, {"#FFE6C8"});
    // WithParticles takes several of its numbers as pairs with the lower one first: 18 and 30, 30
    // and 60, 0.35 and 0.7, and the closing 0 and 2400. Every call in the catalogue keeps that
    // order. The 35 and 60 between them are not such a pair, as other calls pass 30 and 0 there.
    Look("bg_lavender_hills")
        .Sky("#CDB8F2", "#B49BE6", "#9A7FD6", "#7A5FB8", 0.4f, 0.76f)
        .WithNoise(1, "#F4EEFF", "#DCCDFF", 1950, 240, 0.4f, 280, 100, 12)
        .WithSun("#FFF4FA", 300, 2020, 100, "#F2DDFF", 3, 0.3f)
        .WithLayer(S::FarHills, 600, 320, "#A48BD8", "#9580CC", 0.4f, 0.3f)
        .WithLayer(S::RollingHills, 250, 360, "#7B5CB4", "#63479C", 0, 0.8f)
        .WithVignette(0.35f, 0.5f, 0.2f)
        .WithParticles(M::Petal, PM::Fall, 12, 18, 30, 30, 60, 0.35f, 0.7f, 35, 60, 0, 2400, {"#F3E6FF", "#E0C8FF"});
    // The Shoot calls of all looks share the numbers 14, 20, 700, 1000, 0.8, 1, 0, 0 and the
    // closing 2400. They differ only in the third argument, 2 or 3, in the 1400 or 1500 before the
    // 2400, and in colour. Apply a change of the common numbers to each of them if the looks are
    // to stay alike.
    Look("bg_starry_pines")
        .Sky("#0C1236", "#17205A", "#253179", "#33408E", 0.45f, 0.82f)
        .WithStars("#FFFFFF", 64, 0.5f, 8, 1, 900)
        .WithMoon("#F4F2E0", 280, 2050, 80, "#BFCBFF", 0.5f, 0.3f)
        .WithLayer(S::Mountains, 420, 520, "#1E2A62", "#18224F", 0.25f, 0.2f)
        .WithLayer(S::Pines, 60, 600, "#0C1230", "#080C22", 0, 0.6f)
        .WithVignette(0.45f, 0.5f, 0.3f)
        .WithParticles(M::Streak, PM::Shoot, 3, 14, 20, 700, 1000, 0.8f, 1, 0, 0, 1500, 2400, {"#FFFFFF", "#CFE0FF"})
        .WithParticles(M::Star, PM::Twinkle, 14, 12, 24, 0, 0, 0.5f, 0.9f, 0, 20, 1100, 2400, {"#FFF8DC"});
    // Glow and sun are both given 760, 1600, so move them together. The four Dunes layers step
    // down from 760 through 520 and 260 to 40 while their colours darken from "#F2A868" to
    // "#8A3E26"; a layer inserted between them should fit both sequences.
    Look("bg_desert_dunes")
        .Sky("#FFD08A", "#FFA866", "#E97E52", "#B85A45", 0.4f, 0.75f)
        .WithGlow("#FFE6B8", 760, 1600, 900, 0.35f)
        .WithSun("#FFF6D0", 760, 1600, 140, "#FFD08A", 3.5f, 0.4f)
        .WithLayer(S::Dunes, 760, 260, "#F2A868", "#E8955A", 0.35f)
        .WithLayer(S::Dunes, 520, 300, "#DB8550", "#C9703F", 0, 0.37f)
        .WithProps(P::Camel, 150, 300, std::nullopt, 0.55f, 0.1f, 6, 3)
        .WithLayer(S::Dunes, 260, 300, "#B8603A", "#9A4A2C", 0, 0.71f)
        .WithLayer(S::Dunes, 40, 280, "#8A3E26", "#6E3020", 0, 0.15f)
        .WithVignette(0.4f, 0.45f, 0.2f)
        .WithParticles(M::SoftDot, PM::Drift, 10, 8, 16, 20, 40, 0.2f, 0.45f, 20, 0, 400, 1400, {"#FFE6B8"});
    // Pines appears twice with different numbers, so a Skyline value may be reused within one
    // look. The nearer call adds 400 and 1.3, which the first leaves out, and WithVignette takes a
    // fourth argument, a colour, that several other looks omit.
    Look("bg_snowy_pines")
        .Sky("#9ABCE0", "#B4CCE6", "#C8D8EC", "#D8E2F0", 0.4f, 0.8f)
        .WithGlow("#FFFFFF", 540, 1900, 800, 0.3f)
        .WithLayer(S::Mountains, 560, 560, "#C3D3E8", "#AFC2DC", 0.45f, 0.1f)
        .WithLayer(S::Pines, 260, 460, "#6E8DAE", "#5C7A9C", 0.15f, 0.35f)
        .WithLayer(S::Pines, 0, 520, "#3D5878", "#2E4664", 0, 0.7f, 400, 1.3f)
        .WithVignette(0.3f, 0.35f, 0.2f, "#2A3B55")
        .WithParticles(M::Snowflake, PM::Fall, 18, 16, 34, 40, 90, 0.5f, 0.9f, 30, 40, 0, 2400, {"#FFFFFF"});
    Look("bg_cherry_pagoda")
        .Sky("#FFE3EC", "#FFC9DA", "#F5A9C2", "#D985A6", 0.4f, 0.78f)
        .WithGlow("#FFF4F8", 540, 1800, 900, 0.4f)
        .WithLayer(S::FarHills, 640, 360, "#F0B6CB", "#E7A8BF", 0.45f)
        .WithLayer(S::Hills, 340, 330, "#C77896", "#B76887", 0.1f, 0.25f)
        .WithProps(P::Pagoda, 620, 420, std::nullopt, 0.7f, 0.15f, 18, 7)
        .WithLayer(S::RoundTrees, 40, 420, "#9C4E70", "#803C5A", 0, 0.6f)
        .WithProps(P::Torii, 480, 230, std::nullopt, 0.5f, 0.1f, 14, 8)
        .WithVignette(0.3f, 0.4f, 0.15f, "#4A1C30")
        .WithParticles(M::Petal, PM::Fall, 18, 18, 32, 35, 70, 0.5f, 0.9f, 40, 80, 0, 2400, {"#FFD1E0", "#FFB3CB", "#FFFFFF"});
    // Kelp exists in two enumerations: S::Kelp is passed to WithLayer and P::Kelp to WithProps.
    // The aliases S, P and M keep such names apart, so the prefix has to match the call it is used
    // in.
    Look("bg_deep_sea")
        .Sky("#1A6FA0", "#0F4F80", "#0A3460", "#061E3E", 0.35f, 0.75f)
        .WithRays("#8FDCFF", 0.12f, 7, 600, 2600, 2200, 8)
        .WithLayer(S::Rocks, 380, 300, "#0E3A66", "#0C3158", 0.35f)
        .WithLayer(S::Coral, 160, 480, "#0B2C50", "#092442", 0.1f, 0.3f)
        .WithLayer(S::Kelp, 0, 520, "#07203A", "#05182C", 0, 0.55f)
        .WithProps(P::Kelp, 300, 460, std::nullopt, 0.6f, 0.3f, 10, 9)
        .WithVignette(0.5f, 0.5f, 0.2f, "#020A18")
        .WithParticles(M::Bubble, PM::Rise, 16, 14, 34, 60, 130, 0.35f, 0.75f, 25, 0, 0, 2400, {"#CFF4FF", "#FFFFFF"})
        .WithParticles(M::Fish, PM::Wander, 6, 40, 64, 30, 60, 0.35f, 0.6f, 0, 0, 500, 1500, {"#5FB8E8", "#2F8FC8"});
    // The trailing WithLayer arguments are optional, but a later one can be given only after all
    // those before it, hence the 400, 1, false in front of 0.12. Throughout the catalogue, a look
    // that gives any layer a non-zero eleventh argument also calls WithWindows, and no other look
    // calls it. Add or remove the two together.
    Look("bg_city_dusk")
        .Sky("#3A2B6E", "#7A4A8C", "#E0788A", "#FFB27A", 0.38f, 0.75f)
        .WithSun("#FFE0A8", 740, 820, 160, "#FF9E7A", 3, 0.4f)
        .WithLayer(S::Towers, 600, 600, "#6E4A86", "#5E3E78", 0.45f, 0.2f, 400, 1, false, 0.12f)
        .WithLayer(S::City, 280, 800, "#3E2A62", "#322252", 0.15f, 0.5f, 400, 1, false, 0.3f)
        .WithLayer(S::City, 0, 700, "#1E1438", "#150E2A", 0, 0.15f, 400, 1.2f, false, 0.4f)
        .WithWindows("#FFD88A")
        .WithVignette(0.4f, 0.45f, 0.3f)
        .WithParticles(M::Dot, PM::Twinkle, 14, 8, 14, 0, 0, 0.4f, 0.8f, 0, 0, 1700, 2400, {"#FFF0D8"});
    Look("bg_aurora")
        .Sky("#06142E", "#0B2442", "#123A52", "#1A4A5A", 0.45f, 0.8f)
        .WithStars("#E8FFF8", 70, 0.4f, 8, 0.9f, 1000)
        .WithNoise(2, "#3CFFB0", "#5A8CFF", 1850, 380, 0.75f, 300, 160, 5)
        .WithLayer(S::Mountains, 400, 480, "#143246", "#10293A", 0.2f, 0.6f)
        .WithLayer(S::Pines, 40, 520, "#06141E", "#040E16", 0, 0.2f)
        .WithVignette(0.45f, 0.5f, 0.3f)
        .WithParticles(M::Star, PM::Twinkle, 12, 12, 22, 0, 0, 0.5f, 0.9f, 0, 15, 1200, 2400, {"#E8FFF8"})
        .WithParticles(M::SoftDot, PM::Drift, 6, 40, 70, 15, 30, 0.1f, 0.25f, 40, 0, 1500, 2200, {"#5AFFC0"});
    Look("bg_autumn_hills")
        .Sky("#FFD9A0", "#FFC080", "#F0A060", "#C87848", 0.42f, 0.78f)
        .WithSun("#FFF3D6", 300, 1950, 120, "#FFD090", 3, 0.35f)
        .WithLayer(S::FarHills, 620, 320, "#E0A070", "#D49264", 0.4f, 0.4f)
        .WithLayer(S::RollingHills, 330, 360, "#C86A3A", "#B25A2E", 0.1f, 0.1f)
        .WithLayer(S::Bushes, 40, 420, "#8A3E22", "#702E18", 0, 0.75f)
        .WithVignette(0.35f, 0.45f, 0.2f)
        .WithParticles(M::Leaf, PM::Fall, 16, 22, 38, 40, 90, 0.55f, 0.95f, 50, 90, 0, 2400, {"#E8742C", "#F2B03A", "#C8461E"});
    // S::Waves and WithWaves are separate things, and this look uses both: the first is one layer
    // among the others, the second a step of its own with its own four colours. Recolouring the
    // water means editing both.
    Look("bg_tropical_isles")
        .Sky("#4FC8F0", "#7ADCF5", "#A8EEF8", "#D6F8FA", 0.4f, 0.75f)
        .WithSun("#FFFDE8", 820, 1990, 120, "#FFFFFF", 3.2f, 0.35f)
        .WithLayer(S::Islands, 420, 500, "#2E9C7A", "#268468", 0.3f, 0.1f)
        .WithProps(P::Palm, 260, 300, std::nullopt, 0.6f, 0.2f, 24, 11)
        .WithLayer(S::Waves, 300, 120, "#3AB0C8", "#2E9CB6", 0.1f)
        .WithProps(P::Sailboat, 540, 180, std::nullopt, 0.45f, 0.1f, 30, 12)
        .WithLayer(S::Palms, 150, 700, "#15604C", "#0F4C3C", 0, 0.4f)
        .WithWaves("#2AA6C6", "#1E8CB0", "#146C94", "#E8FFFF", 260, 150, 0.8f, 0.85f, 0.5f)
        .WithVignette(0.25f, 0.35f, 0.15f, "#0A3A4E")
        .WithParticles(M::Sparkle, PM::Twinkle, 12, 14, 26, 0, 0, 0.5f, 0.9f, 0, 0, 80, 380, {"#FFFFFF"});
    Look("bg_candy_clouds")
        .Sky("#FFC6E8", "#E8C4FF", "#C8D8FF", "#B8ECFF", 0.4f, 0.78f)
        .WithNoise(1, "#FFFFFF", "#FFE0F4", 1800, 320, 0.55f, 260, 120, 21)
        .WithLayer(S::CloudBank, 520, 420, "#FFE6F6", "#F8D8F0", 0.3f, 0.2f)
        .WithLayer(S::CloudBank, 100, 520, "#F6C8EC", "#EAB6E0", 0, 0.65f)
        .WithVignette(0.25f, 0.35f, 0.15f, "#7A4A8A")
        .WithParticles(M::Candy, PM::Fall, 12, 26, 42, 30, 60, 0.55f, 0.9f, 30, 60, 0, 2400, {"#FF7AB8", "#7AD8FF", "#FFE07A"});
    Look("bg_emerald_forest")
        .Sky("#9ADFA8", "#6CC48A", "#3F9C6A", "#1E6A48", 0.4f, 0.78f)
        .WithRays("#F4FFE0", 0.14f, 8, 700, 2600, 2300, 7)
        .WithLayer(S::Mountains, 560, 500, "#4FA878", "#44986C", 0.45f, 0.3f)
        .WithLayer(S::Pines, 260, 540, "#23704C", "#1C5E3E", 0.15f, 0.7f)
        .WithLayer(S::RoundTrees, 0, 480, "#0E4430", "#0A3424", 0, 0.2f)
        .WithVignette(0.4f, 0.5f, 0.2f, "#04180E")
        .WithParticles(M::SoftDot, PM::Wander, 12, 10, 20, 20, 45, 0.4f, 0.8f, 0, 0, 200, 1400, {"#E8FFB0", "#B8FF9A"});
    // The last Domes call spells out all fourteen WithLayer arguments used in the catalogue. Its
    // twelfth, 0.4, goes with the WithRim call: every look that has a non-zero value there also
    // calls WithRim, and no look without one does. The eleventh, 0.25, is paired with WithWindows
    // in the same way.
    Look("bg_persian_night")
        .Sky("#0E0A36", "#221654", "#3A2370", "#5A3282", 0.4f, 0.8f)
        .WithStars("#FFF0C8", 72, 0.4f, 8, 0.9f, 1300)
        .WithMoon("#FFF1C0", 300, 2040, 85, "#FFD890", 0.5f, 0.3f)
        .WithPattern("#E8C078", 0.06f, 0.02f, 707, {M::GirihStar})
        .WithLayer(S::Domes, 460, 700, "#3A2468", "#301E58", 0.3f, 0.2f)
        .WithLayer(S::Minarets, 220, 760, "#22164A", "#1A1140", 0.1f, 0.6f)
        .WithProps(P::Cypress, 300, 380, std::nullopt, 0.5f, 0.25f, 20, 15)
        .WithLayer(S::Domes, 0, 700, "#120A2A", "#0C061E", 0, 0.85f, 400, 1, false, 0.25f, 0.4f, false, 180)
        .WithRim("#E8C078")
        .WithWindows("#FFC86A")
        .WithVignette(0.45f, 0.45f, 0.3f)
        .WithParticles(M::Sparkle, PM::Twinkle, 12, 16, 28, 0, 0, 0.5f, 0.9f, 0, 0, 1300, 2400, {"#FFE8B0"})
        .WithParticles(M::Lantern, PM::Rise, 5, 40, 60, 20, 35, 0.5f, 0.8f, 25, 0, 200, 2300, {"#FFB050"});
    // The pair 540, 2050 is written in both WithRays and WithSun, so the rays stay on the sun only
    // if both are edited. Both Peaks and Mountains have a non-zero twelfth argument, 0.3 and 0.25,
    // and the one WithRim call serves the look as a whole; Ridge passes none.
    Look("bg_golden_peaks")
        .Sky("#FFE9B0", "#FFD27A", "#F0A850", "#B8703A", 0.4f, 0.78f)
        .WithRays("#FFF6D8", 0.16f, 10, 540, 2050, 2300, 6)
        .WithSun("#FFFFF0", 540, 2050, 130, "#FFE8A0", 3.4f, 0.45f)
        .WithLayer(S::Peaks, 560, 640, "#E8B070", "#DCA062", 0.4f, 0.15f, 400, 1, false, 0, 0.3f)
        .WithLayer(S::Mountains, 280, 560, "#B8743E", "#A46432", 0.1f, 0.6f, 400, 1, false, 0, 0.25f)
        .WithLayer(S::Ridge, 0, 500, "#6E3E1E", "#582E14", 0, 0.3f)
        .WithRim("#FFF0C0")
        .WithVignette(0.35f, 0.45f, 0.2f)
        .WithParticles(M::Sparkle, PM::Twinkle, 10, 16, 28, 0, 0, 0.4f, 0.8f, 0, 0, 1000, 2400, {"#FFFBE8"});
    // In the four looks with a lake, the last layer before it has a first number 0 to 20 below
    // that of the lake: 520 against 540 here, 500 against 520 in bg_lava_lake, 580 against 600 in
    // bg_misty_peaks and 600 against 600 in bg_emperor_garden. Raise or lower the two together to
    // keep that relation.
    Look("bg_moonlit_lake")
        .Sky("#0A1432", "#142450", "#22386A", "#30507E", 0.42f, 0.8f)
        .WithStars("#EAF0FF", 66, 0.45f, 8, 0.9f, 1100)
        .WithMoon("#F6F4E6", 720, 1980, 95, "#A8C0FF", 0.35f, 0.35f)
        .WithLayer(S::Mountains, 560, 420, "#1E3460", "#1A2E56", 0.2f, 0.15f)
        .WithLayer(S::Pines, 520, 240, "#0C1834", "#0A142C", 0, 0.5f)
        .WithLake(540, "#0E2248", 0.45f, "#BFD4FF", 0.5f)
        .WithVignette(0.45f, 0.5f, 0.3f)
        .WithParticles(M::SoftDot, PM::Wander, 10, 10, 18, 15, 35, 0.35f, 0.7f, 0, 0, 600, 1500, {"#DDE8FF"});
    Look("bg_bubblegum")
        .Sky("#FF9ED2", "#FF80C0", "#F060AA", "#C84490", 0.4f, 0.78f)
        .WithGlow("#FFE0F2", 540, 1500, 900, 0.4f)
        .WithBokeh("#FFFFFF", 10, 505, 60, 180, 0.12f, 500)
        .WithPatternGrid("#FFFFFF", 0.1f, 0.04f, 808, 150, 150, 20, 60, 30, {M::Heart, M::Candy, M::Lollipop})
        .WithWaves("#E0509E", "#C03C86", "#9A2A6C", "#FFD0EA", 330, 200, 1.1f, 0.85f, 0.5f)
        .WithVignette(0.3f, 0.45f, 0.2f, "#5A1440")
        .WithParticles(M::Bubble, PM::Rise, 14, 24, 50, 50, 110, 0.4f, 0.8f, 30, 0, 0, 2400, {"#FFFFFF", "#FFD0EC"})
        .WithParticles(M::Heart, PM::Drift, 6, 26, 40, 25, 45, 0.4f, 0.7f, 30, 30, 900, 2100, {"#FFFFFF"});
    // The last WithStars argument is 0 here and in the other starry looks that have neither layers
    // nor waves. Where there is something below the stars it is larger, from 700 in
    // bg_starlight_ocean to 1700 in bg_golden_persia. Giving this look a layer is a reason to
    // revisit that 0.
    Look("bg_galaxy")
        .Sky("#0A0420", "#180A3A", "#2A1050", "#160830", 0.4f, 0.8f)
        .WithStars("#FFFFFF", 56, 0.55f, 8, 1, 0)
        .WithNoise(3, "#9A4AFF", "#FF6AC8", 1300, 700, 0.6f, 360, 260, 17)
        .WithGlow("#B080FF", 540, 1300, 700, 0.25f)
        .WithVignette(0.5f, 0.5f, 0.35f, "#030010")
        .WithParticles(M::Star, PM::Twinkle, 16, 12, 26, 0, 0, 0.5f, 1, 0, 20, 0, 2400, {"#FFFFFF", "#E0C8FF"})
        .WithParticles(M::SoftDot, PM::Drift, 6, 30, 60, 10, 20, 0.1f, 0.25f, 40, 0, 600, 2000, {"#C8A0FF"})
        .WithParticles(M::Streak, PM::Shoot, 2, 14, 20, 700, 1000, 0.8f, 1, 0, 0, 1400, 2400, {"#FFFFFF"});
    Look("bg_rain_forest")
        .Sky("#6E9C8A", "#5A8A78", "#467464", "#2E5848", 0.4f, 0.78f)
        .WithNoise(1, "#D8EDE4", "#A8C8BA", 1400, 360, 0.45f, 300, 100, 27)
        .WithLayer(S::Mountains, 540, 560, "#557E6E", "#4A7262", 0.5f, 0.45f)
        .WithLayer(S::RoundTrees, 260, 520, "#2E5E48", "#264E3C", 0.2f, 0.1f)
        .WithLayer(S::Bushes, 0, 440, "#123A28", "#0C2C1E", 0, 0.5f)
        .WithVignette(0.45f, 0.5f, 0.3f, "#0A1E14")
        .WithParticles(M::Drop, PM::Fall, 24, 14, 24, 500, 800, 0.25f, 0.5f, 0, 0, 0, 2400, {"#DDF4FF"});
    // WithGlow2 takes the same kinds of arguments as WithGlow and is never used without it: all
    // six looks that call it call WithGlow just before. The second glow is thus an addition to the
    // first and not a replacement for it.
    Look("bg_ice_crystals")
        .Sky("#BFEFFF", "#9ADCF5", "#74C4EA", "#4EA0D8", 0.4f, 0.78f)
        .WithGlow("#FFFFFF", 540, 2000, 800, 0.4f)
        .WithGlow2("#C8F4FF", 300, 900, 600, 0.25f)
        .WithLayer(S::Icebergs, 480, 520, "#D8F4FF", "#B8E4F8", 0.3f, 0.3f, 400, 1, false, 0, 0.5f)
        .WithLayer(S::Crystals, 60, 640, "#6AB4E0", "#4A94C8", 0, 0.7f, 400, 1, false, 0, 0.6f)
        .WithRim("#FFFFFF")
        .WithVignette(0.3f, 0.4f, 0.2f, "#1A4A78")
        .WithParticles(M::Snowflake, PM::Fall, 14, 16, 30, 30, 70, 0.5f, 0.9f, 30, 40, 0, 2400, {"#FFFFFF", "#E0F8FF"});
    Look("bg_lava_lake")
        .Sky("#2A0A0A", "#4A1010", "#7A1E12", "#B8381A", 0.4f, 0.75f)
        .WithGlow("#FF7A2A", 540, 560, 900, 0.5f)
        .WithLayer(S::Rocks, 500, 560, "#2A0C08", "#1E0806", 0.1f, 0.3f, 400, 1, false, 0, 0.5f)
        .WithRim("#FF8A3A")
        .WithLake(520, "#FF5A1A", 0.55f, "#FFD07A", 0.6f)
        .WithVignette(0.5f, 0.4f, 0.35f, "#0A0202")
        .WithParticles(M::SoftDot, PM::Rise, 18, 8, 18, 40, 90, 0.5f, 0.9f, 30, 0, 500, 2200, {"#FFB050", "#FF6A2A"});
    Look("bg_sunflower_field")
        .Sky("#7ACFFF", "#9ADCFF", "#C0EAFF", "#E8F6FF", 0.4f, 0.78f)
        .WithSun("#FFF8C8", 260, 1980, 120, "#FFF0A0", 3, 0.35f)
        .WithLayer(S::RollingHills, 500, 360, "#8CC860", "#7CB852", 0.25f, 0.2f)
        .WithProps(P::Windmill, 560, 280, std::nullopt, 0.55f, 0.1f, 10, 13)
        .WithLayer(S::Flowers, 0, 520, "#E8B020", "#C08A10", 0, 0.5f)
        .WithVignette(0.25f, 0.35f, 0.15f, "#3A4A14")
        .WithParticles(M::Petal, PM::Drift, 10, 18, 28, 40, 80, 0.5f, 0.85f, 40, 80, 400, 1600, {"#FFD230", "#FFE680"});
    Look("bg_winter_village")
        .Sky("#1A2A5A", "#2E4478", "#4A6296", "#7088B4", 0.42f, 0.8f)
        .WithStars("#FFFFFF", 74, 0.35f, 8, 0.8f, 1500)
        .WithMoon("#FFFBEA", 780, 2060, 80, "#C8D8FF", 0.4f, 0.3f)
        .WithLayer(S::Mountains, 520, 520, "#8FA8D0", "#7C96C0", 0.3f, 0.1f)
        .WithLayer(S::Pines, 320, 360, "#2E4670", "#263C62", 0.1f, 0.4f)
        .WithProps(P::Tower, 700, 300, std::nullopt, 0.5f, 0.1f, 10, 16)
        .WithLayer(S::Houses, 0, 800, "#1A2644", "#141E38", 0, 0.2f, 400, 1, false, 0.35f, 0.5f, false, 220)
        .WithRim("#F4F8FF")
        .WithWindows("#FFD27A")
        .WithVignette(0.4f, 0.4f, 0.3f)
        .WithParticles(M::Snowflake, PM::Fall, 16, 14, 30, 30, 70, 0.5f, 0.9f, 30, 40, 0, 2400, {"#FFFFFF"})
        .WithParticles(M::Dot, PM::Twinkle, 8, 8, 12, 0, 0, 0.4f, 0.8f, 0, 0, 1600, 2400, {"#FFFFFF"});
    // The only look with WithGrid. The grid's 740 lies 40 above the 700 of the Mountains layer,
    // much as a lake's number lies at or above that of the last layer before it, so adjust the two
    // together.
    Look("bg_synthwave")
        .Sky("#12022E", "#3A0A5A", "#8A1A78", "#FF4A8A", 0.35f, 0.72f)
        .WithSun("#FFD24A", 540, 960, 260, "#FF4A9A", 2.2f, 0.45f)
        .WithLayer(S::Mountains, 700, 320, "#2A0A4A", "#1E0638", 0, 0.1f, 400, 1, false, 0, 0.7f)
        .WithRim("#3CF2FF")
        .WithGrid("#1A0430", "#4A0A5A", "#FF4FD8", 740, 0.9f)
        .WithVignette(0.45f, 0.4f, 0.3f, "#06010F")
        .WithParticles(M::Dot, PM::Drift, 10, 6, 12, 20, 40, 0.4f, 0.8f, 20, 0, 1300, 2400, {"#3CF2FF", "#FF4FD8"});
    // The CoralFan call names P::CoralBranch as its second Prop where most calls pass
    // std::nullopt. The CoralBranch call before it is separate, with its own numbers, so changing
    // one leaves the other as it is.
    Look("bg_coral_reef")
        .Sky("#3ACBE0", "#22A8CC", "#1482B0", "#0C5C8A", 0.35f, 0.75f)
        .WithRays("#E0FCFF", 0.14f, 8, 540, 2600, 2200, 7)
        .WithLayer(S::Rocks, 420, 320, "#1E8AB0", "#1A7CA0", 0.35f, 0.4f)
        .WithProps(P::CoralBranch, 280, 260, std::nullopt, 0.55f, 0.25f, 12, 17)
        .WithLayer(S::Coral, 180, 420, "#E8706A", "#C85A5A", 0.1f, 0.1f)
        .WithProps(P::CoralFan, 340, 300, P::CoralBranch, 0.6f, 0.25f, 14, 18)
        .WithLayer(S::Kelp, 0, 380, "#0E4A5A", "#0A3A48", 0, 0.7f)
        .WithVignette(0.4f, 0.45f, 0.2f, "#04243A")
        .WithParticles(M::Bubble, PM::Rise, 12, 14, 30, 60, 120, 0.4f, 0.8f, 25, 0, 0, 2400, {"#FFFFFF"})
        .WithParticles(M::Fish, PM::Wander, 8, 40, 60, 30, 60, 0.6f, 0.9f, 0, 0, 500, 1400, {"#FFB040", "#FF7A5A", "#FFE05A"})
        .WithParticles(M::Jellyfish, PM::Rise, 3, 60, 90, 15, 25, 0.3f, 0.5f, 40, 0, 0, 2400, {"#FFC8F0"});
    // The last argument of WithProps, 19 and 20 here, differs in every call of the catalogue, and
    // looks with two calls also use two different numbers. Give a new call a number not yet taken
    // to keep it that way.
    Look("bg_red_canyon")
        .Sky("#FFC888", "#F8A46A", "#E07A4A", "#A84A2E", 0.4f, 0.76f)
        .WithSun("#FFF2D0", 820, 1900, 120, "#FFC080", 3, 0.4f)
        .WithLayer(S::Mesas, 520, 560, "#D06A40", "#C25E36", 0.35f, 0.2f, 300)
        .WithLayer(S::Mesas, 260, 520, "#A4442A", "#8E3822", 0.1f, 0.6f, 300)
        .WithProps(P::RockArch, 700, 360, std::nullopt, 0.4f, 0.1f, 16, 19)
        .WithLayer(S::Rocks, 0, 440, "#5E2214", "#4A1A0E", 0, 0.1f)
        .WithProps(P::Cactus, 300, 240, std::nullopt, 0.55f, 0.3f, 10, 20)
        .WithVignette(0.35f, 0.45f, 0.2f)
        .WithParticles(M::SoftDot, PM::Drift, 10, 8, 16, 30, 60, 0.2f, 0.45f, 20, 0, 300, 1300, {"#FFD8A8"});
    Look("bg_pastel_dream")
        .Sky("#F8D0E4", "#DCD0F8", "#C4E0F4", "#CCEEE0", 0.4f, 0.78f)
        .WithNoise(1, "#FFFFFF", "#FFF0FA", 700, 300, 0.5f, 280, 100, 33)
        .WithRainbow(540, 700, 900, 160, 0.35f)
        .WithPattern("#B8A0E0", 0.1f, 0.04f, 909, {M::Star, M::Heart, M::Cloud})
        .WithVignette(0.2f, 0.25f, 0.15f, "#8878B0")
        .WithParticles(M::Cloud, PM::Drift, 6, 80, 130, 15, 30, 0.5f, 0.8f, 20, 0, 600, 2200, {"#FFFFFF"});
    // The Lighthouse call passes 1 and 0 where every other WithProps call has a fifth argument
    // from 0.4 to 0.8 and a sixth from 0.1 to 0.3. The exact values are particular to this look
    // and should not be evened out to match its neighbours.
    Look("bg_stormy_sea")
        .Sky("#2A3440", "#3A4654", "#4C5A68", "#5E6C78", 0.4f, 0.78f)
        .WithNoise(1, "#5A6674", "#2A323C", 1900, 420, 0.8f, 340, 140, 41)
        .WithLayer(S::Rocks, 280, 260, "#1A2228", "#141A20", 0, 0.8f, 300, 0.6f)
        .WithProps(P::Lighthouse, 900, 420, std::nullopt, 1, 0, 14, 21)
        .WithWaves("#2E3E4C", "#22303C", "#141E28", "#A8B8C8", 360, 220, 1.6f, 0.9f, 0.5f)
        .WithVignette(0.5f, 0.5f, 0.4f, "#080C10")
        .WithParticles(M::Drop, PM::Fall, 30, 12, 22, 700, 1000, 0.25f, 0.5f, 0, 0, 0, 2400, {"#C8D8E8"});
    Look("bg_magic_forest")
        .Sky("#1A0E3A", "#2E1858", "#4A2470", "#2A1A4A", 0.4f, 0.8f)
        .WithNoise(2, "#8A5AFF", "#3CE0C8", 1500, 420, 0.35f, 280, 140, 45)
        .WithBokeh("#B89AFF", 8, 4545, 50, 150, 0.1f, 600)
        .WithLayer(S::Pines, 480, 700, "#2A1A58", "#24164C", 0.35f, 0.3f)
        .WithLayer(S::RoundTrees, 220, 560, "#1A0E3C", "#140A30", 0.1f, 0.7f)
        .WithProps(P::Mushroom, 380, 180, std::nullopt, 0.6f, 0.3f, 8, 22)
        .WithLayer(S::Bushes, 0, 400, "#0C0620", "#080416", 0, 0.2f)
        .WithVignette(0.45f, 0.5f, 0.3f)
        .WithParticles(M::SoftDot, PM::Wander, 12, 10, 20, 20, 40, 0.5f, 0.9f, 0, 0, 200, 1600, {"#C8FF8A", "#8AFFE0"})
        .WithParticles(M::Sparkle, PM::Twinkle, 10, 16, 28, 0, 0, 0.5f, 0.9f, 0, 0, 600, 2200, {"#E0C8FF"})
        .WithParticles(M::Leaf, PM::Fall, 6, 20, 32, 30, 60, 0.3f, 0.6f, 40, 60, 0, 2400, {"#7A5ACA"});
    Look("bg_castle_dusk")
        .Sky("#2A2060", "#5A3A84", "#B8648A", "#F09A7A", 0.38f, 0.76f)
        .WithSun("#FFE0B0", 280, 1000, 140, "#FF9A7A", 3, 0.4f)
        .WithLayer(S::FarHills, 560, 320, "#7A4A86", "#6C4078", 0.4f, 0.2f)
        .WithLayer(S::Castle, 320, 640, "#3A2458", "#301E4A", 0.1f, 0.5f, 400, 1, false, 0.2f)
        .WithProps(P::Tower, 860, 380, std::nullopt, 0.5f, 0.15f, 12, 23)
        .WithLayer(S::Hills, 0, 400, "#1A1030", "#140C26", 0, 0.1f)
        .WithWindows("#FFC870")
        .WithVignette(0.4f, 0.45f, 0.3f)
        .WithParticles(M::Star, PM::Twinkle, 12, 12, 22, 0, 0, 0.5f, 0.9f, 0, 10, 1600, 2400, {"#FFF0D0"});
    // A lone motif still goes in braces, because the last parameter takes a list; bg_bubblegum
    // passes three motifs in the same place. WithPatternGrid needs five more numbers than
    // WithPattern before that list, so the two calls cannot be swapped by changing the name alone.
    Look("bg_honeycomb")
        .Sky("#FFD460", "#F8B83A", "#E89A20", "#B87010", 0.4f, 0.78f)
        .WithGlow("#FFF0B0", 540, 1400, 900, 0.45f)
        .WithPatternGrid("#FFF4C8", 0.16f, 0.08f, 1111, 120, 104, 0, 110, 0, {M::Hexagon})
        .WithVignette(0.4f, 0.5f, 0.25f, "#3A2002")
        .WithParticles(M::SoftDot, PM::Wander, 10, 12, 20, 30, 60, 0.4f, 0.8f, 0, 0, 200, 2200, {"#FFF8D8"});
    Look("bg_arctic_night")
        .Sky("#040C24", "#0A1A3A", "#12284E", "#1C3A60", 0.42f, 0.8f)
        .WithStars("#FFFFFF", 62, 0.5f, 8, 1, 1100)
        .WithNoise(2, "#5AFF9A", "#C85AFF", 1900, 360, 0.7f, 280, 180, 51)
        .WithLayer(S::Icebergs, 420, 440, "#7AA8D0", "#6894BE", 0.2f, 0.3f)
        .WithLayer(S::Icebergs, 60, 520, "#DCEEFF", "#B0CCE8", 0, 0.75f, 400, 1.2f)
        .WithVignette(0.45f, 0.4f, 0.3f)
        .WithParticles(M::Snowflake, PM::Fall, 10, 12, 24, 20, 50, 0.4f, 0.8f, 25, 30, 0, 2400, {"#FFFFFF"});
    // Each Terraces layer is followed directly by its own WithTerraces call, 48 and 0.4 for the
    // first, 40 and 0.45 for the second. Move a layer and its call as one unit when reordering
    // this chain.
    Look("bg_tea_terraces")
        .Sky("#D8F0C8", "#B8E0A8", "#98CC88", "#6AA864", 0.4f, 0.78f)
        .WithSun("#FFFBE0", 760, 1990, 110, "#F8FFD0", 3, 0.35f)
        .WithLayer(S::Mountains, 620, 520, "#9CC890", "#8ABA80", 0.45f, 0.2f)
        .WithLayer(S::Terraces, 300, 620, "#5E9C50", "#4E8842", 0.1f, 0.6f)
        .WithTerraces(48, 0.4f)
        .WithProps(P::Cypress, 420, 200, std::nullopt, 0.5f, 0.25f, 10, 24)
        .WithLayer(S::Terraces, 0, 560, "#2E6A2E", "#225424", 0, 0.1f, 400, 1.3f)
        .WithTerraces(40, 0.45f)
        .WithVignette(0.3f, 0.4f, 0.15f, "#143214")
        .WithParticles(M::Leaf, PM::Drift, 8, 18, 30, 30, 60, 0.4f, 0.7f, 30, 60, 500, 1700, {"#C8F0A0", "#8ACC6A"});
    Look("bg_turquoise_dome")
        .Sky("#7ADCE8", "#5AC8DC", "#3CACCC", "#2A88B0", 0.4f, 0.78f)
        .WithSun("#FFFFF0", 260, 1990, 110, "#E8FFFF", 3, 0.35f)
        .WithLayer(S::Domes, 420, 700, "#1EA0B0", "#188C9C", 0.2f, 0.15f, 400, 1, false, 0, 0.45f)
        .WithProps(P::Cypress, 260, 360, std::nullopt, 0.55f, 0.25f, 16, 25)
        .WithLayer(S::Houses, 0, 700, "#E8D8B8", "#D0BC98", 0, 0.5f, 400, 1.2f)
        .WithRim("#FFF4D0")
        .WithVignette(0.3f, 0.35f, 0.15f, "#0A3A4A")
        .WithParticles(M::Sparkle, PM::Twinkle, 10, 16, 26, 0, 0, 0.5f, 0.9f, 0, 0, 900, 2300, {"#FFFFFF"});
    // Glow and sun share the first number 540, while their second numbers differ by 80, 720
    // against 640. Palms are used both as a layer, S::Palms, and as a prop, P::Palm, each with its
    // own numbers.
    Look("bg_sunset_beach")
        .Sky("#FF8A5A", "#FFA870", "#FFC890", "#FFE0B0", 0.4f, 0.72f)
        .WithGlow("#FFE8B0", 540, 720, 800, 0.5f)
        .WithSun("#FFF4D0", 540, 640, 190, "#FFB070", 3, 0.45f)
        .WithLayer(S::Palms, 200, 820, "#4A1E2A", "#381620", 0, 0.3f, 400, 0.8f)
        .WithProps(P::Palm, 900, 520, std::nullopt, 0.8f, 0.15f, 30, 26)
        .WithWaves("#E87A6A", "#C85A5A", "#8A3A4A", "#FFE0C0", 400, 240, 0.7f, 0.85f, 0.55f)
        .WithVignette(0.35f, 0.45f, 0.2f, "#3A1420")
        .WithParticles(M::SoftDot, PM::Drift, 8, 10, 18, 20, 40, 0.25f, 0.5f, 20, 0, 600, 1600, {"#FFE8C8"});
    // Planet and glow share the first number 700, and their second numbers are 50 apart, 1850
    // against 1800. Shift both by the same amount to keep the glow where it is in relation to the
    // planet.
    Look("bg_ringed_planet")
        .Sky("#0A0A28", "#141440", "#1E1A54", "#2A1E60", 0.4f, 0.8f)
        .WithStars("#FFFFFF", 60, 0.5f, 8, 1, 0)
        .WithGlow("#6A5AFF", 700, 1800, 700, 0.25f)
        .WithPlanet("#E8B87A", "#F8E0B8", 700, 1850, 170, 0.28f)
        .WithVignette(0.45f, 0.5f, 0.35f, "#03031A")
        .WithParticles(M::Star, PM::Twinkle, 14, 12, 24, 0, 0, 0.5f, 1, 0, 20, 0, 2400, {"#FFFFFF", "#FFE8C0"});
    // The Stalactites layer is the only one in the catalogue that passes true as the tenth
    // argument; all other calls that reach this position pass false. It also has 0 as its first
    // number, as the last Crystals layer does, so the flag is what sets the two calls apart.
    Look("bg_crystal_cave")
        .Sky("#1A0A3A", "#2A1458", "#3A1E70", "#2A1450", 0.4f, 0.8f)
        .WithGlow("#C87AFF", 540, 1200, 800, 0.35f)
        .WithGlow2("#5AE0FF", 300, 500, 500, 0.3f)
        .WithLayer(S::Stalactites, 0, 520, "#140830", "#100626", 0, 0.2f, 400, 1, true)
        .WithLayer(S::Crystals, 300, 560, "#6A3AB0", "#54289A", 0.15f, 0.5f, 400, 1, false, 0, 0.6f)
        .WithLayer(S::Crystals, 0, 600, "#2A1460", "#200E4C", 0, 0.1f, 400, 1.3f, false, 0, 0.5f)
        .WithRim("#E0C8FF")
        .WithVignette(0.5f, 0.45f, 0.3f)
        .WithParticles(M::Sparkle, PM::Twinkle, 16, 14, 28, 0, 0, 0.5f, 1, 0, 0, 300, 2000, {"#E8D0FF", "#A0F0FF"});
    // Both Islands layers pass true as the thirteenth argument, which no other look does.
    // bg_tropical_isles uses the same Skyline value without it, so copying a layer from one look
    // to the other must take this flag into account.
    Look("bg_floating_isles")
        .Sky("#8ACCFF", "#A8DCFF", "#C8ECFF", "#E8F8FF", 0.4f, 0.78f)
        .WithGlow("#FFFFFF", 540, 2000, 900, 0.35f)
        .WithLayer(S::Islands, 1300, 700, "#8AC8A0", "#6A9A88", 0.35f, 0.2f, 300, 1, false, 0, 0.5f, true)
        .WithLayer(S::Islands, 600, 900, "#4EA070", "#4A6A5A", 0, 0.65f, 300, 1, false, 0, 0.6f, true)
        .WithRim("#D8FFB0")
        .WithVignette(0.25f, 0.3f, 0.15f, "#2A4A6A")
        .WithParticles(M::Cloud, PM::Drift, 6, 90, 140, 15, 30, 0.5f, 0.85f, 20, 0, 300, 2300, {"#FFFFFF"});
    Look("bg_midnight_garden")
        .Sky("#0A1028", "#141C3E", "#1E2A52", "#243460", 0.4f, 0.8f)
        .WithStars("#E8F0FF", 72, 0.4f, 8, 0.8f, 1200)
        .WithMoon("#F8F6EA", 800, 2020, 75, "#B8C8FF", 0.55f, 0.3f)
        .WithLayer(S::Hills, 440, 360, "#1E2E50", "#1A2846", 0.2f, 0.3f)
        .WithLayer(S::Bushes, 200, 380, "#101C36", "#0C162C", 0.05f, 0.7f)
        .WithProps(P::Cypress, 330, 420, std::nullopt, 0.55f, 0.25f, 14, 27)
        .WithLayer(S::Flowers, 0, 420, "#08101E", "#060C16", 0, 0.2f)
        .WithVignette(0.45f, 0.5f, 0.3f)
        .WithParticles(M::SoftDot, PM::Wander, 14, 10, 18, 20, 40, 0.5f, 0.9f, 0, 0, 200, 1500, {"#E8FF9A"})
        .WithParticles(M::Petal, PM::Fall, 6, 16, 26, 20, 40, 0.3f, 0.5f, 30, 60, 0, 2400, {"#C8B8FF"});
    Look("bg_misty_peaks")
        .Sky("#C8D4E0", "#B4C4D4", "#9CB0C4", "#8098AE", 0.4f, 0.78f)
        .WithNoise(1, "#FFFFFF", "#E0E8F0", 1100, 320, 0.55f, 320, 80, 57)
        .WithSun("#FFFCF0", 760, 2000, 100, "#FFFFFF", 2.5f, 0.3f)
        .WithLayer(S::Peaks, 720, 720, "#8EA0B4", "#8496AA", 0.45f, 0.2f)
        .WithLayer(S::Peaks, 600, 560, "#6A7E94", "#5E7288", 0.25f, 0.7f)
        .WithLayer(S::Ridge, 580, 240, "#3E5064", "#344658", 0, 0.4f)
        .WithLake(600, "#5A7088", 0.5f, "#E8F0F8", 0.4f)
        .WithVignette(0.3f, 0.45f, 0.2f, "#2A3A4A")
        .WithParticles(M::SoftDot, PM::Drift, 8, 40, 80, 10, 25, 0.1f, 0.25f, 30, 0, 700, 1600, {"#FFFFFF"});
    // The last WithNoise argument, 61 here, differs in every look that calls it, even where the
    // first argument is the same: bg_galaxy also passes 3 first but ends in 17. A copied line
    // needs a new number to keep that so.
    Look("bg_opal")
        .Sky("#B8CCEA", "#A8B4E2", "#B8A6DA", "#C8A8D0", 0.4f, 0.78f)
        .WithNoise(3, "#7AE8FF", "#FF9AE0", 1300, 1100, 0.4f, 380, 200, 61)
        .WithBokeh("#FFFFFF", 10, 6161, 80, 220, 0.15f, 400)
        .WithGlow("#F4F0FF", 540, 1700, 800, 0.3f)
        .WithGlow2("#A8F8E0", 300, 600, 700, 0.25f)
        .WithVignette(0.3f, 0.35f, 0.2f, "#4A4A80")
        .WithParticles(M::Sparkle, PM::Twinkle, 14, 14, 26, 0, 0, 0.5f, 0.9f, 0, 0, 0, 2400, {"#FFFFFF", "#FFE0F4"});
    Look("bg_royal_purple")
        .Sky("#2A0A48", "#3E1262", "#541A7A", "#3A0E58", 0.4f, 0.8f)
        .WithNoise(3, "#9A4AD8", "#E8B04A", 1500, 600, 0.3f, 340, 200, 63)
        .WithGlow("#C87AFF", 540, 1500, 800, 0.3f)
        .WithPatternGrid("#E8C06A", 0.1f, 0.05f, 6363, 180, 180, 0, 80, 0, {M::Crown, M::GirihStar})
        .WithVignette(0.45f, 0.5f, 0.3f, "#0E0218")
        .WithParticles(M::Sparkle, PM::Twinkle, 14, 16, 28, 0, 0, 0.5f, 0.9f, 0, 0, 0, 2400, {"#FFE08A"});
    Look("bg_celestial")
        .Sky("#0A0A30", "#1A1248", "#2A1A5E", "#1A1040", 0.4f, 0.8f)
        .WithStars("#FFF4D8", 58, 0.5f, 9, 1, 0)
        .WithNoise(3, "#4A6AFF", "#E07AFF", 1700, 500, 0.45f, 320, 220, 67)
        .WithPlanet("#8AB8FF", "#E0E8FF", 300, 2000, 110, 0.35f)
        .WithScatter("#FFE8B0", 220, 0.25f, 50, 0.25f, 6767, 600, 2300, {M::Star, M::Moon})
        .WithVignette(0.45f, 0.5f, 0.35f, "#04041A")
        .WithParticles(M::Star, PM::Twinkle, 14, 14, 26, 0, 0, 0.5f, 1, 0, 20, 0, 2400, {"#FFF4D8"})
        .WithParticles(M::Streak, PM::Shoot, 2, 14, 20, 700, 1000, 0.8f, 1, 0, 0, 1400, 2400, {"#FFFFFF"})
        .WithParticles(M::SoftDot, PM::Drift, 5, 30, 60, 10, 20, 0.1f, 0.25f, 30, 0, 500, 2000, {"#B0A0FF"});
    // The colour list of WithParticles has no fixed length: the Confetti call passes five, as does
    // bg_balloon_sky, while the others have one to three. Castle has both a non-zero eleventh and
    // twelfth argument, 0.1 and 0.4, which is why WithWindows and WithRim are both present.
    Look("bg_rainbow_kingdom")
        .Sky("#8AD8FF", "#A8E4FF", "#C8F0FF", "#E8FFF4", 0.4f, 0.78f)
        .WithRainbow(540, 900, 1000, 180, 0.55f)
        .WithLayer(S::Castle, 380, 620, "#F0C8F0", "#E0B0E0", 0.2f, 0.5f, 400, 1, false, 0.1f, 0.4f)
        .WithLayer(S::Hills, 0, 440, "#7AD08A", "#5EB870", 0, 0.2f)
        .WithWindows("#FFF08A")
        .WithRim("#FFFFFF")
        .WithVignette(0.2f, 0.3f, 0.15f, "#2A5A6A")
        .WithParticles(M::Star, PM::Twinkle, 8, 16, 28, 0, 0, 0.5f, 0.9f, 0, 20, 1200, 2400, {"#FFF8C0"})
        .WithParticles(M::Confetti, PM::Fall, 14, 14, 24, 40, 80, 0.6f, 0.9f, 30, 120, 0, 2400,
                       {"#FF6A8A", "#FFC83A", "#5AD86A", "#4AB0FF", "#B86AFF"});
}

// Runs last, so its looks follow all others in All, from position 53 to 72. Being in this group is
// not recorded in the entries: the order of the calls in Built is the only trace of it here. Ids
// must differ from those of the other two groups as well, since all three share one index.
void Premium() {
    Look("bg_balloon_sky")
        .Sky("#5AB8FF", "#7ACAFF", "#A0DCFF", "#D0F0FF", 0.4f, 0.78f)
        .WithNoise(1, "#FFFFFF", "#EAF6FF", 1200, 500, 0.6f, 320, 160, 71)
        .WithSun("#FFFCE8", 800, 1980, 110, "#FFFFFF", 3, 0.4f)
        .WithVignette(0.2f, 0.3f, 0.15f, "#1A4A7A")
        .WithParticles(M::Balloon, PM::Rise, 10, 60, 100, 30, 60, 0.75f, 1, 30, 0, 0, 2400,
                       {"#FF5A6A", "#FFC83A", "#5AD86A", "#B86AFF", "#FF8AD0"});
    Look("bg_firefly_meadow")
        .Sky("#0A1A28", "#12283A", "#1A3A48", "#224A50", 0.42f, 0.8f)
        .WithStars("#F0FFE0", 76, 0.35f, 8, 0.8f, 1300)
        .WithBokeh("#D8FF8A", 7, 7373, 40, 120, 0.12f, 400)
        .WithLayer(S::Hills, 460, 340, "#163A40", "#12323A", 0.2f, 0.3f)
        .WithLayer(S::Reeds, 200, 420, "#0E2A2C", "#0A2224", 0.05f, 0.6f)
        .WithProps(P::Mushroom, 300, 160, std::nullopt, 0.5f, 0.3f, 6, 29)
        .WithLayer(S::Flowers, 0, 400, "#06161A", "#041012", 0, 0.1f)
        .WithVignette(0.45f, 0.5f, 0.3f)
        .WithParticles(M::SoftDot, PM::Wander, 18, 10, 22, 20, 45, 0.5f, 1, 0, 0, 200, 1600, {"#E8FF8A", "#FFE07A"})
        .WithParticles(M::Dot, PM::Twinkle, 10, 6, 12, 0, 0, 0.4f, 0.9f, 0, 0, 300, 1400, {"#F8FFB0"});
    // The first WithVignette argument is 0.85, against at most 0.5 in all other looks, and the
    // third is 0.5, against at most 0.4. Treat these as particular to this look when adjusting the
    // vignettes as a group.
    Look("bg_snow_globe")
        .Sky("#2A4A8A", "#3E62A0", "#5A80B8", "#8AA8D0", 0.4f, 0.78f)
        .WithGlow("#E8F4FF", 540, 1100, 800, 0.4f)
        .WithLayer(S::Houses, 300, 900, "#E8F0FA", "#C0D0E4", 0, 0.3f, 300, 1, false, 0.4f, 0.6f, false, 240)
        .WithWindows("#FFC86A")
        .WithRim("#FFFFFF")
        .WithVignette(0.85f, 0.6f, 0.5f, "#0A1630")
        .WithParticles(M::Snowflake, PM::Fall, 24, 14, 30, 30, 70, 0.6f, 1, 35, 40, 0, 2400, {"#FFFFFF"})
        .WithParticles(M::Sparkle, PM::Twinkle, 8, 14, 24, 0, 0, 0.4f, 0.8f, 0, 0, 800, 2200, {"#FFFFFF"});
    Look("bg_jellyfish_bay")
        .Sky("#1A2A6A", "#142058", "#0E1646", "#080C30", 0.35f, 0.75f)
        .WithRays("#A8C8FF", 0.1f, 6, 400, 2600, 2200, 8)
        .WithLayer(S::Coral, 260, 420, "#1A2250", "#161C44", 0.2f, 0.4f)
        .WithLayer(S::Kelp, 0, 520, "#0A0E28", "#06081C", 0, 0.1f)
        .WithProps(P::Seaweed, 260, 300, std::nullopt, 0.6f, 0.3f, 10, 31)
        .WithVignette(0.5f, 0.5f, 0.3f, "#020414")
        .WithParticles(M::Jellyfish, PM::Rise, 8, 60, 110, 15, 35, 0.4f, 0.75f, 40, 0, 0, 2400, {"#FF8AE0", "#8AD8FF", "#C8A0FF"})
        .WithParticles(M::Bubble, PM::Rise, 10, 12, 26, 50, 100, 0.3f, 0.6f, 20, 0, 0, 2400, {"#CFE8FF"});
    Look("bg_sakura_temple")
        .Sky("#FFD8E4", "#FFC0D4", "#F8A8C4", "#E890B0", 0.4f, 0.78f)
        .WithSun("#FFF4F0", 760, 1950, 150, "#FFD8E0", 3, 0.4f)
        .WithLayer(S::Mountains, 620, 520, "#E8A8C0", "#E09CB6", 0.45f, 0.3f)
        .WithLayer(S::Hills, 360, 300, "#B8607E", "#A8526E", 0.1f, 0.55f)
        .WithProps(P::Pagoda, 700, 480, std::nullopt, 0.8f, 0.1f, 16, 33)
        .WithLayer(S::RoundTrees, 0, 460, "#F08AAE", "#C8607E", 0, 0.15f)
        .WithProps(P::Torii, 560, 260, std::nullopt, 0.45f, 0.1f, 12, 34)
        .WithVignette(0.3f, 0.4f, 0.2f, "#4A1A2A")
        .WithParticles(M::Petal, PM::Fall, 16, 18, 32, 35, 70, 0.6f, 0.95f, 40, 80, 0, 2400, {"#FFFFFF", "#FFD0E0"})
        .WithParticles(M::Petal, PM::Drift, 8, 14, 24, 40, 80, 0.4f, 0.7f, 40, 80, 500, 1800, {"#FFB8D0"});
    Look("bg_nebula_drift")
        .Sky("#06041A", "#10082E", "#1A0C40", "#0C0626", 0.4f, 0.8f)
        .WithStars("#FFFFFF", 54, 0.55f, 8, 1, 0)
        .WithNoise(3, "#3AC8FF", "#FF5AA0", 1400, 800, 0.6f, 420, 300, 77)
        .WithPlanet("#C86A5A", "#FFC8A0", 820, 2050, 90, 0.22f)
        .WithVignette(0.5f, 0.5f, 0.35f, "#020010")
        .WithParticles(M::SoftDot, PM::Drift, 8, 30, 60, 10, 20, 0.15f, 0.3f, 40, 0, 400, 2200, {"#8AD8FF", "#FF8AC0"})
        .WithParticles(M::Star, PM::Twinkle, 14, 12, 24, 0, 0, 0.5f, 1, 0, 20, 0, 2400, {"#FFFFFF"});
    Look("bg_candy_kingdom")
        .Sky("#FFB8E0", "#FFC8F0", "#E8D0FF", "#D0E8FF", 0.4f, 0.78f)
        .WithSun("#FFFFF0", 800, 1990, 110, "#FFE8F8", 3, 0.4f)
        .WithLayer(S::CloudBank, 720, 420, "#FFE8F8", "#FFD8F0", 0.3f, 0.2f)
        .WithLayer(S::Castle, 340, 640, "#FF8AC8", "#F070B4", 0.1f, 0.5f, 400, 1, false, 0.1f, 0.5f)
        .WithLayer(S::RollingHills, 0, 420, "#8AD8A0", "#6AC088", 0, 0.3f)
        .WithWindows("#FFF8C8")
        .WithRim("#FFFFFF")
        .WithVignette(0.2f, 0.3f, 0.15f, "#7A3A6A")
        .WithParticles(M::Candy, PM::Fall, 10, 26, 40, 30, 60, 0.6f, 0.95f, 30, 60, 0, 2400, {"#FF5AA0", "#5AC8FF", "#FFD84A"})
        .WithParticles(M::Lollipop, PM::Drift, 4, 40, 60, 25, 45, 0.6f, 0.9f, 30, 40, 1000, 2000, {"#FF7AC0", "#7AE0FF"})
        .WithParticles(M::Heart, PM::Rise, 6, 20, 34, 30, 60, 0.4f, 0.7f, 30, 0, 0, 2400, {"#FFFFFF"});
    Look("bg_lantern_festival")
        .Sky("#0E0A2A", "#1E1240", "#3A1A50", "#6A2A50", 0.4f, 0.78f)
        .WithMoon("#FFF0C8", 780, 2060, 80, "#FFC88A", 0.4f, 0.35f)
        .WithBokeh("#FFB050", 9, 8181, 50, 140, 0.12f, 400)
        .WithLayer(S::Pagoda, 300, 760, "#2A1638", "#22102E", 0.15f, 0.3f, 400, 1, false, 0.2f)
        .WithProps(P::Pagoda, 880, 460, std::nullopt, 0.5f, 0.1f, 14, 35)
        .WithLayer(S::Houses, 0, 760, "#140A1E", "#0E0616", 0, 0.6f, 400, 1.2f, false, 0.35f, 0, false, 200)
        .WithWindows("#FFB858")
        .WithVignette(0.45f, 0.45f, 0.3f)
        .WithParticles(M::Lantern, PM::Rise, 12, 40, 70, 20, 40, 0.6f, 0.95f, 25, 0, 0, 2400, {"#FFB050", "#FF7A3A", "#FFD070"})
        .WithParticles(M::SoftDot, PM::Rise, 10, 14, 26, 15, 30, 0.3f, 0.6f, 30, 0, 0, 2400, {"#FFC870"})
        .WithParticles(M::Sparkle, PM::Twinkle, 8, 14, 24, 0, 0, 0.4f, 0.8f, 0, 0, 1400, 2400, {"#FFF0C8"});
    Look("bg_neon_rain")
        .Sky("#0A0618", "#140A2A", "#1E0E3A", "#2A1248", 0.4f, 0.8f)
        .WithGlow("#FF3AC8", 300, 900, 700, 0.35f)
        .WithGlow2("#3AE0FF", 800, 1300, 700, 0.3f)
        .WithLayer(S::City, 0, 1000, "#0E0820", "#0A0618", 0, 0.3f, 400, 1, false, 0.35f, 0.6f)
        .WithWindows("#3AF0FF")
        .WithRim("#FF4FD8")
        .WithVignette(0.5f, 0.4f, 0.35f, "#02010A")
        .WithParticles(M::Drop, PM::Fall, 34, 12, 22, 800, 1100, 0.25f, 0.55f, 0, 0, 0, 2400, {"#8AF0FF", "#FF8AE0"})
        .WithParticles(M::SoftDot, PM::Rise, 8, 20, 40, 15, 30, 0.15f, 0.35f, 30, 0, 0, 2400, {"#FF4FD8", "#3CF2FF"});
    // Has a separate entry from bg_aurora, with its own colours and numbers, and shares nothing
    // with it at run time. Lookup compares whole ids, so asking for bg_aurora never yields this
    // look, and a change to one has to be repeated by hand in the other.
    Look("bg_aurora_deluxe")
        .Sky("#02081C", "#061232", "#0A1E44", "#0E2A4E", 0.45f, 0.82f)
        .WithStars("#FFFFFF", 58, 0.5f, 9, 1, 900)
        .WithNoise(2, "#5AFFB8", "#FF6AE0", 1750, 520, 0.9f, 320, 220, 83)
        .WithGlow("#3AFFB0", 540, 1800, 800, 0.15f)
        .WithLayer(S::Mountains, 420, 560, "#0E2438", "#0A1C2E", 0.15f, 0.4f, 400, 1, false, 0, 0.35f)
        .WithRim("#8AFFD0")
        .WithLayer(S::Pines, 20, 520, "#020A12", "#01060C", 0, 0.1f)
        .WithVignette(0.45f, 0.5f, 0.3f)
        .WithParticles(M::Star, PM::Twinkle, 16, 12, 26, 0, 0, 0.5f, 1, 0, 20, 1000, 2400, {"#FFFFFF", "#C8FFE8"})
        .WithParticles(M::Streak, PM::Shoot, 2, 14, 20, 700, 1000, 0.8f, 1, 0, 0, 1500, 2400, {"#E8FFF8"})
        .WithParticles(M::Snowflake, PM::Fall, 8, 12, 22, 20, 50, 0.3f, 0.6f, 25, 30, 0, 2400, {"#FFFFFF"});
    // The second looks-with-two-props case: CoralFan names P::Seaweed in the optional place, while
    // the Kelp call passes std::nullopt. WithWindows and WithRim belong with the 0.15 and 0.35 at
    // the end of the Domes layer; without those two numbers they would have no counterpart in this
    // chain.
    Look("bg_sunken_palace")
        .Sky("#1A8AB0", "#10688E", "#0A4A6E", "#06304C", 0.35f, 0.75f)
        .WithRays("#C8F4FF", 0.16f, 9, 540, 2600, 2300, 7)
        .WithLayer(S::Rocks, 460, 300, "#0E5478", "#0C4A6A", 0.35f, 0.3f)
        .WithProps(P::Kelp, 320, 420, std::nullopt, 0.55f, 0.3f, 10, 37)
        .WithLayer(S::Domes, 200, 720, "#0A3A58", "#08304A", 0.15f, 0.5f, 400, 1, false, 0.15f, 0.35f)
        .WithLayer(S::Coral, 0, 420, "#062438", "#041A2A", 0, 0.2f)
        .WithProps(P::CoralFan, 360, 300, P::Seaweed, 0.6f, 0.25f, 12, 38)
        .WithWindows("#8AF0E0")
        .WithRim("#A8F4FF")
        .WithVignette(0.45f, 0.5f, 0.3f, "#021420")
        .WithParticles(M::Bubble, PM::Rise, 14, 14, 30, 60, 120, 0.4f, 0.8f, 25, 0, 0, 2400, {"#FFFFFF"})
        .WithParticles(M::Fish, PM::Wander, 6, 40, 60, 30, 60, 0.5f, 0.8f, 0, 0, 700, 1600, {"#FFD84A", "#5AE0C8"});
    // Minarets passes 0 and 0.3 as its last two arguments, Domes 0.3 and 0.45 in the same places.
    // Only Domes therefore goes with WithWindows, while both go with WithRim. The 0 has to be
    // written out for Minarets, since the 0.3 after it could not be reached otherwise.
    Look("bg_golden_persia")
        .Sky("#2A1C62", "#553282", "#B8567A", "#FFB05A", 0.35f, 0.72f)
        .WithStars("#FFE8A0", 80, 0.35f, 8, 0.9f, 1700)
        .WithMoon("#FFE9A8", 800, 2020, 90, "#FFD27A", 0.45f, 0.35f)
        .WithPatternGrid("#FFD27A", 0.08f, 0.03f, 1212, 160, 160, 0, 100, 0, {M::GirihStar, M::Paisley})
        .WithLayer(S::Minarets, 460, 800, "#3A2270", "#2C1A5A", 0.15f, 0, 400, 1, false, 0, 0.3f)
        .WithProps(P::Cypress, 240, 420, std::nullopt, 0.55f, 0.3f, 30, 14)
        .WithLayer(S::Domes, 160, 800, "#1C1040", "#120A2C", 0, 0.35f, 400, 1, false, 0.3f, 0.45f, false, 150)
        .WithRim("#FFD27A")
        .WithWindows("#FFC860")
        .WithVignette(0.45f, 0.45f, 0.3f)
        .WithParticles(M::Sparkle, PM::Twinkle, 20, 18, 34, 0, 0, 0.6f, 1, 0, 0, 0, 2400, {"#FFD27A", "#FFF2C8"})
        .WithParticles(M::SoftDot, PM::Rise, 10, 14, 28, 15, 30, 0.35f, 0.7f, 30, 0, 0, 2400, {"#FFD27A"});
    // Rays and sun are both given 540, 1000 and should move together. WithRim stands directly
    // behind Peaks, the layer with the non-zero twelfth argument, and before Rocks, which leaves
    // that argument out.
    Look("bg_phoenix_sky")
        .Sky("#3A0A1A", "#8A1A1A", "#E04A1A", "#FFA03A", 0.38f, 0.74f)
        .WithNoise(1, "#FFC04A", "#FF4A1A", 1700, 380, 0.55f, 300, 160, 87)
        .WithRays("#FFD080", 0.14f, 12, 540, 1000, 2200, 5)
        .WithSun("#FFF0B0", 540, 1000, 150, "#FF8A3A", 3.6f, 0.5f)
        .WithLayer(S::Peaks, 360, 560, "#5A140E", "#48100A", 0.2f, 0.3f, 400, 1, false, 0, 0.4f)
        .WithRim("#FFB050")
        .WithLayer(S::Rocks, 0, 420, "#1E0604", "#140402", 0, 0.6f)
        .WithVignette(0.45f, 0.4f, 0.3f, "#0E0202")
        .WithParticles(M::Feather, PM::Rise, 8, 40, 70, 40, 80, 0.6f, 0.95f, 40, 60, 0, 2400, {"#FFB03A", "#FF5A2A", "#FFE07A"})
        .WithParticles(M::SoftDot, PM::Rise, 14, 8, 16, 60, 120, 0.5f, 0.9f, 30, 0, 0, 2400, {"#FFD070"});
    // Both glows use 540, 1200, with 500 and 1000 as the next number, so the second is twice the
    // first around the same pair. WithNoise carries 1200 as well; a shift of the glows should be
    // checked against it.
    Look("bg_galaxy_swirl")
        .Sky("#08021C", "#160636", "#220A48", "#10042A", 0.4f, 0.8f)
        .WithStars("#FFFFFF", 52, 0.6f, 8, 1, 0)
        .WithNoise(3, "#FF7AE0", "#5A8AFF", 1200, 900, 0.7f, 280, 400, 91)
        .WithGlow("#FFC8F0", 540, 1200, 500, 0.35f)
        .WithGlow2("#7A5AFF", 540, 1200, 1000, 0.25f)
        .WithVignette(0.5f, 0.5f, 0.35f, "#020008")
        .WithParticles(M::Star, PM::Twinkle, 16, 12, 26, 0, 0, 0.5f, 1, 0, 20, 0, 2400, {"#FFFFFF", "#FFC8F0"})
        .WithParticles(M::SoftDot, PM::Wander, 10, 20, 40, 15, 30, 0.2f, 0.4f, 0, 0, 400, 2000, {"#C8A0FF"})
        .WithParticles(M::Sparkle, PM::Twinkle, 8, 18, 30, 0, 0, 0.5f, 0.9f, 0, 0, 300, 2100, {"#FFE8FF"});
    Look("bg_rainbow_falls")
        .Sky("#7AD0F0", "#9ADCF0", "#B8E8F0", "#D8F4F0", 0.4f, 0.78f)
        .WithRainbow(540, 1100, 760, 150, 0.5f)
        .WithLayer(S::Mountains, 560, 680, "#5AA890", "#4E9A82", 0.3f, 0.45f)
        .WithLayer(S::Rocks, 260, 420, "#3A7A6A", "#2E6A5A", 0.1f, 0.1f)
        .WithProps(P::RockArch, 760, 300, std::nullopt, 0.5f, 0.1f, 14, 39)
        .WithLayer(S::Bushes, 0, 420, "#1E5A40", "#164A34", 0, 0.6f)
        .WithVignette(0.25f, 0.35f, 0.15f, "#0E3A3A")
        .WithParticles(M::SoftDot, PM::Rise, 12, 14, 30, 30, 60, 0.25f, 0.5f, 30, 0, 200, 1500, {"#FFFFFF"});
    Look("bg_crystal_kingdom")
        .Sky("#3A1A7A", "#5A2A9A", "#7A4AB8", "#A87AD8", 0.4f, 0.78f)
        .WithGlow("#E8C8FF", 540, 1300, 900, 0.4f)
        .WithGlow2("#8AF0FF", 540, 500, 600, 0.3f)
        .WithLayer(S::Spires, 380, 760, "#C8A0F0", "#A880D8", 0.25f, 0.25f, 400, 1, false, 0.15f, 0.6f)
        .WithLayer(S::Crystals, 0, 600, "#5A2A9A", "#48208A", 0, 0.7f, 400, 1, false, 0, 0.6f)
        .WithRim("#FFFFFF")
        .WithWindows("#FFF0FF")
        .WithVignette(0.4f, 0.4f, 0.25f, "#140628")
        .WithParticles(M::Gem, PM::Twinkle, 8, 24, 38, 0, 0, 0.6f, 1, 0, 20, 900, 2300, {"#E8C8FF", "#8AF0FF"})
        .WithParticles(M::Sparkle, PM::Twinkle, 12, 14, 26, 0, 0, 0.5f, 0.9f, 0, 0, 0, 2400, {"#FFFFFF"})
        .WithParticles(M::Snowflake, PM::Fall, 6, 12, 22, 20, 40, 0.3f, 0.6f, 25, 30, 0, 2400, {"#F0E8FF"});
    Look("bg_diamond_night")
        .Sky("#040418", "#0A0A2A", "#12123C", "#0A0A24", 0.4f, 0.8f)
        .WithStars("#E8F4FF", 50, 0.6f, 10, 1, 0)
        .WithNoise(3, "#4A6AD8", "#A8C8FF", 1600, 500, 0.3f, 300, 200, 93)
        .WithScatter("#E8F4FF", 260, 0.2f, 60, 0.2f, 9393, 400, 2300, {M::Gem, M::Sparkle})
        .WithVignette(0.5f, 0.5f, 0.35f, "#010108")
        .WithParticles(M::Gem, PM::Twinkle, 12, 20, 36, 0, 0, 0.6f, 1, 0, 20, 0, 2400, {"#FFFFFF", "#C8E0FF"})
        .WithParticles(M::Streak, PM::Shoot, 3, 14, 20, 700, 1000, 0.8f, 1, 0, 0, 1400, 2400, {"#FFFFFF"});
    Look("bg_dream_clouds")
        .Sky("#B8A8FF", "#D0B8FF", "#F0C8F0", "#FFE0E8", 0.4f, 0.78f)
        .WithNoise(1, "#FFFFFF", "#FFE8F8", 1700, 420, 0.55f, 300, 140, 97)
        .WithBokeh("#FFFFFF", 8, 9797, 70, 200, 0.14f, 600)
        .WithLayer(S::CloudBank, 600, 460, "#F8E8FF", "#F0D8FA", 0.35f, 0.4f)
        .WithLayer(S::CloudBank, 80, 540, "#FFFFFF", "#F4E8F8", 0, 0.85f, 400, 1.2f)
        .WithVignette(0.2f, 0.25f, 0.15f, "#6A5AA8")
        .WithParticles(M::Star, PM::Twinkle, 12, 14, 26, 0, 0, 0.5f, 0.9f, 0, 20, 900, 2400, {"#FFF8D8", "#FFFFFF"});
    // Has waves but no WithLayer call, so its stars end in 700 and not in the 0 used by looks that
    // have neither. When the waves change, that 700 is the other number to check.
    Look("bg_starlight_ocean")
        .Sky("#060C2A", "#0C1A44", "#12285A", "#1A3A6E", 0.42f, 0.78f)
        .WithStars("#FFFFFF", 56, 0.55f, 9, 1, 700)
        .WithGlow("#5A8AFF", 540, 800, 800, 0.3f)
        .WithWaves("#12306A", "#0C2454", "#06163A", "#A8C8FF", 520, 300, 1.3f, 0.85f, 0.5f)
        .WithVignette(0.45f, 0.45f, 0.3f, "#020614")
        .WithParticles(M::Star, PM::Twinkle, 16, 12, 26, 0, 0, 0.5f, 1, 0, 20, 800, 2400, {"#FFFFFF", "#C8E0FF"})
        .WithParticles(M::Streak, PM::Shoot, 3, 14, 20, 700, 1000, 0.8f, 1, 0, 0, 1400, 2400, {"#FFFFFF"})
        .WithParticles(M::Sparkle, PM::Twinkle, 10, 12, 22, 0, 0, 0.5f, 0.9f, 0, 0, 80, 500, {"#C8E0FF"});
    // The last look to be registered and so the last element of All. The Bushes layer and the lake
    // both use 600, the one lake look where these two numbers are equal and not 20 apart.
    Look("bg_emperor_garden")
        .Sky("#FFE8C0", "#FFD098", "#F0B070", "#C88850", 0.4f, 0.74f)
        .WithSun("#FFF4E0", 260, 1950, 130, "#FFD8A0", 3.2f, 0.4f)
        .WithLayer(S::Mountains, 660, 480, "#D8A878", "#CC9A6C", 0.45f, 0.3f)
        .WithLayer(S::Hills, 620, 200, "#A06A48", "#90603E", 0.1f, 0.6f)
        .WithProps(P::Pagoda, 800, 440, std::nullopt, 0.7f, 0.1f, 12, 41)
        .WithLayer(S::Bushes, 600, 160, "#5A3A24", "#4A2E1C", 0, 0.2f)
        .WithProps(P::Cypress, 280, 300, std::nullopt, 0.5f, 0.25f, 10, 42)
        .WithLake(600, "#B88058", 0.5f, "#FFF0D0", 0.5f)
        .WithVignette(0.3f, 0.45f, 0.2f)
        .WithParticles(M::Petal, PM::Drift, 10, 16, 28, 30, 60, 0.4f, 0.8f, 40, 80, 400, 1800, {"#FFD8E0", "#FFFFFF"});
}

// Returns the filled catalogue, running the recipes on the first call and only testing the counter
// on later ones. Callers that need looks must come through here, because TheCatalog alone may
// still be empty.
Catalog& Built() {
    Catalog& c = TheCatalog();
    if (c.builds == 0) {
        c.builds = 1;
        // The order of these three calls decides the order of All. Swapping StageRewards and
        // Premium would leave every lookup by id the same but move bg_mint_breeze from position 8
        // to 28, behind the 20 looks of Premium.
        Originals();
        StageRewards();
        Premium();
        // Indexing waits until all looks are registered and takes the key from the look itself, so
        // index and look cannot disagree about the id. The assignment overwrites, so of two looks
        // with the same id Get would find the later one, while All would still list both.
        for (const BackgroundLook* look : c.all) c.byId[look->Id] = look;
    }
    return c;
}

}  // namespace

// Hands out the catalogue's own vector, not a copy, in registration order. The look pointers are
// to const and belong to the catalogue, so callers must not delete them.
const std::vector<const BackgroundLook*>& BackgroundLooks::All() { return Built().all; }

// Always yields a look: no id, an empty one or an unregistered one falls back to the look named by
// DefaultId. A caller therefore cannot tell from the result that an id was unknown and has to ask
// Has for that.
const BackgroundLook& BackgroundLooks::Get(std::optional<std::string_view> id) {
    const Catalog& c = Built();
    if (id) {
        if (const auto found = c.byId.find(*id); found != c.byId.end()) return *found->second;
    }
    // Relies on DefaultId being among the registered ids and does not compare with end() first. If
    // that look is renamed or removed, DefaultId has to change with it, or this dereferences the
    // end iterator.
    return *c.byId.find(DefaultId)->second;
}

// Tells whether an id is registered, without the fallback of Get: for an unknown id this is false
// although Get still returns a look. The first call to it builds the catalogue.
bool BackgroundLooks::Has(std::optional<std::string_view> id) {
    const Catalog& c = Built();
    // The test of id comes first so that the dereference after it runs only when there is a value;
    // a missing id gives false.
    return id && c.byId.contains(*id);
}

// Goes to TheCatalog and not to Built, so that asking does not itself cause a build. It gives 0
// before the first All, Get or Has and 1 from then on, however many lookups follow.
int BackgroundLooks::BuildCount() { return TheCatalog().builds; }

}  // namespace Brimwell::View
