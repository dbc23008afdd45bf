// The tray on a private session bus, seen by a small test host the way a
// desktop panel sees it: the item's properties, its menu and the status the
// poll writes there, the host's clicks, and registration with a watcher.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "context/window_icon.h"
#include "support/desktop_session.h"
#include "support/sni_bus.h"
#include "support/sni_host.h"
#include "tray/tray.h"
#include "util/tasks.h"

namespace tray {
namespace {

using namespace std::chrono_literals;
using testing_support::SniHost;
using testing_support::SniMenuEntry;

constexpr auto kSettle = 60s;  // bus round trips on a loaded machine

// Lets the test decide when the next poll round runs, and end the poll.
class Rounds {
public:
    bool pause() {
        std::unique_lock lock(mutex_);
        const int mine = ++paused_;
        changed_.wait(lock, [&] { return stopped_ || allowed_ >= mine; });
        return !stopped_;
    }
    void next() {
        std::lock_guard lock(mutex_);
        ++allowed_;
        changed_.notify_all();
    }
    void end() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int paused_ = 0;
    int allowed_ = 0;
    bool stopped_ = false;
};

// The application and the local recorder as the tray sees them.
struct FakeManager {
    std::mutex mutex;
    ServiceSummary service{true, "running"};
    std::optional<json::Value> health;
    std::optional<json::Value> forecast;
    int shown = 0;
    std::vector<int> exits;
    std::vector<std::string> opened;

