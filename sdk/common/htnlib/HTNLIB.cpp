#include "common/htnlib/HTNLIB.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

int checkArguments(const unsigned char* src, const unsigned char* dst, uint16_t width) {
    if (src == nullptr || dst == nullptr) return HTNLIB_ERR_NULL;
    if (width & 0x8000) return HTNLIB_ERR_WIDTH;
    return HTNLIB_OK;
}

}  // namespace

int HTNLIB_InitNaiveBinarize(HTNLIB_NaiveBinarizeContext* context) {
    if (context != nullptr) context->threshold = 128;
    return HTNLIB_OK;
}

int HTNLIB_NaiveBinarize(const unsigned char* src, unsigned char* dst, uint16_t width, uint16_t stride,
                         uint16_t height, HTNLIB_NaiveBinarizeContext* context) {
    if (const int rc = checkArguments(src, dst, width)) return rc;
    const int threshold = context != nullptr ? context->threshold : 128;
    for (int y = 0; y < height; ++y) {
        const unsigned char* s = src + long(y) * stride;
        unsigned char* d = dst + long(y) * stride;
        for (int x = 0; x < width; ++x) d[x] = s[x] < threshold ? 0xFF : 0x00;
    }
    return HTNLIB_OK;
}

int HTNLIB_InitDither(HTNLIB_DitherContext* context) {
    if (context != nullptr) context->row = 0;
    return HTNLIB_OK;
}

int HTNLIB_Dither(const unsigned char* src, unsigned char* dst, uint16_t width, uint16_t stride,
                  uint16_t height, HTNLIB_DitherContext* context) {
    if (const int rc = checkArguments(src, dst, width)) return rc;
    HTNLIB_DitherContext local;
    if (context == nullptr) context = &local;
    for (int y = 0; y < height; ++y) {
        const unsigned char* s = src + long(y) * stride;
        unsigned char* d = dst + long(y) * stride;
        const unsigned char* cell = tbl_Dither + (context->row % 8) * 8;
        for (int x = 0; x < width; ++x) d[x] = tbl_LUT_DITHER[s[x]] < cell[x % 8] ? 0xFF : 0x00;
        ++context->row;
    }
    return HTNLIB_OK;
}

int HTNLIB_InitErrorDiffusion(HTNLIB_ErrorDiffusionContext* context) {
    if (context != nullptr) {
        *context = HTNLIB_ErrorDiffusionContext();
        context->initialised = 1;
    }
    return HTNLIB_OK;
}

namespace {

// One row the plain way: each dot waits for the one before it.
void diffuseRow(const unsigned char* s, unsigned char* d, int width, HTNLIB_ErrorDiffusionContext* context) {
    const unsigned c = context->row;
    int16_t* cur = context->lines[(c + 2) % 3] + 3;
    const int16_t* prev = context->lines[(c + 1) % 3] + 3;
    const int16_t* prev2 = context->lines[c % 3] + 3;
    const signed char* blue = tbl_BlueNoise + (c % 32) * 32;
    unsigned white = unsigned((unsigned long)c * width % 1024);
    // The neighbours of the running pixel travel in registers: the two just
    // written on this row and three of the row above.
    int left1 = cur[-1], left2 = cur[-2];
    int up0 = prev[-1], up1 = prev[0], up2 = prev[1];
    for (int x = 0; x < width; ++x) {
        // Only the last term depends on the pixel just decided, so the rest is
        // summed first. The sum wraps in 16 bits as the table-driven original does.
        const int others = left2 + up0 + 2 * up1 + up2 + 2 * prev2[x];
        const unsigned char g = s[x];
        // Black always prints and white never does, whatever the noise or the
        // error: folded into the threshold, so that the decision waiting for
        // the previous dot is one comparison and no branch (on mid-tones it is
        // as good as random, and a branch would mostly guess wrong).
        const int t = g == 0 ? INT_MAX : g == 255 ? INT_MIN : 128 + blue[x & 31] + tbl_WhiteNoise[white];
        white = (white + 1) & 1023;
        const int16_t sum = int16_t(others + left1);
        const int v = tbl_LUT_ERRORDIFFUSION[g] + (sum >> 3);
        const bool dot = v <= t;
        d[x] = dot ? 0xFF : 0x00;
        const int16_t stored = int16_t(dot ? v : v - 255);
        cur[x] = stored;
        left2 = left1;
        left1 = stored;
        up0 = up1;
        up1 = up2;
        up2 = prev[x + 2];
    }
    ++context->row;
}

#if defined(__SSE2__)

// Several rows at once, as a wavefront: a dot needs the row above only up to
// one column to its right, so row r can run two columns behind row r - 1.
// Eight rows then sit in the eight 16-bit lanes of one vector, row r at
// column k - 2r in step k, and each step decides eight dots that do not wait
// for one another. All sums wrap in 16 bits, as the single row's do.
constexpr int kLanes = 8;
constexpr int kLag = 2;
constexpr int kSkew = kLag * (kLanes - 1);

// Per step, lane by lane: the tone value and the threshold going in, the
// stored error and the dot coming out. Sized once per call.
struct Wavefront {
    // Steps rounded up to whole blocks of eight, as the rows are turned
    // into steps eight at a time.
    static size_t Steps(int width) { return size_t(width + kSkew + 7) / 8 * 8; }
    // Row buffers reach this far past both ends of a row (zeros there).
    static constexpr int kPad = 24;

