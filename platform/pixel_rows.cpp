/*
 * Row operations on 32-bit pixels (B, G, R, A in bytes 0 to 3) are written three times: one pixel
 * at a time, with SSE2 on x86-64, and with AVX2 in functions compiled for that set alone. Each
 * wide kernel runs whole groups of 8 or 4 pixels and hands the leftover tail to the next narrower
 * kernel, ending in the scalar loop, so any n is covered. Kernels gathers one set of function
 * pointers; best() fills it once from what the processor offers, and the public functions call
 * through it. The RowKernel overloads run a chosen set, or nothing when it is unavailable.
 * Bilinear sampling runs as a horizontal stage into exact 16-bit lanes, then a vertical stage that
 * rounds back to bytes.
 */
#include "platform/pixel_rows.h"

#include "platform/blend.h"

#if defined(__x86_64__)
#include <immintrin.h>
// Defined only on x86-64: elsewhere just the scalar kernels are compiled, and rowKernelAvailable()
// reports false for Sse2 and Avx2.
#define KM_X86 1
#endif

namespace km {

namespace {

// The reference every wider blend must match, and the handler of their tails; blendOver takes the
// source first.
void blendScalar(Pixel* d, const Pixel* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        d[i] = blendOver(s[i], d[i]);
}

// Reads s[i] before writing d[i] at the same index, so d may equal s.
void premultiplyScalar(Pixel* d, const Pixel* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        d[i] = premultiply(s[i]);
}

// B and R travel in the 16-bit lanes of one word, G and A in another: each lane's sum is at
// most 255 x 256 + 128 = 65408, so no lane carries into the next.
inline Pixel mixPixel(Pixel p0, Pixel p1, std::uint32_t f) {
    // f is the second pixel's weight in 1/256, so f = 0 yields p0 unchanged. For one channel, p0 =
    // 200, p1 = 100, f = 64 gives (200 x 192 + 100 x 64 + 128) >> 8 = 44928 >> 8 = 175.
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = ((p0 & 0xFF00FF) * g + (p1 & 0xFF00FF) * f + 0x800080) >> 8;
    // Not shifted back: the rounded G and A land in bits 8 to 15 and 24 to 31, their own places in
    // a pixel, so masking alone puts them there.
    const std::uint32_t ag = ((p0 >> 8) & 0xFF00FF) * g + ((p1 >> 8) & 0xFF00FF) * f + 0x800080;
    return (rb & 0xFF00FF) | (ag & 0xFF00FF00);
}

// The unrounded sum per channel (at most 255 x 256 = 65280, which fits 16 bits), left for
// verticalScalar() to round.
inline void mixWidePixel(std::uint16_t* top, Pixel p0, Pixel p1, std::uint32_t f) {
    for (int c = 0; c < 4; ++c)
        top[c] = std::uint16_t(((p0 >> (8 * c)) & 0xFF) * (256 - f) + ((p1 >> (8 * c)) & 0xFF) * f);
}

void mixScalar(Pixel* out, const Pixel* row, const ColumnTap* t, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        out[i] = mixPixel(row[t[i].i0], row[t[i].i1], t[i].f);
}

void mixWideScalar(std::uint16_t* top, const Pixel* row, const ColumnTap* t, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        mixWidePixel(top + 4 * i, row[t[i].i0], row[t[i].i1], t[i].f);
}

// Only the first of each column's four weight copies is used; row[i + 1] is read, so the row needs
// n + 1 pixels.
void mixAdjacentScalar(Pixel* out, const Pixel* row, const std::uint16_t* f4, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        out[i] = mixPixel(row[i], row[i + 1], f4[4 * i]);
}

void mixWideAdjacentScalar(std::uint16_t* top, const Pixel* row, const std::uint16_t* f4,
                           std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        mixWidePixel(top + 4 * i, row[i], row[i + 1], f4[4 * i]);
}

void verticalScalar(Pixel* out, const std::uint16_t* up, const std::uint16_t* lo, std::uint32_t fy,
                    std::size_t n) {
    // Dividing by 2^16 undoes both 1/256 weights at once. With up = lo = 51200 (200 x 256), 51200
    // x 256 + 32768 shifted right by 16 gives 200; the largest sum, 65280 x 256, is below 2^24.
    const std::uint32_t gy = 256 - fy;
    for (std::size_t i = 0; i < n; ++i) {
        Pixel p = 0;
        for (int c = 0; c < 4; ++c) {
            const std::size_t k = 4 * i + std::size_t(c);
            p |= Pixel((up[k] * gy + lo[k] * fy + 0x8000) >> 16) << (8 * c);
        }
        out[i] = p;
    }
}

#ifdef KM_X86

// Both kernels compute, in 16-bit lanes, round(x / 255) for 0 <= x <= 255 x 255 as
// (t + (t >> 8)) >> 8 with t = x + 128, exactly as the one-pixel code does; no lane exceeds
// 16 bits (t + (t >> 8) <= 65407). Source-over then adds the source with unsigned saturation,
// which is the one-pixel code's "sum, then 255 where it passed 255".

// 255 - x per 16-bit lane, then round(v x w / 255) per lane.
inline __m128i mulDiv255(__m128i v, __m128i w) {
    // mullo keeps the low 16 bits, which hold the whole product since v x w is at most 65025. For
    // v = 200, w = 128: t = 25728, t + (t >> 8) = 25828, and >> 8 gives 100 = round(25600 / 255).
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(v, w), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Each pixel's alpha in all four of its 16-bit lanes (pixels widened to 16 bits).
inline __m128i alphaLanes(__m128i wide) {
    // A widened pixel fills four 16-bit lanes of one 64-bit half, with alpha in the fourth; 0xFF
    // picks that lane for all four, in each half.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF);
}

void blendSse2(Pixel* d, const Pixel* s, std::size_t n) {
    const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        // A group of four pixels whose bytes are all zero leaves the destination as it is, so it
        // is neither loaded nor stored.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(sv, zero)) == 0xFFFF)
            continue; // transparent: the destination stays
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        // The unpacks widen pixels 0 and 1 (lo) and 2 and 3 (hi) to 16 bits; 255 - alpha is taken
        // per lane of the matching source pixels.
        const __m128i lo = mulDiv255(_mm_unpacklo_epi8(dv, zero),
                                     _mm_sub_epi16(c255, alphaLanes(_mm_unpacklo_epi8(sv, zero))));
        const __m128i hi = mulDiv255(_mm_unpackhi_epi8(dv, zero),
                                     _mm_sub_epi16(c255, alphaLanes(_mm_unpackhi_epi8(sv, zero))));
        // packus narrows the scaled destination back to bytes, in order, and adds_epu8 adds the
        // source with saturation at 255.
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
        // alphaLanes() already has a in the alpha lane, and OR with 255 turns it into 255, since a
        // is at most 255.
        const __m128i lo = mulDiv255(slo, _mm_or_si128(alphaLanes(slo), keepAlpha));
        const __m128i hi = mulDiv255(shi, _mm_or_si128(alphaLanes(shi), keepAlpha));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
    premultiplyScalar(d + i, s + i, n - i);
}

// The taps of four pixels, gathered, and their weights in the lanes of each pixel.
struct FourTaps {
    // p0 and p1 are the four gathered left and right taps; fLo and gLo weight pixels 0 and 1 as
    // laid out by unpacklo, fHi and gHi pixels 2 and 3 as laid out by unpackhi.
    __m128i p0, p1, fLo, fHi, gLo, gHi;
};

inline FourTaps gather4(const Pixel* row, const ColumnTap* t) {
    FourTaps q;
    q.p0 =
        _mm_setr_epi32(int(row[t[0].i0]), int(row[t[1].i0]), int(row[t[2].i0]), int(row[t[3].i0]));
    q.p1 =
        _mm_setr_epi32(int(row[t[0].i1]), int(row[t[1].i1]), int(row[t[2].i1]), int(row[t[3].i1]));
    const __m128i f32 = _mm_setr_epi32(int(t[0].f), int(t[1].f), int(t[2].f), int(t[3].f));
    // packs saturates at 32767, so a weight from 0 to 256 passes unchanged.
    const __m128i f16 = _mm_packs_epi32(f32, f32);   // f0 f1 f2 f3 f0 f1 f2 f3
    const __m128i f2 = _mm_unpacklo_epi16(f16, f16); // f0 f0 f1 f1 f2 f2 f3 f3
    q.fLo = _mm_unpacklo_epi32(f2, f2);              // f0 x4, f1 x4
    q.fHi = _mm_unpackhi_epi32(f2, f2);              // f2 x4, f3 x4
    const __m128i c256 = _mm_set1_epi16(256);
    q.gLo = _mm_sub_epi16(c256, q.fLo);
    q.gHi = _mm_sub_epi16(c256, q.fHi);
    return q;
}

// p0 (256 - f) + p1 f per 16-bit lane: at most 255 x 256, exact in an unsigned lane.
inline __m128i wideLo(const FourTaps& q) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(q.p0, zero), q.gLo),
                         _mm_mullo_epi16(_mm_unpacklo_epi8(q.p1, zero), q.fLo));
}
inline __m128i wideHi(const FourTaps& q) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(q.p0, zero), q.gHi),
                         _mm_mullo_epi16(_mm_unpackhi_epi8(q.p1, zero), q.fHi));
}

