/*
 * Span kernels for the rasterizer's axis-aligned path: texel fetch for each surface format,
 * shading of texels by a vertex colour or a grey shader, and blending into the frame, in scalar,
 * SSE2 and AVX2 forms. The Select functions turn a blend state into function pointers. They choose
 * template instantiations, so the per-pixel loops never branch on the state. A separate fused AVX2
 * path handles source-alpha blending with Modulate, fetching, modulating and blending eight pixels
 * at a time in registers. Sixteen-bit and eight-bit formats are read through lookup tables built
 * on their first use.
 */
#include "designer/render/span_kernels.h"

#include <algorithm>
#include <array>

#include <immintrin.h>

#include "designer/render/hge_utils.h"

namespace uiforge {

namespace {

// ---- texel tables -------------------------------------------------------------------------

template<int Entries> struct TFormatLut {
    // Values[i] holds the engine ARGB of a pixel whose stored bytes are i's low byte followed by
    // its high byte.
    std::array<uint32_t, Entries> Values;
    explicit TFormatLut(uint8_t formatIndex)
    {
        for (int i = 0; i < Entries; ++i) {
            const uint8_t bytes[2] = {uint8_t(i), uint8_t(i >> 8)};
            Values[i] = UnpackPixel(bytes, formatIndex);
        }
    }
};

const uint32_t* Lut16(uint8_t formatIndex)
{
    // The function-local statics are built on the first call, thread-safely, at 256 KiB per table.
    // Formats outside these six return null, which TexelSourceOf takes as "no 16-bit table" and
    // passes on to Lut8.
    static const TFormatLut<65536> tables[] = {TFormatLut<65536>(1), TFormatLut<65536>(3), TFormatLut<65536>(4),
                                               TFormatLut<65536>(6), TFormatLut<65536>(7), TFormatLut<65536>(8)};
    switch (formatIndex) {
    case 1: return tables[0].Values.data();
    case 3: return tables[1].Values.data();
    case 4: return tables[2].Values.data();
    case 6: return tables[3].Values.data();
    case 7: return tables[4].Values.data();
    case 8: return tables[5].Values.data();
    default: return nullptr;
    }
}

const uint32_t* Lut8(uint8_t formatIndex)
{
    static const TFormatLut<256> r3g3b2(0);
    static const TFormatLut<256> a8(10);
    // Builds the two 256-entry tables the same way on first use; any other format index gives
    // null.
    return formatIndex == 0 ? r3g3b2.Values.data() : formatIndex == 10 ? a8.Values.data() : nullptr;
}

// ---- shading --------------------------------------------------------------------------------

inline uint32_t Ch(uint32_t c, int shift)
{
    return (c >> shift) & 0xFF;
}

template<TTextureOp Op> inline uint32_t ColorOf(uint32_t t, uint32_t v)
{
    // Combines a texel channel t with a vertex channel v, both in 0..255. The scaled and added
    // forms clamp at 255: for example, Add of 200 and 100 gives 255. Disable, and any op not
    // listed, returns v alone.
    if constexpr (Op == TTextureOp::Modulate)
        return Div255(t * v);
    if constexpr (Op == TTextureOp::Modulate2X)
        return std::min<uint32_t>(255, Div255(2 * t * v));
    if constexpr (Op == TTextureOp::Modulate4X)
        return std::min<uint32_t>(255, Div255(4 * t * v));
    if constexpr (Op == TTextureOp::Add)
        return std::min<uint32_t>(255, t + v);
    if constexpr (Op == TTextureOp::MultiplyAdd)
        return std::min<uint32_t>(255, v + Div255(t * v));
    return v;
}

template<TTextureOp Op, bool AlphaDisabled> void ShadeOp(uint32_t* p, int32_t n, uint32_t vertex)
{
    const uint32_t vr = Ch(vertex, 16), vg = Ch(vertex, 8), vb = Ch(vertex, 0), va = vertex >> 24;
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t t = p[i];
        // Alpha never follows Op. It is the vertex alpha when alpha is disabled, and otherwise
        // texel alpha times vertex alpha.
        const uint32_t a = AlphaDisabled ? va : Div255((t >> 24) * va);
        p[i] = (a << 24) | (ColorOf<Op>(Ch(t, 16), vr) << 16) | (ColorOf<Op>(Ch(t, 8), vg) << 8) |
               ColorOf<Op>(Ch(t, 0), vb);
    }
}

// Modulate of colour and alpha: four pixels at a time (eight with AVX2). ((x + 128) * 257) >> 16
// is round(x / 255) for every x up to 255 * 255.
__attribute__((target("avx2"))) void ShadeModulateAvx2(uint32_t* p, int32_t n, uint32_t vertex)
{
    const __m256i zero = _mm256_setzero_si256();
    // Unpacking the vertex bytes to 16 bits gives b, g, r, a twice per 128-bit lane. That lines up
    // with the two pixels each unpacked half holds, so alpha is modulated together with the
    // colour.
    const __m256i v16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(vertex)), zero);
    const __m256i bias = _mm256_set1_epi16(128);
    const __m256i m257 = _mm256_set1_epi16(257);
    // The span buffer has room up to the next multiple of eight (see TShadeSpan).
    for (int32_t i = 0; i < n; i += 8) {
        __m256i* at = reinterpret_cast<__m256i*>(p + i);
        const __m256i t = _mm256_loadu_si256(at);
        const __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), v16), bias);
        const __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), v16), bias);
        // mulhi_epu16 by 257 keeps the high 16 bits of (x + 128) * 257. The largest value, 255 *
        // 255 + 128 = 65153, still fits in an unsigned 16-bit lane and gives 255.
        _mm256_storeu_si256(at, _mm256_packus_epi16(_mm256_mulhi_epu16(lo, m257), _mm256_mulhi_epu16(hi, m257)));
    }
}

