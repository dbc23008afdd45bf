#include "update/fetch_error_text.h"

#include <string_view>
#include <utility>

namespace update {

namespace {

constexpr std::pair<std::uint16_t, std::string_view> kPhrases[] = {
    {300, "Multiple Choices"}, {301, "Moved Permanently"}, {302, "Found"}, {303, "See Other"},
    {304, "Not Modified"}, {307, "Temporary Redirect"}, {308, "Permanent Redirect"},
    {400, "Bad Request"}, {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"},
    {404, "Not Found"}, {405, "Method Not Allowed"}, {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"}, {408, "Request Timeout"}, {409, "Conflict"}, {410, "Gone"},
    {411, "Length Required"}, {412, "Precondition Failed"}, {413, "Payload Too Large"}, {414, "URI Too Long"},
    {415, "Unsupported Media Type"}, {416, "Range Not Satisfiable"}, {417, "Expectation Failed"},
    {418, "I'm a teapot"}, {421, "Misdirected Request"}, {422, "Unprocessable Entity"}, {423, "Locked"},
    {424, "Failed Dependency"}, {426, "Upgrade Required"}, {428, "Precondition Required"},
    {429, "Too Many Requests"}, {431, "Request Header Fields Too Large"},
    {451, "Unavailable For Legal Reasons"}, {500, "Internal Server Error"}, {501, "Not Implemented"},
    {502, "Bad Gateway"}, {503, "Service Unavailable"}, {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"}, {506, "Variant Also Negotiates"}, {507, "Insufficient Storage"},
    {508, "Loop Detected"}, {510, "Not Extended"}, {511, "Network Authentication Required"},
};

}  // namespace

std::string reason_phrase(std::uint16_t status) {
    for (const auto& [code, phrase] : kPhrases)
        if (code == status) return std::string(phrase);
    return "<unknown status code>";
}

std::string fetch_error_text(const FetchFailure& failure) {
    switch (failure.kind) {
        case FetchFailure::Kind::Send: return "error sending request for url (" + failure.url + ")";
        case FetchFailure::Kind::Redirect: return "error following redirect for url (" + failure.url + ")";
        case FetchFailure::Kind::Body: return "error decoding response body";
    }
    return "error decoding response body";
}

std::string status_error_text(std::uint16_t status, const std::string& sent_reason, const std::string& url) {
    const char* side = status >= 500 ? "server" : "client";
    const std::string phrase = sent_reason.empty() ? reason_phrase(status) : sent_reason;
    return std::string("HTTP status ") + side + " error (" + std::to_string(status) + " " + phrase + ") for url (" +
           url + ")";
}

}  // namespace update
