/*
 * Passes the page's two addresses to the updater and answers null on success, or the updater's
 * error.
 */
#include "commands/install_update.h"

#include "update/install_update.h"

namespace commands {

util::Result<Null> install_update(CommandScope& scope, const UpdateArgs& args) {
    auto done = update::install_update(scope.platform, args.url, args.sha256_url);
    if (!done) return std::move(done).take_error();
    return Null{};
}

}  // namespace commands
