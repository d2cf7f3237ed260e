/*
 * Runs the application from start-up to teardown. Open picks a clock, hooks the signals, starts
 * SDL and the display and sets the screen size; Frame runs one turn of the loop; Close undoes what
 * Open reached, guided by the state flags. PumpEvents turns SDL events into input and lifecycle
 * calls, with pointer positions converted to bottom-left pixels. Run checks for a quit between
 * frames, so the frame in progress finishes before teardown. The signal flag and saved signal
 * actions belong to the process, not to one App.
 */
#include "engine/app/App.h"

#include "engine/app/SdlAssetReader.h"
#include "engine/app/WindowSystem.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Screen.h"
#include "engine/core/ThreadPool.h"
#include "engine/input/Input.h"

namespace Brimwell::Engine {

namespace {

// A handler can interrupt almost anything, so it only stores to this type, which the language
// permits there. QuitRequested polls it, which leaves teardown to the loop instead of the handler.
volatile std::sig_atomic_t signalled = 0;

extern "C" void OnTerminationSignal(int) { signalled = 1; }

struct SavedSignals {
    struct sigaction interrupt {};
    struct sigaction terminate {};
};

SavedSignals& Saved() {
    static SavedSignals saved;
    return saved;
}

void InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &Saved().interrupt);
    sigaction(SIGTERM, &action, &Saved().terminate);
}

void RestoreSignalHandlers() {
    sigaction(SIGINT, &Saved().interrupt, nullptr);
    sigaction(SIGTERM, &Saved().terminate, nullptr);
}

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// SDL reports pointer positions from the top-left in window units; the game wants drawable pixels
// from the bottom-left.
Vec2 ToScreenPixels(float x, float y, Uint32 windowId) {
    // Stays 1 when the window is unknown or has no size, which also avoids a division by zero.
    float scaleX = 1, scaleY = 1;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) {
            scaleX = static_cast<float>(Screen::Width()) / static_cast<float>(w);
            scaleY = static_cast<float>(Screen::Height()) / static_cast<float>(h);
        }
    }
    // The -1 puts the top row on the last pixel index. With a 960-unit window on a 1920-pixel
    // screen the scale is 2, so y 0 gives 1919 and y 959 gives 1.
    return {x * scaleX, static_cast<float>(Screen::Height()) - 1.0f - y * scaleY};
}

}  // namespace

App::App(AppOptions options, IDisplay* display) : options_(std::move(options)), display_(display) {}

App::~App() { Close(); }

bool App::Open() {
    if (open_) return true;
    // Raised before the start-up steps because Close returns at once while it is false, and the
    // failure paths below need Close to do its work.
    open_ = true;
    quitDelivered_ = false;
    windowClosed_ = false;
    // Cleared before the handlers go in, so a signal that ended an earlier run does not stop this
    // one before its first frame.
    signalled = 0;
    Application::ClearQuitRequest();
    Input::Reset();

    if (options_.clock) {
        // A supplied clock wins even when headless. fixedClock_ then stays null, so Frame does not
        // advance the clock and its owner must.
        clock_ = options_.clock;
    } else if (options_.display.headless) {
        fixedClock_ = std::make_shared<ManualFrameClock>();
        clock_ = fixedClock_;
    } else {
        clock_ = std::make_shared<SteadyFrameClock>();
    }
    Time::UseClock(clock_);

    InstallSignalHandlers();
    signalsInstalled_ = true;

    // The event subsystem needs no display, so headless runs take events (and tests can push them).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const Uint32 subsystems = SDL_INIT_EVENTS | (display_ ? SDL_INIT_VIDEO : 0u);
    if (SDL_Init(subsystems) != 0) {
        Log::Error(std::string("[Engine] SDL could not start: ") + SDL_GetError());
        Close();
        return false;
    }
    sdlStarted_ = true;
    // Assets are read through SDL's streams from here on, so a phone reads them inside the package.
    SdlAssetReader::InstallAtCurrentRoot();

    if (display_) {
        if (!display_->Open(options_.display)) {
            Log::Error("[Engine] The display could not be opened.");
            Close();
            return false;
        }
        displayOpen_ = true;
        if (!options_.display.headless) {
            if (const std::string problem = NoDisplayProblem(); !problem.empty()) {
                Log::Error("[Engine] " + problem);
                Close();
                return false;
            }
        }
        int w = 0, h = 0;
        display_->DrawableSize(w, h);
        Screen::SetSize(w, h);
    } else {
        Screen::SetSize(options_.screenWidth, options_.screenHeight);
    }
    if (options_.safeArea)
        Screen::SetSafeArea(*options_.safeArea);
    else
        Screen::ClearSafeArea();
    nextFrameDue_ = SteadySeconds();
    return true;
}

void App::Load(const std::function<void(Scene&)>& build) { scene_.Load(build); }

// Reads the requests without clearing them, so each one holds until Open resets it.
bool App::QuitRequested() const { return windowClosed_ || signalled != 0 || Application::IsQuitRequested(); }

void App::Frame() {
    if (!open_) return;
    if (fixedClock_) fixedClock_->Advance(options_.fixedStep);
    Time::BeginFrame();
    PumpEvents();
    Input::BeginFrame();
    scene_.RunFrame();
    if (displayOpen_) {
        display_->Render(scene_);
        display_->Present();
    }
    // Comes after Render, so an object destroyed during the frame is not freed before drawing is
    // done.
    scene_.CollectDestroyed();
    if (!options_.display.headless) Pace();
}

