// The print surface of the Cairo canvas: a white bitmap of the printable area
// at the printer's resolution, drawn into like the screen and then taken as
// the print image.
//
// Cairo has no grey format to draw into, so a grey print canvas draws on an
// opaque colour bitmap and its print image is an 8-bit (A8) surface whose
// bytes are grey levels, 255 for white. A colour print image is a
// premultiplied 32-bit ARGB surface.
#include <json/json.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/CpuFeatures.h"
#include "canvas/CanvasPrintSettings.h"
#include "canvas/DrawnRows.h"
#include "canvas/NxCanvasIOS.h"
#include "canvas/SurfaceRows.h"
#include "printer/device/CNXPrinter.h"
#include "printer/device/Prnlist.h"

namespace ngxcore {

namespace {

// Cairo's own limit on the side of an image surface.
constexpr int64_t kMaxSide = 32767;

// A pixel's grey level: its channels weighed in thousandths, rounded.
constexpr int kRedWeight = 299, kGreenWeight = 587, kBlueWeight = 114, kWeights = 1000;

uint8_t GreyLevel(uint32_t pixel) {
    const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return uint8_t((r * kRedWeight + g * kGreenWeight + b * kBlueWeight + kWeights / 2) / kWeights);
}

using Lanes = uint32_t __attribute__((vector_size(16)));

bool AllLanesSet(Lanes v) {
    uint64_t half[2];
    std::memcpy(half, &v, 16);
    return (half[0] & half[1]) == ~uint64_t(0);
}

bool NoLaneSet(Lanes v) {
    uint64_t half[2];
    std::memcpy(half, &v, 16);
    return (half[0] | half[1]) == 0;
}

// Whether the sixteen pixels from s are all white, the unused top bytes
// ignored: four lanes of four pixels at a time.
bool SixteenWhite(const unsigned char* s) {
    Lanes v[4];
    std::memcpy(v, s, sizeof v);
    return AllLanesSet((v[0] & v[1] & v[2] & v[3]) | Lanes{0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u});
}

// A grey level as the print image stores it (one byte), or as the rows
// handed out store it (an opaque 32-bit pixel).
inline uint8_t AsPixel(uint8_t level, uint8_t*) {
    return level;
}
inline uint32_t AsPixel(uint8_t level, uint32_t*) {
    return 0xFF000000u | 0x010101u * level;
}

// One row of an opaque colour bitmap as grey levels. A print page is mostly
// paper white, and what is not comes in runs of one colour: white is passed
// over sixteen pixels at a time, four pixels of one colour take one level,
// and the level of an unchanged colour is reused.
template <class Pixel>
void GreyRow(const unsigned char* s, Pixel* d, int width) {
    uint32_t last = 0x00FFFFFFu;
    uint8_t level = 255;
    auto levelOf = [&](uint32_t pixel) {
        if (pixel != last) {
            last = pixel;
            level = GreyLevel(pixel);
        }
        return AsPixel(level, d);
    };
    const Pixel white = AsPixel(255, d);
    int x = 0;
    while (x + 4 <= width) {
        if (x + 16 <= width && SixteenWhite(s + size_t(x) * 4)) {
            std::fill_n(d + x, 16, white);
            x += 16;
            continue;
        }
        uint32_t p[4];
        std::memcpy(p, s + size_t(x) * 4, sizeof p);
        for (uint32_t& q : p) q &= 0x00FFFFFFu;
        if (p[0] == p[1] && p[0] == p[2] && p[0] == p[3])
            std::fill_n(d + x, 4, levelOf(p[0]));
        else
            for (int i = 0; i < 4; ++i) d[x + i] = levelOf(p[i]);
        x += 4;
    }
    for (; x < width; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, s + size_t(x) * 4, 4);
        d[x] = levelOf(pixel & 0x00FFFFFFu);
    }
}

// The levels of four pixels as opaque grey pixels, each as GreyLevel and
// AsPixel give it. With SSE2 the weighted sums come from two multiply-adds
// of the channels and their thousandths from a division in single
// precision, which truncates to the same whole: a sum below 2^24 is exact,
// and its thousandth is either a whole or a thousandth or more from one,
// far beyond the division's rounding.
Lanes LevelPixels(Lanes v) {
#if defined(__x86_64__)
    __m128i p;
    std::memcpy(&p, &v, sizeof p);
    const __m128i blueRed = _mm_and_si128(p, _mm_set1_epi32(0x00FF00FF));
    const __m128i green = _mm_and_si128(_mm_srli_epi32(p, 8), _mm_set1_epi32(0xFF));
    const __m128i sum =
        _mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(blueRed, _mm_set1_epi32(kRedWeight << 16 | kBlueWeight)),
                                    _mm_madd_epi16(green, _mm_set1_epi32(kGreenWeight))),
                      _mm_set1_epi32(kWeights / 2));
    const __m128i level = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(sum), _mm_set1_ps(float(kWeights))));
    const __m128i out =
        _mm_or_si128(_mm_or_si128(level, _mm_slli_epi32(level, 8)),
                     _mm_or_si128(_mm_slli_epi32(level, 16), _mm_set1_epi32(int(0xFF000000u))));
    std::memcpy(&v, &out, sizeof v);
