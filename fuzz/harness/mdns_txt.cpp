// A discovered recorder's TXT record as it comes off the wire: the entries
// avahi reads from it, split into keys and values as discovery reads them,
// then looked up as the recorder list does. Every entry keeps all its bytes.
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>

#include <string>

#include "discover/found_recorders.h"
#include "platform/linux/mdns_txt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AvahiStringList* list = nullptr;
    if (avahi_string_list_parse(data, size, &list) != 0) return 0;
    const auto txt = platform::txt_properties(list);
    std::size_t i = 0;
    for (AvahiStringList* l = list; l != nullptr; l = avahi_string_list_get_next(l), ++i) {
        const std::string entry(reinterpret_cast<const char*>(avahi_string_list_get_text(l)),
                                avahi_string_list_get_size(l));
        if (i >= txt.size() || txt[i].key.find('=') != std::string::npos) __builtin_trap();
        if (txt[i].key + (txt[i].value ? "=" + *txt[i].value : "") != entry) __builtin_trap();
    }
    avahi_string_list_free(list);
    if (i != txt.size()) __builtin_trap();

    platform::ServiceResolved service{"NVR._torvena-nvr._tcp.local.", {platform::IpAddress::v4(10, 0, 0, 1)}, 9997, txt};
    for (const char* key : {"id", "version", "setup"}) (void)discover::txt_value(txt, key);
    discover::FoundRecorders found;
    found.resolved(service);
    if (found.list().size() != 1) __builtin_trap();
    return 0;
}
