/*
 * Turns a table of words into pictures, and builds ribbons and a logo from shapes with lettering
 * on top. DrawWords is the entry: each table row goes through StyleFor and Lettering straight into
 * the set, while Ribbon and Logo paint a canvas of their own, draw the lettering on it last and
 * move it into the set. All the lettering uses the set's `face`, which must be in place before the
 * call.
 */
#include "tools/artbaker/ArtSet.h"
#include "tools/artbaker/Icons.h"
#include "tools/artbaker/Lettering.h"
#include "tools/artbaker/Style.h"

namespace Brimwell::ArtBaker {

namespace {

enum class Look { Title, Label, Small, World, Tab, Header };

// Only the fields named in a case change; the rest keep LetterStyle's defaults. Tab leaves both
// fill colours alone and only Header sets the top one, so a change to those defaults shows in
// these looks too.
LetterStyle StyleFor(Look look) {
    LetterStyle s;
    switch (look) {
        case Look::Title:
            s.size = 104.0f, s.outline = 7.0f, s.shadowDrop = 7.0f, s.fillBottom = Hex("#FFE38A");
            break;
        case Look::Label:
            s.size = 56.0f, s.outline = 4.0f, s.shadowDrop = 4.0f, s.fillBottom = Hex("#FFF3C4");
            break;
        case Look::Small:
            s.size = 46.0f, s.outline = 3.5f, s.shadowDrop = 3.0f, s.fillBottom = Hex("#FFF3C4");
            break;
        case Look::World:
            s.size = 62.0f, s.outline = 5.0f, s.shadowDrop = 4.0f, s.fillBottom = Hex("#FFE38A");
            break;
        case Look::Tab:
            s.size = 50.0f, s.outline = 4.0f, s.shadowDrop = 3.0f;
            break;
        case Look::Header:
            s.size = 68.0f, s.outline = 5.0f, s.shadowDrop = 5.0f, s.fillTop = Hex("#FFF6B0"), s.fillBottom = Hex("#FFB526");
            break;
    }
    return s;
}

// The pointers refer to string literals, which last as long as the program; a row must not point
// into a temporary string.
struct Word {
    const char* slot;
    const char* text;
    Look look;
};

// One row a picture, in the game's own words; U+200C where Persian spelling keeps letters apart.
const Word Words[] = {
    {"winTitle",            "آفرین!",                 Look::Title},
    {"stuckTitle",          "گیر کردی؟",              Look::Title},
    {"undoTitle",           "برگشت",                  Look::Title},
    {"hintTitle",           "راهنما",                 Look::Title},
    {"bottleTitle",         "بطری اضافه",             Look::Title},
    {"exitTitle",           "خروج از بازی؟",          Look::Title},
    {"shopTitle",           "طرح\u200Cها",            Look::Title},
    {"settingsTitle",       "تنظیمات",                Look::Title},
    {"mapTitle",            "نقشه\u200Cی مرحله\u200Cها", Look::Title},
    {"dailyTitle",          "جایزه\u200Cی روزانه",    Look::Title},
    {"achievementsTitle",   "دستاوردها",              Look::Title},
    {"newDesignTitle",      "طرح تازه!",              Look::Label},
    {"newAchievementTitle", "دستاورد تازه!",          Look::Label},
    {"movesTitle",          "حرکت بیشتر",             Look::Title},
    {"movesLabel",          "حرکت",                   Look::Small},
    {"soundLabel",          "صدا",                    Look::Label},
    {"musicLabel",          "موسیقی",                 Look::Label},
    {"vibrationLabel",      "لرزش",                   Look::Label},
    {"stageLabel",          "مرحله",                  Look::Label},
    {"tabBackgrounds",      "پس\u200Cزمینه",          Look::Tab},
    {"tabBottles",          "بطری\u200Cها",           Look::Tab},
    {"headerPremium",       "طرح\u200Cهای ویژه",      Look::Header},
    {"headerRewards",       "جایزه\u200Cهای مرحله",   Look::Header},
    {"headerGifts",         "هدیه\u200Cها",           Look::Header},
    // The ten worlds, by theme: colours, candy, space, neon, toys, ocean, cyber, chemistry, volcano, the great finale.
    {"worldName1",          "کارگاه رنگ\u200Cها",     Look::World},
    {"worldName2",          "سرزمین آب\u200Cنبات",    Look::World},
    {"worldName3",          "سفر فضایی",              Look::World},
    {"worldName4",          "شهر نئون",               Look::World},
    {"worldName5",          "دنیای اسباب\u200Cبازی",  Look::World},
    {"worldName6",          "اعماق اقیانوس",          Look::World},
    {"worldName7",          "شهر سایبری",             Look::World},
    {"worldName8",          "آزمایشگاه شیمی",         Look::World},
    {"worldName9",          "کوه آتشفشان",            Look::World},
    {"worldName10",         "کارگاه بزرگ",            Look::World},
};

void Ribbon(ArtSet& art, const char* slot, const char* word, Rgba colour) {
    Canvas ribbon(300, 96);
    for (const float side : {-1.0f, 1.0f}) {
        const float x = 150.0f + side * 146.0f;
        // `side` mirrors one outline for both ends. On the left x is 4, which puts the inner edge
        // at 64 and the notch at 26. Grown by 4, the tail begins at x 0, the very edge of the
        // canvas, so a thicker outline would be cut off.
        const Shape tail = Polygon({{x - side * 60, 14}, {x, 14}, {x - side * 22, 40}, {x, 66}, {x - side * 60, 66}});
        ribbon.Fill(Grow(tail, 4), Style::Ink);
        ribbon.Fill(tail, Darker(colour, 0.3f));
    }
    // Painted after the tails so that it hides their inner ends, from x 36 to 64 on the left, and
    // drops its shadow on them. The tails still show 10 below its lower edge.
    const Shape band = RoundRect({36, 24, 264, 88}, 14.0f);
    ribbon.Fill(Move(Grow(band, 4), {0, -4}), WithAlpha(Style::Shadow, 0.4f), 1.0f, 4.0f);
    ribbon.Fill(Grow(band, 4), Style::Ink);
    ribbon.Fill(band, Linear({0, 88}, {0, 24}, {{0.0f, Lighter(colour, 0.35f)}, {1.0f, colour}}));
    LetterStyle s;
    s.size = 44.0f, s.outline = 3.5f, s.outlineColour = Darker(colour, 0.55f), s.shadowDrop = 2.0f;
    const Canvas text = Lettering(*art.face, word, s);
    // Taking off half the text's size centres it on (150, 58), 2 above the middle of the band,
    // which runs from y 24 to 88.
    ribbon.Draw(text, 150 - text.Width() / 2, 58 - text.Height() / 2);
    art.Add(slot, UiTexture, std::move(ribbon));
}

void Logo(ArtSet& art) {
    Canvas logo(880, 460);
    // The emblem: a glass bottle with four bands of colour, leaning into the title.
    const P c{440, 250};
    logo.Glow(Circle(c, 150), WithAlpha(Hex("#FFE9A0"), 0.55f), 70.0f);
    const Shape body = RoundRect({c.x - 78, c.y - 185, c.x + 78, c.y + 120}, 64.0f, 10.0f);
    const Shape rim = RoundRect({c.x - 92, c.y + 118, c.x + 92, c.y + 150}, 14.0f);
    // One merged shape gives the shadow and the ink a single silhouette, with no line between rim
    // and body. The rim starts at y 368 and the body ends at 370, so they overlap and leave no
    // gap.
    const Shape glass = Union(body, rim);
    logo.Fill(Move(Grow(glass, 8), {0, -8}), WithAlpha(Style::Shadow, 0.45f), 1.0f, 8.0f);
    logo.Fill(Grow(glass, 8), Style::Ink);
    logo.Fill(glass, WithAlpha(Hex("#E8F0FF"), 0.95f));
    const Shape inside = Grow(body, -12.0f);
    const Rgba bands[] = {Hex("#FF3B47"), Hex("#FFD83A"), Hex("#3DDC4A"), Hex("#2F7BFF")};
    for (int i = 0; i < 4; ++i) {
        // The bands stack upward from y 75, 141, 207 and 273, so the first colour lies at the
        // bottom and the last ends at 339. `inside` spans 77 to 358: it clips the lowest band to
        // the rounded base and leaves 19 of empty glass on top.
        const float y0 = c.y - 175 + static_cast<float>(i) * 66.0f;
        const Shape layer = Intersect(inside, RoundRect({c.x - 100, y0, c.x + 100, y0 + 66}, 0.0f));
        // Shaded across instead of upward, from x 370 to 510 with the lightest point at 419, which
        // makes the flat bands look round.
        logo.Fill(layer, Linear({c.x - 70, 0}, {c.x + 70, 0}, {{0.0f, Darker(bands[i], 0.12f)}, {0.35f, Lighter(bands[i], 0.15f)}, {1.0f, Darker(bands[i], 0.2f)}}));
    }
    logo.Fill(RoundRect({c.x - 56, c.y - 130, c.x - 36, c.y + 100}, 10.0f), WithAlpha(Style::White, 0.55f));
    // Brings back the rim's lower edge, which the merged outline leaves out.
    logo.Fill(Outline(rim, 4.0f), WithAlpha(Style::Ink, 0.5f));
    for (const auto& [at, r] : {std::pair{P{c.x + 150, c.y + 130}, 16.0f}, std::pair{P{c.x - 170, c.y + 90}, 12.0f},
                                std::pair{P{c.x + 190, c.y + 40}, 9.0f}}) {
        const Shape sparkle = Star(at, 4, r * 2.0f, r * 0.5f);
        logo.Fill(Grow(sparkle, 3), Style::Ink);
        logo.Fill(sparkle, Style::White);
    }
    LetterStyle title;
    title.size = 150.0f, title.outline = 11.0f, title.shadowDrop = 10.0f;
    title.fillTop = Hex("#FFFFFF"), title.fillBottom = Hex("#FFD23A");
    const Canvas words = Lettering(*art.face, "بطری\u200Cهای رنگی", title);
    // Drawn after the emblem, so the title stays in front wherever the two meet.
    logo.Draw(words, 440 - words.Width() / 2, 12);
    art.Add("logo", UiTexture, std::move(logo));
}

}  // namespace

void DrawWords(ArtSet& art) {
    for (const Word& w : Words) art.Add(w.slot, UiTexture, Lettering(*art.face, w.text, StyleFor(w.look)));
    Ribbon(art, "ribbonRare", "کمیاب", Hex("#2F86FF"));
    Ribbon(art, "ribbonEpic", "حماسی", Hex("#A24DFF"));
    Ribbon(art, "ribbonLegendary", "افسانه\u200Cای", Hex("#FFA51F"));
    Logo(art);
}

}  // namespace Brimwell::ArtBaker
