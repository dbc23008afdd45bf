// A file in memory-backed storage that each run of a harness rewrites, for
// the readers that take a path rather than bytes.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzzing {

// A private folder for this process, made once and removed at exit.
inline const std::filesystem::path& scratch_dir() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/fuzz-XXXXXX");
        const char* made = ::mkdtemp(pattern.data());
        if (!made) std::abort();
        std::filesystem::path path(made);
        static struct Remover {
            std::filesystem::path p;
            ~Remover() {
                std::error_code ignored;
                std::filesystem::remove_all(p, ignored);
            }
        } remover{path};
        return path;
    }();
    return dir;
}

inline void write_scratch(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void append_scratch(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzzing
