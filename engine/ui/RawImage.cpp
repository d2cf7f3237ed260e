/*
 * Draws one quad that stretches the chosen UV rectangle over the node's whole rectangle.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectNode.h"

namespace Brimwell::Engine {

void RawImage::Populate(UiGeometry& out) const {
    const Rect r = Node().Rect();
    out.AddQuad({r.x, r.y}, {r.XMax(), r.YMax()}, {uvRect.x, uvRect.y}, {uvRect.XMax(), uvRect.YMax()}, color);
}

}  // namespace Brimwell::Engine
