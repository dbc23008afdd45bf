/*
 * Hands the requested seconds to the blocking browse and returns its result or error unchanged.
 */
#include "commands/discover.h"

#include "discover/browse.h"

namespace commands {

util::Result<std::vector<discover::Discovered>> discover_recorders(CommandScope&, const DiscoverArgs& args) {
    return discover::browse_recorders(args.seconds);
}

}  // namespace commands