// Taps may point anywhere in the row, so the pixels are gathered one by one; each store writes 8
// lanes, two pixels' channels.
void mixWideSse2(std::uint16_t* top, const Pixel* row, const ColumnTap* t, std::size_t n) {
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const FourTaps q = gather4(row, t + i);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(top + 4 * i), wideLo(q));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(top + 4 * i + 8), wideHi(q));
    }
    mixWideScalar(top + 4 * i, row, t + i, n - i);
}

// (u gy + l fy + 2^15) >> 16 for eight 16-bit lanes: the products are below 2^24, so they are
// formed in 32-bit lanes from the low and high halves of the 16 x 16-bit products.
inline __m128i vertical8(__m128i u, __m128i l, __m128i gy, __m128i fy) {
    // mullo and mulhi_epu16 give the low and high halves of each unsigned 16 x 16-bit product;
    // interleaving them rebuilds the full 32-bit products, lanes 0 to 3 in a and 4 to 7 in b.
    const __m128i ul = _mm_mullo_epi16(u, gy), uh = _mm_mulhi_epu16(u, gy);
    const __m128i ll = _mm_mullo_epi16(l, fy), lh = _mm_mulhi_epu16(l, fy);
    const __m128i half = _mm_set1_epi32(0x8000);
    const __m128i a = _mm_srli_epi32(
        _mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(ul, uh), _mm_unpacklo_epi16(ll, lh)), half),
        16);
    const __m128i b = _mm_srli_epi32(
        _mm_add_epi32(_mm_add_epi32(_mm_unpackhi_epi16(ul, uh), _mm_unpackhi_epi16(ll, lh)), half),
        16);
    // packs is signed, but every result fits in 255, so nothing saturates and lanes stay in order.
    return _mm_packs_epi32(a, b); // each at most 255
}

