/*
 * Checks how the achievements popup turns saved unlocks, new marks and statistics into sorted rows
 * and a summary line. A test builds a Page from a configuration, writes into the store's player
 * data, opens the popup and reads the rows, labels and images back. The data has to be written
 * before the opening, because opening also clears the new marks and so changes what a second
 * opening shows. Further tests cover odd targets and rewards, scrolling, the pulse of new rows and
 * the choice of icon.
 */
#include "ScreenHarness.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "game/achievements/AchievementDefinition.h"
#include "game/achievements/AchievementService.h"
#include "game/config/GameConfig.h"
#include "view/kit/Fa.h"
#include "view/kit/PersianLabel.h"
#include "view/kit/PersianNumbers.h"
#include "view/screens/AchievementsPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Brimwell;
using namespace Brimwell::View;
using Achievements::AchievementDefinition;
using Achievements::AchievementMetric;
using Puzzle::StageRuleFlags;
using View::Testing::HarnessOptions;
using View::Testing::ScreenHarness;

namespace {

AchievementDefinition Define(const char* id, AchievementMetric metric, int target, int coins) {
    return AchievementDefinition::Define(id, std::string("عنوان ") + id, metric, target, coins);
}

// Replaces only the achievement list and keeps the rest of the default configuration, so a test
// decides exactly which rows exist.
HarnessOptions WithAchievements(std::vector<AchievementDefinition> definitions) {
    HarnessOptions options;
    options.config = Core::GameConfig::CreateDefault();
    options.config->achievements = std::move(definitions);
    return options;
}

// Owns the harness and points at the popup living in it. The Seen handler captures this object's
// address, so a Page must stay where it was built; the tests keep it as a local and pass it by
// reference.
struct Page {
    ScreenHarness h;
    AchievementsPopup* popup = nullptr;
    int seen = 0;

    explicit Page(HarnessOptions options = {}, const std::function<void(ArtCatalog&)>& editArt = {}) : h(std::move(options)) {
        if (editArt) {
            // Edits a copy and then swaps the pointer, so the catalogue the harness started with
            // is left unchanged. The swap comes before AddScreen because the popup must be built
            // with the edited art in place.
            auto art = std::make_shared<ArtCatalog>(*h.art);
            editArt(*art);
            h.art = std::move(art);
        }
        popup = &h.AddScreen<AchievementsPopup>("Achievements");
        popup->Seen.Add([this] { ++seen; });
    }