void App::PumpEvents() {
    // Holds just the latest injected value: a pause and a resume injected before the same frame
    // deliver only the resume. Pause goes out before focus, whichever was injected first.
    if (pendingPause_) {
        scene_.DeliverAppPause(*pendingPause_);
        pendingPause_.reset();
    }
    if (pendingFocus_) {
        scene_.DeliverAppFocus(*pendingFocus_);
        pendingFocus_.reset();
    }
    if (!sdlStarted_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                windowClosed_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                scene_.DeliverAppPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                scene_.DeliverAppPause(false);
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        windowClosed_ = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        scene_.DeliverAppFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        scene_.DeliverAppFocus(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (displayOpen_) {
                            int w = 0, h = 0;
                            display_->DrawableSize(w, h);
                            Screen::SetSize(w, h);
                        }
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events too; the copies SDL makes as mouse events are skipped.
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                if (event.type == SDL_MOUSEBUTTONDOWN)
                    Input::FeedPointerDown(ToScreenPixels(static_cast<float>(event.button.x),
                                                          static_cast<float>(event.button.y), event.button.windowID));
                else
                    Input::FeedPointerUp(ToScreenPixels(static_cast<float>(event.button.x),
                                                        static_cast<float>(event.button.y), event.button.windowID));
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::FeedPointerMove(ToScreenPixels(static_cast<float>(event.motion.x),
                                                      static_cast<float>(event.motion.y), event.motion.windowID));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // The first finger down becomes the pointer and the others are ignored until it
                // lifts. A second finger still held at that moment does not take over, since its
                // id does not match -1; the next new touch does.
                if (event.type == SDL_FINGERDOWN && primaryFinger_ == -1) primaryFinger_ = event.tfinger.fingerId;
                if (event.tfinger.fingerId != primaryFinger_) break;
                // SDL gives finger positions as fractions from the top-left, so they scale by the
                // screen directly: y 0.25 on a 1920-pixel screen becomes 1440.
                const Vec2 at{event.tfinger.x * static_cast<float>(Screen::Width()),
                              (1.0f - event.tfinger.y) * static_cast<float>(Screen::Height())};
                if (event.type == SDL_FINGERDOWN) {
                    Input::FeedPointerDown(at);
                } else if (event.type == SDL_FINGERUP) {
                    Input::FeedPointerUp(at);
                    primaryFinger_ = -1;
                } else {
                    Input::FeedPointerMove(at);
                }
                break;
            }
            case SDL_KEYDOWN:
                // Key repeats are dropped, so holding the key goes back once.
                if (!event.key.repeat && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
                    Input::FeedBack();
                break;
            default:
                break;
        }
    }
}

void App::Pace() {
    const int fps = Application::TargetFrameRate();
    if (fps <= 0) return;
    // The swap already waited for the display; sleeping as well would miss refreshes.
    if (display_ && displayOpen_ && display_->PacesBySwap()) {
        nextFrameDue_ = SteadySeconds();
        return;
    }
    const double period = 1.0 / fps;
    // Adding to the due time, not to the current time, keeps one late wake-up from delaying later
    // frames. At 50 fps a due time of 10.00 becomes 10.02: work done at 10.015 sleeps 5 ms, while
    // work done at 10.05 is more than a period late, so the due time moves to 10.05 and nothing
    // sleeps.
    nextFrameDue_ += period;
    const double now = SteadySeconds();
    // After a long stall start afresh instead of rushing frames to catch up.
    if (nextFrameDue_ < now - period) nextFrameDue_ = now;
    if (nextFrameDue_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(nextFrameDue_ - now));
}

void App::Close() {
    if (!open_) return;
    if (!quitDelivered_) {
        quitDelivered_ = true;
        scene_.DeliverAppQuit();
    }
    // Background work may still post to the scene: stop it before the objects go.
    ThreadPool::ShutdownShared();
    // The queue is cleared after this, so anything posted while the objects are being destroyed is
    // dropped too.
    scene_.DestroyAll();
    MainThreadQueue::Shared().Clear();
    // Close belongs to the contract even when Open failed half-way.
    if (display_ && sdlStarted_) display_->Close();
    displayOpen_ = false;
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
    // Hands SIGINT and SIGTERM back to the actions saved by Open, so they no longer set the flag.
    if (signalsInstalled_) RestoreSignalHandlers();
    signalsInstalled_ = false;
    Input::Reset();
    open_ = false;
}

int App::Run(const std::function<void(Scene&)>& build, std::int64_t maxFrames) {
    if (!Open()) return 1;
    Load(build);
    // The quit test comes before each frame, so a quit requested while loading runs none. A
    // maxFrames of 0 also runs none, and a negative one sets no limit.
    for (std::int64_t n = 0; !QuitRequested() && (maxFrames < 0 || n < maxFrames); ++n) Frame();
    Close();
    return 0;
}

void App::InjectPointerDown(Vec2 pixel) { Input::FeedPointerDown(pixel); }
void App::InjectPointerUp(Vec2 pixel) { Input::FeedPointerUp(pixel); }
void App::InjectPointerMove(Vec2 pixel) { Input::FeedPointerMove(pixel); }
void App::InjectBack() { Input::FeedBack(); }
// Pointer and back injections go straight to Input, but pause and focus reach the scene's
// callbacks, so they wait here for PumpEvents to deliver them inside a frame.
void App::InjectPause(bool paused) { pendingPause_ = paused; }
void App::InjectFocus(bool focused) { pendingFocus_ = focused; }

// displayOpen_ is raised only after a non-null display has opened, so testing it also guards the
// pointer.
bool App::SaveScreenshot(const std::string& path) { return displayOpen_ && display_->SaveScreenshot(path); }

}  // namespace Brimwell::Engine
