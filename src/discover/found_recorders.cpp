/*
 * Collects what a browse hears into a map by full service name and turns that into the answer.
 * resolved builds an entry from the name, the chosen address and the TXT values, replacing an
 * older one of the same name, and removed erases it. list then merges entries that share a
 * recorder id, or an address and port where there is no id.
 */
#include "discover/found_recorders.h"

#include <algorithm>
#include <cstdint>

namespace discover {

namespace {

using platform::IpAddress;

// Looks at the first byte alone, so the caller has to check the family first.
bool is_loopback_v4(const IpAddress& a) { return a.bytes[0] == 127; }
// Compares the top ten bits: febf::1 matches (0xbf & 0xc0 is 0x80), fec0::1 doesn't.
bool is_link_local_v6(const IpAddress& a) { return a.bytes[0] == 0xfe && (a.bytes[1] & 0xc0) == 0x80; }

// Changes ASCII letters only, whatever the locale, so bytes of UTF-8 sequences stay as they are.
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool is_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra;
        std::uint32_t cp;
        // 0xc0 and 0xc1 could only begin overlong forms, and anything above 0xf4 lies past
        // U+10FFFF, so those lead bytes are refused below.
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xc2 && c <= 0xdf) {
            extra = 1;
            cp = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            extra = 2;
            cp = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last byte of the sequence is at i + extra, so a sequence cut off by the end of the
        // text is refused before it is read.
        if (i + extra >= s.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        // Indexed by `extra`. E0 80 80 decodes to 0, below 0x800, and is refused as overlong; ED
        // A0 80 decodes to 0xD800, a surrogate.
        static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += extra + 1;
    }
    return true;
}

// Compared with case, so "Required" counts as no state at all.
std::optional<std::string> setup_state(std::optional<std::string> value) {
    if (value == "required" || value == "complete") return value;
    return std::nullopt;
}

}  // namespace

std::string instance_name(std::string_view full_name) {
    std::string out;
    for (std::size_t i = 0; i < full_name.size(); ++i) {
        const char c = full_name[i];
        if (c == '.') break;
        // Undoes only "\." and "\\". Another backslash, as in "\032" or at the very end, is kept
        // as it stands.
        if (c == '\\' && i + 1 < full_name.size() && (full_name[i + 1] == '.' || full_name[i + 1] == '\\')) {
            out += full_name[++i];
            continue;
        }
        out += c;
    }
    // Matters when the dots of the service type were escaped too: the loop then doesn't stop
    // early, and "x\._torvena-nvr\._tcp\.local\." would keep the type behind "x".
    const std::string suffix = "." + std::string(kServiceType);
    if (out.size() >= suffix.size() && out.compare(out.size() - suffix.size(), suffix.size(), suffix) == 0)
        out.resize(out.size() - suffix.size());
    return out;
}

std::optional<IpAddress> choose_address(const std::vector<IpAddress>& addresses) {
    for (const auto& a : addresses)
        if (a.family == IpAddress::Family::V4 && !is_loopback_v4(a)) return a;
    for (const auto& a : addresses)
        if (a.family == IpAddress::Family::V6 && !is_link_local_v6(a)) return a;
    if (addresses.empty()) return std::nullopt;
    return addresses.front();
}

std::optional<std::string> txt_value(const std::vector<platform::TxtProperty>& txt, std::string_view key) {
    const std::string wanted = lower(key);
    for (const auto& p : txt) {
        if (lower(p.key) != wanted) continue;
        // Returns at the first matching key even if its value is unusable; a later duplicate isn't
        // tried. Empty means present but unusable, nullopt means absent.
        if (!p.value || !is_utf8(*p.value)) return std::string();
        return *p.value;
    }
    return std::nullopt;
}

void FoundRecorders::resolved(const platform::ServiceResolved& service) {
    auto address = choose_address(service.addresses);
    // An entry stored earlier under this name stays as it was.
    if (!address) return;
    by_full_name_[service.full_name] = Discovered{
        instance_name(service.full_name),
        address->text(),
        service.port,
        txt_value(service.txt, "id"),
        txt_value(service.txt, "version"),
        setup_state(txt_value(service.txt, "setup")),
    };
}

void FoundRecorders::removed(const platform::ServiceRemoved& service) { by_full_name_.erase(service.full_name); }

std::vector<Discovered> FoundRecorders::list() const {
    // Walking by full name decides which of two announcements of one
    // recorder is kept; the answer itself goes by key.
    std::map<std::string, Discovered> by_key;
    for (const auto& [full_name, d] : by_full_name_) {
        // An empty id is still an id, so recorders that announce one share a single key.
        std::string key = d.recorder_id ? *d.recorder_id : d.address + ":" + std::to_string(d.port);
        // emplace keeps the entry already there, so the first full name in byte order wins.
        by_key.emplace(std::move(key), d);
    }
    std::vector<Discovered> out;
    out.reserve(by_key.size());
    for (auto& [key, d] : by_key) out.push_back(d);
    return out;
}

}  // namespace discover
