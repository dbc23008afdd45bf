/*
 * Keeps a temporary folder of numbered log files, with one naming rule shared by writing,
 * appending and rotating.
 */
#include "support/log_folder.h"

#include <fstream>

namespace testing_support {

std::filesystem::path LogFolder::path(int copy) const {
    return dir() / (copy == 0 ? name_ : name_ + "." + std::to_string(copy));
}

void LogFolder::write(int copy, const std::string& bytes) const { write_file(path(copy), bytes); }

void LogFolder::append(int copy, const std::string& bytes) const {
    std::ofstream out(path(copy), std::ios::binary | std::ios::app);
    out << bytes;
}

void LogFolder::rotate() const {
    std::filesystem::remove(path(9));
    // Oldest first, so each target is free: .8 becomes .9 before .7 becomes .8. A missing copy is
    // passed over and leaves a gap.
    for (int copy = 8; copy >= 0; --copy)
        if (std::filesystem::exists(path(copy))) std::filesystem::rename(path(copy), path(copy + 1));
    write(0, "");
}

std::string numbered_lines(const std::string& prefix, int count) {
    std::string out;
    for (int i = 1; i <= count; ++i) out += prefix + std::to_string(i) + "\n";
    return out;
}

}  // namespace testing_support
