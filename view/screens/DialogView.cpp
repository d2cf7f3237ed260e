/*
 * Runs the open and close cycle shared by the dialogs and builds the two shapes they come in. Open
 * registers a back action and shows the dialog; Close and BackClose both hide it and end in
 * RaiseClosed, but Close also takes the back entry out. A derived dialog calls BuildPanel or
 * BuildPage while building itself, and which one it chose decides the entrance that OnShown plays.
 */
#include "view/screens/DialogView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "view/art/ArtCatalog.h"
#include "view/kit/Ui.h"

namespace Brimwell::View {

void DialogView::Open() {
    // Opening a dialog that is already shown adds no second back entry, so a single Close leaves
    // none behind.
    if (!IsShown()) {
        Services()->Back().PushDialog(DialogId(), [this] { BackClose(); });
    }
    SetVisible(true);
}

void DialogView::Close() {
    if (!IsShown()) return;
    // The entry goes while the dialog still counts as shown, and the handlers run last, when it is
    // hidden and unregistered.
    Services()->Back().RemoveDialog(DialogId());
    SetVisible(false);
    RaiseClosed();
}

void DialogView::BackClose() {
    SetVisible(false);
    RaiseClosed();
}

void DialogView::RaiseClosed() {
    OnClosed();
    Closed.Raise();
}

void DialogView::OnShown() {
    if (page_) {
        PageChrome::ShowBackdrop(page_, *Art());
        if (Engine::RectNode* content = panel_.Get(); content && pageGroup_) {
            StartRoutine(PageChrome::SlideIn(*content, *pageGroup_));
        }
    } else if (Engine::RectNode* panel = panel_.Get()) {
        StartRoutine(PopIn(*panel, 0));
    }
}

Engine::RectNode& DialogView::BuildPanel(Engine::Vec2 size, float y, std::shared_ptr<Engine::Sprite> title) {
    Engine::UiImage& dimmer = Ui::AddDimmer(&Object(), DimmerAlpha);
    auto& tapOutside = dimmer.Object().Add<Engine::Button>();
    tapOutside.targetGraphic = nullptr;  // no visual transition
    tapOutside.onClick.Add([this] { Close(); });

    Engine::RectNode& panel = Ui::Place(Ui::Node("Panel", &Object()), Ui::Center, {0, y}, size);
    panel_ = panel;
    Ui::AddImage("Background", &panel.Object(), Art()->popupPanel, Ui::Center, {0, 0}, size, true);
    // The title is centred 20 units below the top edge: in a panel 640 high, at 640 / 2 - 20 =
    // 300.
    if (title) Ui::AddImage("Title", &panel.Object(), std::move(title), Ui::Center, {0, size.y / 2 - 20});
    Engine::Button& close = Ui::AddButton("Close", &panel.Object(), Art()->closeButton, Ui::Center,
                                          {size.x / 2 - 40, size.y / 2 - 40}, [this] { Close(); });
    closeButton_ = close;
    return panel;
}

Engine::RectNode& DialogView::BuildPage(std::shared_ptr<Engine::Sprite> title) {
    page_ = PageChrome::Build(Object(), *Art(), std::move(title), [this] { Close(); });
    pageGroup_ = Object().Add<Engine::CanvasGroup>();
    panel_ = page_->Content;
    closeButton_ = page_->Back;
    return *page_->Content;
}

Engine::RectNode* DialogView::AddCoinCounter(std::function<void()> onClick) {
    if (!page_) return nullptr;
    return &PageChrome::AddCoinCounter(*page_, Object(), *Art(), Services(), std::move(onClick));
}

}  // namespace Brimwell::View
