/*
 * Finds the embedded file for a request path, decompresses it and labels it with a content type.
 * serve_asset decodes the path, tries a fixed list of keys in the asset table and hands the first
 * hit to brotli_decompress. An HTML answer also gets the configured security policy, rewritten by
 * page_security_policy so that script-src admits the table's script hashes and the page's own.
 * Nothing is cached, so each request decompresses its file again.
 */
#include "context/serve_asset.h"

#include <brotli/decode.h>

#include <vector>

#include "util/utf8.h"

namespace context {

namespace {

bool ends_with(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Answers -1 for anything but a hex digit, which makes percent_decode keep the '%' as it stands.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

util::Result<std::string> brotli_decompress(const AssetEntry& entry) {
    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (state == nullptr) return util::fail("out of memory");
    std::string out;
    std::size_t available_in = entry.size;
    const std::uint8_t* next_in = entry.data;
    std::vector<std::uint8_t> buffer(1 << 16);
    BrotliDecoderResult result;
    // All input is handed over at once, so a decoder that still asks for more input means a
    // cut-off file; that ends the loop and counts as damage.
    do {
        std::size_t available_out = buffer.size();
        std::uint8_t* next_out = buffer.data();
        result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
        // available_out is what the decoder left unused of the 65536 bytes, so only the written
        // part is appended.
        out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - available_out);
    } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
    // Freed before the result is checked, so the damaged and the good exit both release the
    // decoder.
    BrotliDecoderDestroyInstance(state);
    if (result != BROTLI_DECODER_RESULT_SUCCESS)
        return util::fail("embedded file " + std::string(entry.path) + " is damaged");
    return out;
}

}  // namespace

std::string percent_decode(std::string_view path) {
    std::string bytes;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // An escape needs two characters after the '%': "%69" gives 6 * 16 + 9 = 105, an 'i',
        // while a trailing "%6" or a "%zz" is copied unchanged.
        if (path[i] == '%' && i + 2 < path.size()) {
            int hi = hex_digit(path[i + 1]), lo = hex_digit(path[i + 2]);
            if (hi >= 0 && lo >= 0) {
                bytes += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        bytes += path[i];
    }
    return util::lossy_utf8(bytes);
}

std::string content_type_for(std::string_view key) {
    struct Kind {
        std::string_view suffix, type;
    };
    static constexpr Kind kinds[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".json", "application/json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".ico", "image/x-icon"},
        {".woff2", "font/woff2"},
        {".txt", "text/plain; charset=utf-8"},
    };
    for (const auto& k : kinds)
        if (ends_with(key, k.suffix)) return std::string(k.type);
    // Files without an extension (CLIENT_REVISION) are plain text.
    auto slash = key.rfind('/');
    // Only the last segment counts: "v1.2/NOTICE" has no dot in its name and is plain text.
    std::string_view name = slash == std::string_view::npos ? key : key.substr(slash + 1);
    if (name.find('.') == std::string_view::npos) return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

std::string page_security_policy(const AppContext& ctx, std::string_view key) {
    std::vector<std::string_view> extra(ctx.assets->script_hashes.begin(), ctx.assets->script_hashes.end());
    // Keys come without the leading slash, while page_hashes names its pages with one.
    const std::string page = "/" + std::string(key);
    for (const auto& p : ctx.assets->page_hashes)
        if (p.page == page) extra.insert(extra.end(), p.hashes.begin(), p.hashes.end());

    std::string policy;
    bool had_script_src = false;
    std::string_view rest = ctx.security_policy;
    while (!rest.empty()) {
        auto semi = rest.find(';');
        std::string_view directive = rest.substr(0, semi);
        rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
        while (!directive.empty() && directive.front() == ' ') directive.remove_prefix(1);
        while (!directive.empty() && directive.back() == ' ') directive.remove_suffix(1);
        if (directive.empty()) continue;
        std::string text(directive);
        if (directive.substr(0, directive.find(' ')) == "script-src") {
            had_script_src = true;
            // The added spaces make this a whole-word search, also when 'self' is the last source.
            if ((" " + text + " ").find(" 'self' ") == std::string::npos)
                text.insert(std::string_view("script-src").size(), " 'self'");
            for (auto h : extra) (text += ' ') += h;
        }
        if (!policy.empty()) policy += "; ";
        policy += text;
    }
    // Without a script-src the browser falls back to default-src, to which no hashes were added,
    // so the directive is appended here.
    if (!had_script_src && !extra.empty()) {
        if (!policy.empty()) policy += "; ";
        policy += "script-src 'self'";
        for (auto h : extra) (policy += ' ') += h;
    }
    return policy;
}

util::Result<AssetAnswer> serve_asset(const AppContext& ctx, std::string_view request_path) {
    // Stripped before decoding and only once, so "/docs/" is looked up as "docs" and "/" becomes
    // the empty name.
    if (!request_path.empty() && request_path.back() == '/') request_path.remove_suffix(1);
    std::string name = percent_decode(request_path);
    if (name.empty())
        name = "index.html";
    else if (name.front() == '/')
        name.erase(0, 1);

    const AssetTable& table = *ctx.assets;
    std::string key;
    // The first hit wins: "docs" tries docs, docs.html, docs/index.html and at last index.html,
    // which lets paths such as "/settings" load the page.
    for (const std::string& candidate : {name, name + ".html", name + "/index.html", std::string("index.html")}) {
        if (table.find("/" + candidate) != nullptr) {
            key = candidate;
            break;
        }
    }
    if (key.empty()) return util::fail("asset not found: " + name);

    auto body = brotli_decompress(*table.find("/" + key));
    if (!body) return std::move(body).take_error();

    AssetAnswer answer{key, content_type_for(key), std::move(*body), std::nullopt};
    if (ends_with(key, ".html")) answer.security_policy = page_security_policy(ctx, key);
    return answer;
}

}  // namespace context
