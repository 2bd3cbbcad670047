#include "picture/CBitmapObj.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "base/MulDiv.h"
#include "image/bitmap/BmpBytes.h"
#include "image/bitmap/BmpImageCheck.h"
#include "image/bitmap/CBit_map.h"
#include "image/bitmap/CImportImage.h"
#include "image/bitmap/CRotatableBitmap.h"
#include "objects/NxObjRegistry.h"
#include "objects/NxObjRoot.h"
#include "picture/CBitmapPanel.h"
#include "text/TextObj.h"

namespace ngxcore {

namespace {
CNxObj* CreateInRect(const CRect& rect) {
    return new CBitmapObj(rect, 0);
}
NxObjKindRegistration<CBitmapObj> registration("CBitmapObj", &CBitmapObj::m_pBitmapPanel, &CreateInRect, 6008);

// A text made only of inner pictures gives them up as bitmap objects.
CNxObj* CopyInnerImage(CNxObj* inner) {
    auto* image = dynamic_cast<CBitmapObj*>(inner);
    if (!image) return nullptr;
    auto* copy = new CBitmapObj();
    copy->Copy(*image);
    return copy;
}
const bool kInnerImageCopy = (CTextObj::RegisterImageCopy(&CopyInnerImage), true);

ByteArray CopyBytes(const unsigned char* data, uint32_t length) {
    return CBitmapObj::CopyData(data, length);
}

}  // namespace

CNxPanel* CBitmapObj::m_pBitmapPanel = nullptr;

const char* const CBitmapObj::m_shapeTable =
    "RECTANGLE,ELLIPSE,ZIGZAGGED,SCALLOPED,BANNER,EXPLOSION,STAR,HEART";
// Index 1 (monochrome) is written "GLAYSCALE" and so on: the names are
// positions that stored files rely on, not descriptions.
const char* const CBitmapObj::m_effectTable = "NONE,GLAYSCALE,MONO,INVERT,SEPIA,WATERMARK,PHOTO";
const char* const CBitmapObj::m_operationTable = "DITHER,ERRORDIFFUSION,EDGE,BINARY";
const char* const CBitmapObj::m_ditherTable = "STANDARD,MESH,SWIRL";

CBitmapObj::CBitmapObj() {
    OnConstruction();
}

CBitmapObj::CBitmapObj(const CRect& rect, int32_t) : CImageObj(rect) {
    OnConstruction();
    // The whole image starts where the picture is put, so a picture made in
    // a rectangle keeps it when its image arrives inside a document.
    m_untrimmedPosition = rect;
}

void CBitmapObj::OnConstruction() {
    m_bTrimming = false;
    m_trimmingShape = 0;
    m_bTransparent = false;
    UpdateAttributes(0xFFFFFFFFu, 0, GetPanel());
    m_pen.m_nStyle = 5;
    m_effect = kEffectBase;
    m_nBrightness = m_nContrast = 50;
    m_nPhotoEnhanceIndex = 4;
    const CBitmapPanel& p = *static_cast<CBitmapPanel*>(GetPanel());
    m_imgPanel = tagIMGPANEL{p.m_operationKind,
                             0,
                             p.m_ditherKind,
                             p.m_threshold,
                             p.m_gamma,
                             p.m_ditherEdge,
                             uint8_t(p.m_rgbconvProportionBlue),
                             uint8_t(p.m_rgbconvProportionGreen),
                             uint8_t(p.m_rgbconvProportionRed),
                             0,
                             0};
    m_firstMerge = true;
    m_grayCheck = 0;
    m_rcTrimming = CRect();
    m_strObjectName = u"Bitmap";
}

CNxPanel* CBitmapObj::GetPanel() {
    if (!m_pBitmapPanel) {
        auto* panel = new CBitmapPanel();
        panel->LoadProfile();
        m_pBitmapPanel = panel;
        NxObjRoot::AddPanel(panel);
    }
    return m_pBitmapPanel;
}

bool CBitmapObj::UpdateAttributes(uint64_t groups, int64_t unused, CObject* panelObject) {
    const bool result = CImageObj::UpdateAttributes(groups, unused, panelObject);
    if (!panelObject) panelObject = GetPanel();
    auto* panel = dynamic_cast<CBitmapPanel*>(panelObject);
    if (groups != 0xFFFFFFFFu || !panel) return result;
    m_bTrimming = panel->m_bTrimming;
    m_trimmingShape = panel->m_trimmingShape;
    m_transparentColor = panel->m_transparentColor;
    m_grayCheck = 0;
    return true;
}

bool CBitmapObj::CopyAttributes(CNxObj* source, uint64_t groups) {
    CImageObj::CopyAttributes(source, groups);
    if (auto* src = dynamic_cast<CBitmapObj*>(source)) {
        m_effect = src->m_effect;
        m_nBrightness = src->m_nBrightness;
        m_nContrast = src->m_nContrast;
        m_nPhotoEnhanceIndex = src->m_nPhotoEnhanceIndex;
        m_bTrimming = src->m_bTrimming;
        m_trimmingShape = src->m_trimmingShape;
        m_bTransparent = src->m_bTransparent;
        m_transparentColor = src->m_transparentColor;
        m_imgPanel = src->m_imgPanel;
        m_firstMerge = src->m_firstMerge;
        FreeCashBmp();
    }
    return true;
}

CBitmapObj* CBitmapObj::Copy(CBitmapObj& source) {
    m_untrimmedPosition = source.m_untrimmedPosition;
    m_rcTrimming = source.m_rcTrimming;
    m_pBmp = CopyBytes(source.m_pBmp.get(), source.m_nBmpSize);
    m_nBmpSize = m_pBmp ? source.m_nBmpSize : 0;
    m_pSource = CopyBytes(source.m_pSource.get(), source.m_nSourceSize);
    m_nSourceSize = m_pSource ? source.m_nSourceSize : 0;
    FreeCashBmp();
    m_pMonoBmp.reset();
    m_pPrintColorBmp.reset();
    CopyAttributes(&source, 0xFFFFFFFFu);
    CImageObj::Copy(source);
    return this;
}

INxObj* CBitmapObj::Clone() {
    auto* copy = new CBitmapObj();
    copy->Copy(*this);
    return static_cast<CNxObj*>(copy);
}

bool CBitmapObj::IsAtrEnable(uint64_t group) {
    if (group == 2 || group == 8 || group == 8192) return true;
    if (group == 32 || group == 128) return !HoldsMetafile();
    return false;
}

void CBitmapObj::SetPhotoIndex(int32_t index) {
    if (index < 0 || index > 8) return;
    m_effect = kEffectBase + 6;
    m_nBrightness = m_nContrast = 50;
    m_nPhotoEnhanceIndex = index;
}

int32_t CBitmapObj::GetFlipType() const {
    switch (m_nFlip) {
        case 1:
            return 4;
        case 2:
            return 6;
        case 3:
            return 2;
        default:
            return 0;
    }
}

bool CBitmapObj::IsImgDisableToolbar() {
    return !HoldsBmp() || QueryObject(23, 0, 0) != 0;
}

bool CBitmapObj::IsOrgBmpMono() const {
    return HoldsBmp() && m_nBmpSize >= 54 && bmpbytes::U16(m_pBmp.get() + 14 + bmpbytes::kBiBitCount) == 1;
}

ByteArray CBitmapObj::CopyData(const unsigned char* source, uint32_t length) {
    if (!source || length == 0) return nullptr;
    ByteArray out(new (std::nothrow) unsigned char[length]);
    if (out) std::memcpy(out.get(), source, length);
    return out;
}

void CBitmapObj::FreeBMPMemory() {
    m_pBmp.reset();
    m_nBmpSize = 0;
    FreeCashBmp();
    m_pMonoBmp.reset();
    OnChangeMulticolorMedia();
    FreeSource();
}

int64_t CBitmapObj::QueryObject(uint32_t code, uint64_t parameter, int64_t out) {
    const int kind = GetDataType();
    switch (code) {
        case 3:
        case 42:
            return 1;
        case 14:
            return 1024;
        case 5: {
            if (!m_pBmp || kind < 0) return CImageObj::QueryObject(code, parameter, out);
            const tagSIZE s = GetDataSize();
            CRect answer;
            if (kind != 0) {
                answer = CRect(m_rect.left, m_rect.top, m_rect.left + s.cx, m_rect.top + s.cy);
            } else {
                // Lay the picture out at its natural size, then put it back.
                const CRect savedPos = m_rect, savedUntrimmed = m_untrimmedPosition;
                const bool trimming = m_bTrimming;
                m_bTrimming = false;
                const CRect natural(m_rect.left, m_rect.top, m_rect.left + MulDiv(720, int(s.cx), 360),
                                    m_rect.top + MulDiv(720, int(s.cy), 360));
                Resize_m_position(natural, SelectObject);
                answer = natural;
                if (trimming) {
                    m_bTrimming = true;
                    const CRect trimmed = GetTrimPos();
                    MoveTo(int32_t(m_untrimmedPosition.left - trimmed.left),
                           int32_t(m_untrimmedPosition.top - trimmed.top));
                    answer = GetTrimPos();
                }
                m_rect = savedPos;
                m_untrimmedPosition = savedUntrimmed;
                m_bTrimming = trimming;
            }
            if (out) *reinterpret_cast<tagRECT*>(out) = answer;
            return 1;
        }
        case 16:
            if (m_pBmp) return CImageObj::QueryObject(code, parameter, out);
            {
                CRect r = m_rect;
                r.NormalizeRect();
                return (r.Height() <= 4 || r.Width() < 5) ? 1 : 0;
            }
        case 18:
            if (!m_pBmp) return 0;
            if (parameter == 0) return 1;
            if (kind == 1 || kind == 3) return 1;
            if (kind == 0) {
                if (IsOrgBmpMono() && bmpbytes::U16(m_pBmp.get() + 14 + bmpbytes::kBiPlanes) == 1) return 0;
                return m_effect == kEffectBase + 6 ? 2 : 1;
            }
            return 0;
        case 23:
            if (m_pBmp) return CImageObj::QueryObject(code, parameter, out);
            return QueryObject(31, parameter, out);
        case 30:
            return (parameter & HalfTone) ? 2 : 0;
        case 31:
            return QueryObject(15, 0, 0) ? CNxObj::QueryObject(code, parameter, out) : 2;
        default:
            return CImageObj::QueryObject(code, parameter, out);
    }
}

void CBitmapObj::FreeImage() {
    m_pBmp.reset();
    m_nBmpSize = 0;
    m_pSource.reset();
    m_nSourceSize = 0;
    FreeCashBmp();
    m_pMonoBmp.reset();
    m_pPrintColorBmp.reset();
    m_grayCheck = 0;
}

void CBitmapObj::KeepStoredBytes(int32_t newAngle, int32_t currentAngle) {
    // A whole number of full turns leaves the image as it is.
    if (m_pSource || !m_pBmp || (int64_t(newAngle) - currentAngle) % 360 == 0) return;
    m_pSource = CopyBytes(m_pBmp.get(), m_nBmpSize);
    m_nSourceSize = m_pSource ? m_nBmpSize : 0;
}

void CBitmapObj::GiveUpImage() {
    if (!m_pSource && m_pBmp) {
        m_pSource = std::move(m_pBmp);
        m_nSourceSize = m_nBmpSize;
    }
    m_pBmp.reset();
    m_nBmpSize = 0;
}

const unsigned char* CBitmapObj::GetStoredBytes(uint32_t& length) const {
    if (m_pSource) {
        length = m_nSourceSize;
        return m_pSource.get();
    }
    length = m_pBmp ? m_nBmpSize : 0;
    return m_pBmp.get();
}

bool CBitmapObj::DecodeImageBytes(const unsigned char* data, uint32_t length, bool* reduced,
                                  std::optional<PictureFingerprint>* image) {
    // The same bytes decode to the same image: a picture met again (a
    // document opened again, a label per record) takes the kept one. Only
    // pictures decoded at their own size are kept, so a kept one is never a
    // scaled-down copy.
    if (reduced) *reduced = false;
    const PictureFingerprint print = PictureFingerprint::Of(data, length);
    uint32_t size = 0;
    PictureFingerprint kept;
    if ((m_pBmp = PictureCache::DecodedCopy(print, size, &kept))) {
        m_nBmpSize = size;
        if (image) *image = kept;
        return true;
    }
    bool scaledDown = false;
    m_pBmp = CImportImage::ReadImageData(data, length, &scaledDown);
    if (!m_pBmp) return false;
    m_nBmpSize = BmpFileSize(m_pBmp.get());
    if (reduced) *reduced = scaledDown;
    if (!scaledDown) {
        kept = PictureCache::KeepDecoded(print, m_pBmp.get(), m_nBmpSize);
        if (image) *image = kept;
    }
    return true;
}

bool CBitmapObj::SetImageBytes(const unsigned char* data, uint32_t length, bool turnToAngle, bool turnBmp) {
    if (ReadImageBytes(data, length, turnToAngle, turnBmp)) return true;
    FreeImage();
    m_pSource = CopyBytes(data, length);
    m_nSourceSize = m_pSource ? length : 0;
    return false;
}

bool CBitmapObj::ReadImageBytes(const unsigned char* data, uint32_t length, bool turnToAngle, bool turnBmp) {
    FreeImage();
    if (!data || length == 0) return false;
    int type = CImportImage::GetFileTypeFromData(data, length);
    if (type == -1) type = CImportImage::GetFileType(m_originalName);
    // The decoded image's fingerprint, taken as the picture cache copied it:
    // the first draw need not read the whole image again to find it.
    std::optional<PictureFingerprint> decoded;
    if (type == 0) {
        // Outside BMP bytes pass the toolbox's gate before anything reads
        // their headers; the source is kept as stored so the file round-trips.
        m_pBmp = AdmitBmpImage(data, length);
        if (!m_pBmp) return false;
        m_nBmpSize = BmpFileSize(m_pBmp.get());
        m_pSource = CopyBytes(data, length);
        m_nSourceSize = m_pSource ? length : 0;
    } else if (type == 6 || type == 7) {
        m_pSource = CopyBytes(data, length);
        m_pBmp = CopyBytes(data, length);
        if (!m_pSource || !m_pBmp) {
            FreeImage();
            return false;
        }
        m_nSourceSize = m_nBmpSize = length;
    } else if (type == 4) {
        if (!DecodeImageBytes(data, length, nullptr, &decoded)) return false;
        m_pSource = CopyBytes(data, length);
        m_nSourceSize = m_pSource ? length : 0;
    } else {
        bool reduced = false;
        if (!DecodeImageBytes(data, length, &reduced, &decoded)) return false;
        // A picture larger than a label can use is drawn from a scaled-down
        // copy; the document keeps the file itself, not the copy.
        // Otherwise the decoded image is the stored form itself.
        if (reduced) {
            m_pSource = CopyBytes(data, length);
            m_nSourceSize = m_pSource ? length : 0;
        }
    }
    // The stored bytes are always at angle 0; only the drawn image turns.
    const bool metafile = type == 6 || type == 7;
    if (turnToAngle && !metafile && (type != 0 || turnBmp) && m_pBmp && m_nAngle != 0) {
        KeepStoredBytes(m_nAngle, 0);
        if (ByteArray turned = CRotatableBitmap::RotateBMP(m_pBmp, m_nAngle, 0)) {
            m_pBmp = std::move(turned);
            m_nBmpSize = BmpFileSize(m_pBmp.get());
            decoded.reset();
        }
    }
    FreeCashBmp();
    if (decoded && decoded->length == m_nBmpSize)
        m_bmpPrint = std::make_unique<PictureFingerprint>(*decoded);
    return true;
}

}  // namespace ngxcore
