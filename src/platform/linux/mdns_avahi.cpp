// The multicast DNS browser over the avahi daemon. Everything runs on the
// calling thread: `next_event` drives avahi's simple poll until an event is
// queued or the deadline comes.
#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>
#include <avahi-common/simple-watch.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <map>

#include "platform/linux/mdns_txt.h"
#include "platform/mdns.h"

namespace platform {

namespace {

// Each seen instance is resolved once for IPv4 and once for IPv6, so that a
// recorder reachable both ways is listed with both of its addresses.
constexpr AvahiProtocol kAddressFamilies[] = {AVAHI_PROTO_INET, AVAHI_PROTO_INET6};

// The interface and protocol a service was seen on. One service can be announced on several links,
// and its resolvers and addresses are kept and dropped by this pair.
struct Link {
    AvahiIfIndex interface;
    AvahiProtocol protocol;
    bool operator==(const Link&) const = default;
};

// The link is kept with the address so that losing one link takes away its own addresses and no
// others.
struct HeardAddress {
    Link link;
    IpAddress address;
};

// One service by its full name, as seen on one or more links.
struct Service {
    struct Instance {
        Link link;
        // At most one for each address family; freed when the link goes, when browsing stops, or
        // along with the client.
        std::vector<AvahiServiceResolver*> resolvers;
    };
    std::vector<Instance> instances;
    std::vector<HeardAddress> heard;  // in the order they came
    // Port and TXT are held once for the whole service: the latest answer from any link overwrites
    // them.
    std::uint16_t port = 0;
    std::vector<TxtProperty> txt;
};

IpAddress from_avahi(const AvahiAddress& a) {
    if (a.proto == AVAHI_PROTO_INET) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(&a.data.ipv4.address);  // network order
        return IpAddress::v4(b[0], b[1], b[2], b[3]);
    }
    std::array<std::uint8_t, 16> bytes{};
    std::memcpy(bytes.data(), a.data.ipv6.address, bytes.size());
    return IpAddress::v6(bytes);
}

// "_x._tcp.local." as avahi wants it: the type and the domain apart.
std::pair<std::string, std::string> split_service_type(std::string_view full) {
    // Cut at the second dot once the closing one is gone: "_x._tcp.local." gives "_x._tcp" and
    // "local". With fewer than two dots the whole text is the type and the domain stays empty,
    // which `browse` turns into avahi's default domain.
    if (!full.empty() && full.back() == '.') full.remove_suffix(1);
    auto first = full.find('.');
    auto second = first == std::string_view::npos ? first : full.find('.', first + 1);
    if (second == std::string_view::npos) return {std::string(full), {}};
    return {std::string(full.substr(0, second)), std::string(full.substr(second + 1))};
}

}  // namespace

// What the avahi callbacks work on. They get its raw address, so it must stay in one place on the
// heap for as long as the client lives. Callbacks append to `events`, and `next_event` takes from
// the front.
struct MdnsBrowser::State {
    AvahiSimplePoll* poll = nullptr;
    AvahiClient* client = nullptr;
    AvahiServiceBrowser* browser = nullptr;
    std::map<std::string, Service> services;
    std::deque<MdnsEvent> events;
    // Never reset once set. Events queued before that are still handed out.
    bool closed = false;

    ~State() { shut_down(); }

    // Runs for `shutdown` and again from the destructor; the nulled pointers keep the second run
    // from freeing anything twice. The client goes before the poll, because its watches are
    // registered there. The services are cleared since their resolver pointers are dead by then.
    void shut_down() {
        // Freeing the client frees its browser and resolvers too.
        if (client != nullptr) avahi_client_free(client);
        if (poll != nullptr) avahi_simple_poll_free(poll);
        client = nullptr;
        browser = nullptr;
        poll = nullptr;
        services.clear();
        closed = true;
    }

    // Each event carries the full present state, with the addresses of all links, so a receiver
    // can replace what it had instead of merging.
    void announce(const std::string& full_name, const Service& s) {
        ServiceResolved r{full_name, {}, s.port, s.txt};
        for (const auto& h : s.heard) r.addresses.push_back(h.address);
        events.emplace_back(std::move(r));
    }

