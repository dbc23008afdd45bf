// The page's way to the manager's commands. The message handler lives in a
// script world of its own, out of the page's reach; a relay in that world,
// put into the top frame only, carries calls and answers as DOM events:
//
//   document.dispatchEvent(new CustomEvent('torvena-command',
//       {detail: JSON.stringify({id, cmd, payload})}));
//   document.addEventListener('torvena-answer', e => JSON.parse(e.detail))
//       // {id, ok: answer} or {id, err: sentence}
//
// A subframe has no relay, and only the manager's own pages are answered.
#pragma once

#include <webkit2/webkit2.h>

#include "application/app.h"

namespace webview {

void install_bridge(application::App& app, WebKitWebView* view);

}  // namespace webview
