#include "lib/setup.h"

#include <memory>

#include "application/app_state.h"
#include "lib/tray_wiring.h"
#include "store/store.h"
#include "tray/tray.h"
#include "webview/main_window.h"

namespace lib {

util::Result<void> setup(application::App& app, bool background) {
    const auto& data_dir = app.platform().data_dir;
    if (!data_dir) return util::fail("Couldn't find the application data folder: neither $XDG_DATA_HOME nor $HOME is usable");

    // A missing or damaged list is not a setup failure: the Store keeps why.
    app.manage(std::make_shared<application::AppState>(store::open_store(*data_dir / "recorders.json")));

    const context::MainWindowSettings* settings = app.context().window("main");
    if (settings == nullptr) return util::fail("The application has no window settings labelled \"main\"");
    if (auto built = webview::build_main_window(app, *settings); !built) return built;

    // The tray icon, its menu and the status poll, which runs for the life of the process.
    if (auto tray = tray::build_tray(app, tray_deps_for(app)); !tray) return tray;

    if (!background) webview::show_main_window(app);
    return {};
}

}  // namespace lib
