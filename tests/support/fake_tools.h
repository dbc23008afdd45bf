// Stand-ins for the tools the manager runs (the journal reader, the approval
// tool, the uninstaller): small shell scripts a test writes into its folder.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// Writes `body` after a "#!/bin/sh" line to `path` and makes it executable.
void write_script(const std::filesystem::path& path, const std::string& body);

// Whether `pid` names a process that still runs (a zombie doesn't).
bool process_alive(int pid);

// Single-quoted for the shell.
std::string shell_quoted(const std::string& text);

}  // namespace testing_support
