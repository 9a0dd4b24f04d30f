#include "platform/pixel_rows.h"

#include "platform/blend.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define KM_X86 1
#endif

namespace km {

namespace {

void blendScalar(Pixel* d, const Pixel* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        d[i] = blendOver(s[i], d[i]);
}

void premultiplyScalar(Pixel* d, const Pixel* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        d[i] = premultiply(s[i]);
}

#ifdef KM_X86

// Both kernels compute, in 16-bit lanes, round(x / 255) for 0 <= x <= 255 x 255 as
// (t + (t >> 8)) >> 8 with t = x + 128, exactly as the one-pixel code does; no lane exceeds
// 16 bits (t + (t >> 8) <= 65407). Source-over then adds the source with unsigned saturation,
// which is the one-pixel code's "sum, then 255 where it passed 255".

// 255 - x per 16-bit lane, then round(v x w / 255) per lane.
inline __m128i mulDiv255(__m128i v, __m128i w) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(v, w), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Each pixel's alpha in all four of its 16-bit lanes (pixels widened to 16 bits).
inline __m128i alphaLanes(__m128i wide) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF);
}

void blendSse2(Pixel* d, const Pixel* s, std::size_t n) {
    const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(sv, zero)) == 0xFFFF)
            continue; // transparent: the destination stays
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i lo = mulDiv255(_mm_unpacklo_epi8(dv, zero),
                                     _mm_sub_epi16(c255, alphaLanes(_mm_unpacklo_epi8(sv, zero))));
        const __m128i hi = mulDiv255(_mm_unpackhi_epi8(dv, zero),
                                     _mm_sub_epi16(c255, alphaLanes(_mm_unpackhi_epi8(sv, zero))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_adds_epu8(_mm_packus_epi16(lo, hi), sv));
    }
    blendScalar(d + i, s + i, n - i);
}

void premultiplySse2(Pixel* d, const Pixel* s, std::size_t n) {
    const __m128i zero = _mm_setzero_si128();
    // The alpha lane is multiplied by 255, which keeps it: round(a x 255 / 255) = a.
    const __m128i keepAlpha = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i slo = _mm_unpacklo_epi8(sv, zero), shi = _mm_unpackhi_epi8(sv, zero);
        const __m128i lo = mulDiv255(slo, _mm_or_si128(alphaLanes(slo), keepAlpha));
        const __m128i hi = mulDiv255(shi, _mm_or_si128(alphaLanes(shi), keepAlpha));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
    premultiplyScalar(d + i, s + i, n - i);
}

#define KM_AVX2 __attribute__((target("avx2")))

KM_AVX2 inline __m256i mulDiv255(__m256i v, __m256i w) {
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(v, w), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Each pixel's alpha byte copied into its four bytes (shuffles stay within 128-bit halves).
KM_AVX2 inline __m256i alphaBytes(__m256i v) {
    const __m256i spread = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15,
                                            3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    return _mm256_shuffle_epi8(v, spread);
}

KM_AVX2 void blendAvx2(Pixel* d, const Pixel* s, std::size_t n) {
    const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi8(-1);
    const __m256i colourBits = _mm256_set1_epi32(0x00FFFFFF);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        if (_mm256_testz_si256(sv, sv))
            continue; // transparent: the destination stays
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_or_si256(sv, colourBits), ones)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sv); // opaque: the source
            continue;
        }
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        const __m256i inv = _mm256_xor_si256(alphaBytes(sv), ones); // 255 - alpha
        const __m256i lo =
            mulDiv255(_mm256_unpacklo_epi8(dv, zero), _mm256_unpacklo_epi8(inv, zero));
        const __m256i hi =
            mulDiv255(_mm256_unpackhi_epi8(dv, zero), _mm256_unpackhi_epi8(inv, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                            _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), sv));
    }
    blendSse2(d + i, s + i, n - i);
}

KM_AVX2 void premultiplyAvx2(Pixel* d, const Pixel* s, std::size_t n) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaByte = _mm256_set1_epi32(int(0xFF000000u)); // multiply alpha by 255
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i w = _mm256_or_si256(alphaBytes(sv), alphaByte);
        const __m256i lo = mulDiv255(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(w, zero));
        const __m256i hi = mulDiv255(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(w, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(lo, hi));
    }
    premultiplySse2(d + i, s + i, n - i);
}

bool hasAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

#endif // KM_X86

using RowFn = void (*)(Pixel*, const Pixel*, std::size_t);

struct Kernels {
    RowFn blend, premultiply;
};

Kernels kernels(RowKernel k) {
    switch (k) {
#ifdef KM_X86
    case RowKernel::Avx2:
        return {blendAvx2, premultiplyAvx2};
    case RowKernel::Sse2:
        return {blendSse2, premultiplySse2};
#endif
    default:
        return {blendScalar, premultiplyScalar};
    }
}

const Kernels& best() {
    static const Kernels k = kernels(rowKernelAvailable(RowKernel::Avx2)   ? RowKernel::Avx2
                                     : rowKernelAvailable(RowKernel::Sse2) ? RowKernel::Sse2
                                                                           : RowKernel::Scalar);
    return k;
}

} // namespace

bool rowKernelAvailable(RowKernel k) {
    switch (k) {
    case RowKernel::Scalar:
        return true;
#ifdef KM_X86
    case RowKernel::Sse2:
        return true; // every x86-64 processor has it
    case RowKernel::Avx2:
        return hasAvx2();
#endif
    default:
        return false;
    }
}

void blendRowOver(Pixel* dst, const Pixel* src, std::size_t n) {
    best().blend(dst, src, n);
}

void premultiplyRow(Pixel* dst, const Pixel* src, std::size_t n) {
    best().premultiply(dst, src, n);
}

void blendRowOver(RowKernel k, Pixel* dst, const Pixel* src, std::size_t n) {
    if (rowKernelAvailable(k))
        kernels(k).blend(dst, src, n);
}

void premultiplyRow(RowKernel k, Pixel* dst, const Pixel* src, std::size_t n) {
    if (rowKernelAvailable(k))
        kernels(k).premultiply(dst, src, n);
}

} // namespace km
