/*
 * Answers the recorder list, probes a typed address and saves a recorder with its certificate
 * fingerprint. list_recorders puts this computer's recorder first, from its live status and
 * remembered local state, then the saved ones from the store. The local lock is released before
 * the store lock is taken, and neither is held during a probe or the bulk keychain read. The
 * command bodies at the end only turn the scope into a RecorderAccess where one is needed and pass
 * the call on.
 */
#include "commands/recorder_list.h"

#include "commands/access.h"
#include "local/local_config.h"
#include "local/sign_in.h"
#include "net/address.h"
#include "net/probe.h"
#include "pin/fingerprint.h"
#include "service/service_status.h"
#include "store/sessions.h"
#include "util/utf8.h"
#include "util/uuid.h"

namespace commands {

namespace {

// Signed in when the keychain gives a session that is still fresh; a
// keychain failure counts as not signed in.
bool signed_in(RecorderAccess& access, store::Store& store, const std::string& id) {
    // The store must already be locked here; add_recorder calls this under its own lock. The tests
    // peel off a failed read first, then an absent session, before the expiry is looked at.
    auto session = store::session_for(store, id);
    return session && *session && store::session_is_fresh((*session)->expires_at, access.now());
}

// The saved recorders, each with whether it is signed in. Sessions not
// cached yet come from one read of the whole keychain, made without the
// Store's lock: a keychain call is slow beside the list, and the list's
// other users must not wait for it.
util::Result<std::vector<RecorderView>> remote_views(RecorderAccess& access) {
    std::vector<std::string> uncached;
    // A shared copy, so the keychain stays alive once the lock that guards the store is gone.
    std::shared_ptr<store::Keychain> keychain;
    {
        auto store = access.state.store.lock();
        if (const auto* error = store->load_error()) return util::fail(*error);
        // A null answer means never looked up. A lookup that found no session is cached as an
        // empty one, so it isn't read again.
        for (const auto& entry : store->recorders)
            if (!store::cached_session(*store, entry.id)) uncached.push_back(entry.id);
        keychain = store->keychain;
    }
    // A keychain that can't be read leaves those recorders signed out, to be asked again next time.
    std::optional<store::KeychainContents> contents;
    if (!uncached.empty()) {
        if (auto read = keychain->read_all()) contents = std::move(*read);
    }

    // The list may have changed while the lock was free, so the views come from the list as it is
    // now, not from the ids gathered earlier.
    auto store = access.state.store.lock();
    if (contents) store::cache_sessions(*store, uncached, *contents);
    std::vector<RecorderView> views;
    for (const auto& entry : store->recorders) {
        const auto* session = store::cached_session(*store, entry.id);
        // Not cached, cached as having no session, and expired all show as signed out.
        const bool fresh = session && *session && store::session_is_fresh((*session)->expires_at, access.now());
        views.push_back(remote_view(entry, fresh));
    }
    return views;
}

}  // namespace

RecorderView remote_view(const store::Saved& entry, bool is_signed_in) {
    return RecorderView{entry.id,   entry.name,        "remote",          entry.address,
                        entry.port, entry.recorder_id, entry.fingerprint, is_signed_in};
}

util::Result<std::vector<RecorderView>> list_recorders(RecorderAccess& access) {
    const local::LocalConfig config = local::load_local_config(access.platform);
    std::optional<local::LocalStatus> status;
    // A failed read, or an answer of another kind than LocalStatus, leaves the status empty and
    // isn't an error for the list.
    if (auto read = local::read_local_status(config, access.pipe))
        if (auto* s = std::get_if<local::LocalStatus>(&*read)) status = *s;
    const bool installed = service::read_service_status(access.platform).installed;

    std::vector<RecorderView> views;
    // An installed recorder that doesn't answer is still listed, with what was last remembered of
    // it. With neither sign of it, the list has no local entry.
    if (status || installed) {
        auto local = access.state.local.lock();
        if (status) {
            local->api_port = status->api_port;
            local->api_tls = status->api_tls;
            local->recorder_id = status->recorder_id;
        }
        // The port is the remembered one, or the configured one when none is remembered: with
        // nothing remembered and 9000 configured, the entry shows 9000.
        views.push_back(RecorderView{
            "local", "This computer", "local", "localhost", local->api_port.value_or(config.api_port),
            local->recorder_id, local->tls_fingerprint,
            local->session && store::session_is_fresh(local->session->expires_at, access.now())});
    }

    // A store that failed to load fails the whole answer, even when the local recorder was found.
    auto remote = remote_views(access);
    if (!remote) return std::move(remote).take_error();
    views.insert(views.end(), std::make_move_iterator(remote->begin()), std::make_move_iterator(remote->end()));
    return views;
}

util::Result<ProbeView> probe_address(const ProbeArgs& args) {
    auto address = net::parse_address(args.address);
    if (!address) return std::move(address).take_error();
    auto probe = net::probe_recorder(address->host, address->port);
    if (!probe) return std::move(probe).take_error();
    return ProbeView{probe->host, probe->port, probe->recorder_id, probe->version, probe->setup_required,
                     probe->fingerprint};
}

util::Result<RecorderView> add_recorder(RecorderAccess& access, const AddArgs& args) {
    auto address = net::parse_address(args.address);
    if (!address) return std::move(address).take_error();
    const std::string host = address->host;  // a port typed in the address is not used here
    const std::uint16_t port = args.port == 0 ? net::kDefaultRecorderPort : args.port;
    // The comparison with the probed fingerprint is an exact one, so the typed form is normalized
    // first.
    const auto fingerprint = pin::normalize_fingerprint(args.fingerprint);
    if (!fingerprint) return util::fail("That isn't a valid certificate fingerprint.");

    // The certificate is read again at the moment of saving, so the pin is what the recorder
    // presents now. This happens before the store is locked, so a slow recorder doesn't hold up
    // the list.
    auto probe = net::probe_recorder(host, port);
    if (!probe) return std::move(probe).take_error();
    if (probe->fingerprint != *fingerprint)
        return util::fail("The recorder's certificate is different from the one you checked. Try adding it again.");

    auto store = access.state.store.lock();
    if (const auto* error = store->load_error()) return util::fail(*error);
    store::Saved candidate{util::new_uuid_v4(), host, host, port, probe->recorder_id, *fingerprint};

    auto& list = store->recorders;
    // Host and port together identify a recorder. "Cam" and "cam" on one port are the same entry,
    // while another port on the same host makes a new one.
    auto same = std::find_if(list.begin(), list.end(),
                             [&](const store::Saved& e) { return util::ascii_iequals(e.address, host) && e.port == port; });
    if (same != list.end()) {
        // Keeping the old id keeps the session stored under it, so adding a recorder again with an
        // unchanged certificate doesn't sign the user out.
        candidate.id = same->id;
        if (same->fingerprint != candidate.fingerprint) {
            // A new certificate means a new trust decision: the old session goes.
            if (auto cleared = store::clear_session(*store, same->id); !cleared) return std::move(cleared).take_error();
        }
        *same = candidate;
    } else {
        list.push_back(candidate);
    }
    if (auto saved = store::save_store(*store); !saved) return std::move(saved).take_error();
    return remote_view(candidate, signed_in(access, *store, candidate.id));
}

util::Result<std::vector<RecorderView>> recorders_list(CommandScope& scope) {
    auto access = access_for(scope);
    return list_recorders(access);
}

util::Result<ProbeView> recorder_probe(CommandScope&, const ProbeArgs& args) { return probe_address(args); }

util::Result<RecorderView> recorder_add(CommandScope& scope, const AddArgs& args) {
    auto access = access_for(scope);
    return add_recorder(access, args);
}

}  // namespace commands