void verticalSse2(Pixel* out, const std::uint16_t* up, const std::uint16_t* lo, std::uint32_t fy,
                  std::size_t n) {
    // mulhi_epu16 reads the weights as unsigned, so a weight of 256 in a 16-bit lane is taken
    // correctly.
    const __m128i f = _mm_set1_epi16(short(fy)), g = _mm_set1_epi16(short(256 - fy));
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        auto at = [](const std::uint16_t* p) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        };
        // a covers the lanes of pixels i and i + 1, b those of i + 2 and i + 3; packus of the two
        // gives four pixels in order.
        const __m128i a = vertical8(at(up + 4 * i), at(lo + 4 * i), g, f);
        const __m128i b = vertical8(at(up + 4 * i + 8), at(lo + 4 * i + 8), g, f);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
    }
    verticalScalar(out + i, up + 4 * i, lo + 4 * i, fy, n - i);
}

// Four pixels from their first-stage lanes: (top + 128) >> 8, below 2^16 in every lane.
inline void storeRounded(Pixel* out, __m128i lo, __m128i hi) {
    // Adding 128 and shifting by 8 is mixPixel()'s rounding per lane; the sum stays below 2^16 and
    // the result below 256, so packus changes nothing.
    const __m128i half = _mm_set1_epi16(128);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_packus_epi16(_mm_srli_epi16(_mm_add_epi16(lo, half), 8),
                                      _mm_srli_epi16(_mm_add_epi16(hi, half), 8)));
}

