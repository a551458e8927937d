// The inner loops on AVX2: eight pixels at a time, texels fetched by gathers. Only this file
// is compiled for AVX2, and all of it has internal linkage, so no AVX2 code can stand in for a
// shared function; it runs only when the CPU reports AVX2.
#include <immintrin.h>

#include <algorithm>

#include "render_kernels.h"

#pragma GCC target("avx2")

namespace platform::render {

namespace {

// Lane operations for the included kernel templates, eight 32-bit pixels per register.
struct Avx2 {
    using V = __m256i;
    static constexpr int kLanes = 8;

    static V Load(const std::uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    static void Store(std::uint32_t* p, V x) { _mm256_storeu_si256(reinterpret_cast<V*>(p), x); }
    static V Splat32(std::int32_t x) { return _mm256_set1_epi32(x); }
    static V Splat16(std::int16_t x) { return _mm256_set1_epi16(x); }
    // Repeats four 16-bit factors in each 64-bit group, so after Low or High c0 meets each pixel's
    // blue word and c3 its alpha word.
    static V Splat4x16(int c0, int c1, int c2, int c3)
    {
        return _mm256_set1_epi64x(
            std::int64_t(std::uint64_t(std::uint16_t(c0)) | std::uint64_t(std::uint16_t(c1)) << 16 |
                         std::uint64_t(std::uint16_t(c2)) << 32 | std::uint64_t(std::uint16_t(c3)) << 48));
    }
    // Unpacking stays inside each 128-bit half: Low widens pixels 0, 1, 4 and 5, High widens 2, 3,
    // 6 and 7, and Pack rejoins them in the same order.
    static V Low(V x) { return _mm256_unpacklo_epi8(x, _mm256_setzero_si256()); }
    static V High(V x) { return _mm256_unpackhi_epi8(x, _mm256_setzero_si256()); }
    static V Pack(V low, V high) { return _mm256_packus_epi16(low, high); }
    static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V Mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V ShiftRight16(V a, int n) { return _mm256_srli_epi16(a, n); }
    static V ShiftLeft16(V a, int n) { return _mm256_slli_epi16(a, n); }
    static V MulRound15(V a, V b) { return _mm256_mulhrs_epi16(a, b); }
    // Copies each pixel's fourth word, its unpacked alpha, into all four of its words.
    static V AlphaOf16(V x) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, 0xFF), 0xFF); }
    static V AddSaturate8(V a, V b) { return _mm256_adds_epu8(a, b); }
    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    static V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static V SignMask32(V x) { return _mm256_srai_epi32(x, 31); }
    static V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
    static V ShiftLeft32(V a, int n) { return _mm256_slli_epi32(a, n); }
    static V ShiftRight32(V a, int n) { return _mm256_srli_epi32(a, n); }
    static V ShiftRight32Arith(V a, int n) { return _mm256_srai_epi32(a, n); }
    static V MulAdd16(V a, V b) { return _mm256_madd_epi16(a, b); }
    // Scale 4 makes each signed index count texels from origin, so negative indices reach the
    // border before it.
    static V Gather(const std::uint32_t* origin, V index)
    {
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(origin), index, 4);
    }
    // Always loads eight texels from p; only the low three bits of each offset count.
    static V Window(const std::uint32_t* p, V offsets) { return _mm256_permutevar8x32_epi32(Load(p), offsets); }
    static V Lanes() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }
    // Lane i gets start + i * step, wrapping modulo 2^32 like the scalar kernels' unsigned steps.
    static V Coordinates(std::int32_t start, std::int32_t step)
    {
        return _mm256_add_epi32(_mm256_set1_epi32(start), _mm256_mullo_epi32(Lanes(), _mm256_set1_epi32(step)));
    }
    // Lanes from count on repeat the last lane's coordinate, so a tail fetches no texel beyond the
    // span's own: count 3 gives lanes 0, 1, 2, 2, 2, 2, 2, 2.
    static V CoordinatesOfFirst(std::int32_t start, std::int32_t step, int count)
    {
        V lanes = _mm256_min_epi32(Lanes(), _mm256_set1_epi32(count - 1));
        return _mm256_add_epi32(_mm256_set1_epi32(start), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(step)));
    }
    static V FirstLanes(int count) { return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), Lanes()); }
    // Masked-off lanes are neither read nor stored, so a tail never touches memory past its count.
    static V LoadFirst(const std::uint32_t* p, int count)
    {
        return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), FirstLanes(count));
    }
    static void StoreFirst(std::uint32_t* p, V x, int count)
    {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(p), FirstLanes(count), x);
    }
};

#include "render_kernels_vector.inc"

constexpr KernelSet kAvx2 = Kernels<Avx2>::Make("avx2");

}  // namespace

// A run-time CPU check; nullptr lets ActiveKernels fall back to a narrower set.
const KernelSet* Avx2Kernels() { return __builtin_cpu_supports("avx2") ? &kAvx2 : nullptr; }

}  // namespace platform::render
