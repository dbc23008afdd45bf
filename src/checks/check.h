// One result of the health checks of this computer, as the web view and the
// diagnostics zip show it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/json.h"

namespace checks {

enum class Status { Ok, Warning, Failed, Skipped };

// "ok", "warning", "failed", "skipped".
std::string_view status_text(Status status);

struct Check {
    std::string id;
    std::string title;
    Status status = Status::Ok;
    std::string detail;             // what was found, one sentence
    std::optional<std::string> fix;  // what to do; none when there is nothing to do

    bool operator==(const Check&) const = default;
};

Check make_check(std::string_view id, std::string_view title, Status status, std::string detail,
                 std::optional<std::string> fix = std::nullopt);

// The keys `id`, `title`, `status`, `detail`, `fix` in this order, `fix`
// null when there is none.
void write(json::Writer& w, const Check& check);

}  // namespace checks
