/*
 * Builds the dialog in a task posted to the UI thread; the task owns the text, so the caller's
 * string needn't outlive the call.
 */
#include "tray/error_dialog.h"

#include <gtk/gtk.h>

#include "application/app.h"

namespace tray {

void show_error(std::string text) {
    application::post_to_ui([text = std::move(text)] {
        // Passing the text through "%s" keeps percent signs in it literal.
        GtkWidget* dialog = gtk_message_dialog_new(nullptr, static_cast<GtkDialogFlags>(0), GTK_MESSAGE_ERROR,
                                                   GTK_BUTTONS_OK, "%s", text.c_str());
        gtk_window_set_title(GTK_WINDOW(dialog), "Torvena Manager");
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
        gtk_widget_show(dialog);
    });
}

}  // namespace tray
