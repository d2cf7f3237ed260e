#pragma once
// A non-owning view of a cancellation flag. The owner (for example the hint runner) keeps the
// std::atomic<bool> alive for as long as any search holds the token; a default token can never be
// cancelled. Safe to read from any thread.
#include <atomic>

namespace Brimwell {

class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(const std::atomic<bool>* flag) : flag_(flag) {}

    static CancellationToken None() { return CancellationToken(); }

    bool CanBeCanceled() const noexcept { return flag_ != nullptr; }
    bool IsCancellationRequested() const noexcept {
        return flag_ != nullptr && flag_->load(std::memory_order_relaxed);
    }

private:
    const std::atomic<bool>* flag_ = nullptr;
};

// Owns a flag and hands out tokens on it.
class CancellationSource {
public:
    CancellationToken Token() const noexcept { return CancellationToken(&flag_); }
    void Cancel() noexcept { flag_.store(true, std::memory_order_relaxed); }
    bool IsCancellationRequested() const noexcept { return flag_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> flag_{false};
};

}  // namespace Brimwell