void ShadeModulate(uint32_t* p, int32_t n, uint32_t vertex)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i v16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(vertex)), zero);
    const __m128i bias = _mm_set1_epi16(128);
    const __m128i m257 = _mm_set1_epi16(257);
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), v16), bias);
        const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), v16), bias);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i),
                         _mm_packus_epi16(_mm_mulhi_epu16(lo, m257), _mm_mulhi_epu16(hi, m257)));
    }
    // The last zero to three pixels take the scalar Modulate with alpha enabled.
    ShadeOp<TTextureOp::Modulate, false>(p + i, n - i, vertex);
}

template<TPixelShader Shader> void ShadeGrey(uint32_t* p, int32_t n, uint32_t)
{
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t t = p[i];
        const uint32_t sum = Ch(t, 16) + Ch(t, 8) + Ch(t, 0);
        // Grey1 takes the rounded mean of the three channels. Grey2 maps the channel sum 0..765
        // onto 0..102, so white becomes (1530 + 7) / 15 = 102. Alpha is kept, and the vertex
        // colour is ignored.
        const uint32_t g = Shader == TPixelShader::Grey1 ? (sum + 1) / 3 : (2 * sum + 7) / 15;
        p[i] = (t & 0xFF000000u) | (g << 16) | (g << 8) | g;
    }
}

// ---- blending -------------------------------------------------------------------------------

template<TBlendFactor F> inline uint32_t FactorOf(uint32_t s, uint32_t sa, uint32_t d)
{
    // Factors use a 0..255 scale, with 255 standing for one. Any factor not listed gives 0.
    if constexpr (F == TBlendFactor::Zero)
        return 0;
    if constexpr (F == TBlendFactor::One)
        return 255;
    if constexpr (F == TBlendFactor::SrcColor)
        return s;
    if constexpr (F == TBlendFactor::InvSrcColor)
        return 255 - s;
    if constexpr (F == TBlendFactor::SrcAlpha)
        return sa;
    if constexpr (F == TBlendFactor::InvSrcAlpha)
        return 255 - sa;
    if constexpr (F == TBlendFactor::DestColor)
        return d;
    if constexpr (F == TBlendFactor::InvDestColor)
        return 255 - d;
    return 0;
}

template<TBlendFactor S, TBlendFactor D> inline uint32_t BlendChannel(uint32_t s, uint32_t sa, uint32_t d)
{
    // Each product is at most 255 * 255, so the sum fits easily in 32 bits. Additive pairs can
    // pass 255 and are clamped: One, One with 200 and 100 gives 255.
    return std::min<uint32_t>(255, Div255(s * FactorOf<S>(s, sa, d) + d * FactorOf<D>(s, sa, d)));
}

template<TBlendFactor S, TBlendFactor D, bool Discard> void BlendGeneric(uint32_t* dst, const uint32_t* src, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t s = src[i];
        const uint32_t sa = s >> 24;
        // With Discard, a fully transparent source leaves the destination untouched.
        if (Discard && sa == 0)
            continue;
        const uint32_t d = dst[i];
        // The result is always opaque; the destination alpha plays no part.
        dst[i] = 0xFF000000u | (BlendChannel<S, D>(Ch(s, 16), sa, Ch(d, 16)) << 16) |
                 (BlendChannel<S, D>(Ch(s, 8), sa, Ch(d, 8)) << 8) | BlendChannel<S, D>(Ch(s, 0), sa, Ch(d, 0));
    }
}

// Source alpha over destination. A fragment with alpha 0 yields the destination exactly, so
// dropping it needs no test.
void BlendAlpha(uint32_t* dst, const uint32_t* src, int32_t n)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i bias = _mm_set1_epi16(128);
    const __m128i m257 = _mm_set1_epi16(257);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i alphas = _mm_srli_epi32(s, 24);
        // When all four sources are opaque, the result is the source itself and no multiply is
        // needed.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, _mm_set1_epi32(255))) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(s, opaque));
            continue;
        }
        // When all four sources are fully transparent, there is nothing to write.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF)
            continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
        __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
        // Shuffle mask 0xFF repeats word 3 of each four-word group, the alpha, across all of that
        // pixel's channels.
        __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF);
        __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF);
        // s * a + d * (255 - a) is at most 255 * 255. With the 128 bias, each 16-bit lane holds at
        // most 65153, which mulhi_epu16 reads as unsigned.
        __m128i lo = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(slo, alo), _mm_mullo_epi16(dlo, _mm_sub_epi16(c255, alo))), bias);
        __m128i hi = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(shi, ahi), _mm_mullo_epi16(dhi, _mm_sub_epi16(c255, ahi))), bias);
        lo = _mm_mulhi_epu16(lo, m257);
        hi = _mm_mulhi_epu16(hi, m257);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
    // The last zero to three pixels take the scalar generic form of the same two factors.
    BlendGeneric<TBlendFactor::SrcAlpha, TBlendFactor::InvSrcAlpha, true>(dst + i, src + i, n - i);
}

