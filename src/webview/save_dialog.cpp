/*
 * Shows GTK's native Save dialog and delivers the chosen path through a callback.
 * native_save_dialog wraps the same call for worker threads: it posts the dialog to the UI thread
 * and blocks on a future until the callback fills it.
 */
#include "webview/save_dialog.h"

#include <gtk/gtk.h>

#include <future>
#include <memory>

#include "application/app.h"

namespace webview {

void ask_save_path(const SaveRequest& request, SaveAnswer answer) {
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new(nullptr, nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_name(chooser, request.default_name.c_str());
    if (request.start_folder) gtk_file_chooser_set_current_folder(chooser, request.start_folder->c_str());
    // An empty filter name means no filter; an extension of json gives the pattern *.json.
    if (!request.filter_name.empty()) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, request.filter_name.c_str());
        gtk_file_filter_add_pattern(filter, ("*." + request.filter_extension).c_str());
        gtk_file_chooser_add_filter(chooser, filter);
    }
    // The dialog outlives this call and GTK passes handlers one pointer, so the callback goes on
    // the heap. The response handler takes it back into a unique_ptr, which frees it after the
    // answer.
    auto* held = new SaveAnswer(std::move(answer));
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkNativeDialog* d, gint response, gpointer data) {
                         std::unique_ptr<SaveAnswer> answer(static_cast<SaveAnswer*>(data));
                         std::optional<std::filesystem::path> choice;
                         if (response == GTK_RESPONSE_ACCEPT) {
                             // An accepted dialog can still have no local file name; the answer is
                             // then none, as after a cancel.
                             if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d))) {
                                 choice = std::filesystem::path(name);
                                 g_free(name);
                             }
                         }
                         // This is the reference from creation, which has kept the dialog alive
                         // while it was shown.
                         g_object_unref(d);
                         (*answer)(std::move(choice));
                     }),
                     held);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

application::SavePathChooser native_save_dialog() {
    return [](const SaveRequest& request) {
        // Shared because std::function needs copyable captures and a promise can only be moved.
        auto promise = std::make_shared<std::promise<std::optional<std::filesystem::path>>>();
        auto answer = promise->get_future();
        application::post_to_ui([request, promise] {
            ask_save_path(request, [promise](std::optional<std::filesystem::path> p) { promise->set_value(std::move(p)); });
        });
        // On the UI thread this wait would block the loop that has to run the posted dialog, and
        // neither would finish.
        return answer.get();
    };
}

}  // namespace webview
