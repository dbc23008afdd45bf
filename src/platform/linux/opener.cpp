#include "platform/opener.h"

#include "platform/process.h"

namespace platform {

namespace {

// The opener hands the address to the desktop's own handler and ends at
// once; one still running after this is the browser itself, started in its
// place, which is left to run.
constexpr std::chrono::seconds kOpenerSettles{10};

std::string first_line(const std::string& text) {
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return {};
    const auto end = text.find_first_of("\r\n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

util::Result<void> open_with(const std::string& opener, const std::string& url) {
    auto ran = start_watched({opener, url}, {kOpenerSettles, false});
    if (!ran) return std::move(ran).take_error();
    if (!*ran) return {};
    const ProcessEnd& end = **ran;
    if (end.how == ProcessEnd::How::Exited && end.code == 0) return {};
    std::string why = first_line(end.err);
    if (why.empty())
        why = end.how == ProcessEnd::How::Exited ? opener + " ended with code " + std::to_string(end.code)
                                                 : opener + " ended by signal " + std::to_string(end.code);
    return util::fail(why);
}

}  // namespace platform