    std::vector<int16_t> tone, threshold, error;
    std::vector<unsigned char> dots;
    // The group's rows, one after the other, before they are turned into steps.
    std::vector<int16_t> rowTone, rowThreshold;
    size_t span;
    // The two rows above the group, padded on both sides.
    std::vector<int16_t> above, above2;
    explicit Wavefront(int width)
        : tone(Steps(width) * kLanes),
          threshold(Steps(width) * kLanes),
          error(Steps(width) * kLanes),
          dots(Steps(width) * kLanes),
          rowTone(size_t(width + 2 * kPad) * kLanes),
          rowThreshold(size_t(width + 2 * kPad) * kLanes),
          span(size_t(width + 2 * kPad)),
          above(size_t(width + kSkew) + 8),
          above2(size_t(width + kSkew) + 8) {}
    int16_t* RowTone(int r) { return rowTone.data() + size_t(r) * span + kPad; }
    int16_t* RowThreshold(int r) { return rowThreshold.data() + size_t(r) * span + kPad; }
};

// The white noise run on past its end, so that eight values from any start
// are one load.
const signed char* whiteNoiseRunOn() {
    static const auto table = [] {
        std::array<signed char, 1024 + 8> t{};
        for (size_t i = 0; i < t.size(); ++i) t[i] = tbl_WhiteNoise[i % 1024];
        return t;
    }();
    return table.data();
}

__m128i signedBytesToWords(__m128i b) {
    return _mm_unpacklo_epi8(b, _mm_cmpgt_epi8(_mm_setzero_si128(), b));
}

// One row's thresholds, eight at a time. A sum of eight errors shifted by
// three stays far inside the 16-bit bounds, so black and white decide as
// the single row's do.
void rowThresholds(const unsigned char* s, int width, unsigned c, int16_t* out) {
    const signed char* blue = tbl_BlueNoise + (c % 32) * 32;
    const signed char* white = whiteNoiseRunOn();
    const unsigned white0 = unsigned((unsigned long)c * width % 1024);
    const __m128i zero = _mm_setzero_si128(), mid = _mm_set1_epi16(128), full = _mm_set1_epi16(255);
    const __m128i always = _mm_set1_epi16(INT16_MAX), never = _mm_set1_epi16(INT16_MIN);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m128i g = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + x)), zero);
        const __m128i b =
            signedBytesToWords(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(blue + (x & 31))));
        const __m128i n = signedBytesToWords(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(white + ((white0 + unsigned(x)) & 1023))));
        const __m128i black = _mm_cmpeq_epi16(g, zero), paper = _mm_cmpeq_epi16(g, full);
        __m128i t = _mm_andnot_si128(_mm_or_si128(black, paper), _mm_add_epi16(_mm_add_epi16(b, n), mid));
        t = _mm_or_si128(t, _mm_or_si128(_mm_and_si128(black, always), _mm_and_si128(paper, never)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), t);
    }
    for (; x < width; ++x) {
        const unsigned char g = s[x];
        out[x] = int16_t(g == 0     ? INT16_MAX
                         : g == 255 ? INT16_MIN
                                    : 128 + blue[x & 31] + tbl_WhiteNoise[(white0 + unsigned(x)) & 1023]);
    }
}