// The same gather and first stage as mixWideSse2(), rounded at once to pixels, not kept wide.
void mixSse2(Pixel* out, const Pixel* row, const ColumnTap* t, std::size_t n) {
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const FourTaps q = gather4(row, t + i);
        storeRounded(out + i, wideLo(q), wideHi(q));
    }
    mixScalar(out + i, row, t + i, n - i);
}

// p0 (256 - f) + p1 f = p0 x 256 + (p1 - p0) f, formed modulo 2^16 per lane: the result is at
// most 255 x 256, so the product's wrap-around cancels.
inline __m128i adjacentTop(__m128i p0, __m128i p1, __m128i f) {
    // p1 - p0 may be negative, but modular lanes cancel it. For p0 = 200, p1 = 100, f = 64: 51200
    // + (-6400 mod 65536 = 59136) = 110336, which is 44800 mod 65536 = 200 x 192 + 100 x 64.
    return _mm_add_epi16(_mm_slli_epi16(p0, 8), _mm_mullo_epi16(_mm_sub_epi16(p1, p0), f));
}

// Four columns: the pixels i .. i + 3 and i + 1 .. i + 4 loaded whole, widened to 16 bits.
struct FourAdjacent {
    __m128i lo, hi; // first stage of columns i, i + 1 and of i + 2, i + 3
};

// The second load starts one pixel later, so b holds each column's right neighbour; the last group
// reads row[4]. f4's four copies per column line up with the four lanes of each widened pixel.
inline FourAdjacent adjacent4(const Pixel* row, const std::uint16_t* f4) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 1));
    const __m128i* f = reinterpret_cast<const __m128i*>(f4);
    return {adjacentTop(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_loadu_si128(f)),
            adjacentTop(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero),
                        _mm_loadu_si128(f + 1))};
}

void mixAdjacentSse2(Pixel* out, const Pixel* row, const std::uint16_t* f4, std::size_t n) {
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const FourAdjacent q = adjacent4(row + i, f4 + 4 * i);
        storeRounded(out + i, q.lo, q.hi);
    }
    // The tail gets row + i and f4 + 4 i, so the scalar code indexes from its own start.
    mixAdjacentScalar(out + i, row + i, f4 + 4 * i, n - i);
}

void mixWideAdjacentSse2(std::uint16_t* top, const Pixel* row, const std::uint16_t* f4,
                         std::size_t n) {
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const FourAdjacent q = adjacent4(row + i, f4 + 4 * i);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(top + 4 * i), q.lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(top + 4 * i + 8), q.hi);
    }
    mixWideAdjacentScalar(top + 4 * i, row + i, f4 + 4 * i, n - i);
}

// The target attribute lets these functions use AVX2 without building the file for it; they are
// reached only through the Avx2 row of kernels(), which rowKernelAvailable() and best() guard with
// hasAvx2().
#define KM_AVX2 __attribute__((target("avx2")))

