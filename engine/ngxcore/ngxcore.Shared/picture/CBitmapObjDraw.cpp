// Drawing a picture: the effect, monochrome and print-colour caches, the
// trimming clip, one transparent colour, the grey tint of coloured media,
// mirroring, metafiles, the placeholder and the outline.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "base/MulDiv.h"
#include "canvas/NxCanvas.h"
#include "canvas/NxPixelImage.h"
#include "gdi/NxRgn.h"
#include "gdi/OSColor.h"
#include "image/bitmap/BmpBytes.h"
#include "image/bitmap/CBit_map.h"
#include "image/metafile/CEmf.h"
#include "image/metafile/CWmf.h"
#include "objects/NxGdi.h"
#include "objects/NxObjRoot.h"
#include "outline/CDrawDashLine.h"
#include "picture/CBitmapObj.h"
#include "printer/sheet/LaySheet.h"
#include "qekdraw/CQEKdata.h"

namespace ngxcore {

namespace {
// Swaps edges that are the wrong way round, so (10, 5, 2, 8) becomes (2, 5, 10, 8). Code that
// takes right - left as a width relies on this.
CRect Normalised(CRect r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

// The three readers below take fields at fixed offsets of a BMP file image, counted from its
// 14-byte file header. They check neither null nor length, so the caller must already know that it
// holds a BMP.
int Width(const unsigned char* bmp) {
    return bmpbytes::S32(bmp + 18);
}
// The value is signed, as the format lets a top-down image state a negative height; callers that
// only need the size take its absolute value.
int Height(const unsigned char* bmp) {
    return bmpbytes::S32(bmp + 22);
}
int Bits(const unsigned char* bmp) {
    return bmpbytes::U16(bmp + 28);
}
// More than any BMP header with a full 8-bit colour table.
constexpr uint32_t kKeptHeadLimit = 2048;

// BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored in 16.
uint32_t Stride24(int width) {
    return (uint32_t(width) * 3 + 3) & ~3u;
}

// A zero-filled 24-bit BMP file image of w x h, or null.
ByteArray New24(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    // The product is formed in 64 bits, and anything above 1 GiB is refused, so the sum with the
    // 54 header bytes still fits the 32-bit size.
    const uint64_t image = uint64_t(Stride24(w)) * uint64_t(h);
    if (image > (uint64_t(1) << 30)) return nullptr;
    const uint32_t size = 54 + uint32_t(image);
    ByteArray out = bmpbytes::NewZeroed(size);
    if (out) bmpbytes::PutBmp24Headers(out.get(), uint32_t(w), uint32_t(h), size, uint32_t(image));
    return out;
}

// Pointer to pixel (x, y) of a bottom-up 24-bit image, y counted from the top.
unsigned char* Pixel24(unsigned char* bmp, int x, int y) {
    const int h = Height(bmp);
    // The last stored row is the top one: with a height of 10, y = 0 selects stored row 9. The
    // pixel offset comes from the file header at byte 10, so a longer header or a colour table is
    // skipped too. Neither x nor y is range-checked.
    return bmp + bmpbytes::U32(bmp + 10) + size_t(h - 1 - y) * Stride24(Width(bmp)) + size_t(x) * 3;
}
}  // namespace

ByteArray CBitmapObj::MakeMonoChromeBitmap(const unsigned char* src, const tagIMGPANEL* settings) {
    if (!src) return nullptr;
    if (CBit_map::IsMonoBMP(src)) {
        // The helper takes the info header, hence the step over the 14 bytes of the file header. A
        // size of 0 gives null instead of an empty copy.
        const uint32_t size = CBit_map::GetTotalBMPfileSize(src + 14);
        return size ? CopyData(src, size) : nullptr;
    }
    // Compressed rows are not expanded here; such an image has no mono form.
    if (bmpbytes::U32(src + 14 + bmpbytes::kBiCompression) != 0) return nullptr;
    tagIMGPANEL panel{};
    if (settings)
        panel = *settings;
    else
        CMonoChrome::SetDefValueToIMGPANEL(&panel);
    return CMonoChrome(panel).ExchangeToMonoChrome(src);
}

// The source is brought to 24 bits first, so that both images have three-byte pixels and rows can
// be copied whole. The caller owns the result.
ByteArray CBitmapObj::MakeTrimBmp(const unsigned char* image, const CRect& rect) {
    if (!image) return nullptr;
    ByteArray wide = CBit_map::Transform24Bitmap(image);
    if (!wide) return nullptr;
    const int w = Width(wide.get()), h = std::abs(Height(wide.get()));
    // Clipping keeps the copy inside the image: (-5, 0, 20, 10) on a 16 x 16 image becomes (0, 0,
    // 16, 10). A rect wholly outside leaves no positive size, for which New24 returns null.
    const CRect r(std::max<int64_t>(rect.left, 0), std::max<int64_t>(rect.top, 0),
                  std::min<int64_t>(rect.right, w), std::min<int64_t>(rect.bottom, h));
    ByteArray part = New24(int(r.right - r.left), int(r.bottom - r.top));
    if (!part) return nullptr;
    // Rows are copied one at a time, because the two images have different widths and so different
    // strides.
    for (int64_t y = r.top; y < r.bottom; ++y)
        std::memcpy(Pixel24(part.get(), 0, int(y - r.top)), Pixel24(wide.get(), int(r.left), int(y)),
                    size_t(r.right - r.left) * 3);
    return part;
}

ByteArray CBitmapObj::MakeTrimHokutoseiBmp(const unsigned char* image, const CRect& rect, int strength) {
    if (!image) return nullptr;
    CRect r = rect;
    r.InflateRect(1, 1);
    const int w = Width(image), h = std::abs(Height(image));
    // MakeTrimBmp clips in the same way, but r must be clipped here as well: it later says where
    // the enhanced part goes in the full-size result and how many pixels each row has.
    r = CRect(std::max<int64_t>(r.left, 0), std::max<int64_t>(r.top, 0), std::min<int64_t>(r.right, w),
              std::min<int64_t>(r.bottom, h));
    ByteArray part = MakeTrimBmp(image, r);
    if (!part) return nullptr;
    hokuto_st_tag settings{};
    CBit_map::SetHokutoseiParam(strength, &settings);
    ByteArray enhanced = CBit_map::Hokutosei(part, &settings, true);
    // The copy below reads r's width from each enhanced row, so a result of another width is
    // rejected.
    if (!enhanced || Width(enhanced.get()) != r.right - r.left) return nullptr;
    ByteArray out = New24(w, h);
    if (!out) return nullptr;
    // Outside the part the result holds the window colour, not the image:
    // only the trimmed part is ever shown.
    const uint32_t fill = OSColor::GetSysColor(15);
    // A colour ref has red in its low byte, while BMP pixels start with blue, so the bytes are
    // taken from the top down.
    const unsigned char bgr[3] = {uint8_t(fill >> 16), uint8_t(fill >> 8), uint8_t(fill)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) std::memcpy(Pixel24(out.get(), x, y), bgr, 3);
    for (int64_t y = r.top; y < r.bottom; ++y)
        std::memcpy(Pixel24(out.get(), int(r.left), int(y)), Pixel24(enhanced.get(), 0, int(y - r.top)),
                    size_t(r.right - r.left) * 3);
    return out;
}

// Works on the caller's copy, never on m_pBmp directly. Photo enhance (index 6) and monochrome
// (index 1) build a new image and replace the copy only on success; other effects change the
// pixels in place. If a replacement cannot be made, the copy stays as it was.
void CBitmapObj::AddImageEffect(ByteArray& image) {
    if (!image || !HoldsBmp()) return;
    const int index = m_effect - kEffectBase;
    if (index == 6) {
        const int w = Width(image.get()), h = std::abs(Height(image.get()));
        CRect r = m_bTrimming ? m_rcTrimming : CRect(0, 0, w, h);
        // The trimming rect is mirrored to find the matching part of the unflipped pixels. In an
        // image 100 wide, columns 10 to 30 become 70 to 90. Flip 3 mirrors both ways, so it passes
        // through both lines.
        if (m_nFlip == 1 || m_nFlip == 3) r = CRect(w - r.right, r.top, w - r.left, r.bottom);
        if (m_nFlip == 2 || m_nFlip == 3) r = CRect(r.left, h - r.bottom, r.right, h - r.top);
        if (ByteArray enhanced = MakeTrimHokutoseiBmp(image.get(), r, m_nPhotoEnhanceIndex))
            image = std::move(enhanced);
    } else if (index == 1) {
        if (ByteArray mono = MakeMonoChromeBitmap(image.get(), &m_imgPanel)) image = std::move(mono);
    } else {
        CBit_map::AddImageEffect(image.get(), unsigned(m_effect), ChgBrightnessRate(m_nBrightness),
                                 ChgContrastRate(m_nContrast));
    }
    // The monochrome, print-colour and draw-ready forms were derived from the earlier pixels, so
    // they are dropped and made again on demand.
    m_pMonoBmp.reset();
    FreeDrawImage();
    OnChangeMulticolorMedia();
}

uint32_t CBitmapObj::EffectCopySize() const {
    if (!HoldsBmp()) return 0;
    // These are the settings that change nothing: a brightness of 50 gives 50 * 128 / 50 - 128 =
    // 0, and a contrast of 50 gives the factor 1.0. The image is then drawn from m_pBmp without a
    // second copy in memory.
    if (m_effect == kEffectBase && m_nBrightness == 50 && m_nContrast == 50) return 0;
    const uint32_t size = BmpFileSize(m_pBmp.get());
    // Headers may claim more bytes than are held. Such an image gets no effect copy, since making
    // one would read past the end of m_pBmp.
    return size <= m_nBmpSize ? size : 0;
}

void CBitmapObj::MakeCashBmp() {
    // An existing copy is returned to without comparing settings, so whatever changes the effect,
    // brightness, contrast, panel, or, for photo enhance, the trimming or flip has to drop
    // m_pCashBmp first.
    if (m_pCashBmp) return;
    const uint32_t size = EffectCopySize();
    if (size == 0) return;
    const int index = m_effect - kEffectBase;
    if (index == 1 || index == 6) {
        m_pCashBmp = CopyData(m_pBmp.get(), size);
        AddImageEffect(m_pCashBmp);
        // AddImageEffect has already dropped the derived forms, so the resets at the end are not
        // needed on this path.
        return;
    }
    if (Bits(m_pBmp.get()) == 16) {
        // 16-bit rows have no colour table and no 24-bit pixels for a colour
        // effect to change: the copy is made at 24 bits, as the monochrome
        // form is, and changed there.
        m_pCashBmp = CBit_map::Transform24Bitmap(m_pBmp.get());
        if (m_pCashBmp)
            CBit_map::AddImageEffect(m_pCashBmp.get(), unsigned(m_effect), ChgBrightnessRate(m_nBrightness),
                                     ChgContrastRate(m_nContrast));
    } else {
        // A colour effect is made as the copy is, not on it afterwards.
        m_pCashBmp =
            CBit_map::ImageEffectCopy(m_pBmp.get(), size, unsigned(m_effect),
                                      ChgBrightnessRate(m_nBrightness), ChgContrastRate(m_nContrast));
    }
    // On failure the callers fall back to m_pBmp, and the next call tries again.
    if (!m_pCashBmp) return;
    m_pMonoBmp.reset();
    FreeDrawImage();
    OnChangeMulticolorMedia();
}

// The pointer belongs to the object and lasts only until the image or its caches are freed. A
// metafile comes back as its raw bytes, so a caller that reads BMP fields must know the kind
// beforehand.
const unsigned char* CBitmapObj::GetDrawBmp(NxCanvas* canvas, uint32_t flags) {
    MakeCashBmp();
    unsigned char* image = m_pCashBmp ? m_pCashBmp.get() : m_pBmp.get();
    if (!image || !HoldsBmp()) return image;
    if ((flags & MonoDC) && canvas && !canvas->IsPrinting() && IsOrgBmpMono() && GetMonoBmp()) {
        // Done on every call, because the same mono form may be drawn on canvases with different
        // text and background colours. Only the two colour table entries are rewritten; the rows
        // stay.
        SetColorToMonochromeBMP(canvas, m_pMonoBmp.get());
        return m_pMonoBmp.get();
    }
    return image;
}

const unsigned char* CBitmapObj::GetMonoBmp() {
    if (!m_pMonoBmp && HoldsBmp()) {
        MakeCashBmp();
        // Passing null selects the converter's defaults. The user's panel settings still count
        // when the monochrome effect is on: the effect copy is then already 1-bit and is simply
        // copied.
        m_pMonoBmp = MakeMonoChromeBitmap(m_pCashBmp ? m_pCashBmp.get() : m_pBmp.get(), nullptr);
    }
    return m_pMonoBmp.get();
}

const unsigned char* CBitmapObj::GetPrintColorBmp() {
    if (!m_pPrintColorBmp && HoldsBmp()) {
        MakeCashBmp();
        // The function hands over a raw pointer, and the member takes ownership of it.
        m_pPrintColorBmp.reset(makePrintColorBitmap(m_pCashBmp ? m_pCashBmp.get() : m_pBmp.get(), false));
    }
    return m_pPrintColorBmp.get();
}

// Computed over all m_nBmpSize bytes and kept until FreeDrawImage drops it, so code that changes
// m_pBmp must call that, or the shared cache would be asked for the old picture. Needs m_pBmp to
// be set.
const PictureFingerprint& CBitmapObj::BmpFingerprint() {
    if (!m_bmpPrint)
        m_bmpPrint = std::make_unique<PictureFingerprint>(PictureFingerprint::Of(m_pBmp.get(), m_nBmpSize));
    return *m_bmpPrint;
}

bool CBitmapObj::SetColorToMonochromeBMP(NxCanvas* canvas, unsigned char* image) {
    if (!canvas || !image || Bits(image) != 1) return false;
    const uint32_t text = CBit_map::COLORREFtoRGBQUAD(canvas->GetTextColor());
    const uint32_t back = CBit_map::COLORREFtoRGBQUAD(canvas->GetBkColor());
    const unsigned char* source = m_pCashBmp ? m_pCashBmp.get() : m_pBmp.get();
    // Text colour goes to the darker entry. With a source table of black then white, the sums are
    // 0 and 765, so entry 0 gets the text colour; with white then black it gets the background. A
    // source that is not 1-bit counts as dark first.
    bool darkFirst = true;
    if (source && Bits(source) == 1) {
        auto sum = [&](int entry) {
            const unsigned char* q = source + 54 + 4 * entry;
            return q[0] + q[1] + q[2];
        };
        darkFirst = sum(1) > sum(0);
    }
    // The two entries of a 1-bit image follow the 54 header bytes, four bytes each.
    bmpbytes::PutU32(image + 54, darkFirst ? text : back);
    bmpbytes::PutU32(image + 58, darkFirst ? back : text);
    return true;
}

void CBitmapObj::Draw(INxCanvas* canvasInterface, DrawFlag flags) {
    // On a canvas of another type the cast gives null: the picture and outline are skipped, but
    // the base class still draws.
    NxCanvas* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    // Both rects are put in order in the object itself, not in a copy, so later readers see them
    // normalised as well.
    m_untrimmedPosition = Normalised(m_untrimmedPosition);
    m_rect = Normalised(m_rect);
    // With trimming on, m_rect is the visible part; without it the whole picture fills the
    // untrimmed position.
    const CRect r = m_bTrimming ? m_rect : m_untrimmedPosition;
    if (canvas && r.right - r.left >= 1 && r.bottom - r.top >= 1) {
        PutImage(canvas, r, uint32_t(flags));
        DrawClipFrameLine(canvas, r, uint32_t(flags));
    }
    CNxObj::Draw(canvasInterface, flags);
}

void CBitmapObj::PutImage(NxCanvas* canvas, const CRect& rect, uint32_t flags) {
    switch (GetDataType()) {
        case 0: {
            const tagSIZE s = GetDataSize();
            // The source rect is in pixels of m_pBmp: the trimmed part, or the entire image.
            DrawBMP(canvas, rect, flags, m_bTrimming ? m_rcTrimming : CRect(0, 0, s.cx, s.cy));
            break;
        }
        case 1:
        case 3:
            DrawMetaFile(canvas, rect, 0, nullptr);
            break;
        // Without data, or with bytes of a kind not listed above, the placeholder is drawn.
        default: {
            CRect frame = rect;
            DrawImageFrame(canvas, frame);
            break;
        }
    }
}

bool CBitmapObj::MakeClipRgn(NxRgn* region, tagPOINT topLeft, tagSIZE size) const {
    const int x = int(topLeft.x), y = int(topLeft.y);
    // Each far edge is one unit beyond the size: x = 10 with a width of 20 gives right = 31.
    const int right = x + int(size.cx) + 1, bottom = y + int(size.cy) + 1;
    switch (m_trimmingShape) {
        case 0:
            return region->CreateRectRgn(x, y, right, bottom);
        case 1:
            return region->CreateEllipticRgn(x, y, right, bottom);
        default: {
            // An unknown shape reports failure, which KeepClipRgn turns into a null region.
            if (m_trimmingShape < 2 || m_trimmingShape > 7) return false;
            CQEKdata shapes(kTrimShapeData);
            CPolyPolygon* outline = TrimShapeOutline(shapes, CRect(x, y, right, bottom));
            return outline &&
                   region->CreatePolyPolygonRgn(outline->m_lpPoint, outline->m_lpCount, outline->m_nCount, 1);
        }
    }
}

// The outline comes out of shapes, so the caller supplies that object and keeps it alive while
// using the result. The polygon has to be loaded at the object's angle and stretched to the rect
// before it is fetched; a failed step or an empty outline gives null.
CPolyPolygon* CBitmapObj::TrimShapeOutline(CQEKdata& shapes, const CRect& rect) const {
    if (!shapes.GetPolygon(unsigned(m_trimmingShape - 1), rect, m_nAngle) || !shapes.StretchSize())
        return nullptr;
    CPolyPolygon* outline = shapes.GetPolyPolygon(0);
    return outline && outline->m_nCount > 0 ? outline : nullptr;
}

// Maps the greys of a picture between the sheet's ink and paper colours, in place and before
// premultiplying. The pixels are four bytes each, blue first, and the alpha byte is left alone.
void CBitmapObj::TintGrey(unsigned char* pixels, int width, int height, const unsigned char* drawn) {
    if (m_grayCheck == 0) {
        // m_grayCheck remembers the answer between draws: 0 is not yet known, 1 has colour, 2 is
        // to be tinted. It starts at 2, and only 24-bit and 32-bit images are scanned, so other
        // depths are tinted without a look at their pixels.
        m_grayCheck = 2;
        const int bits = drawn ? Bits(drawn) : 0;
        if ((bits == 24 || bits == 32) && width > 0 && height > 0) {
            const unsigned char* p = pixels;
            for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i, p += 4)
                if (p[0] != p[1] || p[1] != p[2]) {
                    // One pixel with unequal channels is enough to leave the whole picture
                    // untinted.
                    m_grayCheck = 1;
                    break;
                }
        }
    }
    if (m_grayCheck != 2) return;
    const CLayoutSheet* sheet = NxObjRoot::LayoutSheet(m_pRoot);
    if (!sheet) return;
    const uint32_t ink = sheet->GetDrawMonoInkColor(), paper = sheet->GetDrawMonoPaperColor();
    // Black ink on white paper would map every level to itself, so the pass is skipped.
    if ((ink & 0xFFFFFF) == 0 && (paper & 0xFFFFFF) == 0xFFFFFF) return;
    // Colour refs hold red in the low byte; the pixels are blue, green, red.
    int inkC[3], paperC[3];
    for (int c = 0; c < 3; ++c) {
        // Channel 0 is blue, which a colour ref holds in bits 16 to 23; the shifts are therefore
        // 16, 8 and 0.
        inkC[c] = int((ink >> (8 * (2 - c))) & 0xFF);
        paperC[c] = int((paper >> (8 * (2 - c))) & 0xFF);
    }
    // Rounded half away from zero: MulDiv's rounding of a negative quotient
    // would leave white one level short of a paper channel darker than the
    // ink's (yellow paper under blue ink kept a trace of blue).
    unsigned char* p = pixels;
    for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i, p += 4)
        for (int c = 0; c < 3; ++c) p[c] = uint8_t(inkC[c] + MulDivRounded(p[c], paperC[c] - inkC[c], 255));
}

