// The manager's one window: a web view with the embedded console, fenced in
// by navigation, new-window and download policies. Closing it only hides it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <webkit2/webkit2.h>

#include "context/app_context.h"
#include "util/result.h"
#include "application/app.h"

namespace webview {

// Builds the window from `settings`, hidden, with its three policies.
util::Result<void> build_main_window(application::App& app, const context::MainWindowSettings& settings);

// The main window's web view, or null before it is built.
WebKitWebView* main_web_view(const application::App& app);

// Unminimize, show and focus; nothing when there is no main window.
void show_main_window(application::App& app);
void hide_main_window(application::App& app);
bool main_window_visible(const application::App& app);

// A second start of the program: its arguments and folder are not used.
void on_second_instance(application::App& app, const std::vector<std::string>& args, const std::string& cwd);

enum class WindowEvent { CloseRequested, Other };
// Answers true when the event's default handling is prevented.
bool on_window_event(application::App& app, std::string_view label, WindowEvent event);

// Hands `url` to the system's browser or mail program; failures are ignored.
void open_external(const application::App& app, const std::string& url);

// The navigation and new-window policies.
bool on_navigation(const application::App& app, const std::string& url);
void on_new_window(const application::App& app, const std::string& url);

}  // namespace webview
