#pragma once
// The scrolling list of design cards of one category (backgrounds or bottle skins) that fills a tab of
// the designs shop. Designs are laid out in sections of three columns, the first card of a row on the
// right: first the default and achievement designs (and owned grant-only ones, so they can be worn
// again), then the coin designs by price under one header, then the stage rewards by stage under
// another. Each card shows the design's picture, its name and the badges of its state.
//
// Pictures are costly renders, so they stream: in the late pass, at most BakesPerFrame renders a frame,
// only for cards within BakeMargin of the visible area; cards never tried come before failed ones are
// retried, oldest attempt first, so failing renders cannot starve the rest. A card keeps its texture
// while within KeepMargin; beyond that the texture goes back to the grid's pool for reuse. Every
// texture the grid makes is held by exactly one card or by the pool; ReleasePictures (the shop calls
// it when it leaves the tab) and the grid's destruction destroy them all. Cards wholly outside the
// visible area are switched off (frame and glow) in the same pass, so only what can be seen is drawn.
//
// The cards never change after Create; Refresh brings badges, tints and the count line up to date with
// ownership, selection and new marks, read from the cosmetic service each time. The grid keeps no
// design data of its own. Frame work (glow pulse, streaming) runs only while the grid's object is
// active. Main thread only.
#include "core/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/cosmetics/CosmeticCatalog.h"
#include "game/cosmetics/CosmeticDefinition.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Brimwell::Core {
class GameServices;
}
namespace Brimwell::Engine {
class Button;
class Label;
class RawImage;
class RectNode;
class RenderTarget;
class ScrollView;
class Sprite;
class UiImage;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

struct ArtCatalog;
class PersianLabel;

class CosmeticGrid final : public Engine::Component {
public:
    static constexpr int Columns = 3;
    static constexpr float CardWidth = 312, CardHeight = 504;
    static constexpr float ColumnGap = 26, RowGap = 30;
    static constexpr float ColumnPitch = CardWidth + ColumnGap;  // 338
    static constexpr float RowPitch = CardHeight + RowGap;       // 534
    static constexpr float HeaderHeight = 118;
    static constexpr float TopPad = 26, CountHeight = 76;
    static constexpr float BottomPad = 80;
    static constexpr float ContentWidth = Columns * CardWidth + (Columns - 1) * ColumnGap;  // 988
    static constexpr float PictureY = 50, NameY = -156, StatusY = -216;
    static constexpr int BakesPerFrame = 3;
    static constexpr float KeepMargin = 900;
    static constexpr float BakeMargin = 200;
    static constexpr Engine::Vec2 BackgroundPicture{164, 364};
    static constexpr Engine::Vec2 BottlePicture{138, 364};
    static constexpr Engine::Color PriceColor{1, 0.86f, 0.3f, 1};
    static constexpr int PriceSize = 44;
    static constexpr float PriceX = -20;
    static constexpr float PriceGap = 4;  // kept clear between a price and its coin
    static constexpr Engine::Color InUseGlow{0.45f, 1, 0.35f, 0.95f};
    static constexpr Engine::Color LockedTint{0.78f, 0.78f, 0.84f, 1};
    static constexpr float MinTextureScale = 0.5f, MaxTextureScale = 2.0f;
    static constexpr float LockBesideStageX = 98;

    struct Card {
        Cosmetics::CosmeticDefinition Item;
        Engine::Ref<Engine::RectNode> Rect;
        Engine::Ref<Engine::Button> Button;
        Engine::Ref<Engine::UiImage> Frame;
        Engine::Ref<Engine::UiImage> Ribbon;  // empty for Standard, or without the ribbon's art
        Engine::Ref<Engine::UiImage> Coin;
        Engine::Ref<Engine::UiImage> Lock;
        Engine::Ref<Engine::UiImage> Check;
        Engine::Ref<Engine::UiImage> Owned;
        Engine::Ref<Engine::UiImage> Dot;
        Engine::Ref<Engine::UiImage> Glow;
        Engine::Ref<Engine::RawImage> Picture;
        Engine::Ref<Engine::Label> Price;
        Engine::Ref<PersianLabel> Name;
        Engine::Ref<PersianLabel> Stage;
        std::shared_ptr<Engine::RenderTarget> Texture;
        float Top = 0;     // from the content's top edge down to the card's top edge
        float Bottom = 0;  // Top + CardHeight
        bool Baked = false;
        // The design is the one worn (Refresh), and the card overlaps the visible area (the streaming
        // pass); a card out of view is switched off whole, so it costs the canvas nothing.
        bool InUse = false;
        bool InView = true;
        // When the card was last rendered (a running count of the grid's renders), 0 for never since it
        // last held no texture; the streaming serves the lowest first.
        std::uint64_t LastAttempt = 0;
    };

    struct Section {
        std::shared_ptr<Engine::Sprite> Header;  // none for the first section
        std::vector<Cosmetics::CosmeticDefinition> Designs;
    };

