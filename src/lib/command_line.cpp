/*
 * Reduces the argument list to three independent flags by exact string comparison; an argument's
 * position matters only for the elevated kind.
 */
#include "lib/command_line.h"

#include <algorithm>

namespace lib {

StartKind read_command_line(const std::vector<std::string>& args) {
    StartKind kind;
    kind.elevated = !args.empty() && (args.front() == "--uninstall" || args.front() == "--service");
    kind.version = std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--version" || a == "-V"; });
    kind.background = std::find(args.begin(), args.end(), "--background") != args.end();
    return kind;
}

}  // namespace lib
