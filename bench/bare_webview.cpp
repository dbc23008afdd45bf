// The yardstick for the manager's first paint: a plain GTK window with one
// WebKit view showing a trivial page from a private scheme: a band in the
// console's brand colour and a white card under it, so the same screenshot
// count sees both painted.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace {

constexpr char kPage[] =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>Bare</title></head>"
    "<body style=\"margin:0;background:#f5f5f6;font-family:system-ui,sans-serif\">"
    "<div style=\"background:#1d4ed8;height:56px\"></div>"
    "<div style=\"width:380px;margin:40px auto;padding:22px;box-sizing:border-box;background:#fff;"
    "border:1px solid #e3e3e7;border-radius:8px\"><h1 style=\"font-size:20px;margin:0 0 14px\">Sign in</h1>"
    "<p style=\"height:240px;margin:0\">Username and password</p></div></body></html>";

void answer(WebKitURISchemeRequest* request, gpointer) {
    GInputStream* stream = g_memory_input_stream_new_from_data(kPage, sizeof kPage - 1, nullptr);
    webkit_uri_scheme_request_finish(request, stream, sizeof kPage - 1, "text/html");
    g_object_unref(stream);
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    WebKitWebContext* context = webkit_web_context_get_default();
    webkit_web_context_register_uri_scheme(context, "bare", answer, nullptr, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "bare");

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Bare web view");
    gtk_window_set_default_size(GTK_WINDOW(window), 1100, 720);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    GtkWidget* view = webkit_web_view_new_with_context(context);
    gtk_container_add(GTK_CONTAINER(window), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://page/");
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
