// Drawing a picture: the effect cache, the trimming clip, one transparent
// colour and mirroring.
#include <algorithm>
#include <cstring>

#include "canvas/NxCanvas.h"
#include "gdi/NxRgn.h"
#include "image/bitmap/BmpBytes.h"
#include "image/bitmap/CBit_map.h"
#include "picture/CBitmapObj.h"

namespace ngxcore {

namespace {
CRect Normalised(CRect r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}
}  // namespace

ByteArray CBitmapObj::MakeMonoChromeBitmap(const unsigned char* src, const tagIMGPANEL* settings) {
    if (!src) return nullptr;
    if (CBit_map::IsMonoBMP(src)) {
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

void CBitmapObj::AddImageEffect(ByteArray& image) {
    if (!image || !HoldsBmp()) return;
    const int index = m_effect - kEffectBase;
    if (index == 1) {
        if (ByteArray mono = MakeMonoChromeBitmap(image.get(), &m_imgPanel)) image = std::move(mono);
    } else if (index != 6) {
        CBit_map::AddImageEffect(image.get(), unsigned(m_effect), ChgBrightnessRate(m_nBrightness),
                                 ChgContrastRate(m_nContrast));
    }
    m_pMonoBmp.reset();
    OnChangeMulticolorMedia();
}

void CBitmapObj::MakeCashBmp() {
    if (!HoldsBmp() || m_pCashBmp) return;
    if (m_effect == kEffectBase && m_nBrightness == 50 && m_nContrast == 50) return;
    const uint32_t size = BmpFileSize(m_pBmp.get());
    if (size == 0 || size > m_nBmpSize) return;
    m_pCashBmp = bmpbytes::NewZeroed(size);
    if (!m_pCashBmp) return;
    std::memcpy(m_pCashBmp.get(), m_pBmp.get(), size);
    AddImageEffect(m_pCashBmp);
}

const unsigned char* CBitmapObj::GetDrawBmp() {
    MakeCashBmp();
    return m_pCashBmp ? m_pCashBmp.get() : m_pBmp.get();
}

void CBitmapObj::Draw(INxCanvas* canvasInterface, DrawFlag flags) {
    NxCanvas* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    m_untrimmedPosition = Normalised(m_untrimmedPosition);
    m_rect = Normalised(m_rect);
    const CRect r = m_bTrimming ? m_rect : m_untrimmedPosition;
    if (canvas && r.right - r.left >= 1 && r.bottom - r.top >= 1) PutImage(canvas, r, uint32_t(flags));
    CNxObj::Draw(canvasInterface, flags);
}

void CBitmapObj::PutImage(NxCanvas* canvas, const CRect& rect, uint32_t flags) {
    if (!HoldsBmp()) return;
    const tagSIZE s = GetDataSize();
    DrawBMP(canvas, rect, flags, m_bTrimming ? m_rcTrimming : CRect(0, 0, s.cx, s.cy));
}

void CBitmapObj::DrawBMP(NxCanvas* canvas, const CRect& dest, uint32_t flags, const CRect& src) {
    if (!m_pBmp) return;
    int saved = 0;
    NxRgn region;
    // The rectangle and the ellipse clip here; the decorative shapes need
    // the built-in outline pictures.
    if (m_bTrimming && (m_trimmingShape == 0 || m_trimmingShape == 1)) {
        tagRECT device = Normalised(dest);
        canvas->LPtoDP(&device);
        device = Normalised(CRect(device));
        const bool made = m_trimmingShape == 0
                              ? region.CreateRectRgn(int(device.left), int(device.top), int(device.right),
                                                     int(device.bottom))
                              : region.CreateEllipticRgn(int(device.left), int(device.top), int(device.right),
                                                         int(device.bottom));
        if (made) {
            saved = canvas->SaveCanvas();
            canvas->SelectClipRgn(&region, 1);
        }
    }
    const unsigned char* image = GetDrawBmp();
    const unsigned char* info = image + 14;
    const int width = bmpbytes::S32(info + bmpbytes::kBiWidth);
    const int height = bmpbytes::S32(info + bmpbytes::kBiHeight);
    const int bits = bmpbytes::U16(info + bmpbytes::kBiBitCount);
    const unsigned char* rows = image + bmpbytes::U32(image + 10);
    ByteArray pixels;
    if (width > 0 && height > 0) {
        if (bits == 32) {
            const size_t n = size_t(width) * size_t(height) * 4;
            pixels = bmpbytes::NewZeroed(n);
            if (pixels) std::memcpy(pixels.get(), rows, n);
        } else if (bits == 24) {
            pixels = BitmapData24To32(rows, width, height);
        } else if (bits == 1) {
            pixels = BitmapData1To32(rows, width, height);
        } else if (ByteArray wide = CBit_map::Transform24Bitmap(image)) {
            pixels = BitmapData24To32(wide.get() + bmpbytes::U32(wide.get() + 10), width, height);
        }
    }
    if (pixels) {
        if (m_bTransparent) {
            const unsigned char red = m_transparentColor & 0xFF, green = (m_transparentColor >> 8) & 0xFF,
                                blue = (m_transparentColor >> 16) & 0xFF;
            unsigned char* p = pixels.get();
            for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i, p += 4)
                if (p[0] == blue && p[1] == green && p[2] == red) p[3] = 0;
        }
        static const int kOrientation[4] = {0, 4, 6, 2};
        const int orientation = kOrientation[m_nFlip & 3];
        if (ByteArray file = BitmapDataToBMPFileFormat32(pixels.get(), width, height, 0)) {
            const bool printMono = (flags & 0x20) && (flags & 0x40);
            canvas->DrawImage(file.get(), dest, int(src.left), int(src.top), int(src.right - src.left),
                              int(src.bottom - src.top), orientation, printMono);
        }
    }
    if (saved) {
        canvas->SelectClipRgn(nullptr);
        canvas->RestoreCanvas(saved);
    }
}

}  // namespace ngxcore
