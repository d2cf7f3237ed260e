#pragma once
// The daily reward calendar: seven days, the streak, claim and doubled claim, the countdown.
#include "view/screens/DialogView.h"

#include <string_view>

namespace Brimwell::View {

class DailyRewardPopup final : public DialogView {
public:
    std::string_view DialogId() const override { return "daily_reward"; }

protected:
    void Build() override;
};

}  // namespace Brimwell::View
