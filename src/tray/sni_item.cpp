/*
 * Exports a tray item on D-Bus from an SniItemSpec and turns what the host does into the spec's
 * callbacks. create() registers the object, builds the menu and then watches for the watcher
 * service; each time that appears, the item registers with it. Property reads go through
 * property(), clicks on the icon through event_for() to on_icon, and clicks in the menu through
 * the id stored on each entry to on_menu. The C callbacks receive the SniItem as a raw pointer, so
 * the destructor has to detach them.
 */
#include "tray/sni_item.h"

#include <libdbusmenu-glib/client.h>
#include <libdbusmenu-glib/menuitem.h>
#include <libdbusmenu-glib/server.h>

#include "tray/icon_pixmap.h"

namespace tray {

namespace {

constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kItemIdKey = "torvena-item-id";

// The types declared here must agree with the values property() builds: IconPixmap, for one, is an
// array of width, height and bytes. A property added here but not there falls through to the empty
// string, which is right only for type s.
constexpr const char* kItemXml = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

// Takes over the error and frees it, so callers must not use it afterwards; null gives "unknown
// error".
std::string error_text(GError* error) {
    std::string text = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return text;
}

GVariant* no_pixmaps() { return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0); }

// An array of one picture, or an empty one without an icon. `argb` must be the converted form of
// the same icon.
GVariant* pixmaps(const std::optional<context::RgbaIcon>& icon, const std::vector<std::uint8_t>& argb) {
    if (!icon) return no_pixmaps();
    // Copies the bytes, so the variant doesn't depend on `argb` staying alive. The new variants
    // are floating, and each container takes over what is put into it.
    GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(), argb.size(), 1);
    GVariant* one = g_variant_new("(ii@ay)", icon->width, icon->height, bytes);
    return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), &one, 1);
}

// The host's clicks, in the tray's own terms: a host calls Activate on a
// (released) primary click, ContextMenu and SecondaryActivate on the others.
std::optional<TrayIconEvent> event_for(std::string_view method) {
    if (method == "Activate") return TrayIconEvent{TrayIconEvent::Kind::Click, MouseButton::Left, ButtonState::Up};
    if (method == "ContextMenu") return TrayIconEvent{TrayIconEvent::Kind::Click, MouseButton::Right, ButtonState::Up};
    if (method == "SecondaryActivate")
        return TrayIconEvent{TrayIconEvent::Kind::Click, MouseButton::Middle, ButtonState::Up};
    // Scroll ends up here: it is answered like the others but starts nothing.
    return std::nullopt;
}

void on_method_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant*,
                    GDBusMethodInvocation* invocation, gpointer data) {
    // Answer first: what the click starts must not keep the host waiting.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if (auto event = event_for(method)) static_cast<const SniItem*>(data)->icon_event(*event);
}

GVariant* on_get_property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError**,
                          gpointer data) {
    return static_cast<const SniItem*>(data)->property(name);
}

// No setter, as every property in the XML is read-only.
const GDBusInterfaceVTable kItemVTable = {on_method_call, on_get_property, nullptr, {}};

// Gets no item pointer: the reply may arrive after the SniItem has been destroyed.
void on_registered(GObject* source, GAsyncResult* result, gpointer) {
    // A watcher that refuses us leaves the icon unseen, which is all a
    // missing tray host does too.
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    if (reply) g_variant_unref(reply);
}

// Runs again when the watcher comes back under a new owner, so the icon returns after the
// desktop's panel restarts.
void on_watcher_appeared(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
    static_cast<const SniItem*>(data)->register_with_watcher();
}

void on_item_activated(DbusmenuMenuitem* item, guint, gpointer data) {
    const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), kItemIdKey));
    if (id) static_cast<const SniItem*>(data)->menu_clicked(id);
}

}  // namespace

SniItem::SniItem(GDBusConnection* bus, SniItemSpec spec)
    : bus_(G_DBUS_CONNECTION(g_object_ref(bus))), spec_(std::move(spec)) {
    // Converted once here, because hosts may read IconPixmap repeatedly.
    if (spec_.icon) pixmap_ = argb_network_order(*spec_.icon);
}

