/*
 * Answers the web view's requests on the private scheme with assets from the AppContext.
 * Registration stores a pointer to that context, and WebKit passes it to answer on each request;
 * answer asks serve_asset for the path and returns either a response with headers or a not-found
 * error. The context is not owned here, so it must outlive the web context's use of the scheme.
 */
#include "webview/private_scheme.h"

#include <libsoup/soup.h>

#include <string>

#include "context/serve_asset.h"
#include "webview/url_policy.h"

namespace webview {

namespace {

void answer(WebKitURISchemeRequest* request, gpointer data) {
    const auto& ctx = *static_cast<const context::AppContext*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    auto served = context::serve_asset(ctx, path ? path : "");
    if (!served) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, served.error().c_str());
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    // The body moves to the heap because WebKit may read the stream after this function has
    // returned. GBytes borrows the string's buffer without copying, and the free function deletes
    // the string with the last reference.
    auto* body = new std::string(std::move(served->body));
    GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                               [](gpointer p) { delete static_cast<std::string*>(p); }, body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    webkit_uri_scheme_response_set_content_type(response, served->content_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", served->content_type.c_str());
    if (served->security_policy)
        soup_message_headers_append(headers, "Content-Security-Policy", served->security_policy->c_str());
    // The response takes ownership of the headers, so they are not released here.
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    // These drop our own references; WebKit holds what it still needs to finish sending.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

}  // namespace

void register_private_scheme(WebKitWebContext* web_context, const context::AppContext& ctx) {
    // The C functions need a NUL-terminated string, which a string_view does not promise.
    const std::string scheme(kAppScheme);
    webkit_web_context_register_uri_scheme(web_context, scheme.c_str(), answer,
                                           const_cast<context::AppContext*>(&ctx), nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace webview
