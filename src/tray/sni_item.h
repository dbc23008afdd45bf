// The tray icon as a StatusNotifierItem on the session bus, with its menu
// exported over com.canonical.dbusmenu. A host's left click calls Activate;
// the host opens the menu itself on a right click. Without a host on the
// desktop the item simply sits on the bus unseen.
//
// Everything here belongs to the UI thread: create, change and destroy the
// item there.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/app_context.h"
#include "tray/menu_model.h"
#include "tray/tray_actions.h"
#include "util/result.h"

typedef struct _DbusmenuServer DbusmenuServer;
typedef struct _DbusmenuMenuitem DbusmenuMenuitem;

namespace tray {

inline constexpr const char* kItemPath = "/StatusNotifierItem";
inline constexpr const char* kMenuPath = "/MenuBar";

struct SniItemSpec {
    std::string id;
    std::string title;
    std::string tooltip;
    std::optional<context::RgbaIcon> icon;
    std::vector<TrayMenuItem> menu;
    std::function<void(std::string_view item_id)> on_menu;
    std::function<void(const TrayIconEvent&)> on_icon;
};

class SniItem {
public:
    // Exports the item and its menu on `bus` (which must be the process's
    // session bus: the menu server always uses that one) and registers with
    // the desktop's StatusNotifierWatcher whenever one is there.
    static util::Result<std::unique_ptr<SniItem>> create(GDBusConnection* bus, SniItemSpec spec);
    ~SniItem();
    SniItem(const SniItem&) = delete;
    SniItem& operator=(const SniItem&) = delete;

    // Unknown ids are ignored.
    void set_text(std::string_view item_id, const std::string& text);
    void set_enabled(std::string_view item_id, bool enabled);
    void set_tooltip(const std::string& text);

    // Entry points of the D-Bus glue.
    GVariant* property(std::string_view name) const;
    void icon_event(const TrayIconEvent& event) const;
    void menu_clicked(std::string_view item_id) const;
    void register_with_watcher() const;

private:
    explicit SniItem(GDBusConnection* bus, SniItemSpec spec);
    DbusmenuMenuitem* menu_item(std::string_view item_id) const;

    GDBusConnection* bus_;
    SniItemSpec spec_;
    std::vector<std::uint8_t> pixmap_;
    GDBusNodeInfo* node_ = nullptr;
    guint object_id_ = 0;
    guint watcher_watch_ = 0;
    DbusmenuServer* menu_server_ = nullptr;
    std::map<std::string, DbusmenuMenuitem*, std::less<>> items_;  // owned by the menu's root
};

}  // namespace tray
