/*
 * Reads, writes and deletes secrets through libsecret's blocking calls. Each public function
 * checks the names, opens its own connection, and then searches for entries or, when storing, goes
 * to the default keyring. A locked item or keyring is noticed before its secret is touched and
 * becomes a NoAccess failure. Service, collection and items are released by their holders on every
 * return path, while attribute tables and secret values are released by hand.
 */
#include "platform/keychain.h"

#include <libsecret/secret.h>

#include <memory>
#include <utility>

namespace platform {

namespace {

// Entries are found by their two attributes alone, whichever program wrote them.
const SecretSchema kSchema = {
    "com.torvena.manager.Session",
    SECRET_SCHEMA_DONT_MATCH_NAME,
    {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
    0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

constexpr std::string_view kLocked = "the keyring is locked; unlock it, then try again";

// Gives back the one reference the pointer owns; unique_ptr doesn't call it for null.
struct GObjectUnref {
    void operator()(gpointer p) const { g_object_unref(p); }
};
template <class T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

// Owns the list and one reference to each item in it. The move leaves the source empty, or the
// items would be released twice when `search` moves its list into the result. A null list is an
// empty one.
struct ItemList {
    GList* items = nullptr;
    ItemList() = default;
    ItemList(ItemList&& other) noexcept : items(std::exchange(other.items, nullptr)) {}
    ItemList(const ItemList&) = delete;
    ~ItemList() { g_list_free_full(items, g_object_unref); }
};

using Kind = SecretFailure::Kind;

// Takes over `error` and frees it once the message is copied, so the caller must not use it
// afterwards. Null is accepted and gives a general text.
SecretFailure failure_of(GError* error, Kind kind) {
    SecretFailure f{kind, error ? error->message : "unknown error"};
    if (error) g_error_free(error);
    return f;
}

// The store keys entries by C strings: a name with a NUL in it would name
// another entry (its first part), so it names none.
std::optional<SecretFailure> unusable_name(std::string_view service, std::string_view account) {
    for (std::string_view name : {service, account}) {
        const bool has_nul = name.find('\0') != std::string_view::npos;
        // The length is passed because a string_view need not end in a NUL.
        if (has_nul || !g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr))
            return SecretFailure{Kind::Failed, "an entry's name must be text without NUL characters"};
    }
    return std::nullopt;
}

// A connection of our own per call: the shared one would stay bound to the
// first session bus it met.
std::variant<GPtr<SecretService>, SecretFailure> open_service() {
    GError* error = nullptr;
    // Opening the session here makes a store that can't set one up fail now, as NoAccess, and not
    // in a later call.
    auto* service = secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!service) return failure_of(error, Kind::NoAccess);
    return GPtr<SecretService>(service);
}

// The table has no free functions and only borrows its strings, so `service` and `account` must
// outlive it. A null `account` leaves that attribute out, which widens a search to the whole
// service. The caller drops the table.
GHashTable* attributes(const std::string& service, const std::string* account) {
    GHashTable* attrs = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attrs, const_cast<char*>("service"), const_cast<char*>(service.c_str()));
    if (account) g_hash_table_insert(attrs, const_cast<char*>("account"), const_cast<char*>(account->c_str()));
    return attrs;
}

// The secret of an entry found by a search that loaded secrets: none when
// the entry has no secret.
std::variant<std::optional<std::string>, SecretFailure> item_secret(SecretItem* item) {
    // Asked first, because a locked item comes without its secret and would otherwise pass for an
    // entry that has none.
    if (secret_item_get_locked(item)) return SecretFailure{Kind::NoAccess, std::string(kLocked)};
    SecretValue* value = secret_item_get_secret(item);
    if (!value) return std::optional<std::string>();
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    std::optional<std::string> secret;
    // Copied before the unref below, since `bytes` points into the value.
    if (g_utf8_validate(bytes, static_cast<gssize>(length), nullptr)) secret.emplace(bytes, length);
    secret_value_unref(value);
    if (!secret) return SecretFailure{Kind::NotText, {}};
    return secret;
}

// Every entry of (service, account), or of the service alone when `account`
// is null; locked ones included, nothing is unlocked.
std::variant<ItemList, SecretFailure> search(SecretService* svc, const std::string& service, const std::string* account,
                                             bool load_secrets) {
    GHashTable* attrs = attributes(service, account);
    GError* error = nullptr;
    // SECRET_SEARCH_ALL asks for every match where the default is one. Without the unlock flag,
    // locked items are returned as they are.
    const auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | (load_secrets ? SECRET_SEARCH_LOAD_SECRETS : 0));
    ItemList list;
    list.items = secret_service_search_sync(svc, &kSchema, attrs, flags, nullptr, &error);
    g_hash_table_unref(attrs);
    // A search without matches gives a null list and no error, so the error decides here, not the
    // list.
    if (error) return failure_of(error, Kind::Failed);
    return list;
}

}  // namespace

