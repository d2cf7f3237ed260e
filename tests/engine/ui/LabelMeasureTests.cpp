/*
 * Checks how labels measure, place and draw text, using the fonts in the source tree. Widths from
 * MeasureLine and PreferredWidth are compared with the glyph positions from Layout, and those with
 * the quads that Populate and BuildGeometry produce. Persian samples are shaped before a label
 * sees them. Most tests take the interface font from FontLibrary; the atlas test loads its own,
 * but its glyph pictures still go into the shared atlas.
 */
#include "UiFixture.h"

#include "core/Errors.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextEffects.h"
#include "game/text/PersianText.h"

#include <algorithm>

namespace Brimwell::Engine::Testing {
namespace {

// Sets the root before asking for the font. Callers assert that the result is not null before they
// use it.
std::shared_ptr<Font> InterfaceFont() {
    FontLibrary::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets/fonts");
    return FontLibrary::Interface();
}

struct Sample {
    const char* what;
    std::string shaped;
};

// The Persian texts go through Shape first, so labels and the glyph check receive the joined
// forms. The Latin text needs no shaping.
std::vector<Sample> Samples() {
    return {
        {"Latin", "Version 1.4.2 (build 77)"},
        {"Persian words", Core::PersianText::Shape("جایزه‌ی روزانه")},
        {"Persian with grouped digits", Core::PersianText::Shape("سکه: ۱٬۲۳۴٬۵۶۷")},
        {"lam-alef and question mark", Core::PersianText::Shape("لایه‌ی بعدی؟")},
    };
}

TEST(LabelFont, CoversEveryGlyphTheInterfaceDraws) {
    const auto font = InterfaceFont();
    ASSERT_NE(font, nullptr);
    // U+066C is the Arabic thousands separator, which groups the digits in one of the samples.
    std::u32string needed = U"«»؟؛،\u066C";
    // Printable ASCII from the space to the tilde; 0x7F is a control character and stays out.
    for (char32_t c = 0x20; c < 0x7F; ++c) needed += c;
    for (char32_t c = 0x06F0; c <= 0x06F9; ++c) needed += c;
    // Presentation forms of پ چ ژ ک گ ی and the Arabic letters Persian shares, lam-alef included.
    for (const auto& [lo, hi] : {std::pair{0xFB56, 0xFB59}, {0xFB7A, 0xFB7D}, {0xFB8A, 0xFB95}, {0xFBFC, 0xFBFF}, {0xFE80, 0xFEFC}})
        for (char32_t c = static_cast<char32_t>(lo); c <= static_cast<char32_t>(hi); ++c) needed += c;
    // Adds whatever shaping really produces, so a form outside the ranges above is checked too.
    // Repeated characters do no harm.
    for (const Sample& s : Samples())
        for (const char32_t c : DecodeUtf8(s.shaped)) needed += c;
    // EXPECT lets the loop go on, so one run lists every missing glyph by its code point.
    for (const char32_t c : needed) EXPECT_TRUE(font->HasGlyph(c)) << "U+" << std::hex << static_cast<unsigned>(c);
}

TEST(LabelMeasure, MeasureEqualsTheLaidOutWidthAtEveryAlignmentAndScale) {
    const auto font = InterfaceFont();
    ASSERT_NE(font, nullptr);
    for (const float scale : {1.0f, 1.5f}) {
        // At 1.5 the screen is 1620 x 2880, yet the edges expected below stay at -150 and 150:
        // layout works in canvas units, not in pixels.
        UiScene ui(static_cast<int>(1080 * scale), static_cast<int>(1920 * scale));
        Label& label = ui.canvas->Object().CreateChild("Label").Add<Label>();
        label.font = font;
        label.SetFontSize(48);
        label.Node().SetSizeDelta({300, 100});
        for (const Sample& s : Samples()) {
            SCOPED_TRACE(std::string(s.what) + " at scale " + std::to_string(scale));
            label.text = s.shaped;
            const float measured = label.MeasureLine(s.shaped);
            // Keeps the equalities below from passing on widths that are all zero.
            EXPECT_GT(measured, 100);
            EXPECT_FLOAT_EQ(label.PreferredWidth(), measured);
            EXPECT_FLOAT_EQ(Label::MeasureLine(*font, s.shaped, 48), measured);
            for (const TextAnchor anchor : {TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::UpperRight}) {
                label.alignment = anchor;
                const auto glyphs = label.Layout();
                ASSERT_FALSE(glyphs.empty());
                const float start = glyphs.front().x;
                // The last glyph's advance counts towards the width, so the end is where a next
                // glyph would start, not the edge of the ink.
                const float end = glyphs.back().x + glyphs.back().advance;
                EXPECT_NEAR(end - start, measured, 1e-3f);
                // Overflow, not clipping: a text wider than its 300 box still lines up inside it.
                if (anchor == TextAnchor::MiddleLeft) {
                    EXPECT_NEAR(start, -150, 1e-3f);
                } else if (anchor == TextAnchor::MiddleCenter) {
                    // Centred text has its ends at equal distances from the origin, so they add up
                    // to zero.
                    EXPECT_NEAR(start + end, 0, 1e-3f);
                } else {
                    EXPECT_NEAR(end, 150, 1e-3f);
                }
            }
            // Every glyph with ink became a quad, none clipped away.
            UiGeometry geometry;
            label.BuildGeometry(geometry);
            const auto placed = label.Layout();
            // A space is placed but has no ink and gets no quad. The Latin sample has 24
            // characters, 3 of them spaces, which leaves 21 quads or 84 vertices.
            const auto inked = std::count_if(placed.begin(), placed.end(), [](const Label::PlacedGlyph& g) { return g.codePoint != U' '; });
            EXPECT_EQ(static_cast<long>(geometry.vertices.size()), 4 * inked);
        }
    }
}

TEST(LabelMeasure, SizesLinesAndSpacing) {
    const auto font = InterfaceFont();
    UiScene ui;
    Label& label = ui.canvas->Object().CreateChild("Label").Add<Label>();
    label.font = font;
    label.text = "Sound";
    label.SetFontSize(20);
    const float at20 = label.PreferredWidth();
    label.SetFontSize(40);
    EXPECT_NEAR(label.PreferredWidth(), 2 * at20, 1e-3f);
    // The refused size leaves 40 in place, which the line heights below rely on.
    EXPECT_THROW(label.SetFontSize(0), ArgumentOutOfRangeError);

    // Lines measure apart; the widest decides; spacing scales the gaps between baselines.
    label.text = "ab\nabcd\na";
    EXPECT_FLOAT_EQ(label.PreferredWidth(), label.MeasureLine("abcd"));
    label.alignment = TextAnchor::UpperLeft;
    label.lineSpacing = 0.92f;
    const auto glyphs = label.Layout();
    // 2 + 4 + 1 letters; the line breaks place no glyph. Glyph 2 is therefore the first of the
    // second line.
    ASSERT_EQ(glyphs.size(), 7u);
    EXPECT_NEAR(glyphs[0].baseline - glyphs[2].baseline, font->LineHeight(40) * 0.92f, 1e-3f);
    // Three lines have two gaps between baselines. The ascender above the first and the depth
    // below the last complete the height.
    EXPECT_NEAR(label.PreferredHeight(), font->Ascender(40) - font->Descender(40) + 2 * font->LineHeight(40) * 0.92f, 1e-3f);
    // Empty text is valid: it has no width and no glyphs.
    label.text.clear();
    EXPECT_EQ(label.PreferredWidth(), 0);
    EXPECT_TRUE(label.Layout().empty());
}

TEST(LabelEffects, OutlineIsFourCopiesAndAShadowAddedLaterCarriesIt) {
    const auto font = InterfaceFont();
    UiScene ui;
    SceneObject& object = ui.canvas->Object().CreateChild("Amount");
    Label& label = object.Add<Label>();
    label.font = font;
    label.text = "A";
    label.SetFontSize(58);
    label.color = {1, 1, 1, 0.5f};
    // The order of adding matters. The outline turns one quad into five, and the shadow, added
    // after it, doubles all five.
    Outline& outline = object.Add<Outline>();
    outline.effectColor = {0.17f, 0.06f, 0.38f, 1};
    outline.distance = {3, -3};
    Shadow& shadow = object.Add<Shadow>();
    shadow.effectColor = {0.1f, 0.03f, 0.25f, 0.45f};
    shadow.distance = {0, -4.8f};
    UiGeometry plain;
    // Populate gives the bare text quad without effects or group alpha, a reference for the
    // positions below.
    label.Populate(plain);
    ASSERT_EQ(plain.vertices.size(), 4u);
    UiGeometry full;
    label.BuildGeometry(full, 0.5f);
    // (text + 4 outline copies) shadowed once: 10 quads, the text itself last (on top).
    ASSERT_EQ(full.vertices.size(), 40u);
    // Copies come before what they copy: vertices 0 to 19 are the shadow, 20 to 35 the outline and
    // 36 to 39 the text.
    const Vertex& text = full.vertices[36];
    EXPECT_FLOAT_EQ(text.position.x, plain.vertices[0].position.x);
    EXPECT_FLOAT_EQ(text.color.a, 0.25f);  // its own alpha times the group's
    const Vertex& outlineCopy = full.vertices[20];  // first outline copy after the five shadow quads
    EXPECT_FLOAT_EQ(outlineCopy.position.x, plain.vertices[0].position.x + 3);
    // The outline's own alpha is 1, so the text's 0.5 and the group's 0.5 leave 0.25.
    EXPECT_FLOAT_EQ(outlineCopy.color.a, 0.5f * 0.5f);
    // Vertex 16 starts the fifth shadow quad. The shadow keeps the order of its source, in which
    // the text is last.
    const Vertex& shadowOfText = full.vertices[16];
    EXPECT_FLOAT_EQ(shadowOfText.position.y, plain.vertices[0].position.y - 4.8f);
    // The shadow fades with the text and the group: 0.45 x 0.5 x 0.5 = 0.1125.
    EXPECT_FLOAT_EQ(shadowOfText.color.a, 0.45f * 0.5f * 0.5f);
}

}  // namespace
}  // namespace Brimwell::Engine::Testing

