// A recorder's log folder made by a test: the live file and its rotated
// copies, written, grown and rotated the way the recorder does it.
#pragma once

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace testing_support {

class LogFolder {
public:
    explicit LogFolder(std::string name = "torvena.log") : name_(std::move(name)) {}

    const std::filesystem::path& dir() const { return dir_.path(); }
    const std::string& name() const { return name_; }
    // The live file for copy 0, "{name}.{copy}" otherwise.
    std::filesystem::path path(int copy = 0) const;

    void write(int copy, const std::string& bytes) const;
    void append(int copy, const std::string& bytes) const;
    // Moves every file one copy older (dropping .9) and starts an empty live file.
    void rotate() const;

private:
    TempDir dir_;
    std::string name_;
};

// `count` lines "{prefix}{i}\n" for i in 1..count.
std::string numbered_lines(const std::string& prefix, int count);

}  // namespace testing_support
