#pragma once
// What the host supplies to the game services: storage, time, advertisements and analytics. The host
// fills the fields it has; the container puts its own stand-in in place of each optional one it left
// empty. The container shares ownership of every service given here.
#include "game/ads/IAdService.h"
#include "game/analytics/IAnalyticsService.h"
#include "game/clock/IClock.h"
#include "game/save/ISaveService.h"

#include <memory>

namespace Brimwell::Core {

struct PlatformServices {
    // Required: the container refuses to start without it.
    std::shared_ptr<::Brimwell::Save::ISaveService> Save;
    // Optional: without it no advertisement is ever available.
    std::shared_ptr<::Brimwell::Ads::IAdService> Ads;
    // Optional: without it every event is dropped.
    std::shared_ptr<::Brimwell::Analytics::IAnalyticsService> Analytics;
    // Optional: without it the operating system's clock.
    std::shared_ptr<const IClock> Clock;
};

}  // namespace Brimwell::Core
