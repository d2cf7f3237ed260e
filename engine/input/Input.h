#pragma once
// The pointer (left mouse button or the primary touch) and the back key (Escape; the Android back key
// arrives as Escape), as seen by the game in one frame. Events are fed in between frames, by the app's
// event pump or by tests, and take effect at the next BeginFrame, which the app loop calls before the
// frame's passes. Edges ("this frame") hold for exactly one frame, so a held press counts once.
// Positions are pixels with the origin at the bottom-left corner, y up. Main thread only.
#include "engine/core/Math.h"

namespace Brimwell::Engine {

class Input {
public:
    // ---- read by the game
    static bool PointerPresent() noexcept;
    // The pointer went down during the last frame (also when it went up again in the same frame).
    static bool PointerPressedThisFrame() noexcept;
    static bool PointerReleasedThisFrame() noexcept;
    static bool PointerHeld() noexcept;
    // Where the pointer was last seen.
    static Vec2 PointerPosition() noexcept;
    static bool KeyboardPresent() noexcept;
    static bool BackPressedThisFrame() noexcept;

    // ---- fed by the event pump; the injection points of tests
    static void FeedPointerDown(Vec2 position);
    static void FeedPointerUp(Vec2 position);
    static void FeedPointerMove(Vec2 position);
    static void FeedBack();
    static void SetPointerPresent(bool present) noexcept;
    static void SetKeyboardPresent(bool present) noexcept;

    // Applies what was fed since the previous call and clears the previous frame's edges.
    static void BeginFrame();
    // Forgets every event and state (a new run).
    static void Reset();
};

}  // namespace Brimwell::Engine
