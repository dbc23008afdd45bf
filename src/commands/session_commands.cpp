/*
 * Signs in to the local recorder, sets and clears sessions, and removes saved recorders. The id
 * decides the path: "local" works on the session in the shared local state, and other ids go to
 * the store under its lock, once its load error has been ruled out. The command bodies at the end
 * only build the access and call the functions above them.
 */
#include "commands/session_commands.h"

#include "commands/access.h"
#include "local/sign_in.h"
#include "store/sessions.h"

namespace commands {

namespace {

// Must equal the id list_recorders gives this computer's entry, or its sessions would be looked
// for in the store.
constexpr std::string_view kLocalId = "local";

}  // namespace

util::Result<store::Session> sign_in_here(RecorderAccess& access) {
    return local::sign_in_locally(access.state.local, access.platform, access.pipe, access.monotonic);
}

util::Result<Null> set_session(RecorderAccess& access, const SessionSetArgs& args) {
    store::Session session{args.token, args.expires_at, args.username};
    if (args.id == kLocalId) {
        // The local session is set in memory only and doesn't touch the store, so this works even
        // when the store failed to load.
        access.state.local.lock()->session = std::move(session);
        return Null{};
    }
    auto store = access.state.store.lock();
    if (const auto* error = store->load_error()) return util::fail(*error);
    // Checked before saving, so no session is kept under an id that has no recorder.
    if (store::find_saved(store->recorders, args.id) == nullptr) return util::fail("That recorder isn't in the list.");
    if (auto saved = store::save_session(*store, args.id, session); !saved) return std::move(saved).take_error();
    return Null{};
}

util::Result<Null> clear_session(RecorderAccess& access, const IdArgs& args) {
    if (args.id == kLocalId) {
        access.state.local.lock()->session.reset();
        return Null{};
    }
    auto store = access.state.store.lock();
    if (const auto* error = store->load_error()) return util::fail(*error);
    if (auto cleared = store::clear_session(*store, args.id); !cleared) return std::move(cleared).take_error();
    return Null{};
}

util::Result<Null> remove_recorder(RecorderAccess& access, const IdArgs& args) {
    if (args.id == kLocalId)
        return util::fail(
            "The recorder on this computer can't be removed from the list. To remove it from the computer, use "
            "Uninstall.");
    auto store = access.state.store.lock();
    if (const auto* error = store->load_error()) return util::fail(*error);
    auto& list = store->recorders;
    const auto before = list.size();
    std::erase_if(list, [&](const store::Saved& e) { return e.id == args.id; });
    // An unchanged size means no entry had this id, and nothing is written.
    if (list.size() == before) return util::fail("That recorder isn't in the list.");
    // The list is saved before the session is forgotten, so a failed save returns with the stored
    // session untouched.
    if (auto saved = store::save_store(*store); !saved) return std::move(saved).take_error();
    if (auto forgotten = store::forget_session(*store, args.id); !forgotten) return std::move(forgotten).take_error();
    return Null{};
}

util::Result<store::Session> local_sign_in(CommandScope& scope) {
    auto access = access_for(scope);
    return sign_in_here(access);
}

util::Result<Null> session_set(CommandScope& scope, const SessionSetArgs& args) {
    auto access = access_for(scope);
    return set_session(access, args);
}

util::Result<Null> session_clear(CommandScope& scope, const IdArgs& args) {
    auto access = access_for(scope);
    return clear_session(access, args);
}

util::Result<Null> recorder_remove(CommandScope& scope, const IdArgs& args) {
    auto access = access_for(scope);
    return remove_recorder(access, args);
}

}  // namespace commands