#else
    for (int i = 0; i < 4; ++i)
        v[i] = AsPixel(GreyLevel(v[i] & 0x00FFFFFFu), static_cast<uint32_t*>(nullptr));
#endif
    return v;
}

// One row of an opaque colour bitmap made its grey levels where it lies,
// each an opaque 32-bit pixel. A print page is mostly white with its top
// bytes set, which is already its level and is only read, sixteen pixels at
// a time; the black and grey of text is its own level and, with its top
// byte set, is only read too, sixteen pixels at a time; only a colour is
// weighed. A colour anywhere in a row widens its span to it, so most of
// what a span holds is the white and black of the page around it.
void GreyRowInPlaceLanes(unsigned char* row, int width) {
    const Lanes top = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    const Lanes channels = {0xFFFFu, 0xFFFFu, 0xFFFFu, 0xFFFFu};
    // Blue against green and green against red: nothing set where a pixel's
    // channels are equal.
    auto unequal = [&](Lanes v) { return (v ^ (v >> 8)) & channels; };
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        unsigned char* p = row + size_t(x) * 4;
        Lanes v[4];
        std::memcpy(v, p, sizeof v);
        const Lanes all = v[0] & v[1] & v[2] & v[3];
        if (AllLanesSet(all)) continue;
        if (NoLaneSet(unequal(v[0]) | unequal(v[1]) | unequal(v[2]) | unequal(v[3]))) {
            if (AllLanesSet(all | ~top)) continue;
            for (Lanes& lanes : v) lanes |= top;
        } else {
            for (Lanes& lanes : v) lanes = LevelPixels(lanes);
        }
        std::memcpy(p, v, sizeof v);
    }
    for (; x + 4 <= width; x += 4) {
        unsigned char* p = row + size_t(x) * 4;
        Lanes v;
        std::memcpy(&v, p, sizeof v);
        v = LevelPixels(v);
        std::memcpy(p, &v, sizeof v);
    }
    for (; x < width; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, row + size_t(x) * 4, 4);
        pixel = AsPixel(GreyLevel(pixel & 0x00FFFFFFu), static_cast<uint32_t*>(nullptr));
        std::memcpy(row + size_t(x) * 4, &pixel, 4);
    }
}

// One row of an opaque colour bitmap as its grey levels, a byte a pixel,
// from pixel x on, written from the row's start: `d` may be the row itself
// or lie before it, as each write lands behind the pixels already read.
void NarrowGreyPixels(const unsigned char* s, uint8_t* d, int x, int width) {
    for (; x < width; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, s + size_t(x) * 4, 4);
        d[x] = GreyLevel(pixel);
    }
}