NxRgn* CBitmapObj::KeepClipRgn(const tagRECT& device) {
    const bool same = m_clip.region && m_clip.shape == m_trimmingShape && m_clip.angle == m_nAngle &&
                      m_clip.device.left == device.left && m_clip.device.top == device.top &&
                      m_clip.device.right == device.right && m_clip.device.bottom == device.bottom;
    // The region is in device units, so it is reused while the picture stays at the same place,
    // size, shape and angle. Scrolling or zooming changes the device rect and makes it anew.
    if (same) return m_clip.region.get();
    m_clip.region = std::make_unique<NxRgn>();
    m_clip.device = device;
    m_clip.shape = m_trimmingShape;
    m_clip.angle = m_nAngle;
    // After a failure the region is null, so the comparison above cannot succeed and the next draw
    // tries again.
    if (!MakeClipRgn(m_clip.region.get(), tagPOINT{device.left, device.top},
                     tagSIZE{device.right - device.left, device.bottom - device.top}))
        m_clip.region.reset();
    return m_clip.region.get();
}

// Looks for ready pixels in order of cost: this object's kept image, the shared cache, a direct
// effect pass, and last the full conversion through GetDrawBmp. The result belongs to the object
// and is valid until the kept image is replaced or freed. The canvas must not be null.
const NxPixelImage* CBitmapObj::KeepDrawImage(NxCanvas* canvas, uint32_t flags) {
    if (!m_pBmp) return nullptr;
    // What the draw needs is described first, then compared with what is kept.
    auto wanted = std::make_unique<KeptImage>();
    wanted->transparent = m_bTransparent;
    wanted->transparentColor = m_transparentColor & 0xFFFFFF;
    wanted->tint = !canvas->IsPrinting() && HoldsBmp() && m_pRoot && (flags & Mono) &&
                   (flags & MonoWithPaperColor) && !QueryObject(15, 0, 0);
    if (wanted->tint)
        if (const CLayoutSheet* sheet = NxObjRoot::LayoutSheet(m_pRoot)) {
            wanted->ink = sheet->GetDrawMonoInkColor();
            wanted->paper = sheet->GetDrawMonoPaperColor();
        }
    // The mono screen colours a 1-bit image in the canvas's own colours; any
    // other image is the image or its effect cache, made only from what the
    // key holds.
    const bool monoScreen = (flags & MonoDC) && !canvas->IsPrinting() && IsOrgBmpMono();
    wanted->shared = HoldsBmp() && !monoScreen;
    if (wanted->shared) {
        PictureDrawKey& k = wanted->key;
        k.image = BmpFingerprint();
        k.effect = m_effect;
        k.brightness = m_nBrightness;
        k.contrast = m_nContrast;
        // Only photo enhance works on part of the image, so only then do trimming and flip enter
        // the key. For other effects, pictures that differ just in trimming or flip share the same
        // pixels.
        if (m_effect == kEffectBase + 6) {
            k.photoIndex = m_nPhotoEnhanceIndex;
            k.flip = m_nFlip;
            if (m_bTrimming) {
                k.trim[0] = m_rcTrimming.left, k.trim[1] = m_rcTrimming.top;
                k.trim[2] = m_rcTrimming.right, k.trim[3] = m_rcTrimming.bottom;
            } else {
                // Marks an untrimmed picture, so that it does not match the key of one trimmed to
                // a rect of zeros.
                k.trim[0] = -1;
            }
        }
        if (m_effect == kEffectBase + 1) k.mono = m_imgPanel;
        k.transparent = wanted->transparent;
        // Settings that have no influence are stored as 0, so that two pictures with equal pixels
        // also have equal keys; the ink and paper below follow the same rule.
        k.transparentColor = wanted->transparent ? wanted->transparentColor : 0;
        k.tint = wanted->tint;
        k.ink = wanted->tint ? wanted->ink : 0;
        k.paper = wanted->tint ? wanted->paper : 0;
        if (m_pDrawImage && m_pDrawImage->Matches(*wanted)) return m_pDrawImage->pixels.get();
        if ((wanted->pixels = PictureCache::FindDrawn(k))) {
            m_pDrawImage = std::move(wanted);
            return m_pDrawImage->pixels.get();
        }
    }
    // The colour ref holds red in its low byte; 0 matches no opaque pixel.
    const uint32_t key = wanted->transparentColor;
    // The colour is turned into the form of an opaque pixel word, with alpha on top and blue
    // lowest: pure red, 0x0000FF as a colour ref, becomes 0xFFFF0000.
    const uint32_t clear =
        wanted->transparent ? 0xFF000000u | (key & 0xFF) << 16 | (key & 0xFF00) | (key >> 16 & 0xFF) : 0;
    if (wanted->shared && !wanted->tint && !m_pCashBmp && Bits(m_pBmp.get()) == 24) {
        // A colour effect not made yet is applied as the draw pixels are:
        // the effect copy is made only once something else reads it.
        const uint32_t size = EffectCopySize();
        const int index = m_effect - kEffectBase;
        const int width = Width(m_pBmp.get()), height = Height(m_pBmp.get());
        // Monochrome and photo enhance need a whole new image, so they cannot take this single
        // pass.
        if (size != 0 && index != 1 && index != 6 && width > 0 && height > 0) {
            // The old pixels are let go before the new ones are allocated, so a large picture need
            // not be held twice. If the allocation fails, nothing is kept and the next draw starts
            // afresh.
            m_pDrawImage.reset();
            auto made = std::make_shared<NxPixelImage>();
            if (!made->AllocateUnwritten(width, height)) return nullptr;
            // If this reports failure, control falls through to the general path, which makes the
            // effect copy.
            if (CBit_map::ImageEffectWords(m_pBmp.get(), size, unsigned(m_effect), ChgBrightnessRate(m_nBrightness),
                                           ChgContrastRate(m_nContrast), clear, made->Pixels())) {
                PictureCache::KeepDrawn(wanted->key, made);
                wanted->pixels = std::move(made);
                m_pDrawImage = std::move(wanted);
                return m_pDrawImage->pixels.get();
            }
        }
    }
    // Making the effect copy in here can drop m_pDrawImage and the fingerprint. The key in wanted
    // is already filled in by then and does not depend on them.
    const unsigned char* image = GetDrawBmp(canvas, flags);
    if (!image) return nullptr;
    const int width = Width(image), height = Height(image);
    if (width <= 0 || height <= 0) return nullptr;
    if (!wanted->shared) {
        // The address stands for the rows, which are not compared. Code that rewrites them in
        // place must therefore call FreeDrawImage, while a changed colour table shows up in head.
        wanted->source = image;
        // Everything before the rows: sizes, depth and the colour table,
        // which the mono screen rewrites in place.
        const uint32_t offset = std::min<uint32_t>(bmpbytes::U32(image + 10), kKeptHeadLimit);
        wanted->head.assign(image, image + offset);
        if (m_pDrawImage && m_pDrawImage->Matches(*wanted)) return m_pDrawImage->pixels.get();
    }
    m_pDrawImage.reset();
    auto made = std::make_shared<NxPixelImage>();

    ByteArray wide;
    const unsigned char* source = image;
    // Indexed depths, 1 bit included, go through their colour table: it
    // may be inverted, or coloured for a mono screen.
    if (Bits(image) != 24 && Bits(image) != 32) source = (wide = CBit_map::Transform24Bitmap(image)).get();
    // source may point into wide, which is why wide is declared outside the test and lives to the
    // end of the function.
    if (!source || !made->AllocateUnwritten(width, height)) return nullptr;
    // Words are written as their bytes blue, green, red, alpha: the order
    // of the rows and of the grey tint.
    static_assert(std::endian::native == std::endian::little);
    const unsigned char* rows = source + bmpbytes::U32(source + 10);
    uint32_t* out = made->Pixels();
    // 32-bit rows need no padding, as they are a multiple of four bytes already.
    const size_t stride = Bits(source) == 32 ? size_t(width) * 4 : Stride24(width);
    const int step = Bits(source) == 32 ? 4 : 3;
    if (step == 3 && !wanted->tint) {
        // Opaque rows in one pass: the transparent colour premultiplies to
        // nothing.
        for (int y = 0; y < height; ++y) {
            // Rows are written in the order they are stored, without turning them over, so a
            // bottom-up image stays bottom-up in the pixel image.
            const unsigned char* q = rows + size_t(y) * stride;
            uint32_t* d = out + size_t(y) * size_t(width);
            for (int x = 0; x < width; ++x, q += 3) {
                const uint32_t pixel = uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16 | 0xFF000000u;
                d[x] = pixel == clear ? 0 : pixel;
            }
        }
    } else {
        for (int y = 0; y < height; ++y) {
            const unsigned char* q = rows + size_t(y) * stride;
            uint32_t* d = out + size_t(y) * size_t(width);
            for (int x = 0; x < width; ++x, q += step) {
                const uint32_t alpha = step == 4 ? q[3] : 255;
                const uint32_t colour = uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16;
                // The test ignores the source's own alpha. A matching pixel keeps its colour with
                // alpha 0 for now, and premultiplying turns it into 0 later.
                d[x] = (colour | 0xFF000000u) == clear ? colour : colour | alpha << 24;
            }
        }
        // Tinting comes after the transparent colour has been found, since it changes the colours
        // being compared, and before premultiplying, since it needs the plain channel values.
        if (wanted->tint) TintGrey(reinterpret_cast<unsigned char*>(out), width, height, image);
        // Opaque words are the same before and after premultiplying, so they are passed over.
        for (uint32_t *d = out, *end = out + size_t(width) * size_t(height); d < end; ++d)
            if (*d >> 24 != 255) *d = NxPixelImage::Premultiplied(reinterpret_cast<const unsigned char*>(d));
    }
    // From here on other pictures may draw these pixels, so they must not be written to again.
    if (wanted->shared) PictureCache::KeepDrawn(wanted->key, made);
    wanted->pixels = std::move(made);
    m_pDrawImage = std::move(wanted);
    return m_pDrawImage->pixels.get();
}