// Eight rows to steps: step k takes row r at column k - 2r, eight steps at
// a time through an 8 x 8 transpose.
void rowsToSteps(Wavefront& w, int16_t* (Wavefront::*row)(int), int16_t* steps) {
    const size_t n = w.tone.size() / kLanes;
    for (size_t k = 0; k < n; k += 8) {
        __m128i v[kLanes];
        for (int r = 0; r < kLanes; ++r)
            v[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>((w.*row)(r) + long(k) - kLag * r));
        const __m128i a0 = _mm_unpacklo_epi16(v[0], v[1]), a1 = _mm_unpackhi_epi16(v[0], v[1]);
        const __m128i a2 = _mm_unpacklo_epi16(v[2], v[3]), a3 = _mm_unpackhi_epi16(v[2], v[3]);
        const __m128i a4 = _mm_unpacklo_epi16(v[4], v[5]), a5 = _mm_unpackhi_epi16(v[4], v[5]);
        const __m128i a6 = _mm_unpacklo_epi16(v[6], v[7]), a7 = _mm_unpackhi_epi16(v[6], v[7]);
        const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
        const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
        const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
        const __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
        const __m128i t[8] = {_mm_unpacklo_epi64(b0, b4), _mm_unpackhi_epi64(b0, b4),
                              _mm_unpacklo_epi64(b1, b5), _mm_unpackhi_epi64(b1, b5),
                              _mm_unpacklo_epi64(b2, b6), _mm_unpackhi_epi64(b2, b6),
                              _mm_unpacklo_epi64(b3, b7), _mm_unpackhi_epi64(b3, b7)};
        for (int j = 0; j < 8; ++j)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(steps + (k + size_t(j)) * kLanes), t[j]);
    }
}