KM_AVX2 inline __m256i mulDiv255(__m256i v, __m256i w) {
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(v, w), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Each pixel's alpha byte copied into its four bytes (shuffles stay within 128-bit halves).
KM_AVX2 inline __m256i alphaBytes(__m256i v) {
    // shuffle_epi8 indexes within each 128-bit half, so 3, 7, 11, 15 in both halves pick each
    // pixel's own alpha byte.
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
        // testz of a value with itself is true only when all 32 bytes are zero: eight transparent
        // pixels.
        if (_mm256_testz_si256(sv, sv))
            continue; // transparent: the destination stays
        // OR with 0x00FFFFFF turns the colour bytes to 0xFF, so every byte equals 0xFF only when
        // all eight alphas are 255; then 255 - alpha is 0 and the blend yields the source.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_or_si256(sv, colourBits), ones)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sv); // opaque: the source
            continue;
        }
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        // XOR with all ones gives 255 - alpha per byte; because alphaBytes() already spread it,
        // the unpacks below need no alphaLanes().
        const __m256i inv = _mm256_xor_si256(alphaBytes(sv), ones); // 255 - alpha
        const __m256i lo =
            mulDiv255(_mm256_unpacklo_epi8(dv, zero), _mm256_unpacklo_epi8(inv, zero));
        const __m256i hi =
            mulDiv255(_mm256_unpackhi_epi8(dv, zero), _mm256_unpackhi_epi8(inv, zero));
        // Unpacking and packing both work within 128-bit halves, so the pixels come back in their
        // places.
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
        // Features are mostly transparent surroundings and opaque insides, which the rule
        // leaves as 0 and as they are.
        if (_mm256_testz_si256(sv, alphaByte)) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), zero);
            continue;
        }
        // All eight alphas are 255 when each 32-bit lane, masked to its alpha byte, equals the
        // mask.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(sv, alphaByte), alphaByte)) ==
            -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sv);
            continue;
        }
        // OR sets the alpha byte of each weight to 255, which keeps alpha as keepAlpha does in
        // premultiplySse2().
        const __m256i w = _mm256_or_si256(alphaBytes(sv), alphaByte);
        const __m256i lo = mulDiv255(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(w, zero));
        const __m256i hi = mulDiv255(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(w, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(lo, hi));
    }
    premultiplySse2(d + i, s + i, n - i);
}

// Four columns in natural order, 16 lanes: p0 x 256 + (p1 - p0) f as in adjacentTop().
KM_AVX2 inline __m256i adjacentTop4(const Pixel* row, const std::uint16_t* f4) {
    // cvtepu8_epi16 widens the 16 bytes in order across both halves, unlike unpack, so no
    // reordering is needed; f holds the 16 weights of four columns.
    const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)));
    const __m256i b =
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 1)));
    const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(f4));
    return _mm256_add_epi16(_mm256_slli_epi16(a, 8), _mm256_mullo_epi16(_mm256_sub_epi16(b, a), f));
}

KM_AVX2 void mixAdjacentAvx2(Pixel* out, const Pixel* row, const std::uint16_t* f4, std::size_t n) {
    const __m256i half = _mm256_set1_epi16(128);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        // a covers columns i to i + 3 and b columns i + 4 to i + 7, so row[i + 8] is read.
        const __m256i a =
            _mm256_srli_epi16(_mm256_add_epi16(adjacentTop4(row + i, f4 + 4 * i), half), 8);
        const __m256i b = _mm256_srli_epi16(
            _mm256_add_epi16(adjacentTop4(row + i + 4, f4 + 4 * i + 16), half), 8);
        // The pack works within 128-bit halves (columns 0 1 4 5 | 2 3 6 7): put them in order.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8));
    }
    mixAdjacentSse2(out + i, row + i, f4 + 4 * i, n - i);
}

KM_AVX2 void mixWideAdjacentAvx2(std::uint16_t* top, const Pixel* row, const std::uint16_t* f4,
                                 std::size_t n) {
    std::size_t i = 0;
    // Four columns make exactly 16 lanes, stored unpacked, so no reordering is needed.
    for (; i + 4 <= n; i += 4)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(top + 4 * i),
                            adjacentTop4(row + i, f4 + 4 * i));
    mixWideAdjacentSse2(top + 4 * i, row + i, f4 + 4 * i, n - i);
}

