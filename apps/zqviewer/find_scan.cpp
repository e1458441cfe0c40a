// Candidates of a search: both ends of the pattern compared 32 places at a time with AVX2
// (chosen when the program runs), else one place at a time. A letter matches either case by
// setting the bit that tells the two apart, which only the other case of that letter shares.
#include "find_scan.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZQ_FIND_AVX2 1
#endif

namespace {

inline bool Matches(uint8_t byte, uint8_t want, bool fold) {
    return (fold ? uint8_t(byte | 0x20) : byte) == want;
}

size_t Scalar(const uint8_t* data, size_t n, size_t from, const FIND_ENDS& e) {
    for (size_t i = from; i + e.span < n; ++i)
        if (Matches(data[i], e.first, e.foldFirst) && Matches(data[i + e.span], e.last, e.foldLast))
            return i;
    return SIZE_MAX;
}

#if defined(ZQ_FIND_AVX2)
__attribute__((target("avx2"))) size_t Avx2(const uint8_t* data, size_t n, size_t from,
                                            const FIND_ENDS& e) {
    const __m256i first = _mm256_set1_epi8(char(e.first)), last = _mm256_set1_epi8(char(e.last));
    const __m256i foldFirst = _mm256_set1_epi8(e.foldFirst ? 0x20 : 0);
    const __m256i foldLast = _mm256_set1_epi8(e.foldLast ? 0x20 : 0);
    size_t i = from;
    // Places i .. i + 31, their last bytes at i + span .. i + span + 31.
    for (; i + e.span + 32 <= n; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + e.span));
        const __m256i hit =
            _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(a, foldFirst), first),
                             _mm256_cmpeq_epi8(_mm256_or_si256(b, foldLast), last));
        const uint32_t mask = uint32_t(_mm256_movemask_epi8(hit));
        if (mask) return i + size_t(__builtin_ctz(mask));
    }
    return Scalar(data, n, i, e);
}

bool HaveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

} // namespace

size_t NextCandidate(const uint8_t* data, size_t n, size_t from, const FIND_ENDS& ends) {
#if defined(ZQ_FIND_AVX2)
    if (HaveAvx2()) return Avx2(data, n, from, ends);
#endif
    return Scalar(data, n, from, ends);
}
