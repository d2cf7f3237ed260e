#pragma once
// The screens and popups as they open and close, a line each ("screen: Exit opened", "screen: Exit
// closed"), for what drives the program from outside and must wait for what it shows before it taps:
// a test, a script. A screen counts as opened once it is shown and settled (its pop-in or Home's intro
// over), so a tap where one of its buttons stands lands on it. Lines are flushed as they are written.
// Main thread only.
#include <map>
#include <ostream>

namespace Brimwell::Engine {
class Scene;
}
namespace Brimwell::View {
class ScreenView;
}

namespace Brimwell::Program {

class ScreenTrace {
public:
    explicit ScreenTrace(std::ostream& out) : out_(out) {}

    // Looks at every screen of the scene (after a frame) and writes what changed since the last look.
    void Look(const Engine::Scene& scene);

private:
    std::ostream& out_;
    std::map<const View::ScreenView*, bool> opened_;
};

}  // namespace Brimwell::Program