    void item_new(Link link, const char* name, const char* type, const char* domain) {
        // Makes the entry at first sight. The link check below keeps a repeated announcement from
        // starting a second set of resolvers. Nothing is queued yet: that waits for an answer in
        // `resolved`.
        auto& s = services[service_full_name(name, type, domain)];
        for (const auto& i : s.instances)
            if (i.link == link) return;
        Service::Instance instance{link, {}};
        for (AvahiProtocol family : kAddressFamilies) {
            // A resolver that can't be made only costs that address.
            if (auto* r = avahi_service_resolver_new(client, link.interface, link.protocol, name, type, domain, family,
                                                     AvahiLookupFlags(0), &State::on_resolve, this))
                instance.resolvers.push_back(r);
        }
        s.instances.push_back(std::move(instance));
    }

    void item_removed(Link link, const std::string& type, const std::string& full_name) {
        auto it = services.find(full_name);
        if (it == services.end()) return;
        Service& s = it->second;
        // Resolvers are freed before their record goes, as the record holds the only pointers to
        // them here.
        std::erase_if(s.instances, [&](Service::Instance& i) {
            if (!(i.link == link)) return false;
            for (auto* r : i.resolvers) avahi_service_resolver_free(r);
            return true;
        });
        std::erase_if(s.heard, [&](const HeardAddress& h) { return h.link == link; });
        // Losing the last link is reported as a removal, even if no address was ever heard. The
        // erase ends the life of `s`, so it isn't used after that. If links remain but no address
        // does, nothing is queued.
        if (s.instances.empty()) {
            services.erase(it);
            events.emplace_back(ServiceRemoved{type, full_name});
        } else if (!s.heard.empty()) {
            // Still there on another link, with fewer addresses.
            announce(full_name, s);
        }
    }

    void resolved(Link link, const std::string& full_name, const AvahiAddress& a, std::uint16_t port,
                  AvahiStringList* txt) {
        auto it = services.find(full_name);
        // An answer for a name no longer listed is dropped and doesn't bring the service back.
        if (it == services.end()) return;
        Service& s = it->second;
        IpAddress address = from_avahi(a);
        // One address per link and family: a changed IPv4 address replaces the old one in its
        // place, while the first IPv6 address on that link is added at the end.
        auto same = std::find_if(s.heard.begin(), s.heard.end(), [&](const HeardAddress& h) {
            return h.link == link && h.address.family == address.family;
        });
        if (same != s.heard.end())
            same->address = address;
        else
            s.heard.push_back({link, address});
        s.port = port;
        s.txt = txt_properties(txt);
        announce(full_name, s);
    }

    // Avahi can call this from inside avahi_client_new, before `client` is assigned, so it uses
    // nothing but `self`. It only sets the flag; the client is freed elsewhere, outside its own
    // callback.
    static void on_client(AvahiClient*, AvahiClientState state, void* self) {
        if (state == AVAHI_CLIENT_FAILURE) static_cast<State*>(self)->closed = true;
    }

    // Runs inside the poll iteration, on the thread that called `next_event`, which is why the
    // state has no lock.
    static void on_browse(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol,
                          AvahiBrowserEvent event, const char* name, const char* type, const char* domain,
                          AvahiLookupResultFlags, void* self) {
        auto* st = static_cast<State*>(self);
        switch (event) {
            case AVAHI_BROWSER_NEW:
                st->item_new({interface, protocol}, name, type, domain);
                break;
            case AVAHI_BROWSER_REMOVE:
                st->item_removed({interface, protocol}, type, service_full_name(name, type, domain));
                break;
            case AVAHI_BROWSER_FAILURE:
                st->closed = true;
                break;
            default:  // "all for now", "cache exhausted": nothing to hand over
                break;
        }
    }

