// Serves the embedded console to the web view on the application's own scheme.
#pragma once

#include <webkit2/webkit2.h>

#include "context/app_context.h"

namespace webview {

// Registers the scheme on `web_context` as secure and CORS-enabled, so module
// scripts, fetch and streaming WebAssembly compilation work on it.
void register_private_scheme(WebKitWebContext* web_context, const context::AppContext& ctx);

}  // namespace webview