// vertical8() on sixteen lanes; unpacking and packing both stay within 128-bit halves, so the
// lanes come back in their order.
KM_AVX2 inline __m256i vertical16(__m256i u, __m256i l, __m256i gy, __m256i fy) {
    const __m256i ul = _mm256_mullo_epi16(u, gy), uh = _mm256_mulhi_epu16(u, gy);
    const __m256i ll = _mm256_mullo_epi16(l, fy), lh = _mm256_mulhi_epu16(l, fy);
    const __m256i half = _mm256_set1_epi32(0x8000);
    const __m256i a = _mm256_srli_epi32(
        _mm256_add_epi32(
            _mm256_add_epi32(_mm256_unpacklo_epi16(ul, uh), _mm256_unpacklo_epi16(ll, lh)), half),
        16);
    const __m256i b = _mm256_srli_epi32(
        _mm256_add_epi32(
            _mm256_add_epi32(_mm256_unpackhi_epi16(ul, uh), _mm256_unpackhi_epi16(ll, lh)), half),
        16);
    return _mm256_packs_epi32(a, b);
}

KM_AVX2 inline __m256i load16(const std::uint16_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

KM_AVX2 void verticalAvx2(Pixel* out, const std::uint16_t* up, const std::uint16_t* lo,
                          std::uint32_t fy, std::size_t n) {
    const __m256i f = _mm256_set1_epi16(short(fy)), g = _mm256_set1_epi16(short(256 - fy));
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        // Each load16 covers the lanes of four pixels: a pixels i to i + 3, b pixels i + 4 to i +
        // 7.
        const __m256i a = vertical16(load16(up + 4 * i), load16(lo + 4 * i), g, f);
        const __m256i b = vertical16(load16(up + 4 * i + 16), load16(lo + 4 * i + 16), g, f);
        // The pack works within 128-bit halves (pixels 0 1 4 5 | 2 3 6 7): put them in order.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8));
    }
    verticalSse2(out + i, up + 4 * i, lo + 4 * i, fy, n - i);
}

bool hasAvx2() {
    // Asked of the processor once and kept in a function-local static.
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

#endif // KM_X86

using RowFn = void (*)(Pixel*, const Pixel*, std::size_t);
using MixFn = void (*)(Pixel*, const Pixel*, const ColumnTap*, std::size_t);
using WideFn = void (*)(std::uint16_t*, const Pixel*, const ColumnTap*, std::size_t);
using VerticalFn = void (*)(Pixel*, const std::uint16_t*, const std::uint16_t*, std::uint32_t,
                            std::size_t);
using AdjacentFn = void (*)(Pixel*, const Pixel*, const std::uint16_t*, std::size_t);
using WideAdjacentFn = void (*)(std::uint16_t*, const Pixel*, const std::uint16_t*, std::size_t);

// One entry per row operation; the AVX2 row reuses the SSE2 gathering mixes, which have no AVX2
// form.
struct Kernels {
    RowFn blend, premultiply;
    MixFn mix;
    WideFn wide;
    VerticalFn vertical;
    AdjacentFn adjacent;
    WideAdjacentFn wideAdjacent;
};

Kernels kernels(RowKernel k) {
    switch (k) {
#ifdef KM_X86
    case RowKernel::Avx2:
        return {blendAvx2,       premultiplyAvx2,    mixSse2, mixWideSse2, verticalAvx2,
                mixAdjacentAvx2, mixWideAdjacentAvx2};
    case RowKernel::Sse2:
        return {blendSse2,       premultiplySse2,    mixSse2, mixWideSse2, verticalSse2,
                mixAdjacentSse2, mixWideAdjacentSse2};
#endif
    // Also reached by Sse2 and Avx2 off x86-64; the RowKernel overloads never get there, since
    // they check rowKernelAvailable() first.
    default:
        return {blendScalar,       premultiplyScalar,    mixScalar, mixWideScalar, verticalScalar,
                mixAdjacentScalar, mixWideAdjacentScalar};
    }
}

const Kernels& best() {
    // Prefers AVX2, then SSE2, then scalar; the static makes the choice once, at the first call.
    static const Kernels k = kernels(rowKernelAvailable(RowKernel::Avx2)   ? RowKernel::Avx2
                                     : rowKernelAvailable(RowKernel::Sse2) ? RowKernel::Sse2
                                                                           : RowKernel::Scalar);
    return k;
}

} // namespace