    Save::PlayerData& Data() { return h.services->Store().Data(); }
    // Writes straight into the player data instead of reaching a target through statistics. A new
    // achievement is in both lists: unlocked for its state and new for its mark.
    void Unlock(const std::string& id, bool isNew) {
        Data().unlockedAchievements.push_back(id);
        if (isNew) Data().newAchievements.push_back(id);
    }
    // Lets 0.3 seconds of frames run after opening, so the checks see the popup after it has been
    // updated and not just at the call.
    void Open() {
        popup->Open();
        h.Seconds(0.3f);
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> ids;
        for (int i = 0; i < popup->RowCount(); ++i) ids.push_back(popup->RowId(i));
        return ids;
    }
    // Needs an id that has a row: RowIndex gives -1 for an unknown id, and the row pointer is
    // dereferenced without a check.
    const AchievementsPopup::Row& RowOf(const std::string& id) const { return *popup->ShownRow(popup->RowIndex(id)); }
    // Maps each id to the address of its row node. Two equal maps mean that each achievement kept
    // its own node, whatever the order of the rows has become.
    std::map<std::string, const Engine::RectNode*> Nodes() const {
        std::map<std::string, const Engine::RectNode*> nodes;
        for (int i = 0; i < popup->RowCount(); ++i) nodes[popup->RowId(i)] = popup->ShownRow(i)->Rect.Get();
        return nodes;
    }
    // Lists the icon's children in child order, so comparisons with it check the order of the
    // parts as well as their names.
    std::vector<std::string> IconParts(const std::string& id) const {
        std::vector<std::string> names;
        for (Engine::SceneObject* part : RowOf(id).Icon->Object().Children()) names.push_back(part->Name());
        return names;
    }
};

// A missing component counts as inactive. Only the object's own flag is read, so a switched-off
// parent does not change the answer.
bool Active(const Engine::Component* component) { return component && component->Object().IsActiveSelf(); }

std::string Progress(int value, int target) { return PersianNumbers::Format(value) + "/" + PersianNumbers::Format(target); }

// Two newly unlocked, three locked at 50, 80 and 0 %, two unlocked and seen, mixed in the catalogue.
std::vector<AchievementDefinition> MixedCatalogue() {
    // new_b stands before new_a on purpose for the order check: the result new_b, new_a can come
    // from keeping catalogue order on ties, but not from sorting by id.
    return {
        Define("seen_a", AchievementMetric::UndosUsed, 1, 30),
        Define("half", AchievementMetric::BottlesFilled, 10, 40),
        Define("new_b", AchievementMetric::StagesCompleted, 1, 50),
        Define("none", AchievementMetric::HintsUsed, 4, 60),
        Define("most", AchievementMetric::MovesMade, 10, 1200),
        Define("new_a", AchievementMetric::ThreeStarStages, 1, 70),
        Define("seen_b", AchievementMetric::ExtraBottlesUsed, 2, 80),
    };
}

void SetUpMixed(Page& page) {
    // Gives "half" 5 of 10 and "most" 8 of 10. Nothing is written for "none", which stays at 0 of
    // 4, nor for the unlocked achievements, whose state comes from the unlock lists alone.
    page.Data().statistics.bottlesFilled = 5;
    page.Data().statistics.totalMoves = 8;
    page.Unlock("seen_a", false);
    page.Unlock("new_b", true);
    page.Unlock("new_a", true);
    page.Unlock("seen_b", false);
}

}  // namespace

