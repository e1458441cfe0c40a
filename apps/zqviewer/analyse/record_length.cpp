// The record-length scorer.
#include "record_length.h"

#include <algorithm>
#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

size_t EqualBytes(const unsigned char* a, const unsigned char* b, size_t n) {
    size_t total = 0, i = 0;
#ifdef __SSE2__
    // Sixteen comparisons a step, counted in byte lanes that are summed before they overflow.
    const __m128i zero = _mm_setzero_si128();
    while (n - i >= 16) {
        __m128i lanes = zero;
        const size_t end = i + std::min<size_t>((n - i) / 16, 255) * 16;
        for (; i < end; i += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(x, y));
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        total += size_t(_mm_cvtsi128_si32(sums)) + size_t(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; i < n; ++i)
        total += a[i] == b[i];
    return total;
}

void RecordLengthScorer::Begin(std::vector<unsigned char> sample) {
    bytes = std::move(sample);
    maxLength = std::min(kMaxLength, bytes.size() / 3);
    // The same positions for every length, so that their scores compare.
    window = bytes.size() > maxLength ? bytes.size() - maxLength : 0;
    scores.assign(maxLength + 1, 0.0);
    next = kMinLength;
    counted = 0;
    std::fill(std::begin(counts), std::end(counts), size_t(0));
    baseline = 0;
}

bool RecordLengthScorer::Step(size_t budget) {
    // The bytes' frequencies first, in slices too: a sample of MiBs takes a while to count.
    if (counted < window) {
        const size_t end = counted + std::min(window - counted, std::max<size_t>(budget, 1));
        for (; counted < end; ++counted)
            ++counts[bytes[counted]];
        if (counted == window)
            for (size_t c : counts)
                baseline += double(c) / double(window) * double(c) / double(window);
        return true;
    }
    size_t spent = 0;
    while (next <= maxLength && (spent == 0 || spent + window <= budget)) {
        scores[next] =
            window ? double(EqualBytes(bytes.data(), bytes.data() + next, window)) / double(window)
                   : 0;
        spent += std::max<size_t>(window, 1);
        ++next;
    }
    return next <= maxLength;
}

double RecordLengthScorer::Progress() const {
    if (maxLength < kMinLength) return 1;
    return double(std::min(next, maxLength + 1) - kMinLength) / double(maxLength + 1 - kMinLength);
}

std::vector<RecordScore> RecordLengthScorer::Best(size_t count) const {
    std::vector<RecordScore> picks;
    const size_t scored = std::min(next, maxLength + 1);
    // A multiple of a guess lines up because the guess does: it is no news.
    auto taken = [&](size_t length) {
        for (const RecordScore& p : picks)
            if (length % p.length == 0) return true;
        return false;
    };
    while (picks.size() < count) {
        double best = -1;
        for (size_t l = kMinLength; l < scored; ++l)
            if (!taken(l)) best = std::max(best, scores[l] - baseline);
        if (best < -0.5) break;
        // The shortest length nearly as good as the best: a record, not a run of records.
        const double enough = best > 0 ? best * 0.85 : best;
        for (size_t l = kMinLength; l < scored; ++l) {
            if (!taken(l) && scores[l] - baseline >= enough) {
                picks.push_back({l, scores[l]});
                break;
            }
        }
    }
    return picks;
}

std::vector<RecordScore> GuessRecordLengths(const unsigned char* bytes, size_t length,
                                            size_t count) {
    RecordLengthScorer s;
    s.Begin(std::vector<unsigned char>(bytes, bytes + length));
    while (s.Step(size_t(1) << 30)) {
    }
    return s.Best(count);
}
