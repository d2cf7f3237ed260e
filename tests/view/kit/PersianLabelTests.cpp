/*
 * Checks a label that shapes Persian text, shows it and shrinks it to its box, or breaks it into
 * lines when wrapping is on. Make builds a label with an empty text, SetBox changes only the width
 * it has to fit, and Set or SetBaseSize then triggers a new layout. Expected widths come from the
 * engine's own line measurement of the shaped text, so the tests hold for whatever widths the font
 * gives.
 */
#include "view/kit/PersianLabel.h"

#include "KitScene.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/TextEffects.h"
#include "game/text/PersianText.h"
#include "view/kit/Fa.h"
#include "view/kit/Ui.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Brimwell;
using namespace Brimwell::View;
using Core::PersianText;

namespace {

const char* const Sentence = "این بطری قفل است! یک بطری را با رنگ قفل پر کن تا باز شود.";

class PersianLabelTest : public ::testing::Test {
protected:
    Testing::KitScene ui;

    PersianLabel& Make(float boxWidth, int size = 40) {
        return Ui::AddPersian("Label", &ui.Root(), Testing::KitScene::Face(), size, Ui::Ink, Ui::Center, {0, 0}, {boxWidth, 80}, "");
    }
    // The one-line width of the shaped sentence at that size, by the label's own layout.
    static float Width(const char* text, int size) {
        return Engine::Label::MeasureLine(*Testing::KitScene::Face(), PersianText::Shape(text), size);
    }
    // Resizing alone is not expected to lay the text out; the tests call Set or SetBaseSize
    // afterwards.
    static void SetBox(PersianLabel& label, float width) { label.Text()->Node().SetSizeDelta({width, 80}); }
};

}  // namespace

TEST_F(PersianLabelTest, ShowsShapedTextAndStoresTheValue) {
    PersianLabel& label = Make(2000);
    EXPECT_EQ(label.BaseSize(), 40);
    EXPECT_EQ(label.Text()->lineSpacing, 0.92f);
    EXPECT_EQ(label.Text()->alignment, Engine::TextAnchor::MiddleRight);
    EXPECT_FALSE(label.Text()->Object().Get<Engine::Outline>());
    EXPECT_FALSE(label.Text()->Object().Get<Engine::Shadow>());
    label.Set(Fa::AtStage(12));
    EXPECT_EQ(label.Value(), Fa::AtStage(12));
    EXPECT_EQ(label.Text()->text, PersianText::Shape(Fa::AtStage(12)));
    EXPECT_EQ(label.Text()->FontSize(), 40);
    // What is measured is what the label lays out.
    EXPECT_FLOAT_EQ(label.Measure(label.Text()->text), label.Text()->PreferredWidth());
    // A null pointer is accepted and stored as an empty string.
    label.Set(nullptr);
    EXPECT_EQ(label.Value(), "");
    EXPECT_EQ(label.Text()->text, "");
    label.Set("a < b");
    EXPECT_EQ(label.Text()->text, PersianText::Shape("a < b"));
}

TEST_F(PersianLabelTest, ShrinksToFitNeverBelowMinSizeNorAboveTheBase) {
    PersianLabel& label = Make(300);
    const float w = Width(Sentence, 40);
    const struct {
        const char* what;
        // Multiplied by the sentence's width at the row's base size, so 1 would be an exact fit.
        float box;      // as a fraction of the text's width
        int base;
        int minSize;
        // The base size times the fraction, rounded down: 40 * 300 / 420 = 28.57 gives 28. The
        // minimum then raises it, but not past the base, and the result is at least 1.
        int expected;
    } table[] = {
        {"300 of 420", 300.0f / 420.0f, 40, 18, 28},
        {"300 of 800: 15 raised to the minimum", 300.0f / 800.0f, 40, 18, 18},
        {"fits", 1.01f, 40, 18, 40},
        {"minimum above the base never enlarges", 0.9f, 12, 18, 12},
        {"a minimum of 0 still leaves a size", 0.001f, 40, 0, 1},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        label.MinSize = row.minSize;
        // Since w was measured at size 40, base / 40 scales it to the row's base size. For base 12
        // the box is 0.9 * 12 / 40 = 0.27 of w.
        SetBox(label, w * row.box * static_cast<float>(row.base) / 40.0f);
        label.SetBaseSize(row.base);
        label.Set(Sentence);
        EXPECT_EQ(label.Text()->FontSize(), row.expected);
        EXPECT_EQ(label.Value(), Sentence);
    }
    // A shorter text grows back to the base size.
    label.MinSize = 18;
    label.SetBaseSize(40);
    SetBox(label, w * 0.5f);
    label.Set(Sentence);
    EXPECT_LT(label.Text()->FontSize(), 40);
    // Measuring stays at the base size while the label shows a shrunk one.
    EXPECT_NEAR(label.Measure(label.Text()->text), w, w * 1e-5f);
    // The size is worked out from the base again, not from the shrunk size, or the label could
    // only get smaller.
    label.Set(Fa::Buy);
    EXPECT_EQ(label.Text()->FontSize(), 40);
}

TEST_F(PersianLabelTest, AZeroWidthBoxNeverShrinks) {
    PersianLabel& label = Make(0);
    // Width 0 means there is nothing to fit to, so the size stays at the base instead of falling
    // to the minimum.
    label.Set(Sentence);
    EXPECT_EQ(label.Text()->FontSize(), 40);
}

TEST_F(PersianLabelTest, ChangingTheBaseSizeLaysTheTextOutAgain) {
    PersianLabel& label = Make(2000);
    label.Set(Sentence);
    EXPECT_EQ(label.Text()->FontSize(), 40);
    label.SetBaseSize(48);
    EXPECT_EQ(label.BaseSize(), 48);
    EXPECT_EQ(label.Text()->FontSize(), 48);
    // At 48 it no longer fits a box sized for it at 40, so it shrinks again.
    SetBox(label, Width(Sentence, 40) + 1);
    // The base is already 48, so this also shows that setting an unchanged value lays the text out
    // again. The spare unit in the box keeps rounding down from giving 39.
    label.SetBaseSize(48);
    EXPECT_EQ(label.Text()->FontSize(), 40);
}

TEST_F(PersianLabelTest, WrappedLabelsBreakIntoLinesAndKeepTheirSize) {
    PersianLabel& label = Ui::AddPersian("Tip", &ui.Root(), Testing::KitScene::Face(), 40, Ui::Ink, Ui::Center, {0, 0},
                                         {0, 200}, "", Engine::TextAnchor::MiddleCenter, 0, std::nullopt, false, true);
    // Two lines of 0.45 hold only about 0.9 of the sentence, so at least three lines, and two
    // breaks, are needed.
    const float width = Width(Sentence, 40) * 0.45f;
    SetBox(label, width);
    label.Set(Sentence);
    EXPECT_TRUE(label.Wrap);
    EXPECT_EQ(label.Text()->FontSize(), 40);
    const std::string shown = label.Text()->text;
    EXPECT_GE(std::count(shown.begin(), shown.end(), '\n'), 2);
    EXPECT_LE(label.Text()->PreferredWidth(), width);
    // The breaks are those of PersianText::Wrap, fed the original text and the label's own
    // measurement at the base size.
    EXPECT_EQ(shown, PersianText::Wrap(Sentence, width, [&](const std::string& s) { return label.Measure(s); }));
}