// Four pixels a test with SSE2, which every x86-64 processor has; the rest one by one.
std::size_t firstWith(const Pixel* row, std::size_t n, Pixel mask) {
    std::size_t i = 0;
#ifdef KM_X86
    const __m128i m = _mm_set1_epi32(int(mask)), zero = _mm_setzero_si128();
    // Stops at the first group of four holding a match, and the loop below finds it within that
    // group. With n = 10 and a match only at 6, the group 0 to 3 is passed, the loop stops with i
    // = 4, and the scalar step moves on to 6.
    for (; i + 4 <= n; i += 4) {
        const __m128i v =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)), m);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(v, zero)) != 0xFFFF)
            break;
    }
#endif
    while (i < n && (row[i] & mask) == 0)
        ++i;
    return i;
}

std::size_t endWith(const Pixel* row, std::size_t n, Pixel mask) {
    std::size_t e = n;
#ifdef KM_X86
    const __m128i m = _mm_set1_epi32(int(mask)), zero = _mm_setzero_si128();
    // Walks groups ending at e from the end. With n = 10 and the last match at 2, e drops to 6,
    // the group 2 to 5 stops the loop, and the scalar step lowers e to 3.
    for (; e >= 4; e -= 4) {
        const __m128i v =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + e - 4)), m);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(v, zero)) != 0xFFFF)
            break;
    }
#endif
    while (e > 0 && (row[e - 1] & mask) == 0)
        --e;
    return e;
}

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

// The entry points without a RowKernel run whatever best() chose.
void blendRowOver(Pixel* dst, const Pixel* src, std::size_t n) {
    best().blend(dst, src, n);
}

void premultiplyRow(Pixel* dst, const Pixel* src, std::size_t n) {
    best().premultiply(dst, src, n);
}

void mixRow(Pixel* out, const Pixel* row, const ColumnTap* taps, std::size_t n) {
    best().mix(out, row, taps, n);
}

void mixRowWide(std::uint16_t* top, const Pixel* row, const ColumnTap* taps, std::size_t n) {
    best().wide(top, row, taps, n);
}

void mixRowsVertical(Pixel* out, const std::uint16_t* upper, const std::uint16_t* lower,
                     std::uint32_t fy, std::size_t n) {
    best().vertical(out, upper, lower, fy, n);
}

void mixRowAdjacent(Pixel* out, const Pixel* row, const std::uint16_t* f4, std::size_t n) {
    best().adjacent(out, row, f4, n);
}

void mixRowWideAdjacent(std::uint16_t* top, const Pixel* row, const std::uint16_t* f4,
                        std::size_t n) {
    best().wideAdjacent(top, row, f4, n);
}

void mixRowAdjacent(RowKernel k, Pixel* out, const Pixel* row, const std::uint16_t* f4,
                    std::size_t n) {
    // An unavailable kernel leaves the output untouched; kernels(k) builds its table afresh on
    // each call.
    if (rowKernelAvailable(k))
        kernels(k).adjacent(out, row, f4, n);
}

void mixRowWideAdjacent(RowKernel k, std::uint16_t* top, const Pixel* row, const std::uint16_t* f4,
                        std::size_t n) {
    if (rowKernelAvailable(k))
        kernels(k).wideAdjacent(top, row, f4, n);
}

void mixRowWide(RowKernel k, std::uint16_t* top, const Pixel* row, const ColumnTap* taps,
                std::size_t n) {
    if (rowKernelAvailable(k))
        kernels(k).wide(top, row, taps, n);
}

void mixRowsVertical(RowKernel k, Pixel* out, const std::uint16_t* upper,
                     const std::uint16_t* lower, std::uint32_t fy, std::size_t n) {
    if (rowKernelAvailable(k))
        kernels(k).vertical(out, upper, lower, fy, n);
}

void mixRow(RowKernel k, Pixel* out, const Pixel* row, const ColumnTap* taps, std::size_t n) {
    if (rowKernelAvailable(k))
        kernels(k).mix(out, row, taps, n);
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
