// The recorder-list side of the application state.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "store/keychain.h"
#include "store/list_file.h"
#include "store/session.h"
#include "util/result.h"

namespace store {

struct Store {
    // The path of recorders.json, or the sentence met while loading it: then
    // every command that needs the list answers that sentence, and the file
    // is never overwritten.
    std::variant<std::filesystem::path, std::string> file;
    std::vector<Saved> recorders;
    // Where remote recorders' sessions are kept between runs.
    std::shared_ptr<Keychain> keychain = system_keychain();
    // What is known of each recorder's session without asking the keychain
    // again: a session, or none (a miss is kept too).
    std::map<std::string, std::optional<Session>> sessions;

    const std::filesystem::path* path() const { return std::get_if<std::filesystem::path>(&file); }
    const std::string* load_error() const { return std::get_if<std::string>(&file); }
};

// Loads recorders.json at `path` into a new Store; never fails: a failure is
// kept in `file`.
Store open_store(const std::filesystem::path& path);

// Rewrites the file from the Store's list. The caller holds the Store's lock
// and has checked that `file` holds a path.
util::Result<void> save_store(const Store& store);

}  // namespace store
