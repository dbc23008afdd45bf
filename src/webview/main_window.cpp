/*
 * Builds the GTK window around the web view and decides where its pages, links and downloads may
 * go. build_main_window fills one MainWindow record, connects signal handlers to its raw address,
 * starts the first load and hands the record to the App, from which main_of fetches it again.
 * Navigation signals end in on_navigation or on_new_window, which keep an address, pass it to the
 * system's opener or drop it. A download moves from download-started through decide-destination to
 * finished, linked by the record's pending downloads, and then to the Save dialog and a background
 * copy.
 */
#include "webview/main_window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <thread>

#include "platform/graphics.h"
#include "platform/opener.h"
#include "util/tasks.h"
#include "webview/bridge.h"
#include "webview/downloads.h"
#include "webview/private_scheme.h"
#include "webview/save_dialog.h"
#include "webview/url_policy.h"

namespace webview {

// Signal handlers keep the raw address of this record, so it must stay in place for as long as
// they can fire.
struct MainWindow {
    application::App* app = nullptr;
    std::string label;
    GtkWidget* window = nullptr;
    // Borrowed: once the view is added to the window, the container holds the reference.
    WebKitWebView* view = nullptr;
    PendingDownloads pending;
};


namespace {

MainWindow* main_of(const application::App& app) { return app.main_window(); }

// TRUE stops GTK's default handling, which would destroy the window and the web view in it.
gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* w = static_cast<MainWindow*>(data);
    return on_window_event(*w->app, w->label, WindowEvent::CloseRequested) ? TRUE : FALSE;
}

// The cast holds just for navigation and new-window decisions, so other types must not be passed
// in. A request without an address gives an empty string, as a std::string cannot be built from
// null.
std::string navigation_uri(WebKitPolicyDecision* decision) {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    return uri ? uri : "";
}

// Returning TRUE tells WebKit that the decision has been taken, so both handled cases call use or
// ignore first. Other types return FALSE and get WebKit's default.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
    auto* w = static_cast<MainWindow*>(data);
    switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
        if (on_navigation(*w->app, navigation_uri(decision)))
            webkit_policy_decision_use(decision);
        else
            webkit_policy_decision_ignore(decision);
        return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        on_new_window(*w->app, navigation_uri(decision));
        // Ignored even when on_new_window has passed the address to the opener: the view itself
        // opens nothing.
        webkit_policy_decision_ignore(decision);
        return TRUE;
    default: return FALSE;
    }
}

// No page ever gets a second web view.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

std::string download_url(WebKitDownload* download) {
    const char* uri = webkit_uri_request_get_uri(webkit_download_get_request(download));
    return uri ? uri : "";
}

// The dialog answers after this function has returned, so the callback holds its own copy of the
// destination. The thread starts after a cancel too, and save_download then receives an empty
// choice.
void offer_in_save_dialog(MainWindow* w, std::filesystem::path destination) {
    SaveRequest request{download_file_name(destination), w->app->platform().downloads_dir, {}, {}};
    ask_save_path(request, [destination](std::optional<std::filesystem::path> choice) {
        // A long copy to another drive must not hold up the window.
        std::thread(save_download, destination, std::move(choice)).detach();
    });
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer data) {
    auto* w = static_cast<MainWindow*>(data);
    auto destination = download_requested(w->pending, w->app->platform().temp_dir, download_url(download),
                                          suggested ? suggested : "");
    if (!destination) {
        webkit_download_cancel(download);
        return TRUE;
    }
    // WebKit expects a URI here, not a path; a space in the file name, for one, becomes %20.
    gchar* uri = g_filename_to_uri(destination->c_str(), nullptr, nullptr);
    // Without this, a file already at the destination would make the download fail.
    webkit_download_set_allow_overwrite(download, TRUE);
    webkit_download_set_destination(download, uri);
    g_free(uri);
    return TRUE;
}

// The finished signal carries no error, so the failure is noted on the download itself for
// on_download_finished to read. The value 1 matters only as a non-null pointer.
void on_download_failed(WebKitDownload* download, GError*, gpointer) {
    g_object_set_data(G_OBJECT(download), "torvena-failed", GINT_TO_POINTER(1));
}

void on_download_finished(WebKitDownload* download, gpointer data) {
    auto* w = static_cast<MainWindow*>(data);
    // WebKit emits finished after a failure as well, so this mark tells the two outcomes apart.
    // download_finished hears of both, and the dialog opens when it returns a path.
    const bool failed = g_object_get_data(G_OBJECT(download), "torvena-failed") != nullptr;
    if (auto destination = download_finished(w->pending, download_url(download), !failed))
        offer_in_save_dialog(w, std::move(*destination));
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), data);
    g_signal_connect(download, "failed", G_CALLBACK(on_download_failed), data);
    g_signal_connect(download, "finished", G_CALLBACK(on_download_finished), data);
}

