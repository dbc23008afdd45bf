// The C library's byte-by-byte copy and fill loops, replaced in the
// WebAssembly build by the engine's own bulk memory instructions: smaller,
// and as fast for the large copies the event answers make.
#if defined(__wasm__) && defined(__wasm_bulk_memory__)
#include <cstddef>

extern "C" {

__attribute__((used)) void* memcpy(void* to, const void* from, std::size_t n) {
    return __builtin_memcpy(to, from, n);
}

__attribute__((used)) void* memmove(void* to, const void* from, std::size_t n) {
    return __builtin_memmove(to, from, n);
}

__attribute__((used)) void* memset(void* to, int byte, std::size_t n) {
    return __builtin_memset(to, byte, n);
}
}
#endif
