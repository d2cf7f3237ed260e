#include "view/screens/TipBanner.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "game/session/PuzzleSession.h"
#include "puzzle/IBoardView.h"
#include "puzzle/StageRules.h"
#include "view/art/ArtCatalog.h"
#include "view/kit/Fa.h"
#include "view/kit/PersianLabel.h"
#include "view/kit/Ease.h"
#include "view/kit/Tween.h"
#include "view/kit/Ui.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <tuple>

namespace Brimwell::View {

namespace {

using Flags = Puzzle::StageRuleFlags;

// The first value of `read` over the containers that is 0 or more, else -1.
int FirstColour(const Gameplay::PuzzleSession& play, int (Puzzle::StageRules::*read)(int) const noexcept) {
    const int count = play.Board().ContainerCount();
    for (int c = 0; c < count; ++c) {
        const int colour = (play.Rules().*read)(c);
        if (colour >= 0) return colour;
    }
    return -1;
}

// The largest value of `read` over the containers, 0 for none.
int Largest(const Gameplay::PuzzleSession& play, int (Puzzle::StageRules::*read)(int) const noexcept) {
    int most = 0;
    const int count = play.Board().ContainerCount();
    for (int c = 0; c < count; ++c) most = std::max(most, (play.Rules().*read)(c));
    return most;
}

// The board draws its cap ring in the frame of a whole bottle, the ring round the neck and the rest
// clear; a picture of that size would put the ring far above the panel. The picture takes the neck's
// strip of it (from as far below the interior's top as the frame reaches above it), so the ring sits
// where the picture places it. A sprite of any other size is the ring alone and is used as it is.
std::shared_ptr<Engine::Sprite> RingOnly(const std::shared_ptr<Engine::Sprite>& ring, const BottleMetrics& bottle) {
    if (!ring) return ring;
    const Engine::Rect frame = ring->TextureRect();
    if (frame.width != bottle.spriteWidth || frame.height != bottle.spriteHeight || !ring->GetTexture()) return ring;
    const float bottom = std::max(0.0f, 2 * bottle.interiorTop - bottle.spriteHeight);
    if (bottom >= frame.height) return ring;
    return Engine::Sprite::Create(ring->GetTexture(), {frame.x, frame.y + bottom, frame.width, frame.height - bottom}, {0.5f, 0.5f},
                                  ring->PixelsPerUnit(), {}, ring->name);
}

}  // namespace

void TipBanner::Build() {
    const ArtCatalog& art = *Art();
    Engine::RectNode& panel = BuildPanel(Size, 0, nullptr);
    // The tip is closed with its own button, a tap outside or the back key.
    if (Engine::Button* close = CloseButton()) close->Object().SetActive(false);

    picture_ = Ui::Place(Ui::Node("Picture", &panel.Object()), Ui::Center, PicturePosition, PictureSize);

    struct Row {
        const char* name;
        std::shared_ptr<Engine::Sprite> sprite;
        Engine::Vec2 position;
        float scale;
        Flags shownFor;
    };
    // Later rows draw on top of earlier ones.
    // clang-format off
    const Row rows[] = {
        {"Hidden",    art.hiddenMark,                    {0, 0},    3.0f,           Flags::HiddenLayers},
        {"Ice",       art.iceBadge,                      {0, 0},    2.6f,           Flags::FrozenBottles},
        {"Digit",     art.digit4,                        {0, 5},    IceDigitScale,  Flags::FrozenBottles},
        {"Shackle",   art.lockShackle,                   {0, 72},   2.3f,           Flags::LockedBottles},
        {"Body",      art.lockBody,                      {0, -8},   2.3f,           Flags::LockedBottles},
        {"Timer",     art.challengeBadge,                {0, 0},    2.3f,           Flags::MoveLimit},
        {"CapRing",   RingOnly(art.capRing, art.bottle), {0, -20},  2.2f,           Flags::ColorCaps},
        {"Clamp",     art.neckClamp,                     {0, -10},  2.2f,           Flags::NarrowNecks},
        {"Stone",     art.stone,                         {0, 0},    2.4f,           Flags::Stones},
        {"Bomb",      art.bomb,                          {0, -4},   2.1f,           Flags::Bombs},
        {"BombDigit", art.digit5,                        {0, -2},   BombDigitScale, Flags::Bombs},
        {"Bottle",    art.addBottleButton,               {0, 0},    1.1f,           Flags::Tight},
        {"No",        art.noSign,                        {62, -52}, 0.9f,           Flags::Tight},
    };
    // clang-format on
    static_assert(std::size(rows) == std::tuple_size_v<decltype(parts_)>);
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        parts_[i] = {rows[i].shownFor, World(rows[i].name, rows[i].sprite, rows[i].position, rows[i].scale)};
    }
    // The parts that Show tints or renumbers.
    auto named = [&](std::string_view name) {
        for (std::size_t i = 0; i < parts_.size(); ++i)
            if (name == rows[i].name) return parts_[i].image;
        return Engine::Ref<Engine::UiImage>();
    };
    iceDigit_ = named("Digit");
    lockBody_ = named("Body");
    capRing_ = named("CapRing");
    bombDigit_ = named("BombDigit");

    text_ = Ui::AddPersian("Text", &panel.Object(), art.font, TextSize, Ui::Ink, Ui::Center, {0, 6}, {TextWidth, 150}, "",
                           Engine::TextAnchor::MiddleCenter, 0, std::nullopt, false, true);
    continue_ = Ui::AddButton("Continue", &panel.Object(), art.stayButton, Ui::Center, {0, ContinueY}, [this] { Close(); });
}

