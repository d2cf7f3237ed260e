#pragma once
// Marks the root of a bottle view as the container it shows, for the tap input: the index is the
// container's place in the board. Set by the bottle view when it makes the bottle. A box collider on the
// same object is what the tap finds; one is added with the target when the object has none.
#include "engine/core/Component.h"

#include <cstdint>

namespace Brimwell::Runtime {

class ContainerTarget final : public Engine::Component {
public:
    std::int32_t Index() const noexcept { return index; }
    void SetIndex(std::int32_t value) noexcept { index = value; }

    std::int32_t index = 0;

protected:
    void OnCreate() override;
};

}  // namespace Brimwell::Runtime
