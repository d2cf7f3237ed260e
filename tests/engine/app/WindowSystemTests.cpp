// When a window-less video driver counts as no display: only when SDL fell back to it, never when the
// caller named it.
#include "engine/app/WindowSystem.h"

#include <gtest/gtest.h>

namespace Brimwell::Engine {
namespace {

TEST(WindowSystem, AWindowlessDriverIsNoDisplayUnlessItWasAskedFor)
{
    struct Case {
        const char* driver;
        const char* requested;
        bool noDisplay;
    };
    // An unset and an empty request both count as nothing asked for. Otherwise the request is a
    // comma-separated list, compared by whole entries and without regard to case: "x11,offscreen"
    // asks for offscreen but not for dummy, and "offscreen2" does not ask for offscreen.
    const Case cases[] = {
        {"x11", nullptr, false},          {"wayland", "", false},          {"KMSDRM", nullptr, false},
        {"offscreen", nullptr, true},     {"dummy", nullptr, true},        {"evdev", nullptr, true},
        {"offscreen", "", true},          {"offscreen", "x11", true},      {"offscreen", "offscreen", false},
        {"offscreen", "OffScreen", false}, {"offscreen", "x11,offscreen", false}, {"dummy", "x11,offscreen", true},
        {"offscreen", "offscreen2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + " / " + (c.requested ? c.requested : "(unset)"));
        const std::string problem = NoDisplayProblem(c.driver, c.requested);
        // The message doubles as the verdict: empty means there is a display.
        EXPECT_EQ(!problem.empty(), c.noDisplay) << problem;
        if (c.noDisplay) {
            EXPECT_TRUE(problem.starts_with("No display: no window system could be reached (DISPLAY")) << problem;
            EXPECT_NE(problem.find("window-less \"" + std::string(c.driver) + "\" video driver."), std::string::npos) << problem;
        }
    }
}

}  // namespace
}  // namespace Brimwell::Engine