Engine::UiImage& TipBanner::World(std::string partName, std::shared_ptr<Engine::Sprite> sprite, Engine::Vec2 position,
                                  float scale) {
    const Engine::Vec2 size = Ui::NativeSize(sprite) * scale;
    return Ui::AddImage(std::move(partName), picture_ ? &picture_->Object() : &Object(), std::move(sprite), Ui::Center,
                        position, size, false);
}

void TipBanner::ShowFor(std::shared_ptr<Gameplay::PuzzleSession> session) {
    session_ = std::move(session);
    if (!session_) return;
    const Flags flags = session_->Rules().Flags();
    Save::PlayerDataStore& store = Services()->Store();
    const auto seen = static_cast<Flags>(store.Data().seenMechanics);
    for (const Flags mechanic : Order) {
        if (!Puzzle::HasFlag(flags, mechanic) || Puzzle::HasFlag(seen, mechanic)) continue;
        // Seen from the moment it opens; the next autosave keeps it.
        store.Data().seenMechanics = static_cast<std::int32_t>(seen | mechanic);
        store.MarkDirty();
        Show(mechanic, session_);
        return;
    }
}

void TipBanner::Show(Flags mechanic, const std::shared_ptr<Gameplay::PuzzleSession>& session) {
    const std::string sentence = Fa::Tip(mechanic);
    if (sentence.empty()) return;
    showing_ = mechanic;
    if (PersianLabel* text = text_.Get()) text->Set(sentence);
    for (const Part& part : parts_) {
        if (Engine::UiImage* image = part.image.Get()) image->Object().SetActive(part.shownFor == mechanic);
    }

    const ArtCatalog& art = *Art();
    const Gameplay::PuzzleSession* play = session.get();
    auto tint = [&](Engine::UiImage* image, int (Puzzle::StageRules::*read)(int) const noexcept) {
        if (!image) return;
        const int colour = play ? FirstColour(*play, read) : -1;
        image->color = colour >= 0 ? art.Liquid(colour) : Engine::Color::White();
    };
    switch (mechanic) {
        case Flags::ColorCaps: tint(capRing_.Get(), &Puzzle::StageRules::CapColor); break;
        case Flags::LockedBottles: tint(lockBody_.Get(), &Puzzle::StageRules::LockColor); break;
        case Flags::Bombs:
            SetDigit(bombDigit_.Get(), play ? Largest(*play, &Puzzle::StageRules::BombMoves) : 0, BombDigitScale);
            break;
        case Flags::FrozenBottles:
            SetDigit(iceDigit_.Get(), play ? Largest(*play, &Puzzle::StageRules::FrozenMoves) : 0, IceDigitScale);
            break;
        default: break;
    }
    Open();
}

void TipBanner::SetDigit(Engine::UiImage* digit, int value, float scale) const {
    if (!digit) return;
    const auto& sprite = Art()->Digit(std::clamp(value, 0, 9));
    digit->sprite = sprite;
    digit->Object().Get<Engine::RectNode>()->SetSize(Ui::NativeSize(sprite) * scale);
}

void TipBanner::OnShown() {
    Place();
    StartRoutine(PopInFitted());
}

// The kit's pop-in, ending at the fitted scale rather than at 1.
Engine::Routine TipBanner::PopInFitted() {
    pop_ = 0;
    Place();
    co_await Tween::Run(0.32f, Ease::OutBack, [this](float t) {
        pop_ = 0.7f + 0.3f * t;
        Place();
    });
    pop_ = 1;
    Place();
}

// The board lays out in the late pass and again when the screen or the insets change: follow it.
void TipBanner::OnLateFrame() {
    if (IsShown()) Place();
}

void TipBanner::Place() {
    Engine::RectNode* panel = Panel();
    const auto* root = Object().Get<Engine::RectNode>();
    if (!panel || !root) return;
    Engine::Vec2 position{0, 0};
    float fit = 1;
    const std::optional<Engine::Rect> board = keepInSight ? keepInSight() : std::nullopt;
    Engine::Vec2 low, high;
    if (board && root->ScreenToLocal({board->x, board->y}, low) &&
        root->ScreenToLocal({board->x + board->width, board->y + board->height}, high)) {
        const Engine::Rect area = root->Rect();
        // The free bands below and above the bottles, in the root's frame.
        const float belowFrom = area.y + EdgeMargin, belowTo = std::min(low.y, high.y) - BoardGap;
        const float aboveFrom = std::max(low.y, high.y) + BoardGap, aboveTo = area.y + area.height - EdgeMargin;
        const float below = belowTo - belowFrom, above = aboveTo - aboveFrom;
        const bool useBelow = below >= Size.y || below >= above;
        const float band = useBelow ? below : above;
        fit = std::clamp(std::min(band / Size.y, (area.width - 2 * EdgeMargin) / Size.x), MinFitScale, 1.0f);
        const float centre = useBelow ? (belowFrom + belowTo) / 2 : (aboveFrom + aboveTo) / 2;
        // The panel's anchor is the root's centre.
        position = {0, centre - (area.y + area.height / 2)};
    }
    position_ = position;
    fit_ = fit;
    panel->SetAnchoredPosition(position);
    const float s = fit * pop_;
    panel->Transform().SetLocalScale({s, s, s});
}

void TipBanner::OnClosed() {
    showing_ = Flags::None;
    if (!hiding_) ShowFor(session_);
}

void TipBanner::Hide() {
    hiding_ = true;
    Close();
    hiding_ = false;
    session_.reset();
}

std::string TipBanner::TipText() const {
    const PersianLabel* text = text_.Get();
    return text ? text->Value() : std::string();
}

}  // namespace Brimwell::View
