#include "commands/table.h"

#include <utility>

#include "commands/discover.h"
#include "commands/install_update.h"

namespace commands {

namespace {

struct Entry {
    std::string_view name;
    Body body;
};

// Every command but app_info, which the dispatcher answers itself.
constexpr Entry kBodies[] = {
    {"", nullptr},
    {"discover", with_args<DiscoverArgs, std::vector<discover::Discovered>, &discover_recorders>},
    {"install_update", with_args<UpdateArgs, Null, &install_update>},
};

}  // namespace

const Body* find_body(std::string_view name) {
    for (const auto& e : kBodies)
        if (e.body != nullptr && e.name == name) return &e.body;
    return nullptr;
}

}  // namespace commands
