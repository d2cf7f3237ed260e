#pragma once
// Keeps a coin pill's amount equal to the wallet balance. It listens to the wallet only while it is
// active and enabled, and catches up on the balance each time it becomes enabled, so a page's pill is
// right the moment the page opens. Without services it stays as built. Main thread only.
#include "core/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Brimwell::Core {
class GameServices;
}
namespace Brimwell::Engine {
class Label;
}

namespace Brimwell::View {

class CoinCounterLabel final : public Engine::Component {
public:
    // Stores both; when active and enabled now, subscribes and writes the balance at once.
    void Bind(std::shared_ptr<Core::GameServices> services, Engine::Label* amount);
    void OnChanged(std::int64_t before, std::int64_t after, const std::string& reason);

    bool IsListening() const noexcept { return handle_ != 0; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Unsubscribe();

    std::shared_ptr<Core::GameServices> services_;
    Engine::Ref<Engine::Label> amount_;
    Event<std::int64_t, std::int64_t, const std::string&>::Handle handle_ = 0;
};

}  // namespace Brimwell::View
