/*
 * Plays the panel's side of the StatusNotifierItem protocol on a given bus: it can act as the
 * watcher that items register with, reads an item's properties and menu, and sends clicks. A
 * thread of its own runs a private main context, where tooltip signals and watcher calls arrive.
 * Reads and clicks go out from the caller's thread over the same connection. The registered names
 * and the signal count cross between the threads under `mutex_`. An item can register here only
 * after become_watcher, and D-Bus failures in connecting, exporting or waiting for a reply are
 * thrown as runtime_error.
 */
#include "support/sni_host.h"

#include <gtest/gtest.h>

#include <gio/gio.h>

#include <future>
#include <stdexcept>

namespace testing_support {

namespace {

// GDBus checks incoming calls against this description, so the handler sees only this one method
// with one string and needn't look at the method name.
constexpr const char* kWatcherXml = R"xml(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  </interface>
</node>)xml";

constexpr int kCallTimeoutMs = 10000;  // generous: a loaded machine, never a hang

// Takes over `error` and frees it, so the caller must not use it afterwards; null gives "unknown".
std::runtime_error failure(const std::string& what, GError* error) {
    std::string text = what + ": " + (error ? error->message : "unknown");
    if (error) g_error_free(error);
    return std::runtime_error(text);
}

// GDBus delivers a signal to the context that was the thread's default when it was subscribed.
// Popping also releases the context, even when connect throws; the host's thread couldn't run it
// otherwise.
struct ScopedContext {
    GMainContext* c;
    explicit ScopedContext(GMainContext* context) : c(context) { g_main_context_push_thread_default(c); }
    ~ScopedContext() { g_main_context_pop_thread_default(c); }
};

}  // namespace

SniHost::SniHost(const std::string& bus_address) : context_(g_main_context_new()) {
    loop_ = g_main_loop_new(context_, FALSE);
    connect(bus_address);
    thread_ = std::thread([this] {
        // become_watcher relies on this: an object registered from this thread gets its calls in
        // the thread's default context.
        g_main_context_push_thread_default(context_);
        g_main_loop_run(loop_);
        g_main_context_pop_thread_default(context_);
    });
}

// Runs before the host's thread takes its context over.
void SniHost::connect(const std::string& bus_address) {
    ScopedContext scoped(context_);
    GError* error = nullptr;
    conn_ = g_dbus_connection_new_for_address_sync(
        bus_address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (conn_ == nullptr) throw failure("connect to the test bus", error);
    // The null sender and path match an item on any connection and at any object path.
    tooltip_sub_ = g_dbus_connection_signal_subscribe(
        conn_, nullptr, "org.kde.StatusNotifierItem", "NewToolTip", nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*, gpointer data) {
            auto* self = static_cast<SniHost*>(data);
            std::lock_guard lock(self->mutex_);
            ++self->tooltip_signals_;
        },
        this, nullptr);
}

SniHost::~SniHost() {
    // The callbacks are detached first, then the thread is ended and joined, and only then are the
    // connection, loop and context released, since the thread uses them until the join. Closing
    // the connection also makes the bus drop the names it owns.
    if (watcher_id_ != 0) g_dbus_connection_unregister_object(conn_, watcher_id_);
    g_dbus_connection_signal_unsubscribe(conn_, tooltip_sub_);
    g_main_loop_quit(loop_);
    thread_.join();
    g_dbus_connection_close_sync(conn_, nullptr, nullptr);
    g_object_unref(conn_);
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
}

