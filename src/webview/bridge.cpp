/*
 * Takes command calls from the page, hands them to the application's command handler and sends the
 * answers back. The relay script turns a DOM event into a message, and on_message checks the
 * caller, reads the command name and payload and passes on a call with an answer function. That
 * function ends in deliver, which settles the script's promise from the UI thread. The relay then
 * reports the outcome to the page as another event with the same id.
 */
#include "webview/bridge.h"

#include "util/json.h"
#include "webview/url_policy.h"

namespace webview {

namespace {

// The relay script and the signal name in install_bridge spell this name out again, so all three
// must change together.
constexpr const char* kHandlerName = "torvena";
// Handler and relay must be registered in the same world, or the relay finds no handler to post
// to.
constexpr const char* kBridgeWorld = "torvena-bridge";

// Runs in the bridge's world of the top frame: the page's own scripts can't
// reach the message handler, only send it calls through these events.
constexpr const char* kRelay = R"js(
(() => {
  const answer = (a) => document.dispatchEvent(new CustomEvent('torvena-answer', { detail: JSON.stringify(a) }));
  document.addEventListener('torvena-command', (event) => {
    let call;
    try { call = JSON.parse(event.detail); } catch { return; }
    if (!call || typeof call !== 'object' || typeof call.cmd !== 'string') return;
    const id = call.id;
    window.webkit.messageHandlers.torvena.postMessage({ cmd: call.cmd, payload: call.payload ?? {} }).then(
      (ok) => answer({ id, ok }),
      (error) => answer({ id, err: typeof error === 'string' ? error : String(error && error.message || error) }));
  });
})();
)js";

struct Bridge {
    // Both pointers are borrowed and are used on each message.
    application::App* app;
    WebKitWebView* view;
};

// Holds what an answer needs until it arrives, possibly on another thread.
struct PendingReply {
    // Both fields are owned references. Copies of this struct share them without adding any, so
    // they must be released once: by deliver, or by on_message when no handler takes the call.
    WebKitScriptMessageReply* reply;
    JSCContext* context;
};

void deliver(PendingReply pending, util::Result<std::string> answer) {
    // The answer may come from a task's thread, but WebKit and its script values belong to the UI
    // thread. The references are dropped there too, after the reply is sent.
    application::post_to_ui([pending, answer = std::move(answer)] {
        if (answer) {
            // A successful answer has to be JSON text, since it is parsed into a script value
            // here.
            JSCValue* value = jsc_value_new_from_json(pending.context, answer->c_str());
            webkit_script_message_reply_return_value(pending.reply, value);
            g_object_unref(value);
        } else {
            webkit_script_message_reply_return_error_message(pending.reply, answer.error().c_str());
        }
        webkit_script_message_reply_unref(pending.reply);
        g_object_unref(pending.context);
    });
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
    auto* bridge = static_cast<Bridge*>(data);
    // Checked on each message, because the view may have moved to another page since the bridge
    // was installed.
    if (!bridge_caller_allowed(webkit_web_view_get_uri(bridge->view))) {
        webkit_script_message_reply_return_error_message(reply, "Commands are only available to the manager's own pages.");
        // TRUE tells WebKit that the message is handled, whether the reply was sent here or comes
        // later.
        return TRUE;
    }
    gchar* text = jsc_value_to_json(message, 0);
    // The conversion can give NULL, so the parser gets the text "null" instead.
    auto parsed = json::parse(text ? text : "null");
    g_free(text);
    const json::Value* cmd = parsed ? parsed->find("cmd") : nullptr;
    if (cmd == nullptr || cmd->kind != json::Value::Kind::String) {
        webkit_script_message_reply_return_error_message(reply, "A command call needs a command name.");
        return TRUE;
    }
    std::string payload = "{}";
    // The payload travels on as JSON text again; a call without one gets an empty object.
    if (const json::Value* p = parsed->find("payload")) {
        json::Writer w;
        w.value(*p);
        payload = w.take();
    }

    // The references keep reply and context alive after this function returns, as a command may
    // answer much later.
    PendingReply pending{webkit_script_message_reply_ref(reply),
                         JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)))};
    // A copy, because the call is moved into the handler and the name is still needed if it is
    // refused.
    const std::string name = cmd->string;
    application::CommandCall call{name, std::move(payload), [pending](util::Result<std::string> a) { deliver(pending, std::move(a)); }};
    const auto& handler = bridge->app->command_handler();
    // A handler that returns false must never call the answer function, because the references are
    // released right here.
    if (!handler || !handler(std::move(call))) {
        webkit_script_message_reply_return_error_message(pending.reply, ("Command " + name + " not found").c_str());
        webkit_script_message_reply_unref(pending.reply);
        g_object_unref(pending.context);
    }
    return TRUE;
}

}  // namespace

// Call this before the page is loaded: the relay is injected at the start of a document and
// doesn't reach one already loaded.
void install_bridge(application::App& app, WebKitWebView* view) {
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandlerName, kBridgeWorld);
    WebKitUserScript* relay = webkit_user_script_new_for_world(kRelay, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                                               kBridgeWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, relay);
    webkit_user_script_unref(relay);
    auto* bridge = new Bridge{&app, view};  // lives as long as the window, which is the whole process
    g_signal_connect(content, "script-message-with-reply-received::torvena", G_CALLBACK(on_message), bridge);
}

}  // namespace webview