TEST(AchievementsPopup, SortsNewThenLockedByFullestBarThenSeenAndShowsEachState) {
    Page page(WithAchievements(MixedCatalogue()));
    SetUpMixed(page);
    page.Open();
    const auto& art = *page.h.art;

    // Three groups follow each other: new, locked and seen. The locked ones run from the fullest
    // bar down, 80, 50 and 0 %, while the new and the seen ones keep catalogue order. Hence rows 0
    // and 1 are new, and rows 0, 1, 5 and 6 are unlocked.
    EXPECT_EQ(page.Order(), (std::vector<std::string>{"new_b", "new_a", "most", "half", "none", "seen_a", "seen_b"}));
    for (int i = 0; i < page.popup->RowCount(); ++i) {
        EXPECT_EQ(page.popup->RowNew(i), i < 2) << i;
        EXPECT_EQ(page.popup->RowUnlocked(i), i < 2 || i > 4) << i;
        // Rows are 194 units apart and the first centre lies 102 below the top; y grows upwards,
        // so row 2 is at -(102 + 388) = -490.
        EXPECT_EQ(page.popup->ShownRow(i)->Rect->AnchoredPosition(), (Engine::Vec2{0, -(102.0f + 194.0f * static_cast<float>(i))}));
    }
    EXPECT_EQ(page.popup->RowProgress(2), Progress(8, 10));
    EXPECT_EQ(page.popup->RowProgress(3), Progress(5, 10));
    EXPECT_EQ(page.popup->RowProgress(4), Progress(0, 4));
    // No statistic was written for new_b, yet its row reads 1 of 1: an unlocked row shows its
    // target as reached.
    EXPECT_EQ(page.popup->RowProgress(0), Progress(1, 1));

    const auto& fresh = page.RowOf("new_b");
    EXPECT_EQ(fresh.Disc->sprite, art.achDisc);
    EXPECT_EQ(fresh.Icon->alpha, 1.0f);
    EXPECT_TRUE(Active(fresh.Glow.Get()));
    EXPECT_FALSE(Active(fresh.Track.Get()));
    EXPECT_TRUE(Active(fresh.Check.Get()));
    EXPECT_TRUE(Active(fresh.DoneLabel.Get()));
    EXPECT_EQ(fresh.DoneLabel->Value(), Fa::AchievementDone);
    EXPECT_EQ(fresh.Reward->color.a, 1.0f);

    const auto& locked = page.RowOf("most");
    EXPECT_EQ(locked.Disc->sprite, art.achDiscLocked);
    EXPECT_EQ(locked.Icon->alpha, AchievementsPopup::LockedIcon.a);
    EXPECT_FALSE(Active(locked.Glow.Get()));
    EXPECT_FALSE(Active(locked.NewMark.Get()));
    EXPECT_TRUE(Active(locked.Track.Get()));
    EXPECT_FLOAT_EQ(locked.Fill->fillAmount, 0.8f);
    // The bar fills from the right, in the reading direction of the Persian text.
    EXPECT_EQ(locked.Fill->fillOrigin, Engine::FillOrigin::Right);
    EXPECT_FALSE(Active(locked.Check.Get()));
    EXPECT_FALSE(Active(locked.DoneLabel.Get()));
    EXPECT_EQ(locked.Reward->text, PersianNumbers::FormatGrouped(1200));
    EXPECT_EQ(locked.Reward->color, AchievementsPopup::Gold);

    const auto& seen = page.RowOf("seen_a");
    EXPECT_EQ(seen.Disc->sprite, art.achDisc);
    // An unlocked row that is no longer new keeps its gold but drops to 60 % opacity, as does its
    // coin; the new row above stays fully opaque.
    EXPECT_EQ(seen.Reward->color, (Engine::Color{AchievementsPopup::Gold.r, AchievementsPopup::Gold.g, AchievementsPopup::Gold.b, 0.6f}));
    EXPECT_EQ(seen.Coin->color, (Engine::Color{1, 1, 1, 0.6f}));

    // New and seen unlocks both count, so 4 of 7. The coins are the rewards of those four, 230 in
    // total, without the 40, 60 and 1200 of the locked rows.
    EXPECT_EQ(page.popup->SummaryText(), Fa::AchievementsCount(4, 7));
    EXPECT_FLOAT_EQ(page.popup->SummaryFill()->fillAmount, 4.0f / 7.0f);
    EXPECT_EQ(page.popup->SummaryCoins(), PersianNumbers::FormatGrouped(30 + 50 + 70 + 80));

    // The showing cleared the new marks it still shows, and told the view root.
    EXPECT_EQ(page.seen, 1);
    // The service has no new marks left while the rows checked above still show theirs, so the
    // popup has to remember what was new when it opened.
    EXPECT_EQ(page.h.services->Achievements().NewCount(), 0);
    EXPECT_EQ(page.h.services->Back().OpenDialogCount(), 1);
}

TEST(AchievementsPopup, ReopeningShowsNoNewMarksAndMovesTheSameRows) {
    Page page(WithAchievements(MixedCatalogue()));
    SetUpMixed(page);
    page.Open();
    const auto nodes = page.Nodes();
    page.h.Seconds(0.5f);
    EXPECT_EQ(page.h.Back(), Core::BackAction::CloseDialog);
    EXPECT_FALSE(page.popup->IsShown());
    EXPECT_EQ(page.h.services->Back().OpenDialogCount(), 0);

    page.Open();
    // Seen is raised by this showing too, although no new marks were left to clear.
    EXPECT_EQ(page.seen, 2);
    // Without new marks the four unlocked rows form one group in catalogue order, which puts new_b
    // and new_a between seen_a and seen_b.
    EXPECT_EQ(page.Order(), (std::vector<std::string>{"most", "half", "none", "seen_a", "new_b", "new_a", "seen_b"}));
    for (int i = 0; i < page.popup->RowCount(); ++i) {
        EXPECT_FALSE(page.popup->RowNew(i)) << i;
        EXPECT_FALSE(Active(page.popup->ShownRow(i)->Glow.Get())) << i;
        if (page.popup->RowUnlocked(i)) {
            EXPECT_EQ(page.popup->ShownRow(i)->Reward->color.a, 0.6f) << i;
        }
    }
    // The order changed but each id still has the node it had before: rows are moved, not rebuilt
    // or handed to another achievement.
    EXPECT_EQ(page.Nodes(), nodes);
    EXPECT_EQ(page.popup->Content()->Object().ChildCount(), 7u);
}

