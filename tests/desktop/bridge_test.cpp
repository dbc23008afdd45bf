// The command bridge in the real window: pages of our scheme call commands
// through the relay; a subframe and a page of another origin can't.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "commands/dispatch.h"
#include "support/brotli_pack.h"
#include "application/app_state.h"
#include "store/store.h"
#include "support/desktop_session.h"
#include "webview/main_window.h"

namespace {

using namespace std::chrono_literals;


// The page calls app_info, then an unknown command; a subframe tries both the
// relay events of its own document and the message handlers directly. The
// results end up in the page's title.
const std::string kPage = R"(<!doctype html><title>waiting</title><script src="/t.js"></script>)";
const std::string kFrame = R"(<!doctype html><script src="/frame.js"></script>)";
// Sends one command through the document's relay events and resolves with its answer. The random
// id picks out the answer to this request among others on the same document. With no answer in
// 3000 ms the promise resolves with a timeout mark, so a document without a relay still lets the
// script finish.
const std::string kCall = R"js(
function call(doc, cmd, payload) {
  return new Promise((resolve) => {
    const id = Math.random();
    doc.addEventListener('torvena-answer', (e) => {
      const a = JSON.parse(e.detail);
      if (a.id === id) resolve(a);
    });
    doc.dispatchEvent(new CustomEvent('torvena-command', { detail: JSON.stringify({ id, cmd, payload }) }));
    setTimeout(() => resolve({ id, timeout: true }), 3000);
  });
}
)js";
// The message listener is in place before the iframe is added, so the frame's result cannot be
// missed. The title changes last, which makes it the signal that all results are in.
const std::string kTop = kCall + R"js(
window.results = {};
window.frameResult = new Promise((resolve) => { window.addEventListener('message', (e) => resolve(e.data)); });
(async () => {
  results.app_info = await call(document, 'app_info', {});
  results.unknown = await call(document, 'no_such_command', {});
  results.handlerVisible = !!(window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.torvena);
  const frame = document.createElement('iframe');
  frame.src = '/frame.html';
  document.body.appendChild(frame);
  results.frame = await window.frameResult;
  document.title = 'done:' + JSON.stringify(results);
})();
)js";
// The handler check follows the event attempt, so the frame reports about three seconds after it
// starts when nothing answers.
const std::string kFrameScript = kCall + R"js(
(async () => {
  const viaEvents = await call(document, 'app_info', {});
  const handler = !!(window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.torvena);
  parent.postMessage({ viaEvents, handler }, '*');
})();
)js";

// The packed test pages together with the asset table that describes them. The entries point into
// the strings in files, so those must stay unchanged while the table is in use.
struct TestConsole {
    std::vector<std::pair<std::string, std::string>> files;  // path, packed bytes
    std::vector<context::AssetEntry> entries;
    context::AssetTable table;
    TestConsole() {
        using testing_support::brotli_pack;
        files = {{"/frame.html", brotli_pack(kFrame)},
                 {"/frame.js", brotli_pack(kFrameScript)},
                 {"/index.html", brotli_pack(kPage)},
                 {"/t.js", brotli_pack(kTop)}};
        // Runs after files is complete, because a growing vector could move its strings. The
        // binding must be a reference: pointers into a copy would dangle after each round.
        for (const auto& [path, bytes] : files)
            entries.push_back({path, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
        table = context::AssetTable{entries, {}, {}};
    }
};

// Runs the GTK loop by hand, as nothing here calls gtk_main: it handles all ready events, looks at
// the title, then sleeps 10 ms. After 30 seconds it returns whatever title there is, so a failed
// assertion can show how far the page came.
std::string wait_for_title(WebKitWebView* view, const std::string& prefix) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        const char* title = webkit_web_view_get_title(view);
        if (title && std::string(title).rfind(prefix, 0) == 0) return title;
        std::this_thread::sleep_for(10ms);
    }
    const char* title = webkit_web_view_get_title(view);
    return title ? title : "";
}

TEST(Bridge, OurTopFrameCallsCommandsAndNeitherSubframesNorOtherPagesCan) {
    testing_support::DesktopSession desktop;
    // GTK reads the display settings from the environment when it starts, so these must be set
    // before gtk_init_check.
    for (const auto& e : desktop.env()) {
        auto eq = e.find('=');
        ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));

    TestConsole console;
    platform::Platform platform;
    platform.data_dir = desktop.data_dir();
    application::App app(context::build_app_context(console.table), platform);
    app.manage(std::make_shared<application::AppState>(store::open_store(desktop.data_dir() / "recorders.json")));
    // The handler refers to app, which must therefore outlive every command call.
    app.set_command_handler([&app](application::CommandCall call) { return commands::dispatch(app, std::move(call)); });
    ASSERT_TRUE(webview::build_main_window(app, *app.context().window("main")).ok());
    webview::show_main_window(app);
    WebKitWebView* view = webview::main_web_view(app);

    const std::string done = wait_for_title(view, "done:");
    ASSERT_EQ(done.rfind("done:", 0), 0u) << done;
    // Drops the five characters of the prefix and leaves the JSON.
    const std::string results = done.substr(5);
    // A timeout result starts with an id as well, so this alone proves little; the version, system
    // and architecture checked next show that the command really ran.
    EXPECT_NE(results.find(R"("app_info":{"id":)"), std::string::npos) << results;
    for (const char* part : {R"("version":"1.35.0")", R"("os":"linux")", R"("arch":"x86_64")"})
        EXPECT_NE(results.find(part), std::string::npos) << results;
    EXPECT_NE(results.find(R"("err":"Command no_such_command not found")"), std::string::npos) << results;
    // Even our own top frame cannot see the message handler, so the relay events are its way to
    // the commands.
    EXPECT_NE(results.find(R"("handlerVisible":false)"), std::string::npos) << results;
    // The subframe's own document has no relay, and the handler is out of its reach too.
    EXPECT_NE(results.find(R"("frame":{"viaEvents":{"id":)"), std::string::npos) << results;
    // The timeout mark directly before the handler field shows that the frame's event attempt went
    // unanswered.
    EXPECT_NE(results.find(R"("timeout":true},"handler":false})"), std::string::npos) << results;

    // A page that isn't ours gets the relay too, but no answer but a refusal.
    webkit_web_view_load_html(view, ("<html><title>other</title><script>" + kCall +
                                     "call(document,'app_info',{}).then(a=>{document.title='other:'+JSON.stringify(a)});"
                                     "</script></html>").c_str(),
                              "about:blank");
    // The new prefix keeps the title left by the first page from ending this wait early. An answer
    // with an error, not a timeout, shows that the relay was there and the call was turned down.
    const std::string other = wait_for_title(view, "other:");
    EXPECT_NE(other.find(R"("err":"Commands are only available to the manager's own pages.")"), std::string::npos)
        << other;
}

}  // namespace