// Source alpha over destination for eight pixels: round((S * a + D * (255 - a)) / 255) per
// channel, alpha forced opaque. The bytes are offset by 128 so that one multiply-add of (a, 255 - a)
// with (S - 128, D - 128) gives the sum less 128 * 255 without overflow.
__attribute__((target("avx2"))) inline __m256i AlphaOverEight(__m256i s, __m256i d)
{
    const __m256i flip = _mm256_set1_epi8(char(0x80));
    // Copies byte 3 of each pixel, its alpha, into all four of that pixel's bytes, within each
    // 128-bit lane.
    const __m256i alphaBytes = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7,
                                                7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m256i a = _mm256_shuffle_epi8(s, alphaBytes);
    // XOR with 0xFF gives 255 - a in each byte.
    const __m256i ia = _mm256_xor_si256(a, _mm256_set1_epi8(char(0xFF)));
    const __m256i ss = _mm256_xor_si256(s, flip), dd = _mm256_xor_si256(d, flip);
    const __m256i offset = _mm256_set1_epi16(128 * 255 + 128);
    const __m256i m257 = _mm256_set1_epi16(257);
    // maddubs multiplies the unsigned pair (a, 255 - a) by the signed pair (S - 128, D - 128) and
    // adds the two products. The sum lies between -128 * 255 and 127 * 255, so the saturation of
    // maddubs never takes effect. Example: a = 255, S = 200 gives 255 * 72 = 18360; adding the
    // offset 32768 gives 51128, and (51128 * 257) >> 16 = 200.
    __m256i lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, ia), _mm256_unpacklo_epi8(ss, dd));
    __m256i hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, ia), _mm256_unpackhi_epi8(ss, dd));
    lo = _mm256_mulhi_epu16(_mm256_add_epi16(lo, offset), m257);
    hi = _mm256_mulhi_epu16(_mm256_add_epi16(hi, offset), m257);
    return _mm256_or_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(int(0xFF000000u)));
}

__attribute__((target("avx2"))) void BlendAlphaAvx2(uint32_t* dst, const uint32_t* src, int32_t n)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i all255 = _mm256_set1_epi32(255);
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i* out = reinterpret_cast<__m256i*>(dst + i);
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i alphas = _mm256_srli_epi32(s, 24);
        // Uses the same opaque and fully transparent shortcuts as the SSE2 loop, but over eight
        // pixels.
        if (uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, all255))) == 0xFFFFFFFFu) {
            _mm256_storeu_si256(out, _mm256_or_si256(s, opaque));
            continue;
        }
        if (uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, zero))) == 0xFFFFFFFFu)
            continue;
        _mm256_storeu_si256(out, AlphaOverEight(s, _mm256_loadu_si256(out)));
    }
    if (i < n) {
        _mm256_zeroupper(); // the tail runs in SSE code; leave no dirty upper halves behind
        // The last zero to seven pixels go through the four-wide SSE2 loop and its scalar tail.
        BlendAlpha(dst + i, src + i, n - i);
    }
}

// ONE, ZERO: the source replaces the destination.
template<bool Discard> void BlendCopy(uint32_t* dst, const uint32_t* src, int32_t n)
{
    // Without discard, each source pixel is written with its alpha forced to 255.
    if constexpr (!Discard) {
        const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
        int32_t i = 0;
        for (; i + 4 <= n; i += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(s, opaque));
        }
        for (; i < n; ++i)
            dst[i] = src[i] | 0xFF000000u;
    } else {
        for (int32_t i = 0; i < n; ++i) {
            // With discard, pixels with alpha 0 leave the destination as it is; all others are
            // written opaque.
            if ((src[i] >> 24) != 0)
                dst[i] = src[i] | 0xFF000000u;
        }
    }
}

// The copy with AVX2: whole vectors, then the SSE2 loop for the rest.
__attribute__((target("avx2"))) void BlendCopyAvx2(uint32_t* dst, const uint32_t* src, int32_t n)
{
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_or_si256(v, opaque));
    }
    if (i < n) {
        _mm256_zeroupper();
        BlendCopy<false>(dst + i, src + i, n - i);
    }
}

template<TBlendFactor S, TBlendFactor D> TBlendSpan PickDiscard(bool discard)
{
    // Turns the runtime factors into one of the template instantiations, so the per-pixel loop has
    // both factors fixed at compile time.
    return discard ? &BlendGeneric<S, D, true> : &BlendGeneric<S, D, false>;
}

