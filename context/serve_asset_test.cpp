/*
 * Checks path lookup, content types, the security policy, script hashes and the values of the
 * built-in context. The first three tests run on Fixture, which packs a handful of files with
 * brotli, lays a table over them and builds a context over that table. The last two use the table
 * embedded in the program, so their outcome also depends on the console and the icon it was built
 * with.
 */
#include "context/serve_asset.h"

#include <gtest/gtest.h>

#include "context/script_hash.h"
#include "support/brotli_pack.h"
#include "context/window_icon.h"

#include <algorithm>
#include <deque>

namespace {

using context::AssetEntry;


// A small console: the page, a script, a style sheet, a module and a page
// under a folder.
struct Fixture {
    // Owns the compressed bytes the entries point into, so it must not change once they are made.
    std::vector<std::string> packed;
    std::vector<AssetEntry> entries;
    std::vector<std::string_view> hashes;
    std::string hash_a = "'sha256-aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa='";
    std::string hash_b = "'sha256-bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb='";
    context::AssetTable table;
    context::AppContext ctx;
    // The entries hold views of these strings. A deque leaves its elements in place while it grows
    // at the end, where a growing vector could move them.
    std::deque<std::string> keys;

    // Passing false leaves out index.html, the file that unmatched paths fall back to.
    explicit Fixture(bool with_index = true) {
        std::vector<std::pair<std::string, std::string>> files = {
            {"/CLIENT_REVISION", "abc1234\r\n"},
            {"/assets/core.wasm", std::string("\0asm\1\0\0\0", 8)},
            {"/assets/index.js", "console.log('hi')"},
            {"/assets/index.css", "body{}"},
            {"/docs/index.html", "<p>docs</p>"},
            {"/help.html", "<p>help</p>"},
        };
        if (with_index) files.push_back({"/index.html", "<!doctype html><title>t</title>"});
        // The table holds its entries sorted by path. "/CLIENT_REVISION" comes before "/assets/…"
        // because upper-case letters have the lower codes.
        std::sort(files.begin(), files.end());
        packed.reserve(files.size());
        for (const auto& [path, bytes] : files) packed.push_back(testing_support::brotli_pack(bytes));
        // Starts only after all files are packed, so the data pointers taken here stay valid.
        for (std::size_t i = 0; i < files.size(); ++i)
            entries.push_back({std::string_view(keys.emplace_back(files[i].first)),
                               reinterpret_cast<const unsigned char*>(packed[i].data()), packed[i].size()});
        hashes = {hash_a, hash_b};
        // The table's spans view this fixture's own vectors and the context refers to the table,
        // so a Fixture has to stay where it was built.
        table = context::AssetTable{entries, hashes, {}};
        ctx = context::build_app_context(table);
    }
};

// The cases reach each step of the lookup: "/help" is found at the second try as help.html,
// "/docs" at the third as docs/index.html. A path with ".." is just another key the table does not
// hold, so it ends at index.html.
TEST(ServeAsset, PathsResolveInTheDocumentedOrder) {
    Fixture f;
    struct Case {
        const char* request;
        const char* key;
    } cases[] = {
        {"", "index.html"},
        {"/", "index.html"},
        {"/index.html", "index.html"},
        {"/assets/index.js", "assets/index.js"},
        {"/assets/index.js/", "assets/index.js"},
        {"/help", "help.html"},
        {"/docs", "docs/index.html"},
        {"/docs/", "docs/index.html"},
        {"/assets/%69ndex.css", "assets/index.css"},
        {"/v1/system/setup-status", "index.html"},
        {"/settings", "index.html"},
        {"/%ff%fe", "index.html"},
        {"/../../etc/passwd", "index.html"},
    };
    for (const auto& c : cases) {
        auto answer = context::serve_asset(f.ctx, c.request);
        ASSERT_TRUE(answer.ok()) << c.request;
        EXPECT_EQ(answer->key, c.key) << c.request;
    }
}

TEST(ServeAsset, AnswersCarryTheirTypeAndOnlyPagesCarryThePolicy) {
    Fixture f;
    auto page = context::serve_asset(f.ctx, "/");
    ASSERT_TRUE(page.ok());
    EXPECT_EQ(page->body, "<!doctype html><title>t</title>");
    EXPECT_EQ(page->content_type, "text/html; charset=utf-8");
    ASSERT_TRUE(page->security_policy.has_value());
    // The hashes follow the sources of script-src in the order of the table, and the other
    // directives come out without them.
    EXPECT_EQ(*page->security_policy,
              "default-src 'self'; script-src 'self' 'wasm-unsafe-eval' " + f.hash_a + " " + f.hash_b +
                  "; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; media-src 'self' blob:; "
                  "font-src 'self' data:; connect-src 'self' ipc: http://ipc.localhost; object-src 'none'; "
                  "base-uri 'self'");

    struct Case {
        const char* request;
        const char* type;
    } cases[] = {{"/assets/index.js", "text/javascript; charset=utf-8"},
                 {"/assets/index.css", "text/css; charset=utf-8"},
                 {"/assets/core.wasm", "application/wasm"},
                 {"/CLIENT_REVISION", "text/plain; charset=utf-8"}};
    for (const auto& c : cases) {
        auto answer = context::serve_asset(f.ctx, c.request);
        ASSERT_TRUE(answer.ok());
        EXPECT_EQ(answer->content_type, c.type) << c.request;
        EXPECT_FALSE(answer->security_policy.has_value()) << c.request;
    }
    // The literal begins with a NUL byte, so its length of 8 has to be given; without it the
    // string would be empty.
    EXPECT_EQ(context::serve_asset(f.ctx, "/assets/core.wasm")->body, std::string("\0asm\1\0\0\0", 8));
}

TEST(ServeAsset, OnlyATableWithoutThePageFails) {
    // With no index.html the last candidate misses too, after nowhere, nowhere.html and
    // nowhere/index.html.
    Fixture f(false);
    auto answer = context::serve_asset(f.ctx, "/nowhere");
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), "asset not found: nowhere");
}

