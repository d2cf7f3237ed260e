#pragma once
// The page of every achievement, newest first; opening it marks them seen and raises Seen.
#include "core/Event.h"
#include "view/screens/DialogView.h"

#include <string_view>

namespace Brimwell::View {

class AchievementsPopup final : public DialogView {
public:
    Event<> Seen;

    std::string_view DialogId() const override { return "achievements"; }

protected:
    void Build() override;
};

}  // namespace Brimwell::View
