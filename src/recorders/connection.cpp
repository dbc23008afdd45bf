/*
 * Requests to a recorder go through here, whether it is a saved one on the network or the one on
 * this computer. recorder_connection picks the base address, a client and a bearer token, from the
 * store for a saved id or from the shared local state for "local", signing in first where that is
 * needed. send_to_recorder sends through that connection and, for the local recorder only, drops
 * stale sign-in state and tries once more. recorder_get turns the reply into a body or a sentence
 * for the user, and console_url only builds an address.
 */
#include "recorders/connection.h"

#include "local/local_config.h"
#include "local/sign_in.h"
#include "store/sessions.h"
#include "util/utf8.h"

namespace recorders {

namespace {

constexpr std::string_view kLocalId = "local";
constexpr std::string_view kNotInList = "That recorder isn't in the list.";
constexpr std::string_view kNoLocalCertificate = "The recorder on this computer didn't give its certificate when signing in.";
constexpr std::string_view kLocalChangedCertificate =
    "The recorder on this computer is showing a different certificate from the one it gave when the manager signed "
    "in. Restart the recorder, then try again.";

// Header names are case-insensitive in HTTP, so a caller's "authorization" counts as much as
// "Authorization".
bool has_authorization(const Headers& headers) {
    for (const auto& [name, value] : headers)
        if (util::ascii_iequals(name, "authorization")) return true;
    return false;
}

util::Result<Connection> saved_connection(RecorderAccess& access, const std::string& id) {
    auto store = access.state.store.lock();
    if (const auto* error = store->load_error()) return util::fail(*error);
    const store::Saved* found = store::find_saved(store->recorders, id);
    if (found == nullptr) return util::fail(std::string(kNotInList));
    const store::Saved entry = *found;

    auto session = store::session_for(*store, id);
    if (!session) return std::move(session).take_error();
    std::optional<std::string> token;
    // A missing or expired session is no error: the token stays empty, the request goes out
    // without one, and the recorder's own answer decides.
    if (*session && store::session_is_fresh((*session)->expires_at, access.now())) token = (*session)->token;

    auto client = net::pinned_client(entry.fingerprint);
    if (!client) return std::move(client).take_error();
    return Connection{net::base_url("https", entry.address, entry.port), std::move(*client), std::move(token), false};
}

util::Result<Connection> local_connection(RecorderAccess& access, bool sign_in_if_needed) {
    bool sign_in = false;
    {
        // The lock covers only this decision and is released before sign_in_locally, which is
        // handed the same state. What signing in changed is read again under a second lock below.
        auto local = access.state.local.lock();
        const bool usable = local->session && store::session_is_fresh(local->session->expires_at, access.now());
        const bool tls_wanted = local->api_tls.value_or(true);
        // After a denial, signing in is held back until kAdminRetryAfter has passed, unless the
        // caller sets sign_in_if_needed. With no denial on record it may go ahead at once.
        const bool retry_allowed =
            !local->denied_at || access.monotonic() - *local->denied_at >= kAdminRetryAfter;
        if (usable) {
            // A fresh session alone isn't enough over TLS: without a fingerprint there is nothing
            // to pin, so signing in again has to supply one.
            sign_in = tls_wanted && !local->tls_fingerprint;
        } else if (retry_allowed || sign_in_if_needed) {
            sign_in = true;
        } else {
            return util::fail(local::local_error_text(http1::LocalError::admin_only()));
        }
    }
    if (sign_in) {
        auto signed_in = local::sign_in_locally(access.state.local, access.platform, access.pipe, access.monotonic);
        if (!signed_in) return std::move(signed_in).take_error();
    }

    // Read before the lock: the settings file is the slow part.
    const local::LocalConfig config = local::load_local_config(access.platform);
    auto local = access.state.local.lock();
    const std::uint16_t port = local->api_port.value_or(config.api_port);
    std::optional<std::string> token;
    if (local->session) token = local->session->token;
    // An unknown TLS setting counts as on, so the token travels over plain http only when the
    // state says outright that TLS is off.
    if (local->api_tls.value_or(true)) {
        if (!local->tls_fingerprint) return util::fail(std::string(kNoLocalCertificate));
        auto client = net::pinned_client(*local->tls_fingerprint);
        if (!client) return std::move(client).take_error();
        return Connection{net::base_url("https", "127.0.0.1", port), std::move(*client), std::move(token), true};
    }
    auto client = net::base_client_builder().build();
    if (!client) return std::move(client).take_error();
    return Connection{net::base_url("http", "127.0.0.1", port), std::move(*client), std::move(token), true};
}

// One try: the answer or its sentence, whether the pin refused the
// certificate, and whether it went to the local recorder.
struct Attempt {
    util::Result<net::RequestReply> reply;
    bool pin_refused = false;
    bool local = false;
};

Attempt send_once(RecorderAccess& access, const std::string& id, std::string_view method, const net::RecorderPath& path,
                  const Headers& headers, const std::optional<std::string>& body, bool sign_in_if_needed) {
    auto connection = recorder_connection(access, id, sign_in_if_needed);
    // `local` stays false here, even for the local recorder, so a failure to connect or sign in is
    // returned by send_to_recorder without a second try.
    if (!connection) return {std::move(connection).take_error()};
    auto sent = net::exchange(connection->client, connection->base_url, method, path,
                              with_bearer(headers, connection->token), body);
    if (auto* failure = std::get_if<net::RequestFailure>(&sent))
        return {util::fail(std::move(failure->sentence)), failure->pin_refused, connection->local};
    return {std::move(std::get<net::RequestReply>(sent)), false, connection->local};
}

}  // namespace

util::Result<Connection> recorder_connection(RecorderAccess& access, const std::string& id, bool sign_in_if_needed) {
    if (id == kLocalId) return local_connection(access, sign_in_if_needed);
    return saved_connection(access, id);
}

Headers with_bearer(const Headers& headers, const std::optional<std::string>& token) {
    Headers out = headers;
    // The caller's own Authorization header wins over the session token, and without a token the
    // headers go out unchanged.
    if (!token || has_authorization(out)) return out;
    out["Authorization"] = "Bearer " + *token;
    return out;
}

util::Result<net::RequestReply> send_to_recorder(RecorderAccess& access, const std::string& id, std::string_view method,
                                                 const net::RecorderPath& path, const Headers& headers,
                                                 const std::optional<std::string>& body, bool sign_in_if_needed) {
    // With the caller's own credentials a 401 says nothing about the stored session, so it must
    // not cost the session or cause a retry.
    const bool callers_authorization = has_authorization(headers);
    Attempt first = send_once(access, id, method, path, headers, body, sign_in_if_needed);
    if (!first.local) return std::move(first.reply);

    if (first.pin_refused) {
        auto state = access.state.local.lock();
        // Dropping both makes the retry sign in afresh and pin the certificate given then, as
        // after a restart that brought a new one. The lock ends with this block because the retry
        // takes it again.
        state->session.reset();
        state->tls_fingerprint.reset();
    } else if (first.reply && first.reply->status == 401 && !callers_authorization) {
        auto state = access.state.local.lock();
        // The certificate was accepted, so the fingerprint stays and only the session is renewed.
        state->session.reset();
    } else {
        return std::move(first.reply);
    }

    Attempt retry = send_once(access, id, method, path, headers, body, sign_in_if_needed);
    // A second refusal means that even the newly given certificate doesn't match the one shown.
    // Any other outcome, a second 401 included, goes back as it is, so there are never more than
    // two tries.
    if (retry.pin_refused) return util::fail(std::string(kLocalChangedCertificate));
    return std::move(retry.reply);
}

util::Result<std::string> recorder_get(RecorderAccess& access, const std::string& id, const net::RecorderPath& path,
                                       bool sign_in_if_needed) {
    auto reply = send_to_recorder(access, id, "GET", path, {}, std::nullopt, sign_in_if_needed);
    if (!reply) return std::move(reply).take_error();
    const auto status = reply->status;
    // Any 2xx counts as success, so the body may be empty, as with a 204.
    if (status >= 200 && status <= 299) return std::move(reply->body);
    switch (status) {
    case 401: return util::fail("Not signed in to this recorder.");
    case 403: return util::fail("This account isn't allowed to do that on the recorder.");
    case 404: return util::fail("This recorder is too old for that; update it first.");
    default: return util::fail("The recorder answered with status " + std::to_string(status) + ".");
    }
}

util::Result<std::string> console_url(RecorderAccess& access, const std::string& id) {
    if (id == kLocalId) {
        const local::LocalConfig config = local::load_local_config(access.platform);
        auto local = access.state.local.lock();
        const std::uint16_t port = local->api_port.value_or(config.api_port);
        // Nothing signs in here, so the state may not know the port or the TLS setting yet. The
        // settings file fills in for each separately: a known port can go with a TLS setting from
        // the file.
        const bool tls = local->api_tls.value_or(config.api_tls);
        return net::base_url(tls ? "https" : "http", "localhost", port);
    }
    // Only the address is needed, so a saved recorder gets one even when its session has expired
    // or is missing.
    auto store = access.state.store.lock();
    if (const auto* error = store->load_error()) return util::fail(*error);
    const store::Saved* found = store::find_saved(store->recorders, id);
    if (found == nullptr) return util::fail(std::string(kNotInList));
    return net::base_url("https", found->address, found->port);
}

}  // namespace recorders
