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
// The offsets of the set bits of two 32-byte comparisons, `base` the offset of the first byte.
__attribute__((target("avx2"))) inline UINT Emit(__m256i lo, __m256i hi, UINT base, uint64_t keep,
                                                 WORD* out) {
    uint64_t mask = (uint64_t(uint32_t(_mm256_movemask_epi8(lo))) |
                     uint64_t(uint32_t(_mm256_movemask_epi8(hi))) << 32) &
                    keep;
    UINT n = 0;
    while (mask) {
        out[n++] = WORD(base + UINT(__builtin_ctzll(mask)));
        mask &= mask - 1;
    }
    return n;
}

__attribute__((target("avx2"))) UINT FindWithAvx2(const BYTE* block, UINT length, WORD* offsets) {
    const __m256i lf = _mm256_set1_epi8('\n');
    const auto compare = [&](UINT at) __attribute__((target("avx2"))) {
        return _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + at)),
                                 lf);
    };
    UINT found = 0, chunk = 0;
    // 128 bytes a turn, passed over at once when they hold no line feed (long lines).
    for (; chunk + 128 <= length; chunk += 128) {
        const __m256i a = compare(chunk), b = compare(chunk + 32), c = compare(chunk + 64),
                      d = compare(chunk + 96);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d));
        if (_mm256_testz_si256(any, any)) continue;
        found += Emit(a, b, chunk, ~uint64_t(0), offsets + found);
        found += Emit(c, d, chunk + 64, ~uint64_t(0), offsets + found);
    }
    for (; chunk < length; chunk += 64) {
        const uint64_t keep =
            length - chunk < 64 ? (uint64_t(1) << (length - chunk)) - 1 : ~uint64_t(0);
        found += Emit(compare(chunk), compare(chunk + 32), chunk, keep, offsets + found);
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
