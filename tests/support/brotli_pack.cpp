/*
 * Compresses in one call at quality 5 into a buffer sized for the worst case, then cuts it to the
 * length the encoder reports.
 */
#include "support/brotli_pack.h"

#include <brotli/encode.h>

namespace testing_support {

std::string brotli_pack(const std::string& bytes) {
    std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size()) + 16;
    std::string out(size, '\0');
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                          reinterpret_cast<const uint8_t*>(bytes.data()), &size, reinterpret_cast<uint8_t*>(out.data()));
    out.resize(size);
    return out;
}

}  // namespace testing_support
