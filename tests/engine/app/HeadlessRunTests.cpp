/*
 * Runs the engine's app loop without a window and checks when input, quit, pause and drawing reach
 * the components. Small probe components and a fake display append words to a Journal, and each
 * test compares the resulting order. The journal belongs to the test and is held by reference, so
 * it has to be declared before the driver or app: teardown still writes to it. Most tests advance
 * frames by hand through HeadlessDriver, and two use App directly for its own loop and its failure
 * to open.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics2D.h"

using namespace Brimwell::Engine;

namespace {

using Journal = std::vector<std::string>;

// 100 pixels per world unit, world origin at the screen centre: a stand-in for the camera.
Vec2 PixelToWorld(Vec2 pixel) {
    // Uses the current screen size, so a driver must be open first. At a width of 1080, pixel 540
    // is world 0 and pixel 640 is world 1.
    return {(pixel.x - static_cast<float>(Screen::Width()) / 2) / 100.0f,
            (pixel.y - static_cast<float>(Screen::Height()) / 2) / 100.0f};
}
Vec2 WorldToPixel(Vec2 world) {
    return {world.x * 100.0f + static_cast<float>(Screen::Width()) / 2,
            world.y * 100.0f + static_cast<float>(Screen::Height()) / 2};
}

// Reads the pointer each frame, like the board's tap input, and notes what it hit and when.
class TapReader : public Component {
public:
    explicit TapReader(Journal& journal) : journal_(journal) {}

protected:
    // Each entry joins what happened with the frame number, so one comparison checks target and
    // timing together. A press that meets no collider is noted as "none".
    void OnFrame() override {
        if (Input::BackPressedThisFrame()) journal_.push_back("back@" + std::to_string(OwnerScene().FrameCount()));
        if (!Input::PointerPressedThisFrame()) return;
        BoxCollider* hit = Physics2D::PointQuery(PixelToWorld(Input::PointerPosition()));
        journal_.push_back((hit ? hit->Object().Name() : std::string("none")) + "@" +
                           std::to_string(OwnerScene().FrameCount()));
    }

private:
    Journal& journal_;
};

class QuitProbe : public Component {
public:
    explicit QuitProbe(Journal& journal) : journal_(journal) {}

protected:
    // Every callback adds one word, so the journal shows their order across the app's whole life.
    void OnAppQuit() override { journal_.push_back("quit"); }
    void OnAppPause(bool paused) override { journal_.push_back(paused ? "pause" : "resume"); }
    void OnAppFocus(bool focused) override { journal_.push_back(focused ? "focus" : "blur"); }
    void OnFrame() override { journal_.push_back("frame"); }
    void OnDestroyed() override { journal_.push_back("destroyed"); }

private:
    Journal& journal_;
};

void BuildBottleRow(Scene& scene, Journal& journal) {
    // Three boxes 1.275 wide at a pitch of 1.075: neighbours overlap, as bottles on the board do.
    for (int i = 0; i < 3; ++i) {
        SceneObject& bottle = scene.CreateObject("Bottle" + std::to_string(i));
        // The centres lie at -1.075, 0 and 1.075.
        bottle.Transform().SetLocalPosition({(static_cast<float>(i) - 1) * 1.075f, 0, 0});
        bottle.Add<BoxCollider>().SetSize({1.275f, 3});
    }
    scene.CreateObject("Input").Add<TapReader>(journal);
}

}  // namespace

TEST(HeadlessRun, InjectedTapsReachTheColliderUnderThemOnFixedSteps) {
    Journal journal;
    HeadlessDriver driver;
    ASSERT_TRUE(driver.IsOpen());
    EXPECT_EQ(Screen::Width(), 1080);
    driver.GetApp().Load([&](Scene& s) { BuildBottleRow(s, journal); });

    // Ten idle frames come first, to show that nothing is reported without input and to give the
    // taps a known starting frame.
    ASSERT_TRUE(driver.Step(10));
    EXPECT_TRUE(journal.empty());
    driver.Tap(WorldToPixel({-1.075f, 0}));  // frame 11: the left bottle's centre
    // The middle box ends at 0.6375 and the right one starts at 0.4375, so both contain this point
    // and the next. Halfway between their centres is 0.5375: 0.55 belongs to Bottle2, and 0.52 to
    // Bottle1.
    driver.Tap(WorldToPixel({0.55f, 1}));    // frame 13: in the overlap, nearer the right bottle
    driver.Tap(WorldToPixel({0.52f, -1}));   // frame 15: in the overlap, nearer the middle bottle
    driver.Tap(WorldToPixel({3, 0}));        // frame 17: beside the row
    driver.Back();                            // frame 19
    ASSERT_TRUE(driver.Step(1));
    // The frame numbers show that a tap runs two frames and Back one: 10 + 4 * 2 + 1, and the last
    // Step makes 20.
    EXPECT_EQ(journal, (Journal{"Bottle0@11", "Bottle2@13", "Bottle1@15", "none@17", "back@19"}));
    EXPECT_EQ(driver.GetScene().FrameCount(), 20u);
    EXPECT_EQ(Time::FrameCount(), 20u);
    // Time follows the fixed step of a sixtieth of a second, not the clock, so twenty frames are a
    // third of a second however fast the test runs.
    EXPECT_NEAR(Time::UnscaledTime(), 20.0f / 60.0f, 1e-5);
    EXPECT_EQ(Time::UnscaledDeltaTime(), static_cast<float>(1.0 / 60.0));
}

TEST(HeadlessRun, EveryOrderlyExitDeliversQuitBeforeTeardown) {
    const struct {
        const char* name;
        std::function<void(HeadlessDriver&)> exit;
    } exits[] = {
        {"Application::Quit", [](HeadlessDriver&) { Application::Quit(); }},
        {"SIGTERM", [](HeadlessDriver&) { std::raise(SIGTERM); }},
        {"SIGINT", [](HeadlessDriver&) { std::raise(SIGINT); }},
        {"window closed", [](HeadlessDriver&) {
             SDL_Event quit{};
             quit.type = SDL_QUIT;
             SDL_PushEvent(&quit);
         }},
    };
    for (const auto& e : exits) {
        SCOPED_TRACE(e.name);
        Journal journal;
        {
            // The inner scope destroys the driver before the journal is judged, so entries written
            // during teardown are included.
            HeadlessDriver driver;
            driver.GetApp().Load([&](Scene& s) { s.CreateObject("Host").Add<QuitProbe>(journal); });
            ASSERT_TRUE(driver.Step(2));
            // The signals are raised in the test program itself, so the app's handlers must be in
            // place by now; a signal's default action would end the whole run.
            e.exit(driver);
            // The event pump sees a closed window during the next frame; the others stop before it.
            driver.Step(3);
            EXPECT_TRUE(driver.GetApp().QuitRequested());
            // Two frames ran before the exit, and one more is allowed for the event pump to notice
            // the closed window. More would mean that Step(3) ran on after the quit.
            const std::size_t frames = static_cast<std::size_t>(std::count(journal.begin(), journal.end(), "frame"));
            EXPECT_LE(frames, 3u);
            driver.Close();
            EXPECT_FALSE(driver.IsOpen());
        }
        // Needed before the line below steps back two entries from the end.
        ASSERT_GE(journal.size(), 2u);
        EXPECT_EQ(Journal(journal.end() - 2, journal.end()), (Journal{"quit", "destroyed"}));
        // Close and the driver's destructor both run, and quit must still arrive once.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "quit"), 1);
    }
}

TEST(HeadlessRun, RunLoopEndsOnQuitAndOwnerTeardownStillDeliversQuit) {
    Journal journal;
    {
        // The exit popup's path: a component asks to quit during the fifth frame.
        struct Quitter : Component {
            void OnFrame() override {
                // The frame count is already 5 while the fifth frame runs.
                if (OwnerScene().FrameCount() == 5) Application::Quit();
            }
        };
        AppOptions options;
        options.display.headless = true;
        App app(options);
        const int code = app.Run(
            [&](Scene& s) {
                s.CreateObject("Host").Add<QuitProbe>(journal);
                s.CreateObject("Quitter").Add<Quitter>();
            },
            1000);
        // Run returns 0 for a requested quit and has closed the app itself by then, while the
        // object is still in scope.
        EXPECT_EQ(code, 0);
        EXPECT_FALSE(app.IsOpen());
    }
    // Five entries show that no sixth frame starts after the request.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "frame"), 5);
    EXPECT_EQ(Journal(journal.end() - 2, journal.end()), (Journal{"quit", "destroyed"}));

    journal.clear();
    {
        HeadlessDriver driver;  // dropped without Close, as an exception unwinding would
        driver.GetApp().Load([&](Scene& s) { s.CreateObject("Host").Add<QuitProbe>(journal); });
        driver.Step(1);
    }
    // The destructor alone must give the same order as Close: quit while the components still
    // exist, then their destruction.
    EXPECT_EQ(journal, (Journal{"frame", "quit", "destroyed"}));
}

TEST(HeadlessRun, PauseFocusAndSdlInputArriveBeforeTheFramePass) {
    Journal journal;
    HeadlessDriver driver;
    driver.GetApp().Load([&](Scene& s) { s.CreateObject("Host").Add<QuitProbe>(journal); });
    // Both are injected between frames and must reach the component ahead of the next OnFrame, in
    // the order given.
    driver.GetApp().InjectPause(true);
    driver.GetApp().InjectFocus(false);
    driver.Step(1);
    EXPECT_EQ(journal, (Journal{"pause", "blur", "frame"}));

    // Raw SDL events go through the same pump as a window's: top-left to bottom-left, Escape is back.
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 40;
    down.button.y = 100;
    SDL_PushEvent(&down);
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&escape);
    driver.Step(1);
    EXPECT_TRUE(Input::PointerPressedThisFrame());
    // SDL counts y from the top and Input from the bottom. With rows 0 to 1919, row 100 from the
    // top is row 1819 from the bottom.
    EXPECT_EQ(Input::PointerPosition(), Vec2(40, 1919 - 100));
    EXPECT_TRUE(Input::BackPressedThisFrame());
}

namespace {

// Records the calls of the display contract into the journal.
class FakeDisplay : public IDisplay {
public:
    // The opens flag decides what Open answers, so one class serves both the working and the
    // failing display.
    FakeDisplay(Journal& journal, bool opens) : journal_(journal), opens_(opens) {}
    bool Open(const DisplayOptions& options) override {
        journal_.push_back(options.headless ? "open headless" : "open window");
        return opens_;
    }
    void DrawableSize(int& width, int& height) const override {
        // Differs from the 1080 pixels of a run without a display, so a test can tell which size
        // the screen took.
        width = 720;
        height = 1280;
    }
    void Render(Scene&) override { journal_.push_back("render"); }
    void Present() override { journal_.push_back("present"); }
    void Close() override { journal_.push_back("close"); }

private:
    Journal& journal_;
    bool opens_;
};

// Notes the late pass and the quit but not its destruction, so the journal can end with the
// display's own close.
class LateProbe : public Component {
public:
    explicit LateProbe(Journal& journal) : journal_(journal) {}

protected:
    void OnLateFrame() override { journal_.push_back("late"); }
    void OnAppQuit() override { journal_.push_back("quit"); }

private:
    Journal& journal_;
};

}  // namespace

TEST(HeadlessRun, DisplayDrawsAfterTheLatePassAndClosesAfterQuit) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // video starts with a display attached, even headless
    Journal journal;
    FakeDisplay display(journal, true);
    {
        // The driver keeps using the display until its destructor has closed it, so the display is
        // declared outside this scope.
        HeadlessDriver driver({}, &display);
        ASSERT_TRUE(driver.IsOpen());
        EXPECT_EQ(Screen::Width(), 720);  // the display's drawable size, not the virtual one
        EXPECT_EQ(Screen::Height(), 1280);
        driver.GetApp().Load([&](Scene& s) { s.CreateObject("P").Add<LateProbe>(journal); });
        driver.Step(2);
    }
    // Each of the two frames gives late, render, present. The end of the scope then adds quit
    // before close, so components hear of the quit while the display is still open.
    EXPECT_EQ(journal, (Journal{"open headless", "late", "render", "present", "late", "render", "present", "quit",
                                "close"}));
}

TEST(HeadlessRun, DisplayThatFailsToOpenLeavesTheAppClosed) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Journal journal;
    // Created before the app, so that it is listening when Open reports the error.
    LogCapture log;
    FakeDisplay display(journal, false);
    AppOptions options;
    options.display.headless = true;
    App app(options, &display);
    EXPECT_FALSE(app.Open());
    EXPECT_FALSE(app.IsOpen());
    // A display that refused to open is still closed, and nothing is rendered in between.
    EXPECT_EQ(journal, (Journal{"open headless", "close"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "display could not be opened"));
    // Run reports the failure as exit code 1, in contrast to the 0 of a requested quit.
    EXPECT_EQ(app.Run([](Scene&) {}), 1);
}
