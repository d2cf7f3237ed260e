/*
 * Hands the mesh to Graphics::DrawMesh with the object's local-to-world matrix, passing the
 * property block only when it holds values.
 */
#include "engine/render/MeshDrawer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Graphics.h"

namespace Brimwell::Engine {

bool MeshDrawer::Draw() const {
    if (!mesh || !material) return false;
    const PropertyBlock* block = Block().Empty() ? nullptr : &Block();
    return Graphics::DrawMesh(*mesh, Object().Transform().LocalToWorldMatrix(), material.get(), 0, block);
}

}  // namespace Brimwell::Engine