// Accelerated compositing on a software rasteriser compiles a shader program
// for each kind of content and rasterises every tile on the processor: the
// sign-in card took seconds where painting without compositing takes a
// fraction. With a graphics processor WebKit's own choice stands.
void choose_acceleration(WebKitWebView* view, const platform::Platform& platform) {
    const char* forced = g_getenv("LIBGL_ALWAYS_SOFTWARE");
    if (platform::probe_graphics(platform.dri_dir, forced ? forced : "").hardware_gl()) return;
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

// The pixels are tightly packed RGBA with 8 bits a channel, so a row takes four bytes times the
// width: 128 bytes for an icon 32 pixels wide.
void set_icon(GtkWidget* window, const std::optional<context::RgbaIcon>& icon) {
    if (!icon) return;
    GBytes* bytes = g_bytes_new(icon->rgba.data(), icon->rgba.size());
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon->width, icon->height,
                                                  icon->width * 4);
    gtk_window_set_icon(GTK_WINDOW(window), pixbuf);
    g_object_unref(pixbuf);
    g_bytes_unref(bytes);
}

}  // namespace

util::Result<void> build_main_window(application::App& app, const context::MainWindowSettings& settings) {
    application::MainWindowPtr w(new MainWindow, [](MainWindow* window) { delete window; });
    w->app = &app;
    w->label = settings.label;

    WebKitWebContext* web_context = webkit_web_context_get_default();
    register_private_scheme(web_context, app.context());
    g_signal_connect(web_context, "download-started", G_CALLBACK(on_download_started), w.get());

    w->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    if (w->window == nullptr) return util::fail("the main window could not be created");
    GtkWindow* window = GTK_WINDOW(w->window);
    gtk_window_set_title(window, settings.title.c_str());
    gtk_window_set_default_size(window, static_cast<int>(settings.width), static_cast<int>(settings.height));
    GdkGeometry hints{};
    hints.min_width = static_cast<int>(settings.min_width);
    hints.min_height = static_cast<int>(settings.min_height);
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    if (settings.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(window, settings.resizable);
    gtk_window_set_decorated(window, settings.decorated);
    gtk_window_set_deletable(window, settings.closable);
    gtk_window_set_keep_above(window, settings.always_on_top);
    gtk_window_set_skip_taskbar_hint(window, settings.skip_taskbar);
    set_icon(w->window, app.context().window_icon);

    w->view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(web_context));
    choose_acceleration(w->view, app.platform());
    // Connected before the load below, so the first page passes through on_navigation as well.
    g_signal_connect(w->view, "decide-policy", G_CALLBACK(on_decide_policy), w.get());
    g_signal_connect(w->view, "create", G_CALLBACK(on_create), w.get());
    install_bridge(app, w->view);
    gtk_container_add(GTK_CONTAINER(w->window), GTK_WIDGET(w->view));
    // Showing a widget does not show its parent, so the window stays hidden until it is shown
    // separately.
    gtk_widget_show(GTK_WIDGET(w->view));
    g_signal_connect(w->window, "delete-event", G_CALLBACK(on_delete), w.get());

    webkit_web_view_load_uri(w->view, app_page_url(settings.url).c_str());
    if (settings.visible) gtk_widget_show(w->window);
    // Moves ownership, not the record, so the address given to the signal handlers stays valid.
    app.set_main_window(std::move(w));
    // The toolkit's loop runs the window, so the window's module is the one that can end it.
    app.set_quit_loop(gtk_main_quit);
    app.set_save_path_chooser(native_save_dialog());
    return {};
}

WebKitWebView* main_web_view(const application::App& app) {
    MainWindow* w = main_of(app);
    return w ? w->view : nullptr;
}

void show_main_window(application::App& app) {
    MainWindow* w = main_of(app);
    if (w == nullptr) return;
    GtkWindow* window = GTK_WINDOW(w->window);
    gtk_window_deiconify(window);
    gtk_widget_show(w->window);
    gtk_window_present(window);
}

void hide_main_window(application::App& app) {
    if (MainWindow* w = main_of(app)) gtk_widget_hide(w->window);
}

// A minimised window still counts as visible, because GTK's flag records whether the widget is
// shown.
bool main_window_visible(const application::App& app) {
    MainWindow* w = main_of(app);
    return w != nullptr && gtk_widget_get_visible(w->window);
}

void on_second_instance(application::App& app, const std::vector<std::string>&, const std::string&) { show_main_window(app); }

bool on_window_event(application::App& app, std::string_view label, WindowEvent event) {
    if (event != WindowEvent::CloseRequested || label != "main") return false;
    hide_main_window(app);
    return true;
}

void open_external(const application::App& app, const std::string& url) {
    // The opener is waited for, so never on the UI thread; its failure is not shown here.
    util::spawn_task([opener = app.platform().opener, url] { (void)platform::open_with(opener, url); });
}

// True lets the view load the address. An https or mailto address starts the opener and returns
// false, so the view stays on its page; one that cannot be parsed is refused without starting
// anything.
bool on_navigation(const application::App& app, const std::string& url) {
    auto parsed = parse_url(url);
    UrlKind kind = parsed ? classify_url(*parsed) : UrlKind::Refused;
    if (kind == UrlKind::Internal) return true;
    if (kind == UrlKind::External) open_external(app, url);
    return false;
}

// Unlike on_navigation, this drops addresses of our own scheme too, since they would need a second
// window.
void on_new_window(const application::App& app, const std::string& url) {
    auto parsed = parse_url(url);
    if (parsed && classify_url(*parsed) == UrlKind::External) open_external(app, url);
}

}  // namespace webview
