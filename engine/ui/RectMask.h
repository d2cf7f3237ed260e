#pragma once
// Clips everything below it (drawing and pointer hits) to its node's rectangle. Nested masks
// intersect. The clip is the screen-aligned box around the rectangle: masks are meant for nodes that
// are not rotated.
#include "engine/core/Component.h"
#include "engine/render/Graphics.h"

namespace Brimwell::Engine {

class RectNode;

class RectMask : public Component {
public:
    RectNode& Node() const;
    // The rectangle in screen pixels (origin bottom-left) through the canvas camera; empty when the
    // node is under no canvas.
    PixelRect ScreenRect() const;
    // True when the screen pixel is inside the rectangle.
    bool Contains(Vec2 screen) const;

protected:
    void OnCreate() override;
};

}  // namespace Brimwell::Engine
