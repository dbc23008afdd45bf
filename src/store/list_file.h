// recorders.json: the saved remote recorders, read once at start and
// replaced whole after every change.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/json.h"
#include "util/result.h"

namespace store {

// One saved recorder. The field order is the key order of the file.
struct Saved {
    std::string id;
    std::string name;
    std::string address;
    std::uint16_t port = 0;
    // Null only for an entry that was read without one; written back as null.
    std::optional<std::string> recorder_id;
    std::string fingerprint;

    static constexpr std::string_view json_name = "Saved";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("id", self.id);
        v("name", self.name);
        v("address", self.address);
        v("port", self.port);
        v("recorder_id", self.recorder_id);
        v("fingerprint", self.fingerprint);
    }
    bool operator==(const Saved&) const = default;
};

// The whole file.
struct FileFormat {
    std::vector<Saved> recorders;

    static constexpr std::string_view json_name = "FileFormat";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("recorders", self.recorders, json::kDefaulted);
    }
};

// The saved list, or the sentence that says why the file can't be used.
// A missing file is an empty list; nothing is created.
util::Result<std::vector<Saved>> load_store(const std::filesystem::path& path);

// Replaces the file at `path` with `recorders`, through recorders.tmp beside it.
util::Result<void> save_store(const std::filesystem::path& path, const std::vector<Saved>& recorders);

// The exact bytes the file holds for `recorders`.
std::string render_store(const std::vector<Saved>& recorders);

}  // namespace store