#if defined(__x86_64__)
// The same, many pixels at a time: white is told by one compare, equal
// channels (the black and grey of a print page) give their low bytes in one
// pack, and only a colour is weighed. With SSE2, which every x86-64 has,
// sixteen pixels a step.
void NarrowGreyRowSse2(const unsigned char* s, uint8_t* d, int width) {
    const __m128i low = _mm_set1_epi32(0xFF), channels = _mm_set1_epi32(0xFFFF);
    const __m128i top = _mm_set1_epi32(int(0xFF000000u)), ones = _mm_set1_epi32(-1);
    // Blue against green and green against red, in the low half of each pixel.
    const auto unequal = [&](__m128i v) {
        return _mm_and_si128(_mm_xor_si128(v, _mm_srli_epi32(v, 8)), channels);
    };
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const unsigned char* at = s + size_t(x) * 4;
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16));
        const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 32));
        const __m128i v3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 48));
        const __m128i all = _mm_or_si128(_mm_and_si128(_mm_and_si128(v0, v1), _mm_and_si128(v2, v3)), top);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(all, ones)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), ones);
            continue;
        }
        const __m128i mixed =
            _mm_or_si128(_mm_or_si128(unequal(v0), unequal(v1)), _mm_or_si128(unequal(v2), unequal(v3)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(mixed, _mm_setzero_si128())) != 0xFFFF) {
            NarrowGreyPixels(s, d, x, x + 16);
            continue;
        }
        const __m128i front = _mm_packs_epi32(_mm_and_si128(v0, low), _mm_and_si128(v1, low));
        const __m128i back = _mm_packs_epi32(_mm_and_si128(v2, low), _mm_and_si128(v3, low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(front, back));
    }
    NarrowGreyPixels(s, d, x, width);
}

__attribute__((target("avx2"))) inline __m256i UnequalChannels(__m256i v, __m256i channels) {
    return _mm256_and_si256(_mm256_xor_si256(v, _mm256_srli_epi32(v, 8)), channels);
}

// With AVX2 where the processor has it, thirty-two pixels a step.
__attribute__((target("avx2"))) void NarrowGreyRowAvx2(const unsigned char* s, uint8_t* d, int width) {
    const __m256i low = _mm256_set1_epi32(0xFF), channels = _mm256_set1_epi32(0xFFFF);
    const __m256i top = _mm256_set1_epi32(int(0xFF000000u)), ones = _mm256_set1_epi32(-1);
    // The packs work within each half of the registers: this puts the
    // groups of four levels back in the order of their pixels.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        const unsigned char* at = s + size_t(x) * 4;
        const __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
        const __m256i v2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 64));
        const __m256i v3 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 96));
        const __m256i all =
            _mm256_or_si256(_mm256_and_si256(_mm256_and_si256(v0, v1), _mm256_and_si256(v2, v3)), top);
        if (unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi32(all, ones))) == 0xFFFFFFFFu) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), ones);
            continue;
        }
        const __m256i mixed =
            _mm256_or_si256(_mm256_or_si256(UnequalChannels(v0, channels), UnequalChannels(v1, channels)),
                            _mm256_or_si256(UnequalChannels(v2, channels), UnequalChannels(v3, channels)));
        if (unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi32(mixed, _mm256_setzero_si256()))) !=
            0xFFFFFFFFu) {
            NarrowGreyPixels(s, d, x, x + 32);
            continue;
        }
        const __m256i front = _mm256_packs_epi32(_mm256_and_si256(v0, low), _mm256_and_si256(v1, low));
        const __m256i back = _mm256_packs_epi32(_mm256_and_si256(v2, low), _mm256_and_si256(v3, low));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x),
                            _mm256_permutevar8x32_epi32(_mm256_packus_epi16(front, back), order));
    }
    NarrowGreyRowSse2(s + size_t(x) * 4, d + x, width - x);
}

// LevelPixels for eight pixels, with AVX2.
__attribute__((target("avx2"))) inline __m256i LevelPixelsAvx2(__m256i p) {
    const __m256i blueRed = _mm256_and_si256(p, _mm256_set1_epi32(0x00FF00FF));
    const __m256i green = _mm256_and_si256(_mm256_srli_epi32(p, 8), _mm256_set1_epi32(0xFF));
    const __m256i sum = _mm256_add_epi32(
        _mm256_add_epi32(_mm256_madd_epi16(blueRed, _mm256_set1_epi32(kRedWeight << 16 | kBlueWeight)),
                         _mm256_madd_epi16(green, _mm256_set1_epi32(kGreenWeight))),
        _mm256_set1_epi32(kWeights / 2));
    const __m256i level =
        _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(sum), _mm256_set1_ps(float(kWeights))));
    return _mm256_or_si256(
        _mm256_or_si256(level, _mm256_slli_epi32(level, 8)),
        _mm256_or_si256(_mm256_slli_epi32(level, 16), _mm256_set1_epi32(int(0xFF000000u))));
}

