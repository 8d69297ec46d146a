#include "utils/FastMemcpy.h"

#include <cstdint>
#include <cstring>
#include <emmintrin.h>

namespace {

constexpr size_t kBlock = 128;
// Below this a frame, its source and the frames around it stay in the last-level cache, where
// the library copy's cached stores beat streaming ones, which send every line to memory; from
// here on the copy would evict the working set, and the streaming stores win.
constexpr size_t kStreamingFrom = size_t(3) << 20;

bool aligned16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

} // namespace

void fastMemcpy(void* destination, const void* source, size_t length)
{
    if (length < kStreamingFrom || !aligned16(destination) || !aligned16(source)) {
        memcpy(destination, source, length);
        return;
    }
    const size_t blocks = length / kBlock;
    auto* out = static_cast<__m128i*>(destination);
    const auto* in = static_cast<const __m128i*>(source);
    for (size_t b = 0; b < blocks; ++b, in += 8, out += 8) {
        const char* ahead = reinterpret_cast<const char*>(in);
        // The prefetch hint never faults, even past the end of the source.
        _mm_prefetch(ahead + 128, _MM_HINT_NTA);
        _mm_prefetch(ahead + 160, _MM_HINT_NTA);
        _mm_prefetch(ahead + 192, _MM_HINT_NTA);
        _mm_prefetch(ahead + 224, _MM_HINT_NTA);
        const __m128i r0 = _mm_load_si128(in + 0), r1 = _mm_load_si128(in + 1);
        const __m128i r2 = _mm_load_si128(in + 2), r3 = _mm_load_si128(in + 3);
        const __m128i r4 = _mm_load_si128(in + 4), r5 = _mm_load_si128(in + 5);
        const __m128i r6 = _mm_load_si128(in + 6), r7 = _mm_load_si128(in + 7);
        _mm_stream_si128(out + 0, r0);
        _mm_stream_si128(out + 1, r1);
        _mm_stream_si128(out + 2, r2);
        _mm_stream_si128(out + 3, r3);
        _mm_stream_si128(out + 4, r4);
        _mm_stream_si128(out + 5, r5);
        _mm_stream_si128(out + 6, r6);
        _mm_stream_si128(out + 7, r7);
    }
    // Streaming stores are weakly ordered: fence them before another thread may read the frame.
    if (blocks)
        _mm_sfence();
    memcpy(out, in, length % kBlock);
}
