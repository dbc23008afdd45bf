// systemd over the system bus, through GDBus with a connection of our own
// per opened unit (never the process-wide bus GLib would pick from the
// environment).
#include "platform/service_manager.h"

#include <gio/gio.h>

#include <string_view>

namespace platform {

namespace {

constexpr int kCallLimitMs = 25000;  // the bus's usual reply limit; systemd answers these from memory
constexpr char kSystemd[] = "org.freedesktop.systemd1";
constexpr char kManagerPath[] = "/org/freedesktop/systemd1";
constexpr char kManagerIface[] = "org.freedesktop.systemd1.Manager";
constexpr char kUnitIface[] = "org.freedesktop.systemd1.Unit";
// One unit object carries both interfaces: ActiveState and LoadState belong to Unit, while the
// process details and Result belong to Service. Asking the wrong one for a property yields an
// error reply.
constexpr char kServiceIface[] = "org.freedesktop.systemd1.Service";
constexpr char kJobMode[] = "replace";  // a start replaces a pending stop and the other way round

// Takes over `error`, which must not be null. For an error sent by the other side, GLib puts the
// D-Bus error name in front of the message; stripping it leaves only the readable part.
std::string take_message(GError* error) {
    if (g_dbus_error_is_remote_error(error)) g_dbus_error_strip_remote_error(error);
    std::string text = error->message;
    g_error_free(error);
    return text;
}

// One method call; the reply, which the caller unrefs, or the error's text.
util::Result<GVariant*> call(GDBusConnection* bus, const char* path, const char* iface, const char* method,
                             GVariant* params, const char* reply_type) {
    GError* error = nullptr;
    // The call consumes the floating reference of `params`, so callers pass a fresh g_variant_new
    // and never unref it. GLib checks the reply against `reply_type` and reports a mismatch as an
    // error, which lets callers unpack the reply without a check of their own.
    GVariant* reply = g_dbus_connection_call_sync(bus, kSystemd, path, iface, method, params,
                                                  G_VARIANT_TYPE(reply_type), G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                                  kCallLimitMs, nullptr, &error);
    if (reply == nullptr) return util::fail(take_message(error));
    return reply;
}

// One property of the unit, of the given type; the caller unrefs it.
util::Result<GVariant*> property(GDBusConnection* bus, const std::string& path, const char* iface, const char* name,
                                 const char* type) {
    auto reply = call(bus, path.c_str(), "org.freedesktop.DBus.Properties", "Get", g_variant_new("(ss)", iface, name),
                      "(v)");
    if (!reply) return std::move(reply).take_error();
    GVariant* value = nullptr;
    // "(v)" fixes only the outer shape, so the type inside is still open here. The unpacked value
    // holds its own reference and outlives the reply.
    g_variant_get(*reply, "(v)", &value);
    g_variant_unref(*reply);
    // Unpacking with a format that doesn't match is a programming error to GLib, so a surprise
    // from the bus is turned into an ordinary failure first.
    if (!g_variant_is_of_type(value, G_VARIANT_TYPE(type))) {
        g_variant_unref(value);
        return util::fail(std::string("the service manager gave ") + name + " in an unexpected form");
    }
    return value;
}

util::Result<std::string> text_property(GDBusConnection* bus, const std::string& path, const char* iface,
                                        const char* name) {
    auto value = property(bus, path, iface, name, "s");
    if (!value) return std::move(value).take_error();
    // The string belongs to the variant and has to be copied before the unref.
    std::string text = g_variant_get_string(*value, nullptr);
    g_variant_unref(*value);
    return text;
}

// `T` must be the exact C type GLib writes for `type`, such as guint32 for "u" or guint64 for "t".
// The value goes through a variadic call, so the compiler can't catch a wrong pair, which would
// write past `n` or leave part of it unset.
template <class T>
util::Result<T> number_property(GDBusConnection* bus, const std::string& path, const char* iface, const char* name,
                                const char* type) {
    auto value = property(bus, path, iface, name, type);
    if (!value) return std::move(value).take_error();
    T n{};
    g_variant_get(*value, type, &n);
    g_variant_unref(*value);
    return n;
}

// Owns the connection it is given. Properties are read through the object path found at opening,
// while jobs name the unit itself.
class SystemdUnit final : public ServiceUnit {
public:
    SystemdUnit(GDBusConnection* bus, std::string name, std::string path)
        : bus_(bus), name_(std::move(name)), path_(std::move(path)) {}
    ~SystemdUnit() override {
        g_dbus_connection_close_sync(bus_, nullptr, nullptr);
        g_object_unref(bus_);
    }

