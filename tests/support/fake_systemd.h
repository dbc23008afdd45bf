// A stand-in for systemd's service manager on a test's private bus: it owns
// systemd's bus name and answers the calls the manager makes (LoadUnit,
// StartUnit, StopUnit and the unit's properties) for one unit,
// torvena.service, whose state the test sets and whose answers it scripts.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "service/clock.h"

namespace testing_support {

// A clock that only moves when slept on, so waits of a minute pass at once.
class FakeClock final : public service::Clock {
public:
    std::chrono::steady_clock::time_point now() override { return now_; }
    void sleep(std::chrono::milliseconds d) override { now_ += d; }

private:
    std::chrono::steady_clock::time_point now_{};
};

struct FakeUnit {
    std::string active_state = "active";
    std::uint32_t main_pid = 0;
    std::int32_t exec_main_code = 0;
    std::int32_t exec_main_status = 0;
    std::uint64_t exec_main_start_us = 0;
    std::string result = "success";
};

class FakeSystemd {
public:
    // Serves on the bus at `bus_address` until destroyed.
    explicit FakeSystemd(const std::string& bus_address);
    ~FakeSystemd();
    FakeSystemd(const FakeSystemd&) = delete;
    FakeSystemd& operator=(const FakeSystemd&) = delete;

    // None: the unit is not installed.
    void set_unit(std::optional<FakeUnit> unit);
    // The unit counts as installed only while this file exists (an
    // uninstaller removes it).
    void installed_while_exists(const std::filesystem::path& unit_file);
    // After a start or stop request the unit shows "activating" or
    // "deactivating" for this many reads of its state, then gets there.
    void settle_after_reads(int reads);
    // A unit that never gets where it is asked to go.
    void stay_pending(bool stuck);
    void refuse_start(bool refuse);
    void fail_property_reads(bool fail);

    FakeUnit unit() const;
    // The control calls received, as "StopUnit torvena.service replace".
    std::vector<std::string> calls() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace testing_support