void CBitmapObj::DrawBMP(NxCanvas* canvas, const CRect& dest, uint32_t flags, const CRect& src) {
    if (!m_pBmp) return;
    NxRgn* region = nullptr;
    if (m_bTrimming) {
        tagRECT device = Normalised(dest);
        canvas->LPtoDP(&device);
        // The mapping to device units may reverse an axis, so the rect is put in order a second
        // time; otherwise the clip could get a negative size.
        device = Normalised(CRect(device));
        region = KeepClipRgn(device);
    }
    // The canvas clips to the trimming shape itself: a picture it has
    // kept in this place needs no clip of its own.
    if (const NxPixelImage* image = KeepDrawImage(canvas, flags))
        canvas->DrawPixelImage(*image, dest, int(src.left), int(src.top), int(src.right - src.left),
                               int(src.bottom - src.top), GetFlipType(), region);
}

void CBitmapObj::DrawMetaFile(NxCanvas* canvas, const CRect& rect, unsigned, const uint32_t* colour) {
    if (!canvas || !m_pBmp) return;
    // The background goes down first so that the metafile plays over it. With null, as PutImage
    // passes, whatever is on the canvas shows through wherever the records draw nothing.
    if (colour) canvas->FillSolidRect(rect, *colour);
    if (GetDataType() == 1) {
        CWmf player(m_pBmp.get(), m_nBmpSize);
        player.PlayMetaFile(canvas, rect);
    } else if (GetDataType() == 3) {
        CEmf player(m_pBmp.get(), int(m_nBmpSize));
        player.PlayEnhMetaFile(canvas, rect);
    }
}