TEST(AchievementsPopup, TheDefaultCatalogueGetsItsRowsOnTheFirstShowingOnly) {
    Page page;
    const auto& definitions = page.h.services->Achievements().Definitions();
    // A fatal check, because the loop below indexes the first 12 definitions and the later numbers
    // are worked out for 85.
    ASSERT_EQ(definitions.size(), 85u);
    // Adding the screen creates no rows; they appear with the first opening.
    EXPECT_EQ(page.popup->Content()->Object().ChildCount(), 0u);

    // 12 of 85 earned and seen: the summary counts them and their coins.
    std::int64_t coins = 0;
    for (int i = 0; i < 12; ++i) {
        page.Unlock(definitions[static_cast<std::size_t>(i)].id, false);
        coins += definitions[static_cast<std::size_t>(i)].coinReward;
    }
    page.Open();
    ASSERT_EQ(page.popup->RowCount(), 85);
    EXPECT_EQ(page.popup->Content()->Size(), (Engine::Vec2{980, 194.0f * 85 + 10}));
    EXPECT_EQ(page.popup->SummaryText(), Fa::AchievementsCount(12, 85));
    EXPECT_FLOAT_EQ(page.popup->SummaryFill()->fillAmount, 12.0f / 85.0f);
    EXPECT_EQ(page.popup->SummaryCoins(), PersianNumbers::FormatGrouped(coins));

    // Titles and goals reach their labels as written, joiners included.
    int joined = 0;
    for (const auto& d : definitions) {
        const int i = page.popup->RowIndex(d.id);
        // Stops the test for a missing row, since the index is used below to dereference the shown
        // row.
        ASSERT_GE(i, 0) << d.id;
        EXPECT_EQ(page.popup->RowName(i), d.title);
        EXPECT_EQ(page.popup->RowGoal(i), Fa::Goal(d));
        EXPECT_FALSE(page.popup->RowGoal(i).empty()) << d.id;
        // U+200C is the zero-width non-joiner used in Persian spelling. Counting the texts that
        // contain it makes sure the equality checks above really met some; otherwise they would
        // prove nothing about joiners.
        if ((d.title + Fa::Goal(d)).find("\u200C") != std::string::npos) ++joined;

        // Both lines fit their column, which ends before the reward and the bar begin.
        const auto& row = *page.popup->ShownRow(i);
        const float barRight = row.Track->Rect().XMax() + row.Track->AnchoredPosition().x;
        for (const PersianLabel* line : {row.Name.Get(), row.Goal.Get()}) {
            const Engine::RectNode& box = line->Text()->Node();
            EXPECT_LE(line->Text()->PreferredWidth(), box.Size().x + 0.5f) << d.id;
            // The left edge of the text box is its centre minus half its width, and it must lie to
            // the right of the bar. The next check gives name and goal the same right edge, where
            // Persian lines begin.
            EXPECT_GT(box.AnchoredPosition().x - box.Size().x / 2, barRight) << d.id;
            EXPECT_EQ(box.AnchoredPosition().x + box.Size().x / 2, AchievementsPopup::NameX + AchievementsPopup::NameWidth / 2);
        }
    }
    EXPECT_GT(joined, 0);
    EXPECT_EQ(page.popup->RowIndex("no_such_achievement"), -1);
    // The last valid index is 84, so 85 tests the first one past the end.
    EXPECT_EQ(page.popup->RowId(85), "");

    const auto nodes = page.Nodes();
    page.popup->Close();
    page.Open();
    EXPECT_EQ(page.Nodes(), nodes);
    EXPECT_EQ(page.popup->Content()->Object().ChildCount(), 85u);
}