// Exports the object before asking for the name, so an item that sees the name appear finds the
// watcher already there to register with.
void SniHost::become_watcher() {
    GError* error = nullptr;
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kWatcherXml, &error);
    if (node == nullptr) throw failure("describe the watcher", error);
    static const GDBusInterfaceVTable vtable = {
        [](GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar*, GVariant* params,
           GDBusMethodInvocation* invocation, gpointer data) {
            auto* self = static_cast<SniHost*>(data);
            const gchar* service = nullptr;
            // `&s` borrows the text from `params`, so it is copied into a std::string below.
            g_variant_get(params, "(&s)", &service);
            {
                std::lock_guard lock(self->mutex_);
                // A bare path means "at the sender"; a name is taken as it is.
                self->registered_.push_back(service[0] == '/' ? std::string(sender) : std::string(service));
            }
            // Answered after the name is stored: once an item has its reply, registered() already
            // lists it.
            g_dbus_method_invocation_return_value(invocation, nullptr);
        },
        nullptr,
        nullptr,
        {}};
    // Calls to the watcher are answered on the host's own thread.
    struct Job {
        SniHost* self;
        GDBusNodeInfo* node;
        const GDBusInterfaceVTable* vtable;
        GError** error;
        std::promise<void> done;
    } job{this, node, &vtable, &error, {}};
    auto registered = job.done.get_future();
    g_main_context_invoke(
        context_,
        [](gpointer data) -> gboolean {
            auto* j = static_cast<Job*>(data);
            // The id is 0 when the export fails; that is checked after the wait, on the caller's
            // thread.
            j->self->watcher_id_ =
                g_dbus_connection_register_object(j->self->conn_, "/StatusNotifierWatcher", j->node->interfaces[0],
                                                  j->vtable, j->self, nullptr, j->error);
            j->done.set_value();
            return G_SOURCE_REMOVE;
        },
        &job);
    // `job` and `error` are on this stack frame, so it has to stay until the callback has set
    // `done`.
    registered.wait();
    // The registration holds its own reference to the interface description, so ours can go.
    g_dbus_node_info_unref(node);
    if (watcher_id_ == 0) throw failure("export the watcher", error);
    GVariant* reply = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                           g_variant_new("(su)", "org.kde.StatusNotifierWatcher", 0u), "(u)");
    g_variant_unref(reply);
}

// Answers a copy, which the caller can go through while the host's thread adds more.
std::vector<std::string> SniHost::registered() const {
    std::lock_guard lock(mutex_);
    return registered_;
}

int SniHost::tooltip_signals() const {
    std::lock_guard lock(mutex_);
    return tooltip_signals_;
}

// Blocks the calling thread until the reply or the timeout. A floating `args` is consumed, and the
// caller must unref the reply. With a `reply_type`, a reply of another type is an error too; null
// accepts any.
GVariant* SniHost::call(const std::string& service, const std::string& path, const char* iface, const char* method,
                        GVariant* args, const char* reply_type) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(conn_, service.c_str(), path.c_str(), iface, method, args,
                                                  reply_type ? G_VARIANT_TYPE(reply_type) : nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
    if (reply == nullptr) throw failure(std::string("call ") + method, error);
    return reply;
}