SecretLookup secret_lookup(std::string_view service_name, std::string_view account_name) {
    if (auto bad = unusable_name(service_name, account_name)) return std::move(*bad);
    const std::string service(service_name), account(account_name);
    auto opened = open_service();
    if (auto* f = std::get_if<SecretFailure>(&opened)) return std::move(*f);
    auto found = search(std::get<0>(opened).get(), service, &account, true);
    if (auto* f = std::get_if<SecretFailure>(&found)) return std::move(*f);
    GList* items = std::get<ItemList>(found).items;
    // No entry is a successful answer, unlike a store that can't be reached.
    if (!items) return std::optional<std::string>();
    // Only the first match is read: if it is locked or not text, the lookup fails without trying
    // another.
    auto secret = item_secret(static_cast<SecretItem*>(items->data));
    if (auto* f = std::get_if<SecretFailure>(&secret)) return std::move(*f);
    return std::get<std::optional<std::string>>(std::move(secret));
}

std::variant<ServiceSecrets, SecretFailure> secret_lookup_all(std::string_view service_name) {
    if (auto bad = unusable_name(service_name, "")) return std::move(*bad);
    const std::string service(service_name);
    auto opened = open_service();
    if (auto* f = std::get_if<SecretFailure>(&opened)) return std::move(*f);
    auto found = search(std::get<0>(opened).get(), service, nullptr, true);
    if (auto* f = std::get_if<SecretFailure>(&found)) return std::move(*f);
    ServiceSecrets out;
    for (GList* l = std::get<ItemList>(found).items; l; l = l->next) {
        auto* item = static_cast<SecretItem*>(l->data);
        GHashTable* attrs = secret_item_get_attributes(item);
        const auto* account = static_cast<const char*>(g_hash_table_lookup(attrs, "account"));
        std::optional<std::string> name;
        // Copied because `account` points into the table released next.
        if (account) name.emplace(account);
        g_hash_table_unref(attrs);
        // As a lookup of one account does, the first entry found for it counts.
        if (!name || out.contains(*name)) continue;
        // A failure is filed under its own account and the loop goes on, so one unreadable entry
        // doesn't hide the others. An entry without a secret adds nothing.
        auto secret = item_secret(item);
        if (auto* f = std::get_if<SecretFailure>(&secret))
            out.emplace(*name, std::move(*f));
        else if (auto& text = std::get<std::optional<std::string>>(secret))
            out.emplace(*name, std::move(*text));
    }
    return out;
}

std::optional<SecretFailure> secret_store(std::string_view service_name, std::string_view account_name,
                                          std::string_view label, std::string_view secret) {
    if (auto bad = unusable_name(service_name, account_name)) return std::move(*bad);
    const std::string service(service_name), account(account_name);
    auto opened = open_service();
    if (auto* f = std::get_if<SecretFailure>(&opened)) return std::move(*f);
    SecretService* svc = std::get<0>(opened).get();
    GError* error = nullptr;
    GPtr<SecretCollection> collection(
        secret_collection_for_alias_sync(svc, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error));
    if (error) return failure_of(error, Kind::Failed);
    // A missing default keyring is reported as null without an error, hence the second test.
    if (!collection) return SecretFailure{Kind::NoAccess, "there is no default keyring"};
    // Tested before the item is made, so that a locked keyring is told apart from a failed call.
    if (secret_collection_get_locked(collection.get())) return SecretFailure{Kind::NoAccess, std::string(kLocked)};

    GHashTable* attrs = attributes(service, &account);
    // The size is given, so the secret needs no terminating NUL.
    SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
    const std::string label_text(label);
    // The replace flag overwrites an item with the same attributes; without it, a second store
    // would leave two entries for one name.
    GPtr<SecretItem> item(secret_item_create_sync(collection.get(), &kSchema, attrs, label_text.c_str(), value,
                                                  SECRET_ITEM_CREATE_REPLACE, nullptr, &error));
    secret_value_unref(value);
    g_hash_table_unref(attrs);
    if (error) return failure_of(error, Kind::Failed);
    return std::nullopt;
}

std::optional<SecretFailure> secret_clear(std::string_view service_name, std::string_view account_name) {
    if (auto bad = unusable_name(service_name, account_name)) return std::move(*bad);
    const std::string service(service_name), account(account_name);
    auto opened = open_service();
    if (auto* f = std::get_if<SecretFailure>(&opened)) return std::move(*f);
    // Deleting needs only the items, so their secrets aren't loaded.
    auto found = search(std::get<0>(opened).get(), service, &account, false);
    if (auto* f = std::get_if<SecretFailure>(&found)) return std::move(*f);
    // Every match is deleted, so no duplicate is left for the next lookup. The first locked or
    // failing item ends the loop, and those deleted before it stay deleted. Without a match the
    // loop is skipped and the call succeeds.
    for (GList* l = std::get<ItemList>(found).items; l; l = l->next) {
        auto* item = static_cast<SecretItem*>(l->data);
        if (secret_item_get_locked(item)) return SecretFailure{Kind::NoAccess, std::string(kLocked)};
        GError* error = nullptr;
        if (!secret_item_delete_sync(item, nullptr, &error)) return failure_of(error, Kind::Failed);
    }
    return std::nullopt;
}

}  // namespace platform