template<TBlendFactor S> TBlendSpan PickDest(TBlendFactor d, bool discard)
{
    using F = TBlendFactor;
    switch (d) {
    case F::Zero: return PickDiscard<S, F::Zero>(discard);
    case F::One: return PickDiscard<S, F::One>(discard);
    case F::SrcColor: return PickDiscard<S, F::SrcColor>(discard);
    case F::InvSrcColor: return PickDiscard<S, F::InvSrcColor>(discard);
    case F::SrcAlpha: return PickDiscard<S, F::SrcAlpha>(discard);
    case F::InvSrcAlpha: return PickDiscard<S, F::InvSrcAlpha>(discard);
    case F::DestColor: return PickDiscard<S, F::DestColor>(discard);
    case F::InvDestColor: return PickDiscard<S, F::InvDestColor>(discard);
    }
    // A destination factor outside the switch is treated as Zero.
    return PickDiscard<S, F::Zero>(discard);
}

// ---- fused rows for alpha blending ----------------------------------------------------------
// Fetch, modulate with one vertex colour and blend source alpha over the destination, eight
// pixels at a time in registers; the last few pixels of a row take the scalar formulas.

__attribute__((target("avx2"))) inline __m256i ExpandFive(__m256i c)
{
    // mullo_epi16 multiplies 16-bit halves. Each 32-bit lane holds c <= 31 in its low half, and
    // 527 has a zero high half, so the product c * 527 <= 16337 stays in the low half. Example: c
    // = 16 gives (8432 + 23) >> 6 = 132, which is round(16 * 255 / 31).
    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi16(c, _mm256_set1_epi32(527)), _mm256_set1_epi32(23)), 6);
}

// ARGB of eight 16-bit texels (one per 32-bit lane).
template<TFetchKind Kind>
__attribute__((target("avx2"))) inline __m256i TexelsOfSixteenBit(__m256i idx, const uint32_t* lut, __m256i mask)
{
    if constexpr (Kind == TFetchKind::Argb4444) {
        // Each nibble n becomes n * 17.
        const __m256i spread = _mm256_or_si256(
            _mm256_or_si256(_mm256_and_si256(idx, _mm256_set1_epi32(0xF)),
                            _mm256_and_si256(_mm256_slli_epi32(idx, 4), _mm256_set1_epi32(0xF00))),
            _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi32(idx, 8), _mm256_set1_epi32(0xF0000)),
                            _mm256_and_si256(_mm256_slli_epi32(idx, 12), _mm256_set1_epi32(0xF000000))));
        return _mm256_or_si256(spread, _mm256_slli_epi32(spread, 4));
    } else if constexpr (Kind == TFetchKind::Argb1555) {
        // A five-bit channel c becomes (c * 527 + 23) >> 6 = round(c * 255 / 31); the top bit 0 or 255.
        const __m256i five = _mm256_set1_epi32(31);
        const __m256i b = ExpandFive(_mm256_and_si256(idx, five));
        const __m256i g = ExpandFive(_mm256_and_si256(_mm256_srli_epi32(idx, 5), five));
        const __m256i r = ExpandFive(_mm256_and_si256(_mm256_srli_epi32(idx, 10), five));
        // Shifting left by 16 puts bit 15 in the sign bit. The arithmetic shift right by 31
        // spreads it to every bit, and the mask leaves alpha as 0xFF or 0.
        const __m256i a =
            _mm256_and_si256(_mm256_srai_epi32(_mm256_slli_epi32(idx, 16), 31), _mm256_set1_epi32(int(0xFF000000u)));
        return _mm256_or_si256(_mm256_or_si256(a, _mm256_slli_epi32(r, 16)),
                               _mm256_or_si256(_mm256_slli_epi32(g, 8), b));
    } else {
        // Other 16-bit formats look each texel up in the table, four bytes per entry. Masked-off
        // lanes read nothing and stay 0.
        return _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(lut), idx, mask, 4);
    }
}

// Eight 16-bit texels from column i on, one per 32-bit lane.
template<bool Contiguous>
__attribute__((target("avx2"))) inline __m256i SixteenBitEight(const uint8_t* row, int32_t x0, const int32_t* cols,
                                                               int32_t i, __m256i mask)
{
    if constexpr (Contiguous) {
        // Sixteen bytes from the row: past the span at most into the next row or the slack.
        return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 2 * (x0 + i))));
    } else {
        // Four bytes at each texel; surfaces keep slack bytes after their last row.
        const __m256i offsets = _mm256_slli_epi32(_mm256_maskload_epi32(cols + i, mask), 1);
        // The 0xFFFF mask drops the two bytes after each texel that the 32-bit gather also
        // fetched.
        return _mm256_and_si256(
            _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(row), offsets, mask, 1),
            _mm256_set1_epi32(0xFFFF));
    }
}

