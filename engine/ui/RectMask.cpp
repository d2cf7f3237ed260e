/*
 * Gives the node's rectangle in two forms: a whole-pixel screen box around its four corners, and a
 * point test made in the node's own frame. On a rotated node the box is the larger of the two.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectNode.h"

#include <algorithm>
#include <cmath>

namespace Brimwell::Engine {

void RectMask::OnCreate() { Object().GetOrAdd<RectNode>(); }

RectNode& RectMask::Node() const { return Object().GetOrAdd<RectNode>(); }

PixelRect RectMask::ScreenRect() const {
    const Canvas* canvas = Node().RootCanvas();
    if (canvas == nullptr) return {};
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    for (const Vec3& corner : Node().WorldCorners()) {
        const Vec2 p = canvas->WorldToScreen(corner);
        // The first corner seeds the box; starting from the zeros would stretch it to the screen's
        // origin.
        if (first) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
            first = false;
        } else {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    // Pixels whose centres lie inside the rectangle, as a rasteriser would fill it.
    const int left = static_cast<int>(std::lround(x0));
    const int bottom = static_cast<int>(std::lround(y0));
    const int right = static_cast<int>(std::lround(x1));
    const int top = static_cast<int>(std::lround(y1));
    // Each edge is rounded by itself, so masks that share an edge meet without a gap. From 10.4 to
    // 20.6 the box starts at 10 and is 11 wide.
    return {left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}

bool RectMask::Contains(Vec2 screen) const { return Node().ContainsScreenPoint(screen); }

}  // namespace Brimwell::Engine