TEST(AchievementsPopup, BarsStayWithinTheirTargets) {
    Page page(WithAchievements({
        Define("zero_target", AchievementMetric::HintsUsed, 0, 10),
        Define("negative", AchievementMetric::UndosUsed, 4, 10),
        Define("reached", AchievementMetric::BottlesFilled, 5, 10),
        Define("negative_target", AchievementMetric::ExtraBottlesUsed, -2, 10),
    }));
    auto& stats = page.Data().statistics;
    // Each statistic leaves its target's range in another way: 3 of 0, -3 of 4, 7 of 5 and 1 of
    // -2. The expected counts are 0/0, 0/4, 5/5 and 0/-2, so the value is held between zero and
    // the target, and a target of zero or less gives an empty bar instead of a division.
    stats.hintsUsed = 3;
    stats.undosUsed = -3;
    stats.bottlesFilled = 7;  // reached, but not evaluated yet
    stats.extraBottlesUsed = 1;
    page.Open();

    // Only "reached" has a full bar; the other three tie at zero and stay in catalogue order.
    EXPECT_EQ(page.Order(), (std::vector<std::string>{"reached", "zero_target", "negative", "negative_target"}));
    const struct {
        const char* id;
        std::string count;
        float fill;
    } cases[] = {
        {"reached", Progress(5, 5), 1.0f},
        {"zero_target", Progress(0, 0), 0.0f},
        {"negative", Progress(0, 4), 0.0f},
        {"negative_target", Progress(0, -2), 0.0f},
    };
    for (const auto& c : cases) {
        const auto& row = page.RowOf(c.id);
        // Even 7 of 5 leaves the row locked, because the unlocked state comes from the saved list
        // and not from comparing the numbers.
        EXPECT_FALSE(row.Unlocked) << c.id;
        EXPECT_EQ(row.Count->text, c.count) << c.id;
        EXPECT_EQ(row.Fill->fillAmount, c.fill) << c.id;
        EXPECT_TRUE(Active(row.Track.Get())) << c.id;
    }
}

TEST(AchievementsPopup, CoinsWonCountOnlyRewardsThatPay) {
    Page page(WithAchievements({Define("pays", AchievementMetric::HintsUsed, 1, 1250),
                                Define("nothing", AchievementMetric::UndosUsed, 1, -40),
                                Define("locked", AchievementMetric::MovesMade, 9, 500)}));
    page.Unlock("pays", false);
    page.Unlock("nothing", true);
    page.Open();
    // The reward of -40 adds nothing; summing it would give 1210. Its achievement still counts as
    // unlocked in the 2 of 3 below.
    EXPECT_EQ(page.popup->SummaryCoins(), PersianNumbers::FormatGrouped(1250));
    EXPECT_EQ(page.popup->SummaryText(), Fa::AchievementsCount(2, 3));
}

TEST(AchievementsPopup, AnEmptyCatalogueShowsAnEmptySummary) {
    Page page(WithAchievements({}));
    page.Open();
    EXPECT_EQ(page.popup->RowCount(), 0);
    EXPECT_EQ(page.popup->SummaryText(), Fa::AchievementsCount(0, 0));
    // With no achievements the share would be 0 / 0, which is NaN in floating point and would fail
    // this comparison, so the empty case needs its own answer.
    EXPECT_EQ(page.popup->SummaryFill()->fillAmount, 0.0f);
    EXPECT_EQ(page.popup->SummaryCoins(), PersianNumbers::FormatGrouped(0));
    // The height follows the same rule as for 85 rows: 194 per row plus 10, here with no rows.
    EXPECT_EQ(page.popup->Content()->Size().y, 10.0f);
    EXPECT_EQ(page.seen, 1);
    EXPECT_FALSE(page.popup->ShownRow(0));
    EXPECT_FALSE(page.popup->RowNew(0));
}

TEST(AchievementsPopup, EveryShowingStartsAtTheTop) {
    Page page;
    page.Open();
    Engine::ScrollView& scroll = *page.popup->Scroll();
    // Leaves the list far down and still moving. The position check after three frames proves that
    // the speed took effect, so the reopened popup has both an offset and a velocity to reset.
    page.popup->Content()->SetAnchoredPosition({0, 6000});
    scroll.SetVelocity({0, 900});
    page.h.Frame(3);
    EXPECT_GT(page.popup->Content()->AnchoredPosition().y, 6000.0f);
    // The list leaves the page's back button free to tap.
    ASSERT_TRUE(page.h.Tap("UI/SafeArea/Achievements/Back"));
    EXPECT_FALSE(page.popup->IsShown());

    page.Open();
    EXPECT_EQ(page.popup->Content()->AnchoredPosition(), (Engine::Vec2{0, 0}));
    EXPECT_EQ(scroll.Velocity(), (Engine::Vec2{0, 0}));
    EXPECT_TRUE(scroll.vertical);
    EXPECT_FALSE(scroll.horizontal);
    EXPECT_EQ(scroll.content.Get(), page.popup->Content());
}

