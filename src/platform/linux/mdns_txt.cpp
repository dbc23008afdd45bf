#include "platform/linux/mdns_txt.h"

#include <string>

namespace platform {

std::vector<TxtProperty> txt_properties(AvahiStringList* list) {
    std::vector<TxtProperty> out;
    for (AvahiStringList* l = list; l != nullptr; l = avahi_string_list_get_next(l)) {
        std::string entry(reinterpret_cast<const char*>(avahi_string_list_get_text(l)), avahi_string_list_get_size(l));
        auto eq = entry.find('=');
        if (eq == std::string::npos)
            out.push_back({entry, std::nullopt});
        else
            out.push_back({entry.substr(0, eq), entry.substr(eq + 1)});
    }
    // In the record's own order, which decides which of two equal keys counts.
    return out;
}

}  // namespace platform
