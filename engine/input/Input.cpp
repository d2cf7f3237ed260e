/*
 * Collects pointer and back events in a queue and turns them into per-frame state. The Feed
 * functions only append; BeginFrame replays the queue in order and empties it, and the getters
 * read the result, so answers stay the same throughout a frame. The two presence flags bypass the
 * queue and change at once. One function-local static holds everything.
 */
#include "engine/input/Input.h"

#include <vector>

namespace Brimwell::Engine {

namespace {

enum class Kind { Down, Up, Move, Back };

struct Fed {
    Kind kind;
    Vec2 position;
};

struct InputState {
    std::vector<Fed> pending;
    bool pointerPresent = true;
    bool keyboardPresent = true;
    bool pressed = false;
    bool released = false;
    bool held = false;
    bool back = false;
    Vec2 position{};
};

InputState& State() {
    static InputState state;
    return state;
}

}  // namespace

bool Input::PointerPresent() noexcept { return State().pointerPresent; }
bool Input::PointerPressedThisFrame() noexcept { return State().pressed; }
bool Input::PointerReleasedThisFrame() noexcept { return State().released; }
bool Input::PointerHeld() noexcept { return State().held; }
Vec2 Input::PointerPosition() noexcept { return State().position; }
bool Input::KeyboardPresent() noexcept { return State().keyboardPresent; }
bool Input::BackPressedThisFrame() noexcept { return State().back; }

void Input::FeedPointerDown(Vec2 position) { State().pending.push_back({Kind::Down, position}); }
void Input::FeedPointerUp(Vec2 position) { State().pending.push_back({Kind::Up, position}); }
void Input::FeedPointerMove(Vec2 position) { State().pending.push_back({Kind::Move, position}); }
void Input::FeedBack() { State().pending.push_back({Kind::Back, {}}); }
void Input::SetPointerPresent(bool present) noexcept { State().pointerPresent = present; }
void Input::SetKeyboardPresent(bool present) noexcept { State().keyboardPresent = present; }

// Edges are cleared first and then gathered over the whole queue. A down and an up fed between two
// calls therefore leave pressed and released both true with held false, and the position is that
// of the last pointer event.
void Input::BeginFrame() {
    InputState& s = State();
    s.pressed = s.released = s.back = false;
    for (const Fed& e : s.pending) {
        switch (e.kind) {
            case Kind::Down:
                // A second down without an up (two buttons, a lost event) is not a new press.
                if (!s.held) s.pressed = true;
                s.held = true;
                s.position = e.position;
                break;
            case Kind::Up:
                // An up with no press before it moves the pointer but reports no release.
                if (s.held) s.released = true;
                s.held = false;
                s.position = e.position;
                break;
            case Kind::Move:
                s.position = e.position;
                break;
            case Kind::Back:
                // Several back events in one frame merge into a single press.
                s.back = true;
                break;
        }
    }
    s.pending.clear();
}

void Input::Reset() {
    InputState& s = State();
    // Presence describes the attached devices, not the run, so it outlives the reset.
    const bool pointer = s.pointerPresent;
    const bool keyboard = s.keyboardPresent;
    s = InputState{};
    s.pointerPresent = pointer;
    s.keyboardPresent = keyboard;
}

}  // namespace Brimwell::Engine