    static void on_resolve(AvahiServiceResolver*, AvahiIfIndex interface, AvahiProtocol protocol,
                           AvahiResolverEvent event, const char* name, const char* type, const char* domain,
                           const char*, const AvahiAddress* a, std::uint16_t port, AvahiStringList* txt,
                           AvahiLookupResultFlags, void* self) {
        // A failed resolution (no address of that family) stays silent.
        if (event != AVAHI_RESOLVER_FOUND || a == nullptr) return;
        // The address is filed under the link reported here, and `item_removed` drops it only when
        // its own link is equal.
        static_cast<State*>(self)->resolved({interface, protocol}, service_full_name(name, type, domain), *a, port,
                                            txt);
    }
};

MdnsBrowser::MdnsBrowser(std::unique_ptr<State> state) : state_(std::move(state)) {}
MdnsBrowser::~MdnsBrowser() = default;

util::Result<std::unique_ptr<MdnsBrowser>> MdnsBrowser::start() {
    // On an early return its destructor frees whatever was made so far.
    auto state = std::make_unique<State>();
    state->poll = avahi_simple_poll_new();
    if (state->poll == nullptr) return util::fail(avahi_strerror(AVAHI_ERR_NO_MEMORY));
    int error = 0;
    // With no flags set, a daemon that isn't running is an error at once instead of something to
    // wait for. The raw pointer stays good after the move below, which hands over the pointer and
    // not the object.
    state->client = avahi_client_new(avahi_simple_poll_get(state->poll), AvahiClientFlags(0), &State::on_client,
                                     state.get(), &error);
    if (state->client == nullptr) return util::fail(avahi_strerror(error));
    return std::unique_ptr<MdnsBrowser>(new MdnsBrowser(std::move(state)));
}

util::Result<void> MdnsBrowser::browse(std::string_view service_type) {
    auto [type, domain] = split_service_type(service_type);
    // Unspecified interface and protocol mean all of them. Services arrive later through
    // `on_browse`, while `next_event` drives the poll. The call needs a live client, so it can't
    // follow `shutdown`.
    state_->browser = avahi_service_browser_new(state_->client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, type.c_str(),
                                                domain.empty() ? nullptr : domain.c_str(), AvahiLookupFlags(0),
                                                &State::on_browse, state_.get());
    if (state_->browser == nullptr) return util::fail(avahi_strerror(avahi_client_errno(state_->client)));
    return {};
}

std::optional<MdnsEvent> MdnsBrowser::next_event(std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    for (;;) {
        // The queue comes before `closed` and the deadline, so waiting events are delivered after
        // a failure and even when the deadline has passed.
        if (!state_->events.empty()) {
            MdnsEvent e = std::move(state_->events.front());
            state_->events.pop_front();
            return e;
        }
        if (state_->closed || state_->poll == nullptr) return std::nullopt;
        const auto now = steady_clock::now();
        if (now >= deadline) return std::nullopt;
        // Rounded up: with 0.4 ms left, rounding down would give a timeout of 0 and a busy loop
        // until the deadline. The cap keeps a distant deadline from overflowing int; the loop then
        // just waits again.
        const auto left = ceil<milliseconds>(deadline - now).count();
        // Non-zero: the poll was told to quit or failed; no more events come.
        if (avahi_simple_poll_iterate(state_->poll, static_cast<int>(std::min<long long>(left, INT_MAX))) != 0)
            state_->closed = true;
    }
}

// Ends browsing but keeps client and poll, so `browse` can be called again. Resolvers are freed
// while the map still holds their pointers. No removal events are queued, and those already
// waiting stay. Without a browser, as after `shutdown`, it does nothing.
void MdnsBrowser::stop_browse() {
    if (state_->browser == nullptr) return;
    for (auto& [name, s] : state_->services)
        for (auto& i : s.instances)
            for (auto* r : i.resolvers) avahi_service_resolver_free(r);
    state_->services.clear();
    avahi_service_browser_free(state_->browser);
    state_->browser = nullptr;
}

// Afterwards `next_event` hands out what is still queued, then none.
void MdnsBrowser::shutdown() { state_->shut_down(); }

}  // namespace platform
