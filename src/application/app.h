// The application handle: what the program knows for the life of the
// process, handed to the setup step, the window policies and the commands.
// It owns the main window without knowing what one is, so nothing here needs
// the toolkit.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "application/save_request.h"
#include "context/app_context.h"
#include "platform/platform.h"
#include "util/result.h"

namespace webview {
struct MainWindow;
}

namespace application {

struct AppState;

// The window is made, and so destroyed, by the window module.
using MainWindowPtr = std::unique_ptr<webview::MainWindow, void (*)(webview::MainWindow*)>;

// One command call from the page. `respond` takes the answer's JSON text or
// the sentence the page receives as the error; it may be called from any thread.
struct CommandCall {
    std::string name;
    std::string payload;
    std::function<void(util::Result<std::string>)> respond;
};
// Answers false when it doesn't know the command.
using CommandHandler = std::function<bool(CommandCall)>;

class App {
public:
    App(context::AppContext ctx, platform::Platform platform);
    ~App();

    const context::AppContext& context() const { return context_; }
    const platform::Platform& platform() const { return platform_; }

    // The shared-state registry holds one AppState; a second one is ignored.
    void manage(std::shared_ptr<AppState> state);
    AppState* state() const { return state_.get(); }

    // The window labelled "main", once the setup step built it.
    webview::MainWindow* main_window() const { return main_.get(); }
    void set_main_window(MainWindowPtr window);

    // The handler of the page's command calls, installed before the window is built.
    void set_command_handler(CommandHandler handler) { command_handler_ = std::move(handler); }
    const CommandHandler& command_handler() const { return command_handler_; }

    // How a command asks where to save a file; the window installs it. Until
    // then, no dialog can be shown and every question reads as cancelled.
    void set_save_path_chooser(SavePathChooser chooser) { save_path_chooser_ = std::move(chooser); }
    SavePathChooser save_path_chooser() const;

    // How the event loop is ended; the window installs it with the loop.
    void set_quit_loop(std::function<void()> quit) { quit_loop_ = std::move(quit); }
    // Ends the event loop on the UI thread; the process then exits with `code`.
    void request_exit(int code);
    int exit_code() const { return exit_code_; }

private:
    context::AppContext context_;
    platform::Platform platform_;
    std::shared_ptr<AppState> state_;
    MainWindowPtr main_{nullptr, nullptr};
    CommandHandler command_handler_;
    SavePathChooser save_path_chooser_;
    std::function<void()> quit_loop_;
    int exit_code_ = 0;
};

// Runs `work` on the UI thread, which owns every window.
void post_to_ui(std::function<void()> work);

}  // namespace application
