// The process entry: decides the kind of start and never returns.
#pragma once

namespace lib {

[[noreturn]] void run(int argc, char** argv);

}  // namespace lib
