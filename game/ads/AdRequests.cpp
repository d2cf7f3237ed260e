#include "game/ads/AdRequests.h"

#include <memory>

namespace Brimwell::Ads {

AdCallback FirstAnswerOnly(AdCallback answer)
{
    if (!answer) {
        return {};
    }
    auto answered = std::make_shared<bool>(false);
    return [answered, answer = std::move(answer)](bool result) {
        if (*answered) {
            return;
        }
        // Set before the call: the answer may itself trigger another answer from the network.
        *answered = true;
        answer(result);
    };
}

namespace {
template <typename Show>
void ShowGuarded(AdCallback callback, Show&& show)
{
    AdCallback once = FirstAnswerOnly(std::move(callback));
    try {
        show(once);
    } catch (...) {
        // An error before any answer means nothing was shown; after one, the answer stands.
        if (once) {
            once(false);
        }
    }
}
}  // namespace

void AdRequests::ShowRewarded(IAdService& ads, std::string_view placement, AdCallback completed)
{
    ShowGuarded(std::move(completed), [&](const AdCallback& once) { ads.ShowRewarded(placement, once); });
}

void AdRequests::ShowInterstitial(IAdService& ads, AdCallback closed)
{
    ShowGuarded(std::move(closed), [&](const AdCallback& once) { ads.ShowInterstitial(once); });
}

}  // namespace Brimwell::Ads