void CBitmapObj::DrawImageFrame(NxCanvas* canvas, CRect&) {
    DrawTemplateObject(canvas, 0);
}

void CBitmapObj::DrawClipFrameLine(NxCanvas* canvas, const CRect& rect, uint32_t flags) {
    if (!canvas) return;
    // The mode is changed below, and the object itself is handed to the gdi helper. Mode, pen
    // width and brush colour are saved here and put back after the helper is released, so drawing
    // leaves them as they were.
    const int32_t savedMode = m_nROPMode;
    const tagPOINT savedWidth = m_pen.m_width;
    const uint32_t savedBrush = GetColor(Brush);
    m_nROPMode = 13;
    CNxGdi gdi;
    gdi.SelectObject(canvas, this, flags, false);
    DrawLine(canvas, rect, flags);
    gdi.UnSelectObject(canvas);
    m_nROPMode = savedMode;
    m_pen.m_width = savedWidth;
    SetColor(Brush, savedBrush);
}

void CBitmapObj::DrawLine(NxCanvas* canvas, const CRect& rect, uint32_t flags) {
    const CRect r = Normalised(rect);
    // A box 4 units or less in width or height gets no outline; 5 is the least that does.
    if (r.right - r.left <= 4 || r.bottom - r.top <= 4) return;
    const CLayoutSheet* sheet = NxObjRoot::LayoutSheet(m_pRoot);
    CDrawDashLine line(canvas, m_nArrowBgn, m_nArrowEnd, flags, sheet && sheet->IsPortrait());
    // Only a trimmed BMP is outlined along its trimming shape. A metafile, the placeholder or an
    // untrimmed picture gets a plain rectangle, as PutImage does not clip those to a shape.
    if (HoldsBmp() && m_bTrimming) {
        if (m_trimmingShape == 0) line.Rectangle(canvas, r);
        if (m_trimmingShape == 1) line.Ellipse(canvas, r);
        if (m_trimmingShape >= 2 && m_trimmingShape <= 7) {
            CQEKdata shapes(kTrimShapeData);
            if (CPolyPolygon* outline = TrimShapeOutline(shapes, r))
                line.Polygon(canvas, outline->m_lpPoint, outline->m_lpCount[0]);
        }
        return;
    }
    line.Rectangle(canvas, r);
}

