// Answers the pages' requests on the private scheme from the embedded files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "context/app_context.h"
#include "util/result.h"

namespace context {

struct AssetAnswer {
    std::string key;           // the table entry that answered, without the leading "/"
    std::string content_type;  // with a charset for text
    std::string body;          // decompressed
    std::optional<std::string> security_policy;  // HTML answers only
};

// Every path the table does not hold answers index.html; only a table
// without index.html fails ("asset not found: …").
util::Result<AssetAnswer> serve_asset(const AppContext& ctx, std::string_view request_path);

// The policy sent with an HTML page: the configured one with the script
// hashes (and the page's own hashes) added to script-src.
std::string page_security_policy(const AppContext& ctx, std::string_view key);

std::string content_type_for(std::string_view key);
std::string percent_decode(std::string_view path);

}  // namespace context