TEST(ServeAsset, ScriptHashesIgnoreWindowsLineEnds) {
    EXPECT_EQ(context::script_hash_source("a\r\nb\r\n"), context::script_hash_source("a\nb\n"));
    // Only a CR LF pair is folded; a lone CR stays part of the text and changes the hash.
    EXPECT_NE(context::script_hash_source("a\rb"), context::script_hash_source("a\nb"));
    // The SHA-256 of the empty text, as CSP writes it.
    EXPECT_EQ(context::script_hash_source(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
}

TEST(ServeAsset, TheEmbeddedConsoleIsServedWithItsScriptHashes) {
    const auto& table = context::embedded_assets();
    auto ctx = context::build_app_context(table);
    auto page = context::serve_asset(ctx, "/");
    ASSERT_TRUE(page.ok()) << page.error();
    ASSERT_FALSE(table.script_hashes.empty());
    for (auto hash : table.script_hashes) {
        // The opening quote with sha256- is 8 characters, the base64 digest 44 and the closing
        // quote 1, which makes 53.
        EXPECT_EQ(hash.size(), 53u);
        EXPECT_NE(page->security_policy->find(std::string(hash)), std::string::npos);
    }
    EXPECT_TRUE(std::is_sorted(table.script_hashes.begin(), table.script_hashes.end()));
    // Every script the table holds is allowed by exactly its own hash.
    for (const auto& entry : table.entries) {
        std::string_view path = entry.path;
        if (path.size() < 3 || path.substr(path.size() - 3) != ".js") continue;
        auto script = context::serve_asset(ctx, path);
        ASSERT_TRUE(script.ok());
        // Hashes the served body afresh, which ties the table's list to the bytes a page really
        // receives.
        EXPECT_NE(std::find(table.script_hashes.begin(), table.script_hashes.end(),
                            context::script_hash_source(script->body)),
                  table.script_hashes.end())
            << path;
    }
}

TEST(AppContext, HoldsTheBuiltInValues) {
    auto ctx = context::build_app_context(context::embedded_assets());
    EXPECT_EQ(ctx.version.text(), "1.35.0");
    EXPECT_EQ(ctx.identifier, "com.torvena.manager");
    ASSERT_EQ(ctx.window_settings.size(), 1u);
    const auto* main = ctx.window("main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->url, "index.html");
    EXPECT_EQ(main->width, 1180);
    EXPECT_EQ(main->min_height, 600);
    EXPECT_FALSE(main->visible);
    EXPECT_FALSE(main->create);
    ASSERT_TRUE(ctx.window_icon.has_value());
    EXPECT_EQ(ctx.window_icon->rgba.size(), 32u * 32u * 4u);
    // 100 bytes are not the 32 * 32 * 4 = 4096 that side 32 needs, so no icon comes back.
    EXPECT_FALSE(context::icon_from_rgba(ctx.window_icon->rgba.data(), 100, 32).has_value());
}

}  // namespace
