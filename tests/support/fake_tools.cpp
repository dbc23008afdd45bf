/*
 * Writes executable shell scripts, quotes text for use in them, and looks in /proc to see whether
 * a process still runs.
 */
#include "support/fake_tools.h"

#include "support/temp_dir.h"

namespace testing_support {

void write_script(const std::filesystem::path& path, const std::string& body) {
    write_file(path, "#!/bin/sh\n" + body + "\n");
    // Mode 0755.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                           std::filesystem::perms::others_exec);
}

bool process_alive(int pid) {
    const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    // The process name may itself hold spaces or parentheses, so the last ')' ends it: in "12 (a)
    // b) S 1" the state is S, two characters on.
    const auto end_of_name = stat.rfind(')');
    return end_of_name != std::string::npos && end_of_name + 2 < stat.size() && stat[end_of_name + 2] != 'Z';
}

std::string shell_quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        // Closes the quotes, adds an escaped quote and reopens them: don't becomes 'don'\''t'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

}  // namespace testing_support