    // Adds the grid to area's object and builds it for the category; complete and refreshed on return.
    static CosmeticGrid& Create(Engine::RectNode& area, std::shared_ptr<const ArtCatalog> art,
                                std::shared_ptr<Core::GameServices> services, Cosmetics::CosmeticCategory category);

    // The category's designs that have a look, in sections, empty sections left out. `isOwned` decides
    // which grant-only designs join the first section; without it none do.
    static std::vector<Section> Sections(const Cosmetics::CosmeticCatalog& catalog, Cosmetics::CosmeticCategory category,
                                         const ArtCatalog& art, const std::function<bool(std::string_view)>& isOwned = {});
    // cardRare, cardEpic or cardLegendary for those tiers when the catalog has it, else cardStandard.
    static std::shared_ptr<Engine::Sprite> FrameFor(const ArtCatalog& art, Cosmetics::CosmeticTier tier);
    // ribbonRare, ribbonEpic or ribbonLegendary for those tiers; none for Standard.
    static std::shared_ptr<Engine::Sprite> RibbonFor(const ArtCatalog& art, Cosmetics::CosmeticTier tier);
    // The flat colour of a picture that holds no rendering.
    static Engine::Color Placeholder(const Cosmetics::CosmeticDefinition& design);

    // Raised with the card's design when its button is pressed, whatever its state.
    Event<const Cosmetics::CosmeticDefinition&> Tapped;

    void Refresh();
    // Puts the design's card 0.3 viewport heights below the top of the view, within the list's ends.
    void ScrollTo(std::string_view id);
    // The design `step` cards after (negative: before) the given one, wrapping at both ends.
    std::optional<Cosmetics::CosmeticDefinition> Neighbour(std::string_view id, int step) const;
    const Card* CardFor(std::string_view id) const;
    // Every card back to its placeholder; every texture destroyed, the pool empty.
    void ReleasePictures();
    void Tap(std::string_view id);

    // Draws a design's picture into a texture; true when the texture then holds a valid rendering.
    using Renderer = std::function<bool(const Cosmetics::CosmeticDefinition&, Engine::RenderTarget&)>;
    // Replaces the category's own renderer (tests and measurements); null puts it back.
    void SetRenderer(Renderer renderer) { renderer_ = std::move(renderer); }
    // The category's own renderer: the backdrop with particles, or the bottle skin's preview.
    static bool Render(const Cosmetics::CosmeticDefinition& design, Engine::RenderTarget& texture);

    // One pass of the picture streaming (the late pass runs it every frame).
    void Stream();
    // The texture scale: the enclosing canvas' scale factor in [MinTextureScale, MaxTextureScale].
    float TextureScale() const;

    Cosmetics::CosmeticCategory Category() const noexcept { return category_; }
    std::span<const Card> Cards() const noexcept { return cards_; }
    Engine::ScrollView* Scroll() const noexcept { return scroll_.Get(); }
    Engine::RectNode* Viewport() const noexcept { return viewport_.Get(); }
    Engine::RectNode* Content() const noexcept { return content_.Get(); }
    int BakedCount() const;
    std::string CountText() const;
    std::size_t PoolSize() const noexcept { return pool_.size(); }
    Engine::Vec2 PictureUnits() const noexcept { return pictureUnits_; }
    // Renders made since the grid was built.
    std::uint64_t RenderCount() const noexcept { return renders_; }
    // Textures made since the grid was built (pool reuse keeps this low).
    std::uint64_t TexturesMade() const noexcept { return texturesMade_; }

protected:
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    void Build(Engine::RectNode& area);
    Card BuildCard(const Cosmetics::CosmeticDefinition& design, Engine::Vec2 position, float top);
    void Bake(Card& card);
    std::shared_ptr<Engine::RenderTarget> Take();
    void Recycle(Card& card);
    // The picture's colour for the card's state.
    Engine::Color Tint(const Card& card) const;

    std::shared_ptr<const ArtCatalog> art_;
    std::shared_ptr<Core::GameServices> services_;
    Cosmetics::CosmeticCategory category_ = Cosmetics::CosmeticCategory::Background;
    Engine::Ref<Engine::ScrollView> scroll_;
    Engine::Ref<Engine::RectNode> viewport_;
    Engine::Ref<Engine::RectNode> content_;
    Engine::Ref<PersianLabel> count_;
    std::vector<Card> cards_;
    std::vector<std::shared_ptr<Engine::RenderTarget>> pool_;
    Engine::Vec2 pictureUnits_ = BackgroundPicture;
    std::uint64_t renders_ = 0;
    std::uint64_t texturesMade_ = 0;
    Renderer renderer_;
    std::vector<std::size_t> due_;  // scratch of the streaming, kept to allocate nothing a frame
};

}  // namespace Brimwell::View
