#pragma once
// Lifetime tracking for scene objects and components. Destroying one ends its lifetime at once, while its
// memory stays until the end of the frame, so a Ref taken earlier reads as empty from that moment on
// and loops over objects of the current frame never see freed memory.
#include <memory>

namespace Brimwell::Engine {

class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() = default;

    // True once destroyed, even while the memory is still there.
    bool IsDestroyed() const noexcept { return !alive_; }
    std::weak_ptr<const void> LifetimeToken() const noexcept { return alive_; }

protected:
    void EndLifetime() noexcept { alive_.reset(); }

private:
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

// A weak handle to a scene object or component: empty once its target is destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : target_(target) {  // NOLINT: implicit on purpose, like a pointer
        if (target) token_ = target->LifetimeToken();
    }
    Ref(T& target) : Ref(&target) {}  // NOLINT

    T* Get() const noexcept { return token_.expired() ? nullptr : target_; }
    T* operator->() const noexcept { return Get(); }
    T& operator*() const noexcept { return *Get(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    void Reset() noexcept {
        target_ = nullptr;
        token_.reset();
    }
    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.Get() == b.Get(); }

private:
    T* target_ = nullptr;
    std::weak_ptr<const void> token_;
};

}  // namespace Brimwell::Engine
