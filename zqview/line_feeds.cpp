// Line feeds found 64 bytes at a time as a bit mask, with AVX2 where the processor has it;
// elsewhere with the C library's search, which picks the best the processor offers itself.
#include "line_feeds.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZQ_LINE_FEEDS_AVX2 1
#endif

namespace {

UINT FindWithSearch(const BYTE* block, UINT length, WORD* offsets) {
    UINT found = 0;
    const BYTE* at = block;
    const BYTE* end = block + length;
    while (at < end) {
        const void* lf = std::memchr(at, '\n', size_t(end - at));
        if (!lf) break;
        const UINT offset = UINT(static_cast<const BYTE*>(lf) - block);
        offsets[found++] = WORD(offset);
        at = block + offset + 1;
    }
    return found;
}

#if defined(ZQ_LINE_FEEDS_AVX2)
__attribute__((target("avx2"))) UINT FindWithAvx2(const BYTE* block, UINT length,
                                                  WORD* offsets) {
    const __m256i lf = _mm256_set1_epi8('\n');
    UINT found = 0;
    for (UINT chunk = 0; chunk < length; chunk += 64) {
        const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + chunk));
        const __m256i hi =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + chunk + 32));
        uint64_t mask = uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, lf)))) |
                        uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, lf)))) << 32;
        if (length - chunk < 64) mask &= (uint64_t(1) << (length - chunk)) - 1;
        while (mask) {
            offsets[found++] = WORD(chunk + UINT(__builtin_ctzll(mask)));
            mask &= mask - 1;
        }
    }
    return found;
}
#endif

using Finder = UINT (*)(const BYTE*, UINT, WORD*);

Finder Choose() {
#if defined(ZQ_LINE_FEEDS_AVX2)
    if (__builtin_cpu_supports("avx2")) return FindWithAvx2;
#endif
    return FindWithSearch;
}

} // namespace

UINT FindLineFeeds(const BYTE* block, UINT length, WORD* offsets) {
    static const Finder find = Choose();
    return find(block, length, offsets);
}
