/*
 * Builds one health-check result and writes it as a JSON object, with its status turned into a
 * fixed word. The id and title are copied, so the views passed in need not outlive the call.
 */
#include "checks/check.h"

namespace checks {

std::string_view status_text(Status status) {
    switch (status) {
        case Status::Ok: return "ok";
        case Status::Warning: return "warning";
        case Status::Failed: return "failed";
        case Status::Skipped: return "skipped";
    }
    // Reached only by a value outside the named ones, such as a cast integer.
    return "skipped";
}

Check make_check(std::string_view id, std::string_view title, Status status, std::string detail,
                 std::optional<std::string> fix) {
    return Check{std::string(id), std::string(title), status, std::move(detail), std::move(fix)};
}

void write(json::Writer& w, const Check& check) {
    w.begin_object();
    w.key("id");
    w.string(check.id);
    w.key("title");
    w.string(check.title);
    w.key("status");
    w.string(status_text(check.status));
    w.key("detail");
    w.string(check.detail);
    w.key("fix");
    if (check.fix)
        w.string(*check.fix);
    else
        w.null();
    w.end_object();
}

}  // namespace checks