TEST(AchievementsPopup, ADragAnywhereInTheListScrollsIt) {
    Page page;
    page.Open();
    // Between two cards as well as on one: the cards take no hits, the list's viewport does.
    for (const float x : {540.0f, 40.0f}) {
        // Undoes the first drag's offset and remaining speed, so the second drag is measured from
        // zero again.
        page.popup->Content()->SetAnchoredPosition({0, 0});
        page.popup->Scroll()->StopMovement();
        page.h.ui.Down({x, 700});
        // Ten steps of 30 units move the pointer from 700 to 1000, so the content should follow by
        // about 300.
        for (int step = 1; step <= 10; ++step) page.h.ui.MoveTo({x, 700.0f + 30.0f * static_cast<float>(step)});
        page.h.ui.Up({x, 1000});
        EXPECT_NEAR(page.popup->Content()->AnchoredPosition().y, 300.0f, 40.0f) << x;
        EXPECT_TRUE(page.popup->IsShown());
    }
}

TEST(AchievementsPopup, NewRowsPulseOnlyDuringTheShowingThatClearsThem) {
    Page page(WithAchievements({Define("fresh", AchievementMetric::StagesCompleted, 1, 50),
                                Define("locked", AchievementMetric::HintsUsed, 3, 50)}));
    page.Unlock("fresh", true);
    page.Open();
    const auto& fresh = page.RowOf("fresh");
    // The starting values lie outside or at the far end of the expected ranges, so the first frame
    // replaces them and the extremes come from measured frames.
    float smallest = 2, largest = 0, dimmest = 1, brightest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        page.h.Frame();
        const float scale = fresh.NewMark->Transform().LocalScale().x;
        smallest = std::min(smallest, scale);
        largest = std::max(largest, scale);
        dimmest = std::min(dimmest, fresh.Glow->color.a);
        brightest = std::max(brightest, fresh.Glow->color.a);
    }
    EXPECT_GE(smallest, 1.0f);
    EXPECT_LE(largest, 1.15f + 1e-5f);
    // The bounds alone would also pass for a mark that stands still. This asks for movement over
    // more than 0.1 of the 0.15 range, and the glow below for 0.3 of its 0.4.
    EXPECT_GT(largest - smallest, 0.1f);
    EXPECT_GE(dimmest, 0.45f - 1e-5f);
    EXPECT_LE(brightest, 0.85f + 1e-5f);
    EXPECT_GT(brightest - dimmest, 0.3f);
    EXPECT_EQ(page.RowOf("locked").NewMark->Transform().LocalScale().x, 1.0f);

    page.popup->Close();
    page.Open();
    page.h.Frame(30);
    EXPECT_FALSE(page.popup->RowNew(page.popup->RowIndex("fresh")));
    // Exactly 1 again: the scale the pulse had reached when the popup closed must not stay on the
    // reused row.
    EXPECT_EQ(page.RowOf("fresh").NewMark->Transform().LocalScale().x, 1.0f);
}

