// Blocking work (service manager calls, tools, waiting for an elevated copy)
// runs on a thread of its own while the caller waits, so that a fault in it
// turns into an answer instead of taking the caller down.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace service {

// The value `work` gives, or `on_fault(text)` when the thread could not be
// started or `work` failed unexpectedly.
template <class Work, class OnFault>
auto run_off_thread(Work&& work, OnFault&& on_fault) -> decltype(work()) {
    using T = decltype(work());
    std::optional<T> value;
    std::string fault = "the background task ended without an answer";
    try {
        std::thread worker([&] {
            try {
                value.emplace(work());
            } catch (const std::exception& e) {
                fault = e.what();
            } catch (...) {
            }
        });
        worker.join();
    } catch (const std::exception& e) {
        fault = e.what();
    }
    if (value) return std::move(*value);
    return on_fault(fault);
}

}  // namespace service