    TrayApp app() {
        TrayApp a;
        a.deps.read_service_status = [this] {
            std::lock_guard lock(mutex);
            return service;
        };
        a.deps.local_api_json = [this](const net::RecorderPath& path) {
            std::lock_guard lock(mutex);
            return path.text() == "/v1/health" ? health : forecast;
        };
        a.deps.console_url = [] { return util::Result<std::string>(std::string("https://127.0.0.1:9997/")); };
        a.deps.control_service = [](const std::string&) { return util::Result<void>(); };
        a.show_window = [this] {
            std::lock_guard lock(mutex);
            ++shown;
        };
        a.request_exit = [this](int code) {
            std::lock_guard lock(mutex);
            exits.push_back(code);
        };
        a.show_error = [](std::string text) { ADD_FAILURE() << "unexpected error dialog: " << text; };
        a.open_url = [this](const std::string& url) {
            std::lock_guard lock(mutex);
            opened.push_back(url);
            return util::Result<void>();
        };
        a.spawn = [](std::function<void()> work) { util::spawn_task(std::move(work)); };
        return a;
    }
    // Runs `f` under the lock that the tray's threads take too.
    template <class F>
    auto locked(F f) {
        std::lock_guard lock(mutex);
        return f();
    }
};

json::Value parsed(const char* text) { return *json::parse(text); }

template <class F>
bool eventually(F condition) {
    return testing_support::sni_eventually(condition, kSettle);
}

class TrayOnTheBus : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bus_ = new testing_support::SniBus;
        // The menu server always uses the process's session bus, so the
        // private bus must be that one (in a test process of its own, as
        // ctest runs them: the process keeps its first session bus).
        if (const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS")) address_before_ = before;
        setenv("DBUS_SESSION_BUS_ADDRESS", bus_->address().c_str(), 1);
        session_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        ASSERT_NE(session_, nullptr);
        g_dbus_connection_set_exit_on_close(session_, FALSE);
        ui_ = new testing_support::TrayUiLoop;
    }
    static void TearDownTestSuite() {
        delete ui_;
        g_object_unref(session_);
        delete bus_;
        if (address_before_)
            setenv("DBUS_SESSION_BUS_ADDRESS", address_before_->c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    void start(FakeManager& manager) {
        ui_->run([&] {
            auto started =
                start_tray(session_, manager.app(), context::load_window_icon(), [this] { return rounds_.pause(); });
            ASSERT_TRUE(started.ok()) << started.error();
            item_ = *started;
        });
    }

    void TearDown() override {
        rounds_.end();
        // The poll lets go of the item once it ends; it is then taken down on
        // the UI thread, freeing its place on the bus for the next test.
        EXPECT_TRUE(testing_support::wait_until([&] { return item_.expired(); }, kSettle));
        ui_->run([] {});
    }

    static std::string item_name() { return g_dbus_connection_get_unique_name(session_); }

    static testing_support::SniBus* bus_;
    static GDBusConnection* session_;
    static testing_support::TrayUiLoop* ui_;
    static std::optional<std::string> address_before_;
    Rounds rounds_;
    std::weak_ptr<SniItem> item_;
};

testing_support::SniBus* TrayOnTheBus::bus_ = nullptr;
GDBusConnection* TrayOnTheBus::session_ = nullptr;
testing_support::TrayUiLoop* TrayOnTheBus::ui_ = nullptr;
std::optional<std::string> TrayOnTheBus::address_before_;

int id_of(const std::vector<SniMenuEntry>& menu, const std::string& label) {
    for (const auto& entry : menu)
        if (entry.label == label) return entry.id;
    ADD_FAILURE() << "no menu entry " << label;
    return -1;
}

TEST_F(TrayOnTheBus, HostSeesTheIconAndAMenuThatFollowsThePoll) {
    SniHost host(bus_->address());
    host.become_watcher();
    FakeManager manager;
    manager.health = parsed(R"({"cameras_total":4})");
    manager.forecast = parsed(R"({"volumes":[{"days_until_full":12.7},{"days_until_full":30}]})");
    start(manager);
    const std::string item = item_name();

    ASSERT_TRUE(eventually([&] { return host.registered() == std::vector<std::string>{item}; }));
    EXPECT_EQ(host.string_property(item, "Id"), "main");
    EXPECT_EQ(host.string_property(item, "Title"), "Torvena Manager");
    EXPECT_EQ(host.string_property(item, "Status"), "Active");
    EXPECT_FALSE(host.bool_property(item, "ItemIsMenu"));

    const auto icon = context::load_window_icon();
    ASSERT_TRUE(icon.has_value());
    const auto pixmaps = host.icon_pixmaps(item);
    ASSERT_EQ(pixmaps.size(), 1u);
    EXPECT_EQ(pixmaps[0].width, 32);
    EXPECT_EQ(pixmaps[0].height, 32);
    ASSERT_EQ(pixmaps[0].argb.size(), icon->rgba.size());
    for (std::size_t i = 0; i < icon->rgba.size(); i += 4) {
        if (icon->rgba[i + 3] == 0) continue;  // the first visible pixel tells the byte order
        EXPECT_EQ(std::vector<int>(pixmaps[0].argb.begin() + i, pixmaps[0].argb.begin() + i + 4),
                  (std::vector<int>{icon->rgba[i + 3], icon->rgba[i], icon->rgba[i + 1], icon->rgba[i + 2]}));
        break;
    }

    const std::string running = "Running \u00b7 4 cameras \u00b7 12 days left";
    ASSERT_TRUE(eventually([&] { return host.menu(item).at(0).label == running; }));
    auto menu = host.menu(item);
    auto shape = [](std::vector<SniMenuEntry> entries) {
        for (auto& e : entries) e.id = 0;
        return entries;
    };
    EXPECT_EQ(shape(menu), (std::vector<SniMenuEntry>{{0, "", running, false},
                                                      {0, "separator", "", true},
                                                      {0, "", "Open Torvena Manager", true},
                                                      {0, "", "Open console", true},
                                                      {0, "", "Restart recorder", true},
                                                      {0, "separator", "", true},
                                                      {0, "", "Quit", true}}));
    EXPECT_EQ(host.tooltip_title(item), "Torvena Manager: " + running);

    manager.locked([&] { return manager.service = ServiceSummary{false, "not_installed"}; });
    rounds_.next();
    ASSERT_TRUE(eventually([&] { return host.menu(item).at(0).label == "Recorder not installed"; }));
    menu = host.menu(item);
    EXPECT_FALSE(menu.at(3).enabled) << "console";
    EXPECT_FALSE(menu.at(4).enabled) << "restart";
    EXPECT_TRUE(menu.at(2).enabled) << "open";
    EXPECT_EQ(host.tooltip_title(item), "Torvena Manager: Recorder not installed");
    EXPECT_TRUE(eventually([&] { return host.tooltip_signals() >= 2; }));
}

TEST_F(TrayOnTheBus, ClicksOfTheHostReachTheManager) {
    SniHost host(bus_->address());
    FakeManager manager;
    start(manager);
    const std::string item = item_name();
    ASSERT_TRUE(eventually([&] { return host.menu(item).at(0).label == "Running"; }));
    const auto menu = host.menu(item);

    // The host opens the menu itself on a right click; only Activate, its
    // primary click, brings the window forward.
    host.click_icon(item, "ContextMenu");
    host.click_icon(item, "SecondaryActivate");
    host.click_icon(item, "Activate");
    ASSERT_TRUE(eventually([&] { return manager.locked([&] { return manager.shown; }) == 1; }));

    host.click_menu(item, id_of(menu, "Running"));
    host.click_menu(item, id_of(menu, "Open Torvena Manager"));
    ASSERT_TRUE(eventually([&] { return manager.locked([&] { return manager.shown; }) == 2; }));
    host.click_menu(item, id_of(menu, "Open console"));
    ASSERT_TRUE(eventually([&] { return manager.locked([&] { return manager.opened.size(); }) == 1; }));
    EXPECT_EQ(manager.locked([&] { return manager.opened; }), std::vector<std::string>{"https://127.0.0.1:9997/"});
    host.click_menu(item, id_of(menu, "Quit"));
    ASSERT_TRUE(eventually([&] { return !manager.locked([&] { return manager.exits; }).empty(); }));
    EXPECT_EQ(manager.locked([&] { return manager.exits; }), std::vector<int>{0});
    EXPECT_EQ(manager.locked([&] { return manager.shown; }), 2);
}

TEST_F(TrayOnTheBus, ItemWaitsUnseenForAWatcherThatComesLater) {
    SniHost host(bus_->address());
    FakeManager manager;
    manager.service = {true, "stopped"};
    start(manager);
    const std::string item = item_name();
    // No tray host yet: the item is there all the same and keeps its status.
    ASSERT_TRUE(eventually([&] { return host.menu(item).at(0).label == "Stopped"; }));
    EXPECT_TRUE(host.registered().empty());

    host.become_watcher();
    EXPECT_TRUE(eventually([&] { return host.registered() == std::vector<std::string>{item}; }));
}

}  // namespace
}  // namespace tray
