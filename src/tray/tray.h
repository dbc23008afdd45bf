// The tray icon, its menu and the status poll, as the setup step builds them.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <optional>

#include "context/app_context.h"
#include "tray/sni_item.h"
#include "tray/tray_actions.h"
#include "tray/tray_deps.h"
#include "util/result.h"
#include "application/app.h"

namespace tray {

// Builds the icon and its menu on the session bus and starts the status
// poll for the life of the process. Call on the UI thread. A desktop without
// a session bus has nowhere to show a tray icon: the manager then runs
// without one.
util::Result<void> build_tray(application::App& app, TrayDeps deps);

// The tray's view of the application handle.
TrayApp tray_app_for(application::App& app, TrayDeps deps);

// What build_tray does on a given bus, with the pause between poll rounds
// given (tests end the poll through it). Call on the UI thread. The item
// lives as long as the poll and is destroyed on the UI thread.
util::Result<std::shared_ptr<SniItem>> start_tray(GDBusConnection* bus, TrayApp app,
                                                  std::optional<context::RgbaIcon> icon, std::function<bool()> pause);

}  // namespace tray
