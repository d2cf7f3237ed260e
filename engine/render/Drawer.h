#pragma once
// What sprite and mesh drawers share: a sorting order, a material and a per-drawer property block.
// Drawers are components; the scene renderer collects the active and enabled ones and draws them in
// sorting order (see SortGroup.h for how groups take part).
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/PropertySheet.h"

#include <memory>

namespace Brimwell::Engine {

class Drawer : public Component {
public:
    // Sorting order among the drawers and groups of the same sorting group (or of the scene).
    int order = 0;
    // Shared with other drawers; never destroyed by the drawer.
    std::shared_ptr<Material> material;

    // Copies the block's values now; later draws use the material's values with these on top.
    void SetPropertyBlock(const PropertyBlock& block) { block_ = block; }
    // The values last set (empty when none), for read-modify-write.
    void GetPropertyBlock(PropertyBlock& out) const { out = block_; }
    const PropertyBlock& Block() const { return block_; }

    // Draws with the projection set in Graphics; false when it drew nothing.
    virtual bool Draw() const = 0;

private:
    PropertyBlock block_;
};

}  // namespace Brimwell::Engine
