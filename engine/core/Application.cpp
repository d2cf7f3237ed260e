/*
 * Keeps process-wide settings in atomics, so threads can read and change them without a lock. Quit
 * only raises a flag, which stays up until ClearQuitRequest lowers it.
 */
#include "engine/core/Application.h"

#include <atomic>

#ifndef BRIMWELL_VERSION
#define BRIMWELL_VERSION "1.0.0"
#endif

namespace Brimwell::Engine {

namespace {

std::atomic<bool> quitRequested{false};
std::atomic<int> targetFrameRate{60};
// -1: the build option decides; 0 or 1: a test's answer.
std::atomic<int> developmentOverride{-1};

}  // namespace

void Application::Quit() noexcept { quitRequested = true; }
bool Application::IsQuitRequested() noexcept { return quitRequested; }
void Application::ClearQuitRequest() noexcept { quitRequested = false; }
int Application::TargetFrameRate() noexcept { return targetFrameRate; }
void Application::SetTargetFrameRate(int fps) noexcept { targetFrameRate = fps; }

const std::string& Application::Version() {
    static const std::string version = BRIMWELL_VERSION;
    return version;
}

bool Application::IsDevelopmentBuild() noexcept {
    // The override is loaded once, so both tests see the same value even if another thread changes
    // it. Without one, an undefined BRIMWELL_DEVELOPMENT_BUILD counts as 0 in the #if and the
    // answer is false.
    if (const int forced = developmentOverride; forced >= 0) return forced == 1;
#if BRIMWELL_DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

void Application::OverrideDevelopmentBuild(bool development) noexcept { developmentOverride = development ? 1 : 0; }
void Application::ClearDevelopmentBuildOverride() noexcept { developmentOverride = -1; }

}  // namespace Brimwell::Engine