namespace Brimwell::Engine::Testing {
namespace {

TEST(LabelAtlas, AFullPageAddsAPageAndEveryEarlierPictureStaysWhereItWas) {
    // A font of its own, so the shared one keeps its glyph table.
    const auto font = Font::Load(std::string(BRIMWELL_SOURCE_DIR) + "/assets/fonts/Vazirmatn-Bold.ttf");
    UiScene ui;
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    const Font::GlyphPicture first = font->Glyph(U'A', Font::MaxStep);
    // Counted after A is drawn, so a page added for A itself does not end the loop early. The
    // atlas is shared, so the count is read and not assumed.
    const int startPages = atlas.PageCount();
    // Capitals at the largest step until a page is added.
    char32_t c = U'B';
    while (atlas.PageCount() == startPages && c <= U'Z') font->Glyph(c++, Font::MaxStep);
    ASSERT_GT(atlas.PageCount(), startPages) << "26 capitals at 320 px fill a 1024 px page";
    // Asking again after the page was added must give the same page and corners, or geometry built
    // earlier would show the wrong part of the atlas.
    const Font::GlyphPicture again = font->Glyph(U'A', Font::MaxStep);
    EXPECT_EQ(again.page, first.page);
    EXPECT_EQ(again.uv0, first.uv0);
    EXPECT_EQ(again.uv1, first.uv1);
    EXPECT_EQ(font->AtlasGeneration(), 1u);

    // A label whose glyphs sit on two pages draws each run from its own page.
    Label& label = ui.canvas->Object().CreateChild("Big").Add<Label>();
    label.font = font;
    label.SetFontSize(Font::MaxStep);
    // The loop leaves c one past the last capital drawn, so c - 1 is the letter that opened the
    // new page, while A lies on an earlier one.
    label.text = "A" + std::string(1, static_cast<char>(c - 1));
    UiGeometry geometry;
    label.Populate(geometry);
    ASSERT_EQ(geometry.runs.size(), 2u);
    EXPECT_EQ(geometry.runs[0].firstIndex, 0u);
    // The first run is one quad of two triangles, six indices, so the second starts at 6.
    EXPECT_EQ(geometry.runs[1].firstIndex, 6u);

    // Loading a path that does not exist throws, while a library lookup that finds no font answers
    // null.
    EXPECT_THROW(Font::Load("/no/such/font.ttf"), std::runtime_error);
    EXPECT_EQ(FontLibrary::Find("../etc/passwd"), nullptr);
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