// A4R4G4B4 texels already modulated: each nibble looks its channel's value up in a 64-byte table
// (blue, green, red, alpha; 16 entries each) made for the vertex colour.
__attribute__((target("avx2"))) inline __m256i ModulatedNibblesEight(__m256i texels, const uint8_t* table)
{
    // Within each pixel, copies byte 0 into bytes 0 and 1, and byte 1 into bytes 2 and 3.
    const __m256i dup = _mm256_setr_epi8(0, 0, 1, 1, 4, 4, 5, 5, 8, 8, 9, 9, 12, 12, 13, 13, 0, 0, 1, 1, 4, 4, 5, 5, 8,
                                         8, 9, 9, 12, 12, 13, 13);
    const __m256i y = _mm256_shuffle_epi8(texels, dup);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    // Even bytes keep their low nibble and odd bytes their high nibble. This puts the blue, green,
    // red and alpha nibbles in byte positions 0 to 3 of each pixel, each in 0..15.
    const __m256i n = _mm256_blendv_epi8(_mm256_and_si256(y, nibble), _mm256_and_si256(_mm256_srli_epi16(y, 4), nibble),
                                         _mm256_set1_epi32(int(0xFF00FF00u)));
    const __m128i* t = reinterpret_cast<const __m128i*>(table);
    // pshufb looks each nibble up in one 16-entry row. Every index is below 16, so no lookup is
    // zeroed. The blends then keep row c's result only in byte c of each pixel, which matches the
    // row order MakeModulatedNibbles writes.
    __m256i r = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(_mm_loadu_si128(t)), n);
    r = _mm256_blendv_epi8(r, _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(_mm_loadu_si128(t + 1)), n),
                           _mm256_set1_epi32(0x0000FF00));
    r = _mm256_blendv_epi8(r, _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(_mm_loadu_si128(t + 2)), n),
                           _mm256_set1_epi32(0x00FF0000));
    return _mm256_blendv_epi8(r, _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(_mm_loadu_si128(t + 3)), n),
                              _mm256_set1_epi32(int(0xFF000000u)));
}

// Eight texels from column i on; lanes outside `mask` are not read from the row or the table.
template<TFetchKind Kind, bool Contiguous>
__attribute__((target("avx2"))) inline __m256i FetchEight(const uint8_t* row, int32_t x0, const int32_t* cols,
                                                          int32_t i, const uint32_t* lut, __m256i mask, bool whole)
{
    const __m256i zero = _mm256_setzero_si256();
    if constexpr (Kind == TFetchKind::White) {
        // White reads no memory; every channel is 255.
        return _mm256_set1_epi32(-1);
    } else if constexpr (Kind == TFetchKind::Argb32 || Kind == TFetchKind::Xrgb32) {
        const int* texels = reinterpret_cast<const int*>(row);
        __m256i t;
        if constexpr (Contiguous) {
            // Past the span at most into the next row or the surface's slack.
            t = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + x0 + i))
                      : _mm256_maskload_epi32(texels + x0 + i, mask);
        } else {
            const __m256i idx = _mm256_maskload_epi32(cols + i, mask);
            // Gathers four-byte texels at the column indices; masked-off lanes give 0.
            t = _mm256_mask_i32gather_epi32(zero, texels, idx, mask, 4);
        }
        if constexpr (Kind == TFetchKind::Xrgb32)
            t = _mm256_or_si256(t, _mm256_set1_epi32(int(0xFF000000u)));
        return t;
    } else {
        return TexelsOfSixteenBit<Kind>(SixteenBitEight<Contiguous>(row, x0, cols, i, mask), lut, mask);
    }
}

template<TFetchKind Kind, bool Contiguous, bool Modulate>
__attribute__((target("avx2"), always_inline)) inline void
FusedAlphaRow(uint32_t* dst, const uint8_t* row, int32_t x0, const int32_t* cols, int32_t n, int32_t room,
              const uint32_t* lut, const uint8_t* nibbles, uint32_t vertex)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i bias = _mm256_set1_epi16(128);
    const __m256i m257 = _mm256_set1_epi16(257);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // The vertex colour is widened the same way as in ShadeModulateAvx2.
    const __m256i v16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(vertex)), zero);
    for (int32_t i = 0; i < n; i += 8) {
        const bool whole = n - i >= 8;
        // The last pixels of the row go through lane masks; masked-off lanes count as alpha 0, which
        // leaves a destination pixel exactly as it was, so where the frame row goes on for eight
        // more pixels they are read and written back plainly.
        const bool plain = whole || room - i >= 8;
        // In a partial group, lane k is on when k < n - i. With three pixels left, lanes 0 to 2
        // are on.
        const __m256i mask = whole ? _mm256_set1_epi32(-1) : _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), lanes);
        __m256i t;
        if constexpr (Kind == TFetchKind::Argb4444 && Modulate) {
            t = ModulatedNibblesEight(SixteenBitEight<Contiguous>(row, x0, cols, i, mask), nibbles);
        } else {
            // Contiguous rows always load eight texels plainly. Only scattered columns are
            // gathered under the mask.
            t = FetchEight<Kind, Contiguous>(row, x0, cols, i, lut, mask, whole || Contiguous);
            if constexpr (Modulate) {
                const __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), v16), bias);
                const __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), v16), bias);
                t = _mm256_packus_epi16(_mm256_mulhi_epu16(lo, m257), _mm256_mulhi_epu16(hi, m257));
            }
        }
        // Zeroing the masked lanes gives them alpha 0, so AlphaOverEight returns the destination
        // there. With a = 0 and S = 0, 255 * (D - 128) + 32768 = 255 * D + 128, which maps back to
        // D.
        if (!whole)
            t = _mm256_and_si256(t, mask);
        int* out = reinterpret_cast<int*>(dst + i);
        // No shortcut for clear or opaque groups: with glyph-like sources they come and go at random
        // and a mispredicted branch costs more than the blend.
        const __m256i d =
            plain ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out)) : _mm256_maskload_epi32(out, mask);
        const __m256i result = AlphaOverEight(t, d);
        if (plain) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), result);
        } else {
            // Near the right edge of the frame, only the covered lanes are read and stored.
            _mm256_maskstore_epi32(out, mask, result);
        }
    }
}