__attribute__((target("avx2"))) inline bool AllSetAvx2(__m256i v) {
    return unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi32(v, _mm256_set1_epi32(-1)))) == 0xFFFFFFFFu;
}

// GreyRowInPlaceLanes thirty-two pixels a step, the rest left to it.
__attribute__((target("avx2"))) void GreyRowInPlaceAvx2(unsigned char* row, int width) {
    const __m256i top = _mm256_set1_epi32(int(0xFF000000u)), ones = _mm256_set1_epi32(-1);
    const __m256i channels = _mm256_set1_epi32(0xFFFF);
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        auto* p = reinterpret_cast<__m256i*>(row + size_t(x) * 4);
        __m256i v[4];
        for (int k = 0; k < 4; ++k) v[k] = _mm256_loadu_si256(p + k);
        const __m256i all = _mm256_and_si256(_mm256_and_si256(v[0], v[1]), _mm256_and_si256(v[2], v[3]));
        if (AllSetAvx2(all)) continue;
        const __m256i mixed = _mm256_or_si256(
            _mm256_or_si256(UnequalChannels(v[0], channels), UnequalChannels(v[1], channels)),
            _mm256_or_si256(UnequalChannels(v[2], channels), UnequalChannels(v[3], channels)));
        if (_mm256_testz_si256(mixed, mixed)) {
            if (AllSetAvx2(_mm256_or_si256(all, _mm256_andnot_si256(top, ones)))) continue;
            for (__m256i& lanes : v) lanes = _mm256_or_si256(lanes, top);
        } else {
            for (__m256i& lanes : v) lanes = LevelPixelsAvx2(lanes);
        }
        for (int k = 0; k < 4; ++k) _mm256_storeu_si256(p + k, v[k]);
    }
    GreyRowInPlaceLanes(row + size_t(x) * 4, width - x);
}
#endif

// GreyRowInPlace in the widest steps the processor has, asked once.
void GreyRowInPlace(unsigned char* row, int width) {
#if defined(__x86_64__)
    if (HasAvx2()) return GreyRowInPlaceAvx2(row, width);
#endif
    GreyRowInPlaceLanes(row, width);
}

// The widest of the above the processor has, asked once.
void NarrowGreyRow(const unsigned char* s, uint8_t* d, int width) {
#if defined(__x86_64__)
    if (HasAvx2()) return NarrowGreyRowAvx2(s, d, width);
    return NarrowGreyRowSse2(s, d, width);
#else
    NarrowGreyPixels(s, d, 0, width);
#endif
}

// An image surface over pixels of its own that it frees when it goes. Cairo
// would clear new pixels to zero, which a page about to be painted white or
// written over in full pays for twice.
CairoSurfacePtr CreateUnclearedSurface(cairo_format_t format, int width, int height) {
    static const cairo_user_data_key_t kPixelsKey{};
    const int stride = cairo_format_stride_for_width(format, width);
    if (stride <= 0) return nullptr;
    void* pixels = std::malloc(size_t(stride) * size_t(height));
    if (!pixels) return nullptr;
    CairoSurfacePtr s(cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), format, width,
                                                          height, stride));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s.get(), &kPixelsKey, pixels, std::free) != CAIRO_STATUS_SUCCESS) {
        std::free(pixels);
        return nullptr;
    }
    return s;
}

}  // namespace

CNXPrinter* NxCanvasIOS::getNXPrinterPtr(const char16_t* name) {
    CPrinterList* list = GetPrinterList();
    if (list == nullptr || name == nullptr) return nullptr;
    return list->CreateNxPrinter(name, 0, true);
}