void CBitmapObj::InitDC(NxCanvas* dst, NxCanvas* src) {
    if (!dst || !src) return;
    // The mapping mode goes first, because under GDI's rules extents only count in the scalable
    // modes. No origin is copied.
    dst->SetMapMode(src->GetMapMode());
    dst->SetWindowExt(src->GetWindowExt());
    dst->SetViewportExt(src->GetViewportExt());
}

CSize CBitmapObj::GetSmoothSize(int width, int height, int xPercent, int yPercent) {
    if (xPercent <= 0 || yPercent <= 0) return CSize(0, 0);
    // Rounds to the nearest pixel: 5 pixels at 50 percent give 2.5 and so 3. One pixel at 10
    // percent gives 0, an empty size for which MakeDestFile returns null.
    return CSize(long(double(width) / (100.0 / xPercent) + 0.5),
                 long(double(height) / (100.0 / yPercent) + 0.5));
}

ByteArray CBitmapObj::MakeDestFile(const unsigned char* source24, CSize size) {
    ByteArray out = New24(int(size.cx), int(size.cy));
    if (!out) return nullptr;
    if (source24) {
        // The reserved fields are the 4 bytes at offset 6, and the two resolutions the 8 bytes at
        // offset 38.
        std::memcpy(out.get() + 6, source24 + 6, 4);
        std::memcpy(out.get() + 14 + 24, source24 + 14 + 24, 8);
    }
    return out;
}