    // Six blocking calls, one per property, so the result is no single snapshot: the unit can
    // change state between two reads. The first failure ends the query, and slow replies could
    // hold the caller for close to 6 x 25 = 150 seconds.
    util::Result<UnitStatus> query() override {
        UnitStatus s;
        auto active = text_property(bus_, path_, kUnitIface, "ActiveState");
        if (!active) return std::move(active).take_error();
        s.active_state = std::move(*active);
        auto pid = number_property<guint32>(bus_, path_, kServiceIface, "MainPID", "u");
        if (!pid) return std::move(pid).take_error();
        s.main_pid = *pid;
        // The kind decides how ExecMainStatus reads: an exit code after a normal exit, a signal
        // number after a kill.
        auto kind = number_property<gint32>(bus_, path_, kServiceIface, "ExecMainCode", "i");
        if (!kind) return std::move(kind).take_error();
        s.exit_kind = *kind;
        auto status = number_property<gint32>(bus_, path_, kServiceIface, "ExecMainStatus", "i");
        if (!status) return std::move(status).take_error();
        s.exit_status = *status;
        auto started = number_property<guint64>(bus_, path_, kServiceIface, "ExecMainStartTimestamp", "t");
        if (!started) return std::move(started).take_error();
        s.started_us = *started;
        auto result = text_property(bus_, path_, kServiceIface, "Result");
        if (!result) return std::move(result).take_error();
        s.result = std::move(*result);
        return s;
    }

    util::Result<void> request_stop() override { return job("StopUnit"); }
    util::Result<void> request_start() override { return job("StartUnit"); }

private:
    // Success means systemd accepted the job, not that the unit has stopped or started. The job's
    // path is dropped unread, so the outcome shows only through later query() calls.
    util::Result<void> job(const char* method) {
        auto reply = call(bus_, kManagerPath, kManagerIface, method, g_variant_new("(ss)", name_.c_str(), kJobMode),
                          "(o)");
        if (!reply) return std::move(reply).take_error();
        g_variant_unref(*reply);
        return {};
    }

    GDBusConnection* bus_;
    std::string name_;
    std::string path_;
};

}  // namespace

// Has three outcomes: a failure, a success holding a null pointer when the unit isn't installed,
// and a usable unit. Callers must check the pointer as well as the result.
util::Result<std::unique_ptr<ServiceUnit>> open_service_unit(const std::string& bus_address,
                                                             const std::string& unit_name) {
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        bus_address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (bus == nullptr) return util::fail("couldn't reach the system bus: " + take_message(error));
    // With this on, GLib would end the whole process when the bus connection drops; off, later
    // calls just return errors.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    // Needed on each early return below, until the unit object takes the connection over.
    auto close = [bus] {
        g_dbus_connection_close_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
    };

    // Loading (rather than looking up) finds an installed unit that systemd
    // has not kept in memory; one without a unit file comes back "not-found".
    auto loaded = call(bus, kManagerPath, kManagerIface, "LoadUnit", g_variant_new("(s)", unit_name.c_str()), "(o)");
    if (!loaded) {
        close();
        return std::move(loaded).take_error();
    }
    const gchar* path_text = nullptr;
    // "&o" borrows the text from the reply, hence the copy before the unref.
    g_variant_get(*loaded, "(&o)", &path_text);
    std::string path = path_text;
    g_variant_unref(*loaded);

    auto load_state = text_property(bus, path, kUnitIface, "LoadState");
    if (!load_state) {
        close();
        return std::move(load_state).take_error();
    }
    // Only this state counts as absent; a unit in another one, such as "masked", is still opened.
    if (*load_state == "not-found") {
        close();
        return std::unique_ptr<ServiceUnit>();
    }
    return std::unique_ptr<ServiceUnit>(std::make_unique<SystemdUnit>(bus, unit_name, std::move(path)));
}

}  // namespace platform