bool NxCanvasIOS::setupInternalDevInfo(const char16_t* printerName, tagSIZE& size) {
    CNXPrinter* printer = getNXPrinterPtr(printerName);
    _SHEETINFO sheet{};
    if (printer == nullptr || !printer->GetSheetMetrics(&sheet)) return false;
    // The margins are kept in 64-bit fields of which only the low half counts.
    const int64_t across = int64_t(sheet.dwWidth) - Low32(sheet.rcMargin.left) - Low32(sheet.rcMargin.right);
    const int64_t along = int64_t(sheet.dwLength) - Low32(sheet.rcMargin.top) - Low32(sheet.rcMargin.bottom);
    const tagSIZE resolution = printer->GetCurRes();
    const bool portrait = sheet.wOrientation == 1;
    size = portrait ? tagSIZE{across, along} : tagSIZE{along, across};
    deviceWidth_ = Low32(size.cx);
    deviceHeight_ = Low32(size.cy);
    resolutionX_ = Low32(portrait ? resolution.cx : resolution.cy);
    resolutionY_ = Low32(portrait ? resolution.cy : resolution.cx);
    return true;
}

bool NxCanvasIOS::setupInternalDevInfo(tagCanvasPrintSettings& settings, tagSIZE& size) {
    if (settings.resolutionX > uint32_t(INT32_MAX) || settings.resolutionY > uint32_t(INT32_MAX))
        return false;
    SetViewportExt(int(settings.resolutionX), int(settings.resolutionY));
    size = tagSIZE{settings.width, settings.height};
    LPtoDP(&size);
    deviceWidth_ = Low32(size.cx);
    deviceHeight_ = Low32(size.cy);
    resolutionX_ = int(settings.resolutionX);
    resolutionY_ = int(settings.resolutionY);
    return true;
}

bool NxCanvasIOS::getGrayscaleSetting(const Json::Value& value) {
    if (!value.isObject()) return true;
    const Json::Value& colour = value["color"];
    if (!colour.isObject()) return true;
    const Json::Value& grayscale = colour["grayscale"];
    return !(grayscale.isString() && grayscale.asString() == "off");
}

namespace {

// Only {"color":{"grayscale":"off"}} asks for colour; anything else, text
// that is not JSON included, gives a grey print image.
bool GrayscaleFromText(const std::string& text) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors)) return true;
    } catch (const std::exception&) {
        return true;
    }
    return NxCanvasIOS::getGrayscaleSetting(value);
}

}  // namespace

namespace {

// The pixels a print bitmap is drawn over, which live as long as it does.
const cairo_user_data_key_t kPrintPixelsKey{};

// The pixels of the last grey page whose print image was taken, made white
// again as the image was: the next page of its size starts from them rather
// than from new memory filled white, which for a label at 300 dpi is the
// larger part of the work of printing a little text. One page is kept.
class WhitePages {
public:
    static WhitePages& shared() {
        static WhitePages pages;
        return pages;
    }
    std::unique_ptr<std::vector<uint8_t>> take(size_t bytes) {
        std::lock_guard lock(mutex_);
        if (!page_ || page_->size() != bytes) return nullptr;
        return std::move(page_);
    }
    void keep(std::unique_ptr<std::vector<uint8_t>> page) {
        std::lock_guard lock(mutex_);
        page_ = std::move(page);
    }

private:
    std::mutex mutex_;
    std::unique_ptr<std::vector<uint8_t>> page_;
};

// Makes every pixel of a row white (all four bytes set) again: the row was
// just read, so it is in the cache, and most of it is white already.
void WhitenRow(unsigned char* row, int width) {
    const size_t bytes = size_t(width) * 4;
    size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        uint64_t q[4];
        std::memcpy(q, row + i, sizeof q);
        if ((q[0] & q[1] & q[2] & q[3]) != ~uint64_t(0)) std::memset(row + i, 0xFF, 32);
    }
    std::memset(row + i, 0xFF, bytes - i);
}

}  // namespace