// The last one to four pixels of two rows in one step: row a in the low lanes, row b in the high.
// Four texels and four frame pixels of each row are read; lanes past the tail count as alpha 0 and
// are written back unchanged.
template<TFetchKind Kind, bool Modulate>
__attribute__((target("avx2"), always_inline)) inline void
PairedTail(uint32_t* dstA, uint32_t* dstB, const uint8_t* rowA, const uint8_t* rowB, int32_t x, int32_t n,
           const uint32_t* lut, const uint8_t* nibbles, uint32_t vertex)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 0, 1, 2, 3);
    // The same four-lane mask applies to both rows. n is 1 to 4, so lanes below n in each half are
    // on.
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), lanes);
    __m256i t;
    if constexpr (Kind == TFetchKind::White) {
        t = _mm256_set1_epi32(-1);
    } else if constexpr (Kind == TFetchKind::Argb32 || Kind == TFetchKind::Xrgb32) {
        // Reads four 32-bit texels from each row starting at texel column x, with row B in the
        // high half.
        t = _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rowB + 4 * x)),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(rowA + 4 * x)));
        if constexpr (Kind == TFetchKind::Xrgb32)
            t = _mm256_or_si256(t, _mm256_set1_epi32(int(0xFF000000u)));
    } else {
        // Reads four 16-bit texels (eight bytes) from each row and joins them in one register
        // before widening.
        const __m128i both = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rowA + 2 * x)),
                                                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rowB + 2 * x)));
        if constexpr (Kind == TFetchKind::Argb4444 && Modulate) {
            t = ModulatedNibblesEight(_mm256_cvtepu16_epi32(both), nibbles);
        } else {
            t = TexelsOfSixteenBit<Kind>(_mm256_cvtepu16_epi32(both), lut, mask);
        }
    }
    // Argb4444 with Modulate has already been modulated through the nibble table.
    if constexpr (Modulate && Kind != TFetchKind::Argb4444) {
        const __m256i v16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(vertex)), zero);
        const __m256i bias = _mm256_set1_epi16(128), m257 = _mm256_set1_epi16(257);
        const __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), v16), bias);
        const __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), v16), bias);
        t = _mm256_packus_epi16(_mm256_mulhi_epu16(lo, m257), _mm256_mulhi_epu16(hi, m257));
    }
    t = _mm256_and_si256(t, mask);
    // Four frame pixels are read from each row. The caller's Room check keeps them inside the
    // frame row.
    const __m256i d = _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dstB)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(dstA)));
    const __m256i result = AlphaOverEight(t, d);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dstA), _mm256_castsi256_si128(result));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dstB), _mm256_extracti128_si256(result, 1));
}

template<TFetchKind Kind, bool Contiguous, bool Modulate>
__attribute__((target("avx2"))) void FusedAlphaRect(const TFusedRect& rect)
{
    auto rowOf = [&rect](int32_t j) -> const uint8_t* {
        // Texture row j comes from the row table, or is RowStart + j when rows are contiguous.
        // With no bits the row is null and is not read.
        const int32_t texRow = rect.RowTable ? rect.RowTable[j] : rect.RowStart + j;
        return rect.Bits ? rect.Bits + static_cast<size_t>(texRow) * rect.Pitch : nullptr;
    };
    // Narrow remainders (glyphs are 6 to 14 pixels wide) of two rows share one step.
    const int32_t body = rect.Width & ~7;
    const int32_t tail = rect.Width - body;
    // Pairing needs consecutive texel columns for the four-texel loads, and four frame pixels of
    // room past the body. For Width 11 that means Room >= 12.
    const bool pairTails = Contiguous && tail > 0 && tail <= 4 && rect.Room >= body + 4;
    int32_t j = 0;
    if (pairTails) {
        for (; j + 1 < rect.Height; j += 2) {
            uint32_t* dstA = rect.Dest + static_cast<size_t>(j) * rect.DestStride;
            uint32_t* dstB = dstA + rect.DestStride;
            const uint8_t* rowA = rowOf(j);
            const uint8_t* rowB = rowOf(j + 1);
            if (body > 0) {
                FusedAlphaRow<Kind, Contiguous, Modulate>(dstA, rowA, rect.ColStart, rect.Cols, body, rect.Room,
                                                          rect.Lut, rect.Nibbles, rect.Vertex);
                FusedAlphaRow<Kind, Contiguous, Modulate>(dstB, rowB, rect.ColStart, rect.Cols, body, rect.Room,
                                                          rect.Lut, rect.Nibbles, rect.Vertex);
            }
            PairedTail<Kind, Modulate>(dstA + body, dstB + body, rowA, rowB, rect.ColStart + body, tail, rect.Lut,
                                       rect.Nibbles, rect.Vertex);
        }
    }
    // This loop runs every row when pairing is off, and only the last row of an odd height when
    // pairing is on. Each of these rows handles its own tail through lane masks.
    for (; j < rect.Height; ++j) {
        FusedAlphaRow<Kind, Contiguous, Modulate>(rect.Dest + static_cast<size_t>(j) * rect.DestStride, rowOf(j),
                                                  rect.ColStart, rect.Cols, rect.Width, rect.Room, rect.Lut,
                                                  rect.Nibbles, rect.Vertex);
    }
}

