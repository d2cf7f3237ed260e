#pragma once
// The one-sentence tip of a mechanic a player meets for the first time, shown when a stage starts.
#include "view/screens/DialogView.h"

#include <memory>
#include <string_view>

namespace Brimwell::Gameplay {
class PuzzleSession;
}

namespace Brimwell::View {

class TipBanner final : public DialogView {
public:
    std::string_view DialogId() const override { return "mechanic_tip"; }

    void ShowFor(std::shared_ptr<Gameplay::PuzzleSession> session) { (void)session; }
    void Hide() {}

protected:
    void Build() override;
};

}  // namespace Brimwell::View
