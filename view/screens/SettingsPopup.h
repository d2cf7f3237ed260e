#pragma once
// The settings page: sound, music and vibration switches and the version line.
#include "view/screens/DialogView.h"

#include <string_view>

namespace Brimwell::View {

class SettingsPopup final : public DialogView {
public:
    std::string_view DialogId() const override { return "settings"; }

protected:
    void Build() override;
};

}  // namespace Brimwell::View