template<TFetchKind Kind, bool Contiguous> TFusedRow PickModulate(bool modulate)
{
    return modulate ? &FusedAlphaRect<Kind, Contiguous, true> : &FusedAlphaRect<Kind, Contiguous, false>;
}

template<TFetchKind Kind> TFusedRow PickLayout(bool contiguous, bool modulate)
{
    return contiguous ? PickModulate<Kind, true>(modulate) : PickModulate<Kind, false>(modulate);
}

bool HasAvx2()
{
    // The CPU is queried once, on the first call, and the answer is cached.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

} // namespace

bool WideLoops(int vectorLevel)
{
    // True only when the requested level reaches kWidestLoops and the CPU has AVX2.
    return vectorLevel >= kWidestLoops && HasAvx2();
}

TFusedRow SelectFusedRow(const TBlendState& s, const TTexelSource& source, bool contiguous, uint32_t vertex, bool wide)
{
    if (!wide)
        return nullptr;
    // Only source-alpha blending, with Modulate for both colour and alpha and no shader, is fused.
    // Every other state returns null, and the caller falls back to the span kernels.
    if (s.SrcBlend != TBlendFactor::SrcAlpha || s.DestBlend != TBlendFactor::InvSrcAlpha ||
        s.ColorOp != TTextureOp::Modulate || s.AlphaOp != TTextureOp::Modulate || s.Shader != TPixelShader::None) {
        return nullptr;
    }
    // An opaque white vertex leaves each texel as it is under the rounding Modulate, since round(x
    // * 255 / 255) = x. That case therefore skips the multiply.
    const bool modulate = vertex != 0xFFFFFFFFu;
    switch (source.Kind) {
    // White reads no texels, so its column layout does not matter and the contiguous form is used.
    case TFetchKind::White: return PickLayout<TFetchKind::White>(true, modulate);
    case TFetchKind::Argb32: return PickLayout<TFetchKind::Argb32>(contiguous, modulate);
    case TFetchKind::Xrgb32: return PickLayout<TFetchKind::Xrgb32>(contiguous, modulate);
    case TFetchKind::Lut16: return PickLayout<TFetchKind::Lut16>(contiguous, modulate);
    case TFetchKind::Argb4444: return PickLayout<TFetchKind::Argb4444>(contiguous, modulate);
    case TFetchKind::Argb1555: return PickLayout<TFetchKind::Argb1555>(contiguous, modulate);
    // The 8-bit table formats have no fused form.
    case TFetchKind::Lut8: return nullptr;
    }
    return nullptr;
}

void MakeModulatedNibbles(uint32_t vertex, uint8_t table[64])
{
    // A 4-bit channel n reads as 17 * n; modulated as the reference does it.
    for (int c = 0; c < 4; ++c) {
        // Channel c comes from vertex byte c, blue first, which is the row order
        // ModulatedNibblesEight expects. Entry n is Div255(17 * n * v), the stored nibble scaled
        // to 0..255 and then modulated.
        const uint32_t v = (vertex >> (8 * c)) & 0xFF;
        for (uint32_t n = 0; n < 16; ++n)
            table[16 * c + n] = uint8_t(Div255(17 * n * v));
    }
}

TTexelSource TexelSourceOf(const TSurface* surface)
{
    TTexelSource src;
    // Without a surface, the default source is returned.
    if (surface == nullptr)
        return src;
    const uint8_t fi = surface->FormatIndex;
    // Bytes is filled in for every surface, including formats that match none of the kinds below
    // and keep the default kind.
    src.Bytes = PixelFormatInfo(fi).Bytes;
    if (fi == 5) {
        src.Kind = TFetchKind::Argb32;
    } else if (fi == 2) {
        src.Kind = TFetchKind::Xrgb32;
    } else if (const uint32_t* lut = Lut16(fi)) {
        // The 4444 and 1555 kinds keep their table as well. FetchTexels uses it for scalar reads,
        // while the fused kernels decode these formats directly.
        src.Kind = fi == 7 ? TFetchKind::Argb4444 : fi == 6 ? TFetchKind::Argb1555 : TFetchKind::Lut16;
        src.Lut = lut;
    } else if (const uint32_t* lut8 = Lut8(fi)) {
        src.Kind = TFetchKind::Lut8;
        src.Lut = lut8;
    }
    return src;
}

