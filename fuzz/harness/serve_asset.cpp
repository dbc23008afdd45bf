// Paths the pages ask the private scheme for, against a small console.
#include <brotli/encode.h>

#include <string>
#include <vector>

#include "context/serve_asset.h"

namespace {

std::string packed(const std::string& bytes) {
    std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
    // Holds the buffer's capacity going in and the compressed length coming out, which is what
    // `out` is then cut to.
    std::size_t size = out.size();
    BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                          reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                          reinterpret_cast<std::uint8_t*>(out.data()));
    out.resize(size);
    return out;
}

// A console of three compressed pages. `entries` holds raw pointers into the strings of `bodies`,
// so `bodies` must stay unchanged for as long as the entries are used.
struct Console {
    std::vector<std::string> paths = {"/assets/index.js", "/docs/index.html", "/index.html"};
    std::vector<std::string> bodies;
    std::vector<context::AssetEntry> entries;
    context::AppContext ctx;
    Console() {
        // All bodies are stored before any address is taken: a growing vector moves its strings,
        // and a short string keeps its bytes inside itself, so earlier pointers would dangle.
        for (const auto& path : paths) bodies.push_back(packed("content of " + path));
        for (std::size_t i = 0; i < paths.size(); ++i)
            entries.push_back({paths[i], reinterpret_cast<const unsigned char*>(bodies[i].data()), bodies[i].size()});
        static context::AssetTable table;
        table = context::AssetTable{entries, {}, {}};
        ctx = context::build_app_context(table);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first run and shared by the later ones.
    static Console console;
    auto answer = context::serve_asset(console.ctx, {reinterpret_cast<const char*>(data), size});
    if (!answer || answer->body.empty()) __builtin_trap();  // every path answers some page
    return 0;
}