util::Result<std::unique_ptr<SniItem>> SniItem::create(GDBusConnection* bus, SniItemSpec spec) {
    // Held by the unique_ptr from the start, so an early return below runs the destructor, which
    // releases just what was made: null and 0 mark the rest. The heap address also stays the same
    // when the pointer is moved to the caller, which the callbacks rely on.
    std::unique_ptr<SniItem> item(new SniItem(bus, std::move(spec)));
    GError* error = nullptr;
    item->node_ = g_dbus_node_info_new_for_xml(kItemXml, &error);
    if (item->node_ == nullptr) return util::fail("Couldn't describe the tray icon: " + error_text(error));
    item->object_id_ = g_dbus_connection_register_object(bus, kItemPath, item->node_->interfaces[0], &kItemVTable,
                                                         item.get(), nullptr, &error);
    if (item->object_id_ == 0) return util::fail("Couldn't create the tray icon: " + error_text(error));

    item->menu_server_ = dbusmenu_server_new(kMenuPath);
    if (item->menu_server_ == nullptr) return util::fail("Couldn't create the tray menu");
    DbusmenuMenuitem* root = dbusmenu_menuitem_new();
    for (const TrayMenuItem& entry : item->spec_.menu) {
        DbusmenuMenuitem* mi = dbusmenu_menuitem_new();
        // A separator gets no id, no handler and no place in items_, so it can't be clicked or
        // changed later.
        if (entry.separator()) {
            dbusmenu_menuitem_property_set(mi, DBUSMENU_MENUITEM_PROP_TYPE, DBUSMENU_CLIENT_TYPES_SEPARATOR);
        } else {
            dbusmenu_menuitem_property_set(mi, DBUSMENU_MENUITEM_PROP_LABEL, entry.text.c_str());
            dbusmenu_menuitem_property_set_bool(mi, DBUSMENU_MENUITEM_PROP_ENABLED, entry.enabled);
            // The entry keeps its own copy of the id, freed along with it.
            g_object_set_data_full(G_OBJECT(mi), kItemIdKey, g_strdup(entry.id.c_str()), g_free);
            g_signal_connect(mi, DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED, G_CALLBACK(on_item_activated), item.get());
            item->items_.emplace(entry.id, mi);
        }
        dbusmenu_menuitem_child_append(root, mi);
        // The root holds its own reference, which keeps the plain pointers in items_ valid as long
        // as the root lives.
        g_object_unref(mi);
    }
    dbusmenu_server_set_root(item->menu_server_, root);
    g_object_unref(root);

    // Comes last because a host may ask for the properties and the menu as soon as the item is
    // registered; both are exported by now.
    item->watcher_watch_ = g_bus_watch_name_on_connection(bus, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                                          on_watcher_appeared, nullptr, item.get(), nullptr);
    return item;
}

SniItem::~SniItem() {
    // Stops the watch first, so that no appearance is reported to an item being torn down.
    if (watcher_watch_ != 0) g_bus_unwatch_name(watcher_watch_);
    // Must come before the menu server is released: that may free the menu, leaving the pointers
    // in items_ dangling. Disconnecting matters too if something else still holds an entry, whose
    // click would otherwise reach a destroyed item.
    for (auto& [id, mi] : items_) g_signal_handlers_disconnect_by_data(mi, this);
    if (menu_server_ != nullptr) g_object_unref(menu_server_);
    if (object_id_ != 0) g_dbus_connection_unregister_object(bus_, object_id_);
    if (node_ != nullptr) g_dbus_node_info_unref(node_);
    g_object_unref(bus_);
}

DbusmenuMenuitem* SniItem::menu_item(std::string_view item_id) const {
    // The map's transparent comparison looks up the string_view directly, without building a
    // string.
    auto found = items_.find(item_id);
    return found == items_.end() ? nullptr : found->second;
}

void SniItem::set_text(std::string_view item_id, const std::string& text) {
    if (DbusmenuMenuitem* mi = menu_item(item_id))
        dbusmenu_menuitem_property_set(mi, DBUSMENU_MENUITEM_PROP_LABEL, text.c_str());
}

void SniItem::set_enabled(std::string_view item_id, bool enabled) {
    if (DbusmenuMenuitem* mi = menu_item(item_id))
        dbusmenu_menuitem_property_set_bool(mi, DBUSMENU_MENUITEM_PROP_ENABLED, enabled);
}

void SniItem::set_tooltip(const std::string& text) {
    // An unchanged text sends no signal, so callers may set the tooltip as often as they like
    // without making the host read it again.
    if (text == spec_.tooltip) return;
    // Stored before the signal, which carries no text: the host answers it by reading ToolTip, and
    // property() takes that from the spec.
    spec_.tooltip = text;
    g_dbus_connection_emit_signal(bus_, nullptr, kItemPath, kItemInterface, "NewToolTip", nullptr, nullptr);
}

GVariant* SniItem::property(std::string_view name) const {
    if (name == "Category") return g_variant_new_string("ApplicationStatus");
    if (name == "Id") return g_variant_new_string(spec_.id.c_str());
    if (name == "Title") return g_variant_new_string(spec_.title.c_str());
    if (name == "Status") return g_variant_new_string("Active");
    if (name == "WindowId") return g_variant_new_int32(0);
    if (name == "IconPixmap") return pixmaps(spec_.icon, pixmap_);
    if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap") return no_pixmaps();
    // The fields are icon name, pictures, title and description; the tooltip text goes in as the
    // title and the rest stay empty.
    if (name == "ToolTip") return g_variant_new("(s@a(iiay)ss)", "", no_pixmaps(), spec_.tooltip.c_str(), "");
    // False tells the host that a primary click is for Activate rather than for opening the menu.
    if (name == "ItemIsMenu") return g_variant_new_boolean(FALSE);
    if (name == "Menu") return g_variant_new_object_path(kMenuPath);
    // IconName, OverlayIconName, AttentionIconName, AttentionMovieName: the
    // picture travels as pixels, so no themed names.
    return g_variant_new_string("");
}

void SniItem::icon_event(const TrayIconEvent& event) const {
    // Calling an empty std::function would throw, so a spec may leave either callback out.
    if (spec_.on_icon) spec_.on_icon(event);
}

void SniItem::menu_clicked(std::string_view item_id) const {
    if (spec_.on_menu) spec_.on_menu(item_id);
}

void SniItem::register_with_watcher() const {
    // Null when the connection has no name on a bus, and then there is nothing to register.
    const char* self = g_dbus_connection_get_unique_name(bus_);
    if (self == nullptr) return;
    // Sends only the bus name; a host looks for the item there at the conventional path, which
    // kItemPath must therefore match. The call doesn't wait for the reply.
    g_dbus_connection_call(bus_, kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem",
                           g_variant_new("(s)", self), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, on_registered,
                           nullptr);
}

}  // namespace tray
