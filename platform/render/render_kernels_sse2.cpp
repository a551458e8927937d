// The inner loops on SSE2: four pixels at a time, texels fetched one by one.
#include <emmintrin.h>

#include <algorithm>

#include "render_kernels.h"

namespace platform::render {

namespace {

// The same lane operations as Avx2 for the included kernels, four pixels per register; gathers and
// coordinates are built lane by lane.
struct Sse2 {
    using V = __m128i;
    static constexpr int kLanes = 4;

    static V Load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static void Store(std::uint32_t* p, V x) { _mm_storeu_si128(reinterpret_cast<V*>(p), x); }
    static V Splat32(std::int32_t x) { return _mm_set1_epi32(x); }
    static V Splat16(std::int16_t x) { return _mm_set1_epi16(x); }
    // c0..c3 are repeated in both 64-bit halves, matching each unpacked pixel's blue, green, red
    // and alpha words.
    static V Splat4x16(int c0, int c1, int c2, int c3)
    {
        return _mm_setr_epi16(short(c0), short(c1), short(c2), short(c3), short(c0), short(c1), short(c2), short(c3));
    }
    // Low widens pixels 0 and 1, High widens pixels 2 and 3; Pack restores that order.
    static V Low(V x) { return _mm_unpacklo_epi8(x, _mm_setzero_si128()); }
    static V High(V x) { return _mm_unpackhi_epi8(x, _mm_setzero_si128()); }
    static V Pack(V low, V high) { return _mm_packus_epi16(low, high); }
    static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
    static V Mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
    static V ShiftRight16(V a, int n) { return _mm_srli_epi16(a, n); }
    static V AlphaOf16(V x) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF); }
    static V AddSaturate8(V a, V b) { return _mm_adds_epu8(a, b); }
    static V And(V a, V b) { return _mm_and_si128(a, b); }
    static V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    static V SignMask32(V x) { return _mm_srai_epi32(x, 31); }
    static V Add32(V a, V b) { return _mm_add_epi32(a, b); }
    static V ShiftLeft32(V a, int n) { return _mm_slli_epi32(a, n); }
    static V ShiftRight32(V a, int n) { return _mm_srli_epi32(a, n); }
    static V ShiftRight32Arith(V a, int n) { return _mm_srai_epi32(a, n); }
    static V MulAdd16(V a, V b) { return _mm_madd_epi16(a, b); }
    // Spills the indices to an aligned array and reads four texels one by one; indices are signed,
    // so negative ones reach the border before origin.
    static V Gather(const std::uint32_t* origin, V index)
    {
        alignas(16) std::int32_t i[4];
        _mm_store_si128(reinterpret_cast<V*>(i), index);
        return _mm_setr_epi32(int(origin[i[0]]), int(origin[i[1]]), int(origin[i[2]]), int(origin[i[3]]));
    }
    // Unlike Avx2, each offset is a full index from p, so only the texels named are read.
    static V Window(const std::uint32_t* p, V offsets) { return Gather(p, offsets); }
    static V Coordinates(std::int32_t start, std::int32_t step)
    {
        // Unsigned arithmetic wraps modulo 2^32 like the scalar steps: start 0x7FFF0000 and step
        // 0x10000 give lane 1 the wrapped 0x80000000.
        auto at = [&](std::uint32_t lane) { return std::int32_t(std::uint32_t(start) + std::uint32_t(step) * lane); };
        return _mm_setr_epi32(at(0), at(1), at(2), at(3));
    }
};

#include "render_kernels_vector.inc"

// Filled at compile time from the shared templates.
constexpr KernelSet kSse2 = Kernels<Sse2>::Make("sse2");

}  // namespace

// Every x86-64 CPU has SSE2.
const KernelSet* Sse2Kernels() { return &kSse2; }

}  // namespace platform::render