void CBitmapObj::MakeIdxTable(int count, int sourceCount, int percent, std::vector<int>& whole,
                              std::vector<double>& fraction) {
    const size_t n = size_t(std::max(count, 0));
    whole.assign(n, 0);
    fraction.assign(n, 0.0);
    // The tables stay at zero, and the division below is avoided.
    if (percent <= 0) return;
    for (size_t i = 0; i < n; ++i) {
        const double v = double(i) * 100.0 / percent;
        int w = int(v);
        double f = v - w;
        // Keeps a right-hand neighbour for every entry. At 200 percent of 4 pixels, column 3 falls
        // at 1.5, giving 1 and 0.5; column 7 falls at 3.5 and is stored as 2 with fraction 1,
        // which is the last pixel. A single source pixel gives 0 and 0.
        if (w >= sourceCount - 1) {
            w = std::max(sourceCount - 2, 0);
            f = sourceCount > 1 ? 1.0 : 0.0;
        }
        whole[i] = w;
        fraction[i] = f;
    }
}

bool CBitmapObj::SmoothingBitmap(const unsigned char* source24, unsigned char* dest, int xPercent, int yPercent) {
    if (!source24 || !dest || xPercent <= 0 || yPercent <= 0) return false;
    if (bmpbytes::U16(source24 + 28) != 24 || bmpbytes::U16(dest + 28) != 24) return false;
    const int sw = Width(source24), sh = Height(source24);
    const int dw = Width(dest), dh = Height(dest);
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return false;
    // Pixel24 takes a writable pointer; the source is only read through it.
    auto* src = const_cast<unsigned char*>(source24);
    const bool halving = xPercent <= 50 || yPercent <= 50;
    std::vector<int> ix, iy;
    std::vector<double> fx, fy;
    MakeIdxTable(dw, sw, xPercent, ix, fx);
    MakeIdxTable(dh, sh, yPercent, iy, fy);
    for (int y = 0; y < dh; ++y) {
        // The table already leaves room for the next row, so this limit matters only when the
        // source is a single row; x1 below works likewise.
        const int y0 = iy[size_t(y)], y1 = std::min(y0 + 1, sh - 1);
        for (int x = 0; x < dw; ++x) {
            const int x0 = ix[size_t(x)], x1 = std::min(x0 + 1, sw - 1);
            const unsigned char* p00 = Pixel24(src, x0, y0);
            const unsigned char* p01 = Pixel24(src, x1, y0);
            const unsigned char* p10 = Pixel24(src, x0, y1);
            const unsigned char* p11 = Pixel24(src, x1, y1);
            unsigned char* d = Pixel24(dest, x, y);
            const double a = fx[size_t(x)], b = fy[size_t(y)];
            // At 50 percent every position is whole, so interpolation would pick one pixel and
            // lose its neighbours. Column 3 falls at 6.0, and the mean takes in columns 6 and 7.
            // The first row and column are left to the formula below.
            const bool mean = halving && a == 0 && b == 0 && x > 0 && y > 0;
            for (int c = 0; c < 3; ++c) {
                if (mean) {
                    d[c] = uint8_t((p00[c] + p01[c] + p10[c] + p11[c]) / 4);
                } else {
                    // The usual bilinear sum, with 0.5 added for rounding. With a = 0.5, b = 0 and
                    // neighbours 10 and 20 it gives 15.5, stored as 15.
                    const double v = p00[c] + (p01[c] - p00[c]) * a + (p10[c] - p00[c]) * b +
                                     (p00[c] - p01[c] - p10[c] + p11[c]) * a * b + 0.5;
                    d[c] = uint8_t(std::clamp(int(v), 0, 255));
                }
            }
        }
    }
    return true;
}

ByteArray CBitmapObj::MakeSmoothinBmp(const unsigned char* image, int xPercent, int yPercent) {
    if (!image) return nullptr;
    ByteArray wide = CBit_map::Transform24Bitmap(image);
    if (!wide) return nullptr;
    const int sw = Width(wide.get()), sh = std::abs(Height(wide.get()));
    if (sw <= 0 || sh <= 0) return nullptr;
    // Percentages of 0 or less give an empty size, so no destination is made and the result is
    // null.
    ByteArray out = MakeDestFile(wide.get(), GetSmoothSize(sw, sh, xPercent, yPercent));
    if (!out || !SmoothingBitmap(wide.get(), out.get(), xPercent, yPercent)) return nullptr;
    return out;
}

bool CBitmapObj::MakeTransparentMask(NxBitmap* bitmap, uint32_t) {
    return bitmap && static_cast<NxBitmapBase*>(*bitmap) != nullptr;
}

}  // namespace ngxcore
