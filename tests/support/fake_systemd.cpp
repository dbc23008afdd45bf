/*
 * Answers D-Bus calls from a thread with a main context of its own, out of a State that the test
 * changes from outside; State::lock keeps the two apart. A start or stop request only notes where
 * the unit is heading, and later reads of ActiveState carry it there, so no real time is involved.
 * The constructor returns once the objects are registered and the name has been asked for, or
 * throws. The destructor ends the loop and joins the thread before it releases what the handlers
 * use.
 */
#include "support/fake_systemd.h"

#include <gio/gio.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {

constexpr char kUnitName[] = "torvena.service";
// systemd escapes a unit's name in its object path: the dot, 0x2e in ASCII, becomes _2e.
constexpr char kUnitPath[] = "/org/freedesktop/systemd1/unit/torvena_2eservice";
// LoadUnit succeeds for other names too and hands out this path, where LoadState then says
// "not-found".
constexpr char kOtherUnitPath[] = "/org/freedesktop/systemd1/unit/other";

// GDBus checks incoming arguments against these signatures before on_method runs, so it can unpack
// them unchecked. The values on_property returns must have the types given here, such as u for
// MainPID and t for the timestamp.
constexpr char kIntrospection[] = R"(<node>
  <interface name='org.freedesktop.systemd1.Manager'>
    <method name='LoadUnit'><arg type='s' direction='in'/><arg type='o' direction='out'/></method>
    <method name='StartUnit'><arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='o' direction='out'/></method>
    <method name='StopUnit'><arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='o' direction='out'/></method>
  </interface>
  <interface name='org.freedesktop.systemd1.Unit'>
    <property name='LoadState' type='s' access='read'/>
    <property name='ActiveState' type='s' access='read'/>
  </interface>
  <interface name='org.freedesktop.systemd1.Service'>
    <property name='MainPID' type='u' access='read'/>
    <property name='ExecMainCode' type='i' access='read'/>
    <property name='ExecMainStatus' type='i' access='read'/>
    <property name='ExecMainStartTimestamp' type='t' access='read'/>
    <property name='Result' type='s' access='read'/>
  </interface>
</node>)";

}  // namespace

struct FakeSystemd::State {
    mutable std::mutex lock;
    std::optional<FakeUnit> unit = FakeUnit{};
    std::optional<std::filesystem::path> unit_file;
    int settle_reads = 1;
    bool stuck = false;
    bool refuse_start = false;
    bool fail_reads = false;
    std::optional<std::string> heading_to;  // the state a pending job ends in
    int reads_left = 0;
    std::vector<std::string> calls;

    // The caller holds the lock. Once a unit file is set, its existence alone decides, so a true
    // answer doesn't promise that `unit` has a value; callers test that too.
    bool installed() const {
        if (unit_file) return std::filesystem::exists(*unit_file);
        return unit.has_value();
    }

    // Each read of the state brings a pending job one step nearer its end.
    std::string read_active_state() {
        // Needs the lock and a unit. With settle_reads at 2, a start of an inactive unit reads
        // "activating" twice, taking reads_left from 2 to 0, and the third read stores and returns
        // "active". While `stuck` is set the count stands still.
        if (heading_to && !stuck) {
            if (reads_left > 0) {
                --reads_left;
            } else {
                unit->active_state = *heading_to;
                heading_to.reset();
            }
        }
        if (heading_to) return *heading_to == "active" ? "activating" : "deactivating";
        return unit->active_state;
    }

    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    GDBusConnection* bus = nullptr;
    std::thread thread;
};

