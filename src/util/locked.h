// A value behind a lock that is handed out first come, first served, and may
// be held across slow work (network, files). A body that fails simply lets
// its guard go: the lock is never poisoned.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>

namespace util {

template <class T>
class Locked {
public:
    template <class... Args>
    explicit Locked(Args&&... args) : value_(std::forward<Args>(args)...) {}

    class Guard {
    public:
        explicit Guard(Locked& owner) : owner_(&owner) {}
        Guard(Guard&& other) noexcept : owner_(std::exchange(other.owner_, nullptr)) {}
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard() {
            if (owner_) owner_->release();
        }
        T& operator*() { return owner_->value_; }
        T* operator->() { return &owner_->value_; }

    private:
        Locked* owner_;
    };

    // Waits for its turn; nothing times out.
    Guard lock() {
        std::unique_lock lk(mutex_);
        const std::uint64_t ticket = next_ticket_++;
        turn_changed_.wait(lk, [&] { return serving_ == ticket; });
        return Guard(*this);
    }

private:
    void release() {
        {
            std::lock_guard lk(mutex_);
            ++serving_;
        }
        turn_changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable turn_changed_;
    std::uint64_t next_ticket_ = 0;
    std::uint64_t serving_ = 0;
    T value_;
};

}  // namespace util
