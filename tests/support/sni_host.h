// A small tray host for tests: it plays the desktop's StatusNotifierWatcher
// and reads and clicks tray items the way a panel does, over its own
// connection to the bus.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/desktop_session.h"

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;
typedef struct _GVariant GVariant;

namespace testing_support {

struct SniPixmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> argb;
};

struct SniMenuEntry {
    int id = 0;
    std::string type;  // "" or "separator"
    std::string label;
    bool enabled = true;
    bool operator==(const SniMenuEntry&) const = default;
};

// The id of the entry labelled `label`; -1, and a test failure, when there is none.
int menu_entry_id(const std::vector<SniMenuEntry>& menu, const std::string& label);

class SniHost {
public:
    explicit SniHost(const std::string& bus_address);
    ~SniHost();
    SniHost(const SniHost&) = delete;
    SniHost& operator=(const SniHost&) = delete;

    // Takes the watcher's name on the bus; items register with it from then on.
    void become_watcher();
    // The services that registered, in order.
    std::vector<std::string> registered() const;
    // How many NewToolTip signals were seen.
    int tooltip_signals() const;

    // The item at /StatusNotifierItem of `service`.
    std::string string_property(const std::string& service, const char* name);
    bool bool_property(const std::string& service, const char* name);
    std::vector<SniPixmap> icon_pixmaps(const std::string& service);
    std::string tooltip_title(const std::string& service);
    // Calls Activate, ContextMenu or SecondaryActivate at (0, 0).
    void click_icon(const std::string& service, const char* method);

    // The top level of the item's menu (its Menu property's object).
    std::vector<SniMenuEntry> menu(const std::string& service);
    // Sends the "clicked" event to a menu entry, without waiting for an answer.
    void click_menu(const std::string& service, int id);

private:
    void connect(const std::string& bus_address);
    GVariant* get_property(const std::string& service, const char* name);
    GVariant* call(const std::string& service, const std::string& path, const char* iface, const char* method,
                   GVariant* args, const char* reply_type);

    GDBusConnection* conn_ = nullptr;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
    unsigned watcher_id_ = 0;
    unsigned tooltip_sub_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> registered_;
    int tooltip_signals_ = 0;
};

// Waits until `condition` holds; a host call that fails because the item is
// not on the bus yet counts as "not yet".
template <class F>
bool sni_eventually(F condition, std::chrono::milliseconds limit) {
    return wait_until(
        [&] {
            try {
                return condition();
            } catch (const std::exception&) {
                return false;
            }
        },
        limit);
}

}  // namespace testing_support
