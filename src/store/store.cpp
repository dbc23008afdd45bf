/*
 * Opens and saves the recorder list, with the Store's `file` deciding between them: after a failed
 * load it holds the message that save_store then returns.
 */
#include "store/store.h"

namespace store {

Store open_store(const std::filesystem::path& path) {
    Store s;
    auto loaded = load_store(path);
    if (loaded) {
        s.file = path;
        s.recorders = std::move(*loaded);
    } else {
        s.file = loaded.error();
    }
    return s;
}

util::Result<void> save_store(const Store& store) {
    const auto* path = store.path();
    if (path == nullptr) return util::fail(*store.load_error());
    return save_store(*path, store.recorders);
}

}  // namespace store
