#pragma once
// The scrolling map of every stage, in worlds; a tap on an unlocked node starts that stage.
#include "view/screens/ScreenView.h"

namespace Brimwell::View {

class StageMapScreen final : public ScreenView {
public:


protected:
    void Build() override;
};

}  // namespace Brimwell::View
