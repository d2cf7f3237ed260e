#pragma once
// Draws a mesh on its object's transform with its material (none: draws nothing), sorted together
// with sprite drawers. The shadow flags exist for callers that set them; nothing casts shadows here.
#include "engine/render/Drawer.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace Brimwell::Engine {

class MeshDrawer : public Drawer {
public:
    std::shared_ptr<Mesh> mesh;  // shared; none: draws nothing
    bool castShadows = false;
    bool receiveShadows = false;

    bool Draw() const override;
};

}  // namespace Brimwell::Engine
