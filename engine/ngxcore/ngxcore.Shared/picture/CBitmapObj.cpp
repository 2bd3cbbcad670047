#include "picture/CBitmapObj.h"

#include <cstring>
#include <new>

#include "image/bitmap/BmpBytes.h"
#include "image/bitmap/BmpImageCheck.h"
#include "image/bitmap/CImportImage.h"
#include "image/bitmap/CRotatableBitmap.h"
#include "objects/NxObjRegistry.h"

namespace ngxcore {

namespace {
CNxObj* CreateInRect(const CRect& rect) {
    return new CBitmapObj(rect, 0);
}
NxObjKindRegistration<CBitmapObj> registration("CBitmapObj", nullptr, &CreateInRect);

ByteArray CopyBytes(const unsigned char* data, uint32_t length) {
    if (!data || length == 0) return nullptr;
    ByteArray out(new (std::nothrow) unsigned char[length]);
    if (out) std::memcpy(out.get(), data, length);
    return out;
}

}  // namespace

const char* const CBitmapObj::m_shapeTable = "RECTANGLE,ELLIPSE,ZIGZAGGED,SCALLOPED,BANNER,EXPLOSION,STAR,HEART";
// Index 1 (monochrome) is written "GLAYSCALE" and so on: the names are
// positions that stored files rely on, not descriptions.
const char* const CBitmapObj::m_effectTable = "NONE,GLAYSCALE,MONO,INVERT,SEPIA,WATERMARK,PHOTO";
const char* const CBitmapObj::m_operationTable = "DITHER,ERRORDIFFUSION,EDGE,BINARY";
const char* const CBitmapObj::m_ditherTable = "STANDARD,MESH,SWIRL";

CBitmapObj::CBitmapObj() {
    InitDefaults();
}

CBitmapObj::CBitmapObj(const CRect& rect, int32_t) : CImageObj(rect) {
    InitDefaults();
    m_untrimmedPosition = rect;
}

void CBitmapObj::InitDefaults() {
    m_pen.m_nStyle = 5;
    m_imgPanel = tagIMGPANEL{3, 0, 1, 128, 100, 0, 11, 59, 30, 0, 0};
}

void CBitmapObj::FreeImage() {
    m_pBmp.reset();
    m_nBmpSize = 0;
    m_pSource.reset();
    m_nSourceSize = 0;
    m_pCashBmp.reset();
    m_pMonoBmp.reset();
    m_pPrintColorBmp.reset();
    m_grayCheck = 0;
}

const unsigned char* CBitmapObj::GetStoredBytes(uint32_t& length) const {
    if (m_pSource) {
        length = m_nSourceSize;
        return m_pSource.get();
    }
    length = m_pBmp ? m_nBmpSize : 0;
    return m_pBmp.get();
}

bool CBitmapObj::SetImageBytes(const unsigned char* data, uint32_t length, bool turnToAngle, bool turnBmp) {
    FreeImage();
    if (!data || length == 0) return false;
    const int type = CImportImage::GetFileTypeFromData(data, length);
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
        m_pBmp = CImportImage::ReadImageData(data, length);
        if (!m_pBmp) return false;
        m_nBmpSize = BmpFileSize(m_pBmp.get());
        m_pSource = CopyBytes(data, length);
        m_nSourceSize = m_pSource ? length : 0;
    } else {
        m_pBmp = CImportImage::ReadImageData(data, length);
        if (!m_pBmp) return false;
        m_nBmpSize = BmpFileSize(m_pBmp.get());
        m_pSource = CopyBytes(m_pBmp.get(), m_nBmpSize);
        m_nSourceSize = m_pSource ? m_nBmpSize : 0;
    }
    // The stored bytes are always at angle 0; only the drawn image turns.
    const bool metafile = type == 6 || type == 7;
    if (turnToAngle && !metafile && (type != 0 || turnBmp) && m_pBmp && m_nAngle != 0) {
        if (ByteArray turned = CRotatableBitmap::RotateBMP(m_pBmp, m_nAngle, 0)) {
            m_pBmp = std::move(turned);
            m_nBmpSize = BmpFileSize(m_pBmp.get());
        }
    }
    m_pCashBmp.reset();
    return true;
}

}  // namespace ngxcore
