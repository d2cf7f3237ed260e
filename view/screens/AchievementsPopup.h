#pragma once
// The page of every achievement: a summary card (earned out of all, a bar, the coins won from
// achievements) over a vertical scroll list with one card per achievement (its family icon, title,
// goal sentence, coin reward, and either the progress bar or the check with the word for done).
//
// The cards are made once, on the first showing, one per definition in catalogue order; every
// showing after that only re-fills and re-orders the same cards: newly unlocked first (they pulse),
// then the locked ones from the fullest bar down, then those unlocked and already seen, ties in
// catalogue order. A showing scrolls back to the top, clears the new marks (which stay visible for
// that showing) and then raises Seen. Closing hides the page; nothing is rebuilt.
//
// Row indices of the read-backs are positions in the display order of the last showing; an index
// outside it reads as empty. Main thread only.
#include "core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/achievements/AchievementDefinition.h"
#include "view/screens/DialogView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Brimwell::Engine {
class CanvasGroup;
class Label;
class RectNode;
class ScrollView;
class Sprite;
class UiImage;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class PersianLabel;

class AchievementsPopup final : public DialogView {
public:
    static constexpr float RowWidth = 980;
    static constexpr float RowHeight = 176;
    static constexpr float RowGap = 18;
    static constexpr float ListPad = 14;
    static constexpr float RowPitch = RowHeight + RowGap;
    static constexpr float SummaryY = -306;
    static constexpr float SummaryHeight = 176;
    static constexpr float ListTop = 410;
    static constexpr float BarX = -268;
    static constexpr float BarWidth = 330;
    static constexpr float NameX = 72;
    static constexpr float NameWidth = 480;
    // The name and goal lines keep the right edge of their 480-unit column but end short of the
    // reward and the bar, which would otherwise cover the end of a long line.
    static constexpr float TextRight = NameX + NameWidth / 2;
    static constexpr float TextLeft = BarX + BarWidth / 2 + 12;

    static constexpr Engine::Color Gold{1.0f, 0.86f, 0.3f, 1.0f};
    static constexpr Engine::Color Done{47 / 255.0f, 154 / 255.0f, 22 / 255.0f, 1.0f};
    static constexpr Engine::Color LockedIcon{1.0f, 1.0f, 1.0f, 0.55f};
    static constexpr Engine::Color GlowColor{1.0f, 0.82f, 0.25f, 0.8f};
    static constexpr Engine::Color LockBodyTint{1.0f, 200 / 255.0f, 69 / 255.0f, 1.0f};
    static constexpr Engine::Color CapRingTint{1.0f, 95 / 255.0f, 178 / 255.0f, 1.0f};
    // Earned rewards already seen are dimmed to this alpha.
    static constexpr float SeenRewardAlpha = 0.6f;

    // The view of one achievement's card.
    struct Row {
        Achievements::AchievementDefinition Definition;
        int Order = 0;  // index in the catalogue
        Engine::Ref<Engine::RectNode> Rect;
        Engine::Ref<Engine::UiImage> Glow, Disc, NewMark, Fill, Check, Coin;
        Engine::Ref<Engine::CanvasGroup> Icon;
        Engine::Ref<Engine::RectNode> Track;
        Engine::Ref<Engine::Label> Count, Reward;
        Engine::Ref<PersianLabel> Name, Goal, DoneLabel;
        bool Unlocked = false;
        bool New = false;
        float Ratio = 0;
    };

    // Raised after each showing has marked the achievements seen.
    Event<> Seen;

    std::string_view DialogId() const override { return "achievements"; }

    // Read-backs, by position in the display order.
    int RowCount() const noexcept { return static_cast<int>(shown_.size()); }
    std::string RowId(int index) const;
    // The position of that achievement in the display order; -1 when absent.
    int RowIndex(std::string_view id) const;
    bool RowUnlocked(int index) const;
    // The card's count text: value "/" target, in Persian digits.
    std::string RowProgress(int index) const;
    // The new mark is active.
    bool RowNew(int index) const;
    std::string RowName(int index) const;
    std::string RowGoal(int index) const;
    std::string SummaryText() const;
    Engine::ScrollView* Scroll() const;
    // The whole view of a card (null outside the display order), the list's content node, the
    // summary's bar fill and coin total.
    const Row* ShownRow(int index) const;
    Engine::RectNode* Content() const;
    Engine::UiImage* SummaryFill() const;
    std::string SummaryCoins() const;

protected:
    void Build() override;
    void OnShown() override;
    void OnFrame() override;

private:
    void BuildSummary();
    void BuildRows();
    Row BuildRow(const Achievements::AchievementDefinition& definition, int order);
    void Refresh();
    void CullRows();

    std::vector<Row> rows_;
    std::vector<const Row*> shown_;
    Engine::Ref<Engine::ScrollView> scroll_;
    Engine::Ref<Engine::RectNode> viewport_;
    Engine::Ref<Engine::RectNode> content_;
    Engine::Ref<PersianLabel> summaryCount_;
    Engine::Ref<Engine::UiImage> summaryFill_;
    Engine::Ref<Engine::Label> summaryCoins_;
};

}  // namespace Brimwell::View