GVariant* SniHost::get_property(const std::string& service, const char* name) {
    GVariant* reply = call(service, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", "org.kde.StatusNotifierItem", name), "(v)");
    GVariant* value = nullptr;
    // "v" takes the value out of its box with a new reference, so it outlives the reply; the
    // caller must unref it.
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    return value;
}

std::string SniHost::string_property(const std::string& service, const char* name) {
    GVariant* v = get_property(service, name);
    // The text belongs to the variant, so it is copied before the unref.
    std::string out = g_variant_get_string(v, nullptr);
    g_variant_unref(v);
    return out;
}

bool SniHost::bool_property(const std::string& service, const char* name) {
    GVariant* v = get_property(service, name);
    bool out = g_variant_get_boolean(v);
    g_variant_unref(v);
    return out;
}

std::vector<SniPixmap> SniHost::icon_pixmaps(const std::string& service) {
    GVariant* v = get_property(service, "IconPixmap");
    std::vector<SniPixmap> out;
    for (gsize i = 0; i < g_variant_n_children(v); ++i) {
        GVariant* one = g_variant_get_child_value(v, i);
        SniPixmap p;
        GVariant* bytes = nullptr;
        // `@ay` gives a new reference to the byte array as a variant, which is released below.
        g_variant_get(one, "(ii@ay)", &p.width, &p.height, &bytes);
        gsize n = 0;
        // With an element size of 1, n counts bytes: a 22 by 22 picture with four bytes per pixel
        // has 22 * 22 * 4 = 1936. The data is valid only while `bytes` is held.
        auto* data = static_cast<const std::uint8_t*>(g_variant_get_fixed_array(bytes, &n, 1));
        p.argb.assign(data, data + n);
        g_variant_unref(bytes);
        g_variant_unref(one);
        out.push_back(std::move(p));
    }
    g_variant_unref(v);
    return out;
}

std::string SniHost::tooltip_title(const std::string& service) {
    GVariant* v = get_property(service, "ToolTip");
    const gchar* title = nullptr;
    // ToolTip is a struct of icon name, pixmaps, title and text, so index 2 is the title.
    g_variant_get_child(v, 2, "&s", &title);
    std::string out = title;
    g_variant_unref(v);
    return out;
}

// Waits for the item's answer, unlike click_menu, and always sends the position 0, 0.
void SniHost::click_icon(const std::string& service, const char* method) {
    g_variant_unref(call(service, "/StatusNotifierItem", "org.kde.StatusNotifierItem", method,
                         g_variant_new("(ii)", 0, 0), nullptr));
}

std::vector<SniMenuEntry> SniHost::menu(const std::string& service) {
    GVariant* path = get_property(service, "Menu");
    const std::string menu_path = g_variant_get_string(path, nullptr);
    g_variant_unref(path);
    const gchar* no_properties[] = {nullptr};
    // Asks from the root (id 0) for all levels (-1) and, with an empty list, all properties. The
    // reply is a revision and the root node, itself an id, properties and children. Only the
    // root's direct children become entries; submenus are not descended into.
    GVariant* reply = call(service, menu_path, "com.canonical.dbusmenu", "GetLayout",
                           g_variant_new("(ii^as)", 0, -1, no_properties), "(u(ia{sv}av))");
    GVariant* layout = g_variant_get_child_value(reply, 1);
    GVariant* children = g_variant_get_child_value(layout, 2);
    std::vector<SniMenuEntry> out;
    for (gsize i = 0; i < g_variant_n_children(children); ++i) {
        // Each child is boxed in a variant of its own. Both steps return new references, released
        // at the end of the round.
        GVariant* boxed = g_variant_get_child_value(children, i);
        GVariant* child = g_variant_get_variant(boxed);
        SniMenuEntry entry;
        GVariant* props = nullptr;
        g_variant_get_child(child, 0, "i", &entry.id);
        props = g_variant_get_child_value(child, 1);
        const gchar* text = nullptr;
        // dbusmenu lets a menu leave out properties that have their default value, so a missing
        // one leaves the entry's initial value in place.
        if (g_variant_lookup(props, "type", "&s", &text)) entry.type = text;
        if (g_variant_lookup(props, "label", "&s", &text)) entry.label = text;
        gboolean enabled = TRUE;
        if (g_variant_lookup(props, "enabled", "b", &enabled)) entry.enabled = enabled;
        out.push_back(std::move(entry));
        g_variant_unref(props);
        g_variant_unref(child);
        g_variant_unref(boxed);
    }
    g_variant_unref(children);
    g_variant_unref(layout);
    g_variant_unref(reply);
    return out;
}

void SniHost::click_menu(const std::string& service, int id) {
    GVariant* path = get_property(service, "Menu");
    const std::string menu_path = g_variant_get_string(path, nullptr);
    g_variant_unref(path);
    // Sent as a panel sends it, expecting no answer: a click on "Quit" may
    // end the item's process before it could answer.
    g_dbus_connection_call(conn_, service.c_str(), menu_path.c_str(), "com.canonical.dbusmenu", "Event",
                           g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), 0u), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    // The call above only queues the message; the flush blocks until it has been written out.
    g_dbus_connection_flush_sync(conn_, nullptr, nullptr);
}

// The first entry with this label wins. A missing one marks the running test as failed without
// ending it, so the caller goes on with -1.
int menu_entry_id(const std::vector<SniMenuEntry>& menu, const std::string& label) {
    for (const auto& entry : menu)
        if (entry.label == label) return entry.id;
    ADD_FAILURE() << "no menu entry " << label;
    return -1;
}

}  // namespace testing_support
