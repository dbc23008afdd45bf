// The page's way to the manager's commands: window.webkit.messageHandlers.torvena
// .postMessage({cmd, payload}) answers a promise with the command's answer, or
// rejects it with the command's sentence.
#pragma once

#include <webkit2/webkit2.h>

#include "webview/app.h"

namespace webview {

void install_bridge(App& app, WebKitWebView* view);

// Only our own pages may call commands.
bool bridge_caller_allowed(const char* page_uri);

}  // namespace webview
