// Time for the service waits: a monotonic clock and a sleep, behind one small
// interface so the waits' limits can be walked through without waiting.
#pragma once

#include <chrono>

namespace service {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::steady_clock::time_point now() = 0;
    virtual void sleep(std::chrono::milliseconds d) = 0;
};

// The real thing.
class SteadyClock final : public Clock {
public:
    std::chrono::steady_clock::time_point now() override;
    void sleep(std::chrono::milliseconds d) override;
};

}  // namespace service