// A white bitmap context of the size, or null when none can be made.
CairoContextPtr NxCanvasIOS::createInternalContext(tagSIZE size, bool grayscale, CairoSurfacePtr& surface) {
    if (size.cx <= 0 || size.cy <= 0 || size.cx > kMaxSide || size.cy > kMaxSide) return nullptr;
    const cairo_format_t format = grayscale ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    const int stride = cairo_format_stride_for_width(format, int(size.cx));
    if (stride <= 0) return nullptr;
    // Opaque white, every byte 0xFF: the unused top byte of a grey canvas's
    // bitmap is ignored by Cairo, and a white pixel is then already the
    // pixel its print rows hand out, so taking them leaves it alone. The
    // vector is made white in one fill (one sized first would be cleared,
    // then filled) and can be handed over whole as the print image's rows.
    const size_t bytes = size_t(stride) * size_t(size.cy);
    auto white = WhitePages::shared().take(bytes);
    if (!white) {
        white = std::make_unique<std::vector<uint8_t>>();
        white->assign(bytes, 0xFF);
    }
    CairoSurfacePtr s(
        cairo_image_surface_create_for_data(white->data(), format, int(size.cx), int(size.cy), stride));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s.get(), &kPrintPixelsKey, white.get(), [](void* p) {
            delete static_cast<std::vector<uint8_t>*>(p);
        }) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    white.release();
    // Without its drawn rows kept the page is only ever read whole.
    KeepDrawnRows(s.get());
    CairoContextPtr c(cairo_create(s.get()));
    if (cairo_status(c.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    surface = std::move(s);
    return c;
}

void NxCanvasIOS::resetCurrentContext() {
    SyncBitmap();
    ReleaseBitmapSurface();
}

bool NxCanvasIOS::ReplacePrintSurface(tagSIZE size, bool grayscale) {
    CairoSurfacePtr surface;
    CairoContextPtr context = createInternalContext(size, grayscale, surface);
    if (!context) return false;
    resetCurrentContext();
    ownedSurface_ = std::move(surface);
    ownedContext_ = std::move(context);
    return true;
}

bool NxCanvasIOS::BecomePrintCanvas(const char16_t* printerName, tagSIZE size, bool grayscale) {
    if (!ReplacePrintSurface(size, grayscale)) return false;
    printing_ = true;
    printerName_ = printerName ? printerName : u"";
    if (!Attach(ownedContext_.get(), size, 1.0f)) return false;
    SetCurrentParam();
    return true;
}

bool NxCanvasIOS::ResetPrintSurface(tagSIZE size, bool grayscale) {
    if (!ReplacePrintSurface(size, grayscale)) return false;
    if (!Attach(ownedContext_.get(), size, 1.0f)) return false;
    // The new bitmap keeps the mapping, the clip region and the selected
    // objects of the old one.
    SelectClipRgn(&clip_);
    SetCurrentParam();
    return true;
}

bool NxCanvasIOS::CreateCanvas(const char16_t*, const char16_t* printerName, std::string settings) {
    // A canvas drawing into someone else's context does not become a print
    // canvas behind its owner's back.
    if (context_ && context_ != ownedContext_.get()) return false;
    tagSIZE size{};
    if (!setupInternalDevInfo(printerName, size)) return false;
    return BecomePrintCanvas(printerName, size, GrayscaleFromText(settings));
}

bool NxCanvasIOS::CreateCanvas(const char16_t*, const char16_t* printerName,
                               tagCanvasPrintSettings& settings) {
    if (context_ && context_ != ownedContext_.get()) return false;
    tagSIZE size{};
    if (!setupInternalDevInfo(settings, size)) return false;
    return BecomePrintCanvas(printerName, size, settings.monochrome);
}

bool NxCanvasIOS::ResetCanvas(std::string) {
    if (!ownedSurface_ || !printing_) return false;
    tagSIZE size{};
    if (!setupInternalDevInfo(printerName_.c_str(), size)) return false;
    // The colour mode of the bitmap in use stays, whatever the text says.
    const bool grayscale = cairo_image_surface_get_format(ownedSurface_.get()) == CAIRO_FORMAT_RGB24;
    return ResetPrintSurface(size, grayscale);
}

bool NxCanvasIOS::ResetCanvas(tagCanvasPrintSettings& settings) {
    if (!ownedSurface_ || !printing_) return false;
    tagSIZE size{};
    if (!setupInternalDevInfo(settings, size)) return false;
    return ResetPrintSurface(size, settings.monochrome);
}

// The bitmap printed into, flushed, when it is one a print image is taken
// from.
cairo_surface_t* NxCanvasIOS::PrintBitmap() {
    if (!printing_ || !context_) return nullptr;
    cairo_surface_t* target = cairo_get_target(context_);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    cairo_surface_flush(target);
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (cairo_image_surface_get_data(target) == nullptr ||
        (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32))
        return nullptr;
    return target;
}

cairo_surface_t* NxCanvasIOS::GetPrintingImage() {
    cairo_surface_t* target = PrintBitmap();
    if (!target) return nullptr;
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    const int stride = cairo_image_surface_get_stride(target);
    const unsigned char* src = cairo_image_surface_get_data(target);
    // Grey print canvases draw on an opaque bitmap; colour ones keep alpha.
    const bool grey = cairo_image_surface_get_format(target) == CAIRO_FORMAT_RGB24;
    CairoSurfacePtr image =
        CreateUnclearedSurface(grey ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, width, height);
    if (!image) return nullptr;
    unsigned char* dst = cairo_image_surface_get_data(image.get());
    const int dstStride = cairo_image_surface_get_stride(image.get());
    const size_t rowBytes = size_t(width) * (grey ? 1 : 4);
    for (int y = 0; y < height; ++y) {
        const unsigned char* s = src + size_t(y) * size_t(stride);
        unsigned char* d = dst + size_t(y) * size_t(dstStride);
        // The padding past a row is cleared as Cairo clears its own.
        std::memset(d + rowBytes, 0, size_t(dstStride) - rowBytes);
        if (grey)
            NarrowGreyRow(s, d, width);
        else
            std::memcpy(d, s, rowBytes);
    }
    cairo_surface_mark_dirty(image.get());
    return image.release();
}

cairo_surface_t* NxCanvasIOS::TakePrintingImage() {
    cairo_surface_t* target = PrintBitmap();
    if (!target || target != ownedSurface_.get() || cairo_image_surface_get_format(target) != CAIRO_FORMAT_RGB24)
        return GetPrintingImage();
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    const int stride = cairo_image_surface_get_stride(target);
    unsigned char* src = cairo_image_surface_get_data(target);
    CairoSurfacePtr image = CreateUnclearedSurface(CAIRO_FORMAT_A8, width, height);
    if (!image) return nullptr;
    // The canvas lets go of its page; held by nothing else, its pixels are
    // made white again as they are read and kept for the next page.
    const CairoSurfacePtr kept(cairo_surface_reference(target));
    ReleaseBitmapSurface();
    auto* pixels = static_cast<std::vector<uint8_t>*>(cairo_surface_get_user_data(target, &kPrintPixelsKey));
    const bool reuse = pixels && cairo_surface_get_reference_count(target) == 1 && pixels->data() == src &&
                       pixels->size() == size_t(stride) * size_t(height);
    // Only what drawing can have reached is read: the rest is the page's
    // white.
    const DrawnRows* drawn = DrawnRowsOf(target);
    if (drawn && (drawn->whole || drawn->width != width || drawn->height != height)) drawn = nullptr;
    unsigned char* dst = cairo_image_surface_get_data(image.get());
    const int dstStride = cairo_image_surface_get_stride(image.get());
    for (int y = 0; y < height; ++y) {
        unsigned char* s = src + size_t(y) * size_t(stride);
        unsigned char* d = dst + size_t(y) * size_t(dstStride);
        std::memset(d + width, 0, size_t(dstStride) - size_t(width));
        int left = 0, right = width;
        if (drawn) {
            const size_t row = size_t(y);
            left = std::min(drawn->left[row], drawn->greyLeft[row]);
            right = std::max(drawn->right[row], drawn->greyRight[row]);
            if (left >= right) left = right = 0;
            std::memset(d, 0xFF, size_t(left));
            std::memset(d + right, 0xFF, size_t(width - right));
        }
        if (left >= right) continue;
        NarrowGreyRow(s + size_t(left) * 4, d + left, right - left);
        if (reuse) WhitenRow(s + size_t(left) * 4, right - left);
    }
    cairo_surface_mark_dirty(image.get());
    if (reuse) WhitePages::shared().keep(std::make_unique<std::vector<uint8_t>>(std::move(*pixels)));
    return image.release();
}

bool NxCanvasIOS::TakePrintingRows(int& width, int& height, std::vector<uint8_t>& rows) {
    bool grey = false;
    return TakeRows(false, width, height, grey, rows);
}

bool NxCanvasIOS::TakePrintingRowsAsDrawn(int& width, int& height, bool& grey, std::vector<uint8_t>& rows) {
    return TakeRows(true, width, height, grey, rows);
}

bool NxCanvasIOS::TakeRows(bool narrow, int& width, int& height, bool& grey, std::vector<uint8_t>& rows) {
    cairo_surface_t* target = PrintBitmap();
    if (!target || target != ownedSurface_.get()) return false;
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    const int stride = cairo_image_surface_get_stride(target);
    grey = cairo_image_surface_get_format(target) == CAIRO_FORMAT_RGB24;
    // A grey row a byte a pixel, as long as a whole number of 32-bit words.
    const size_t greyStride = (size_t(w) + 3) / 4 * 4;
    // The canvas lets go of its bitmap; held by nothing else, its pixels
    // can go with the rows.
    const CairoSurfacePtr kept(cairo_surface_reference(target));
    ReleaseBitmapSurface();
    auto* pixels = static_cast<std::vector<uint8_t>*>(cairo_surface_get_user_data(target, &kPrintPixelsKey));
    unsigned char* data = cairo_image_surface_get_data(target);
    if (!pixels || cairo_surface_get_reference_count(target) != 1 || pixels->data() != data ||
        stride != w * 4 || pixels->size() != size_t(stride) * size_t(h)) {
        if (!grey) return TakeSurfaceRows(cairo_surface_reference(target), width, height, rows);
        std::vector<uint8_t> out(narrow ? greyStride * size_t(h) : size_t(w) * size_t(h) * 4);
        for (int y = 0; y < h; ++y) {
            const unsigned char* row = data + size_t(y) * size_t(stride);
            if (narrow)
                NarrowGreyRow(row, &out[size_t(y) * greyStride], w);
            else
                GreyRow(row, reinterpret_cast<uint32_t*>(&out[size_t(y) * size_t(w) * 4]), w);
        }
        width = w, height = h;
        rows.swap(out);
        return true;
    }
    if (grey && narrow) {
        // The levels are written over the front of the bitmap's own pixels,
        // row after row, and the rest let go: no second page is made, and
        // every byte written lies in a line just read.
        for (int y = 0; y < h; ++y) {
            uint8_t* to = data + size_t(y) * greyStride;
            NarrowGreyRow(data + size_t(y) * size_t(stride), to, w);
            std::memset(to + w, 0, greyStride - size_t(w));
        }
        pixels->resize(greyStride * size_t(h));
        width = w, height = h;
        rows = std::move(*pixels);
        return true;
    }
    // A grey bitmap's pixels become their levels where they lie, widened:
    // the same pixels as the grey print image widened, without making it.
    // Only the spans are read; the rest is the page's white or an opaque
    // grey laid on it, each already its level.
    const DrawnRows* drawn = DrawnRowsOf(target);
    if (drawn && (drawn->whole || drawn->width != w || drawn->height != h)) drawn = nullptr;
    if (grey)
        for (int y = 0; y < h; ++y) {
            const int left = drawn ? drawn->left[size_t(y)] : 0, right = drawn ? drawn->right[size_t(y)] : w;
            if (left < right) GreyRowInPlace(data + size_t(y) * size_t(stride) + size_t(left) * 4, right - left);
        }
    width = w, height = h;
    rows = std::move(*pixels);
    return true;
}

}  // namespace ngxcore
