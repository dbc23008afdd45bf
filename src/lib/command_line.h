// What kind of start the command line asks for. Arguments match whole and
// case-sensitively; anything else is ignored.
#pragma once

#include <string>
#include <vector>

namespace lib {

struct StartKind {
    bool elevated = false;    // --uninstall or --service as the first argument
    bool version = false;     // --version or -V anywhere
    bool background = false;  // --background anywhere
};

StartKind read_command_line(const std::vector<std::string>& args);

}  // namespace lib