namespace {

using State = FakeSystemd::State;

void on_method(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* params,
               GDBusMethodInvocation* invocation, gpointer data) {
    auto* s = static_cast<State*>(data);
    std::lock_guard lk(s->lock);
    const std::string name = method;
    // Returns before the call is recorded: calls() lists control requests only.
    if (name == "LoadUnit") {
        const gchar* unit = nullptr;
        g_variant_get(params, "(&s)", &unit);
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(o)", std::string(unit) == kUnitName ? kUnitPath : kOtherUnitPath));
        return;
    }
    const gchar* unit = nullptr;
    const gchar* mode = nullptr;
    g_variant_get(params, "(&s&s)", &unit, &mode);
    // Recorded before any check, so a test also sees the requests that are turned down.
    s->calls.push_back(name + " " + unit + " " + mode);
    if (std::string(unit) != kUnitName || !s->installed() || !s->unit) {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.systemd1.NoSuchUnit",
                                                   (std::string("Unit ") + unit + " not found.").c_str());
        return;
    }
    if (name == "StartUnit" && s->refuse_start) {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.AccessDenied",
                                                   "Access denied");
        return;
    }
    const bool start = name == "StartUnit";
    // The settled state: a pending job leaves it alone until read_active_state completes the job.
    const std::string& now = s->unit->active_state;
    // Stopping a failed unit leaves it "failed", while starting one sets a job going.
    const bool already = start ? now == "active" : (now == "inactive" || now == "failed");
    if (!already) {
        s->heading_to = start ? "active" : "inactive";
        s->reads_left = s->settle_reads;
    }
    // A request with nothing to do is accepted as well. The job path is the same each time and no
    // signal follows, so progress shows only by reading ActiveState.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", "/org/freedesktop/systemd1/job/1"));
}

GVariant* on_property(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar* property,
                      GError** error, gpointer data) {
    auto* s = static_cast<State*>(data);
    std::lock_guard lk(s->lock);
    const std::string name = property;
    const bool ours = std::string(path) == kUnitPath && s->installed() && s->unit;
    // Answered ahead of fail_reads, so a test can have a unit that is found but whose other
    // properties can't be read.
    if (name == "LoadState") return g_variant_new_string(ours ? "loaded" : "not-found");
    if (s->fail_reads) {
        // GDBus expects a null return to come with the error set, and passes that error to the
        // caller.
        g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_ACCESS_DENIED, "Access denied");
        return nullptr;
    }
    // A unit that isn't there still has readable properties, with the values of one that never
    // ran.
    if (!ours) {
        if (name == "ActiveState") return g_variant_new_string("inactive");
        if (name == "MainPID") return g_variant_new_uint32(0);
        if (name == "ExecMainStartTimestamp") return g_variant_new_uint64(0);
        if (name == "Result") return g_variant_new_string("success");
        return g_variant_new_int32(0);
    }
    // The one read with a side effect: it moves a pending job along.
    if (name == "ActiveState") return g_variant_new_string(s->read_active_state().c_str());
    if (name == "MainPID") return g_variant_new_uint32(s->unit->main_pid);
    if (name == "ExecMainCode") return g_variant_new_int32(s->unit->exec_main_code);
    if (name == "ExecMainStatus") return g_variant_new_int32(s->unit->exec_main_status);
    if (name == "Result") return g_variant_new_string(s->unit->result.c_str());
    // GDBus turns away properties the XML doesn't declare, so only ExecMainStartTimestamp is left
    // here.
    return g_variant_new_uint64(s->unit->exec_main_start_us);
}

// No setter: the properties are all declared read-only.
const GDBusInterfaceVTable kVTable = {on_method, on_property, nullptr, {}};

// Every path gets all three interfaces; the handlers tell units apart by path or argument. Must
// run on the serving thread after its context is pushed, because GDBus delivers calls to the
// context that is the thread's default at registration.
void register_objects(State& s, GDBusNodeInfo* info) {
    for (const char* path : {"/org/freedesktop/systemd1", kUnitPath, kOtherUnitPath}) {
        for (int i = 0; info->interfaces[i] != nullptr; ++i) {
            g_dbus_connection_register_object(s.bus, path, info->interfaces[i], &kVTable, &s, nullptr, nullptr);
        }
    }
}

}  // namespace

