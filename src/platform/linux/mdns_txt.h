// A discovered service's TXT record, as avahi hands it over, in the form the
// discovery rules read: one entry per string, "key=value" split at its first
// "=", a string without one a key without a value.
#pragma once

#include <avahi-common/strlst.h>

#include <vector>

#include "platform/mdns.h"

namespace platform {

std::vector<TxtProperty> txt_properties(AvahiStringList* list);

}  // namespace platform