void diffuseGroup(const unsigned char* src, unsigned char* dst, int width, long stride,
                  HTNLIB_ErrorDiffusionContext* context, Wavefront& w) {
    const unsigned c0 = context->row;
    const int steps = width + kSkew;
    for (int r = 0; r < kLanes; ++r) {
        const unsigned char* s = src + r * stride;
        int16_t* tone = w.RowTone(r);
        for (int x = 0; x < width; ++x) tone[x] = tbl_LUT_ERRORDIFFUSION[s[x]];
        rowThresholds(s, width, c0 + unsigned(r), w.RowThreshold(r));
    }
    rowsToSteps(w, &Wavefront::RowTone, w.tone.data());
    rowsToSteps(w, &Wavefront::RowThreshold, w.threshold.data());
    // Row c0 - 1 up to one column past the right edge (what lies there is
    // read as the single row reads it), and row c0 - 2.
    const int16_t* prev = context->lines[(c0 + 1) % 3] + 3;
    const int16_t* prev2 = context->lines[c0 % 3] + 3;
    int16_t* above = w.above.data() + 3;
    int16_t* above2 = w.above2.data();
    std::copy(prev - 3, prev + width + 1, above - 3);
    std::copy(prev2, prev2 + width, above2);

    // Where a lane lies outside its row, its error is what the row's line
    // holds there: the padding on the left, the untouched column on the right.
    const int16_t* line[kLanes];
    for (int r = 0; r < kLanes; ++r) line[r] = context->lines[(c0 + unsigned(r) + 2) % 3] + 3;
    auto outside = [&](int k, __m128i e) {
        alignas(16) int16_t lanes[kLanes];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), e);
        for (int r = 0; r < kLanes; ++r) {
            const int x = k - kLag * r;
            if (x >= 0 && x < width) continue;
            lanes[r] = x >= -3 && x <= width ? line[r][x] : 0;
        }
        return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
    };

    __m128i e1 = outside(-1, _mm_setzero_si128()), e2 = outside(-2, _mm_setzero_si128()),
            e3 = outside(-3, _mm_setzero_si128()), e4 = outside(-4, _mm_setzero_si128());
    const __m128i full = _mm_set1_epi16(255);
    const __m128i ones = _mm_set1_epi16(-1);
    auto step = [&](int k, bool edge) {
        // Lane r takes row r - 1's errors from lane r - 1 of earlier steps
        // and row r - 2's from lane r - 2; the first lanes take them from the
        // rows above the group.
        const __m128i up0 = _mm_insert_epi16(_mm_slli_si128(e3, 2), above[k - 1], 0);
        const __m128i up1 = _mm_insert_epi16(_mm_slli_si128(e2, 2), above[k], 0);
        __m128i pp = _mm_slli_si128(e4, 4);
        pp = _mm_insert_epi16(_mm_insert_epi16(pp, above2[k], 0), above[k - 2], 1);
        const __m128i others = _mm_add_epi16(_mm_add_epi16(_mm_add_epi16(e2, up0), _mm_add_epi16(up1, up1)),
                                             _mm_add_epi16(pp, pp));
        const __m128i up2 = _mm_or_si128(_mm_slli_si128(e1, 2), _mm_cvtsi32_si128(uint16_t(above[k + 1])));
        const __m128i sum = _mm_add_epi16(others, _mm_add_epi16(e1, up2));
        const __m128i v = _mm_add_epi16(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(w.tone.data() + size_t(k) * kLanes)),
            _mm_srai_epi16(sum, 3));
        const __m128i white = _mm_cmpgt_epi16(
            v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(w.threshold.data() + size_t(k) * kLanes)));
        __m128i stored = _mm_sub_epi16(v, _mm_and_si128(white, full));
        if (edge) stored = outside(k, stored);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w.error.data() + size_t(k) * kLanes), stored);
        const __m128i dot = _mm_xor_si128(white, ones);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(w.dots.data() + size_t(k) * kLanes),
                         _mm_packs_epi16(dot, dot));
        e4 = e3;
        e3 = e2;
        e2 = e1;
        e1 = stored;
    };
    int k = 0;
    for (; k < kSkew; ++k) step(k, true);
    for (; k < width; ++k) step(k, false);
    for (; k < steps; ++k) step(k, true);

    for (int r = 0; r < kLanes; ++r) {
        unsigned char* d = dst + r * stride;
        const unsigned char* dots = w.dots.data() + kLag * r * kLanes + r;
        for (int x = 0; x < width; ++x) d[x] = dots[x * kLanes];
    }
    // Each error line ends up holding the last of the group's rows written to it.
    for (int r = kLanes - 3; r < kLanes; ++r) {
        int16_t* out = context->lines[(c0 + unsigned(r) + 2) % 3] + 3;
        const int16_t* error = w.error.data() + kLag * r * kLanes + r;
        for (int x = 0; x < width; ++x) out[x] = error[x * kLanes];
    }
    context->row = uint16_t(c0 + kLanes);
}

#endif

}  // namespace

int HTNLIB_ErrorDiffusion(const unsigned char* src, unsigned char* dst, uint16_t width, uint16_t stride,
                          uint16_t height, HTNLIB_ErrorDiffusionContext* context) {
    if (const int rc = checkArguments(src, dst, width)) return rc;
    if (context == nullptr) return HTNLIB_ERR_NULL;
#if defined(__SSE2__)
    // Narrow rows gain nothing from the wavefront; a group must not straddle
    // the row counter's wrap, where the error lines' rotation jumps.
    if (width >= 2 * kSkew && height >= kLanes) {
        Wavefront w(width);
        for (int y = 0; y < height;) {
            const long at = long(y) * stride;
            if (height - y >= kLanes && context->row <= 0x10000 - kLanes) {
                diffuseGroup(src + at, dst + at, width, stride, context, w);
                y += kLanes;
            } else {
                diffuseRow(src + at, dst + at, width, context);
                ++y;
            }
        }
        return HTNLIB_OK;
    }
#endif
    for (int y = 0; y < height; ++y)
        diffuseRow(src + long(y) * stride, dst + long(y) * stride, width, context);
    return HTNLIB_OK;
}