FakeSystemd::FakeSystemd(const std::string& bus_address) : state_(std::make_shared<State>()) {
    std::mutex ready_lock;
    std::condition_variable ready_changed;
    bool ready = false;
    std::string failure;
    State* s = state_.get();
    s->context = g_main_context_new();
    s->loop = g_main_loop_new(s->context, FALSE);
    // `ready`, `failure` and their lock live on the constructor's stack, so the thread may use
    // them only until it has reported ready.
    s->thread = std::thread([&, s] {
        g_main_context_push_thread_default(s->context);
        GError* error = nullptr;
        // The message bus flag makes GIO send the Hello that a bus requires before other calls.
        s->bus = g_dbus_connection_new_for_address_sync(
            bus_address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (s->bus != nullptr) {
            GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
            // Registered before the name is requested, so a client that finds the name also finds
            // the objects.
            register_objects(*s, info);
            g_dbus_node_info_unref(info);
            GVariant* owned = g_dbus_connection_call_sync(s->bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                          "org.freedesktop.DBus", "RequestName",
                                                          g_variant_new("(su)", "org.freedesktop.systemd1", 0u),
                                                          G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                                                          &error);
            if (owned) g_variant_unref(owned);
        }
        bool serve = error == nullptr;
        {
            // Notified under the lock: the waiting constructor may return,
            // and take these with it, as soon as the lock is free.
            std::lock_guard lk(ready_lock);
            if (error) {
                failure = error->message;
                g_error_free(error);
            }
            ready = true;
            ready_changed.notify_all();
        }
        if (serve) g_main_loop_run(s->loop);
        g_main_context_pop_thread_default(s->context);
    });
    std::unique_lock lk(ready_lock);
    ready_changed.wait(lk, [&] { return ready; });
    // A throwing constructor gets no destructor call, and destroying a thread that is still
    // joinable would end the process, so it is joined here.
    if (!failure.empty()) {
        lk.unlock();
        s->thread.join();
        throw std::runtime_error("the fake service manager could not start: " + failure);
    }
}

FakeSystemd::~FakeSystemd() {
    State* s = state_.get();
    g_main_loop_quit(s->loop);
    // After the join nothing runs the context any more, so no handler can touch the State while it
    // is taken down.
    if (s->thread.joinable()) s->thread.join();
    if (s->bus) {
        g_dbus_connection_close_sync(s->bus, nullptr, nullptr);
        g_object_unref(s->bus);
    }
    g_main_loop_unref(s->loop);
    g_main_context_unref(s->context);
}

void FakeSystemd::set_unit(std::optional<FakeUnit> unit) {
    std::lock_guard lk(state_->lock);
    state_->unit = std::move(unit);
    // A job left over from the old unit would otherwise overwrite the new state on a later read.
    state_->heading_to.reset();
}

void FakeSystemd::installed_while_exists(const std::filesystem::path& unit_file) {
    std::lock_guard lk(state_->lock);
    state_->unit_file = unit_file;
}

// Counts from the next accepted request; a job already pending keeps the count it started with.
void FakeSystemd::settle_after_reads(int reads) {
    std::lock_guard lk(state_->lock);
    state_->settle_reads = reads;
}

void FakeSystemd::stay_pending(bool stuck) {
    std::lock_guard lk(state_->lock);
    state_->stuck = stuck;
}

// Stops still go through.
void FakeSystemd::refuse_start(bool refuse) {
    std::lock_guard lk(state_->lock);
    state_->refuse_start = refuse;
}

void FakeSystemd::fail_property_reads(bool fail) {
    std::lock_guard lk(state_->lock);
    state_->fail_reads = fail;
}

// A snapshot that doesn't advance a pending job. With no unit set it is a default FakeUnit, whose
// state is "active".
FakeUnit FakeSystemd::unit() const {
    std::lock_guard lk(state_->lock);
    return state_->unit.value_or(FakeUnit{});
}

std::vector<std::string> FakeSystemd::calls() const {
    std::lock_guard lk(state_->lock);
    return state_->calls;
}

}  // namespace testing_support
