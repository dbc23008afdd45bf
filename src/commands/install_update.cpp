#include "commands/install_update.h"

#include "update/install_update.h"

namespace commands {

util::Result<Null> install_update(webview::App& app, const UpdateArgs& args) {
    auto done = update::install_update(app.platform(), args.url, args.sha256_url);
    if (!done) return std::move(done).take_error();
    return Null{};
}

}  // namespace commands
