// Services heard on the network, as the discovery list takes them in.
#include <fuzzer/FuzzedDataProvider.h>

#include "discover/found_recorders.h"

// Each pass draws a name first and then either removes or resolves it, so one name can arrive,
// change and vanish in any order, including a removal before any arrival. With input left, the
// name draw takes at least one byte, so the loop ends.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    discover::FoundRecorders found;
    while (input.remaining_bytes() > 0) {
        const std::string full_name = input.ConsumeRandomLengthString(64);
        if (input.ConsumeBool()) {
            found.removed({std::string(discover::kServiceType), full_name});
            continue;
        }
        platform::ServiceResolved service;
        service.full_name = full_name;
        service.port = input.ConsumeIntegral<std::uint16_t>();
        for (int n = input.ConsumeIntegralInRange(0, 3); n > 0; --n) {
            platform::IpAddress address;
            address.family = input.ConsumeBool() ? platform::IpAddress::Family::V6 : platform::IpAddress::Family::V4;
            // The whole array is filled whichever family was drawn, so an IPv4 address also
            // carries arbitrary bytes in any part that family doesn't use.
            for (auto& byte : address.bytes) byte = input.ConsumeIntegral<std::uint8_t>();
            service.addresses.push_back(address);
        }
        for (int n = input.ConsumeIntegralInRange(0, 4); n > 0; --n) {
            // Starts with no value, which differs from an empty one: a TXT entry `key` has none,
            // while `key=` has a value of length zero.
            platform::TxtProperty property{input.ConsumeRandomLengthString(16), std::nullopt};
            if (input.ConsumeBool()) property.value = input.ConsumeRandomLengthString(64);
            service.txt.push_back(std::move(property));
        }
        found.resolved(service);
        (void)discover::instance_name(full_name);
    }
    (void)found.list();
    return 0;
}