TEST(AchievementsPopup, IconsFollowTheMetricAndTheMechanic) {
    using Names = std::vector<std::string>;
    // Parts are listed in child order, so "noSign" comes after the symbol it goes with. A
    // combination of two mechanics and a metric outside the known values both expect no parts at
    // all.
    const struct {
        AchievementDefinition definition;
        Names parts;
    } cases[] = {
        {Define("flag", AchievementMetric::StagesCompleted, 5, 1), {"iconFlag"}},
        {Define("no_hints", AchievementMetric::StagesWithoutHints, 5, 1), {"iconBulb", "noSign"}},
        {Define("no_undo", AchievementMetric::StagesWithoutUndo, 5, 1), {"iconUndo", "noSign"}},
        {Define("hints", AchievementMetric::HintsUsed, 1, 1), {"iconBulb"}},
        {Define("coins", AchievementMetric::CoinsEarned, 5, 1), {"coin"}},
        {AchievementDefinition::Mechanic("locks", "قفل", StageRuleFlags::LockedBottles, 3, 1), {"lockShackle", "lockBody"}},
        {AchievementDefinition::Mechanic("caps", "حلقه", StageRuleFlags::ColorCaps, 3, 1), {"CapRing"}},
        {AchievementDefinition::Mechanic("tight", "سخت", StageRuleFlags::Tight, 3, 1), {"iconPlusBottle", "noSign"}},
        {AchievementDefinition::Mechanic("mixed", "ترکیب", StageRuleFlags::HiddenLayers | StageRuleFlags::Bombs, 3, 1), {}},
        {Define("unknown", static_cast<AchievementMetric>(99), 3, 1), {}},
    };
    std::vector<AchievementDefinition> definitions;
    for (const auto& c : cases) definitions.push_back(c.definition);
    Page page(WithAchievements(definitions));
    page.Open();
    for (const auto& c : cases) EXPECT_EQ(page.IconParts(c.definition.id), c.parts) << c.definition.id;

    const auto& art = *page.h.art;
    auto* body = page.RowOf("locks").Icon->Object().FindChild("lockBody")->Get<Engine::UiImage>();
    EXPECT_EQ(body->color, AchievementsPopup::LockBodyTint);

    // The ring is the top 26 % of the cap ring sprite's region.
    ASSERT_TRUE(art.capRing);
    auto* ring = page.RowOf("caps").Icon->Object().FindChild("CapRing")->Get<Engine::RawImage>();
    const Engine::Rect region = art.capRing->TextureRect();
    const float w = static_cast<float>(art.capRing->GetTexture()->Width());
    const float h = static_cast<float>(art.capRing->GetTexture()->Height());
    EXPECT_EQ(ring->texture, art.capRing->GetTexture());
    EXPECT_FLOAT_EQ(ring->uvRect.x, region.x / w);
    // The v coordinate grows upwards, so the top 26 % starts 74 % up the region. For a region 100
    // high at y 0 in a texture 200 high, that is v 0.37 with height 0.13.
    EXPECT_FLOAT_EQ(ring->uvRect.y, (region.y + 0.74f * region.height) / h);
    EXPECT_FLOAT_EQ(ring->uvRect.width, region.width / w);
    EXPECT_FLOAT_EQ(ring->uvRect.height, 0.26f * region.height / h);
    EXPECT_EQ(ring->color, AchievementsPopup::CapRingTint);
    EXPECT_FALSE(ring->raycastTarget);

    // Without a mechanic phrase or a metric, the goal line says less.
    EXPECT_EQ(page.popup->RowGoal(page.popup->RowIndex("unknown")), "");
    const std::string mixed = page.popup->RowGoal(page.popup->RowIndex("mixed"));
    EXPECT_FALSE(mixed.empty());
    // Two flags together get a goal that is not empty but names neither mechanic, so a combination
    // must not pick the phrase of one of its flags.
    EXPECT_EQ(mixed.find(Fa::MechanicPhrase(StageRuleFlags::HiddenLayers)), std::string::npos);
    EXPECT_EQ(mixed.find(Fa::MechanicPhrase(StageRuleFlags::Bombs)), std::string::npos);
}

// The edit runs in Page's constructor before the popup is built. A missing sprite must leave the
// icon without a child, not with a ring that has no texture.
TEST(AchievementsPopup, WithoutACapRingSpriteTheColourCapRowHasNoIcon) {
    Page page(WithAchievements({AchievementDefinition::Mechanic("caps", "حلقه", StageRuleFlags::ColorCaps, 3, 1)}),
              [](ArtCatalog& art) { art.capRing = nullptr; });
    page.Open();
    EXPECT_TRUE(page.IconParts("caps").empty());
}