const uint32_t* FetchTexels(const TTexelSource& source, const uint8_t* row, int32_t x0, const int32_t* cols, int32_t n,
                            uint32_t* out)
{
    switch (source.Kind) {
    case TFetchKind::White: std::fill(out, out + n, 0xFFFFFFFFu); return out;
    case TFetchKind::Argb32: {
        const uint32_t* texels = reinterpret_cast<const uint32_t*>(row);
        // Contiguous 32-bit texels are already in engine order, so the row itself is returned and
        // out is left untouched. A caller that writes to the result must copy it first.
        if (cols == nullptr)
            return texels + x0;
        for (int32_t i = 0; i < n; ++i)
            out[i] = texels[cols[i]];
        return out;
    }
    case TFetchKind::Xrgb32: {
        const uint32_t* texels = reinterpret_cast<const uint32_t*>(row);
        // x0 is used only when cols is null; with cols, each pixel reads its own column.
        if (cols == nullptr) {
            for (int32_t i = 0; i < n; ++i)
                out[i] = texels[x0 + i] | 0xFF000000u;
        } else {
            for (int32_t i = 0; i < n; ++i)
                out[i] = texels[cols[i]] | 0xFF000000u;
        }
        return out;
    }
    case TFetchKind::Lut16:
    case TFetchKind::Argb4444:
    case TFetchKind::Argb1555: {
        // All 16-bit kinds, 4444 and 1555 included, go through the lookup table here.
        const uint16_t* texels = reinterpret_cast<const uint16_t*>(row);
        const uint32_t* lut = source.Lut;
        if (cols == nullptr) {
            for (int32_t i = 0; i < n; ++i)
                out[i] = lut[texels[x0 + i]];
        } else {
            for (int32_t i = 0; i < n; ++i)
                out[i] = lut[texels[cols[i]]];
        }
        return out;
    }
    case TFetchKind::Lut8: {
        const uint32_t* lut = source.Lut;
        if (cols == nullptr) {
            for (int32_t i = 0; i < n; ++i)
                out[i] = lut[row[x0 + i]];
        } else {
            for (int32_t i = 0; i < n; ++i)
                out[i] = lut[row[cols[i]]];
        }
        return out;
    }
    }
    return out;
}

TShadeSpan SelectShade(const TBlendState& s, uint32_t vertex, bool wide)
{
    using Op = TTextureOp;
    // Grey shaders take priority over the texture ops and ignore the vertex colour.
    if (s.Shader == TPixelShader::Grey1)
        return &ShadeGrey<TPixelShader::Grey1>;
    if (s.Shader == TPixelShader::Grey2)
        return &ShadeGrey<TPixelShader::Grey2>;
    const bool alphaOff = s.AlphaOp == Op::Disable;
    switch (s.ColorOp) {
    case Op::Modulate:
        if (alphaOff) {
            // The copy blend writes the colour alone, so only the alpha of white would change.
            const bool copy = s.SrcBlend == TBlendFactor::One && s.DestBlend == TBlendFactor::Zero;
            return copy && vertex == 0xFFFFFFFFu ? nullptr : &ShadeOp<Op::Modulate, true>;
        }
        // With an opaque white vertex, Modulate changes nothing, so no shading pass runs and the
        // blend reads the texels as fetched.
        if (vertex == 0xFFFFFFFFu)
            return nullptr;
        // The AVX2 version writes whole groups of eight past n, which suits only a buffer with
        // that much room.
        return wide ? &ShadeModulateAvx2 : &ShadeModulate;
    case Op::Modulate2X: return alphaOff ? &ShadeOp<Op::Modulate2X, true> : &ShadeOp<Op::Modulate2X, false>;
    case Op::Modulate4X: return alphaOff ? &ShadeOp<Op::Modulate4X, true> : &ShadeOp<Op::Modulate4X, false>;
    case Op::Add: return alphaOff ? &ShadeOp<Op::Add, true> : &ShadeOp<Op::Add, false>;
    case Op::MultiplyAdd: return alphaOff ? &ShadeOp<Op::MultiplyAdd, true> : &ShadeOp<Op::MultiplyAdd, false>;
    case Op::Disable: return alphaOff ? &ShadeOp<Op::Disable, true> : &ShadeOp<Op::Disable, false>;
    }
    return &ShadeOp<Op::Modulate, false>;
}

TBlendSpan SelectBlend(const TBlendState& s, bool wide)
{
    using F = TBlendFactor;
    const bool discard = DiscardsZeroAlpha(s);
    if (s.SrcBlend == F::SrcAlpha && s.DestBlend == F::InvSrcAlpha) {
        // The alpha kernels need no discard test, because an alpha 0 source already leaves the
        // destination as it was.
        return wide ? &BlendAlphaAvx2 : &BlendAlpha;
    }
    if (s.SrcBlend == F::One && s.DestBlend == F::Zero) {
        // Discard has only a scalar copy form.
        if (discard)
            return &BlendCopy<true>;
        return wide ? &BlendCopyAvx2 : &BlendCopy<false>;
    }
    switch (s.SrcBlend) {
    case F::Zero: return PickDest<F::Zero>(s.DestBlend, discard);
    case F::One: return PickDest<F::One>(s.DestBlend, discard);
    case F::SrcColor: return PickDest<F::SrcColor>(s.DestBlend, discard);
    case F::InvSrcColor: return PickDest<F::InvSrcColor>(s.DestBlend, discard);
    case F::SrcAlpha: return PickDest<F::SrcAlpha>(s.DestBlend, discard);
    case F::InvSrcAlpha: return PickDest<F::InvSrcAlpha>(s.DestBlend, discard);
    case F::DestColor: return PickDest<F::DestColor>(s.DestBlend, discard);
    case F::InvDestColor: return PickDest<F::InvDestColor>(s.DestBlend, discard);
    }
    // A source factor outside the switch falls back to source-alpha blending with discard.
    return &BlendGeneric<F::SrcAlpha, F::InvSrcAlpha, true>;
}

} // namespace uiforge
