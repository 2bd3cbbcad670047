// How image data get into a picture: the property record, decoded bytes,
// files, the temporary image file, the natural size and export as BMP.
#include <algorithm>
#include <cstring>

#include "base/MulDiv.h"
#include "image/bitmap/BmpBytes.h"
#include "image/bitmap/CFileReadWrite.h"
#include "image/bitmap/CImportImage.h"
#include "image/bitmap/CRotatableBitmap.h"
#include "picture/CBitmapObj.h"

namespace ngxcore {

namespace {
// Rectangles that only touch count as disjoint: spans 0..10 and 10..20 give left 10 and right 10,
// so a default CRect comes back instead of one with no width.
CRect Intersection(const CRect& a, const CRect& b) {
    CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    if (r.left >= r.right || r.top >= r.bottom) return CRect();
    return r;
}
}  // namespace

void CBitmapObj::SetProperties(_BitmapProperty p) {
    // Without m_pRoot the image is always loaded, whatever flag came in. p is a by-value copy, so
    // forcing the flag here does not touch the caller's record.
    if (!m_pRoot) {
        m_untrimmedPosition = m_rect;
        p.bChangeImage = true;
    }
    // Measured before FreeImage, because the trimming rectangle is rescaled from the old image
    // size at the end and that size is gone once the new bytes are in.
    const tagSIZE oldSize = GetDataSize();
    const CRect oldImage(0, 0, oldSize.cx, oldSize.cy);
    if (p.bChangeImage) {
        FreeImage();
        m_originalName = p.imageName;
        if (p.pImageData && p.imageSize > 0) SetImageBytes(p.pImageData, p.imageSize, false, false);
    }
    m_rcTrimming = p.rcTrimmingRect;
    m_bTrimming = p.bTrimming;
    m_trimmingShape = p.trimmingShape;
    m_bTransparent = p.bTransparent;
    // Clamping comes before the cast, since a negative int would turn into a huge unsigned value
    // and spill over the neighbouring channels. Red 300, green 128, blue -5 pack to 0x0080FF, with
    // red in the low byte as GetProperties expects.
    auto byte = [](int32_t v) { return uint32_t(std::clamp(v, 0, 255)); };
    m_transparentColor =
        byte(p.nTransparentRed) | byte(p.nTransparentGreen) << 8 | byte(p.nTransparentBlue) << 16;
    m_effect = kEffectBase + p.effect;
    // Effect 5 has fixed settings: the brightness and contrast passed in are ignored, and
    // GetProperties later reports 95 and 10.
    if (p.effect == 5) {
        m_nBrightness = 95;
        m_nContrast = 10;
    } else {
        m_nBrightness = std::clamp(p.nBrightness, 0, 100);
        m_nContrast = std::clamp(p.nContrast, 0, 100);
    }
    m_nPhotoEnhanceIndex = std::clamp(p.nPhotoEnhanceIndex, 0, 8);
    m_imgPanel.operationKind = p.binarizationMethod;
    m_imgPanel.ditherKind = p.ditherKind;
    m_imgPanel.threshold = std::min<uint16_t>(p.nBinaryPoint, 255);
    m_imgPanel.gamma = std::clamp(p.nGamma, 1, 800);
    m_imgPanel.ditherEdge = std::clamp(p.nDarker, 0, 1);
    const int32_t red = std::clamp(p.nRedCoefficient, 0, 100);
    // The three shares always add up to 100. Red is served first, green gets at most what is left
    // and blue is the remainder: red 70 and green 50 become 70, 30 and 0. The blue coefficient in
    // the record is not read.
    const int32_t green = std::clamp(p.nGreenCoefficient, 0, 100 - red);
    m_imgPanel.rgbconvProportionRed = uint8_t(red);
    m_imgPanel.rgbconvProportionGreen = uint8_t(green);
    m_imgPanel.rgbconvProportionBlue = uint8_t(100 - red - green);
    m_rect = m_bTrimming ? GetTrimPos() : m_untrimmedPosition;
    m_grayCheck = 0;
    FreeCashBmp();
    m_pMonoBmp.reset();
    OnChangeMulticolorMedia();
    // A change of settings alone ends here, as does a new image that gave no bitmap; the trimming
    // rectangle then stays exactly as passed in.
    if (!p.bChangeImage || !m_pBmp) return;

    if (!m_pRoot) {
        InitObjSize();
        return;
    }
    if (HoldsMetafile()) {
        m_bTrimming = false;
        m_nAngle = 0;
        return;
    }
    // Must run while m_pBmp still holds the unturned image, which the next step replaces.
    KeepStoredBytes(m_nAngle, 0);
    // New bytes arrive unturned, so they are brought to the angle the object already has. If no
    // turned copy comes back, the unturned bitmap stays in use.
    if (ByteArray turned = CRotatableBitmap::RotateBMP(m_pBmp, m_nAngle, 0)) {
        m_pBmp = std::move(turned);
        m_nBmpSize = BmpFileSize(m_pBmp.get());
    }
    // Read again after the turn, because a quarter turn swaps width and height. The final
    // intersection keeps the trimming rectangle inside the new image.
    const tagSIZE s = GetDataSize();
    const CRect image(0, 0, s.cx, s.cy);
    m_rcTrimming = Intersection(ResizeTogetherSameRatio(oldImage, image, m_rcTrimming), image);
}

// Callers can ask twice: with pImageData null they learn imageSize, then they pass a buffer of at
// least that many bytes. imageSize is only written here, never taken as the buffer's capacity.
void CBitmapObj::GetProperties(_BitmapProperty& p) {
    p.imageName = m_originalName;
    uint32_t length = 0;
    const unsigned char* bytes = GetStoredBytes(length);
    p.imageSize = length;
    if (p.pImageData && bytes && length) std::memcpy(p.pImageData, bytes, length);
    // Lets the record go straight back to SetProperties without reloading the image, as long as
    // m_pRoot is set.
    p.bChangeImage = false;
    p.rcTrimmingRect = m_rcTrimming;
    p.bTrimming = m_bTrimming;
    p.trimmingShape = m_trimmingShape;
    p.bTransparent = m_bTransparent;
    p.nTransparentRed = int32_t(m_transparentColor & 0xFF);
    p.nTransparentGreen = int32_t((m_transparentColor >> 8) & 0xFF);
    p.nTransparentBlue = int32_t((m_transparentColor >> 16) & 0xFF);
    p.effect = m_effect < kEffectBase ? 0 : m_effect - kEffectBase;
    p.nBrightness = m_nBrightness;
    p.nContrast = m_nContrast;
    p.nPhotoEnhanceIndex = m_nPhotoEnhanceIndex;
    p.binarizationMethod = m_imgPanel.operationKind;
    p.ditherKind = m_imgPanel.ditherKind;
    p.nBinaryPoint = m_imgPanel.threshold;
    p.nGamma = m_imgPanel.gamma;
    p.nDarker = m_imgPanel.ditherEdge;
    p.nRedCoefficient = m_imgPanel.rgbconvProportionRed;
    p.nGreenCoefficient = m_imgPanel.rgbconvProportionGreen;
    p.nBlueCoefficient = m_imgPanel.rgbconvProportionBlue;
}

bool CBitmapObj::MakeObjectFromBinary(std::u16string name, unsigned char* data, int length) {
    m_originalName = std::move(name);
    // Bytes that do not decode leave the object's stored bytes as they were.
    GiveUpImage();
    // Checked while length is still signed; after the cast a negative value would look like a huge
    // size.
    if (length <= 0) return false;
    bool reduced = false;
    m_pBmp = CImportImage::ReadImageData(data, uint32_t(length), &reduced);
    if (!m_pBmp) return false;
    m_nBmpSize = BmpFileSize(m_pBmp.get());
    const bool ok = InitObject(true);
    // A picture decoded scaled down keeps its own bytes as the stored source.
    if (reduced && !IsFileJpeg(m_originalName.c_str())) {
        // Has to follow InitObject, which begins by freeing the source. For a JPEG name InitObject
        // has already tried to load the source from the file, so that one is left alone.
        m_pSource = CopyData(data, uint32_t(length));
        m_nSourceSize = m_pSource ? uint32_t(length) : 0;
    }
    return ok;
}

bool CBitmapObj::InitObject(bool resize, std::u16string*) {
    FreeSource();
    // An effect copy of the image before is never drawn for the new one.
    m_pCashBmp.reset();
    if (IsFileJpeg(m_originalName.c_str())) {
        uint32_t length = 0;
        m_pSource = GetFileData(m_originalName, length);
        m_nSourceSize = m_pSource ? length : 0;
    }
    m_pMonoBmp.reset();
    FreeDrawImage();
    OnChangeMulticolorMedia();
    const tagSIZE s = GetDataSize();
    if (s.cx == 0 || s.cy == 0) return false;
    // Matters only when resize is false, since InitObjSize sets the trimming rectangle to the
    // whole image anyway.
    if (m_rcTrimming.IsRectEmpty()) m_rcTrimming = CRect(0, 0, s.cx, s.cy);
    if (resize) InitObjSize();
    return true;
}

void CBitmapObj::InitObjSize() {
    const tagSIZE s = GetDataSize();
    CRect position = m_rect;
    if (HoldsBmp()) {
        // A bitmap takes two units per pixel, so 100 pixels become MulDiv(720, 100, 360) = 200.
        // Other images use their size unscaled. The top left corner stays put until the anchor is
        // applied below.
        position.right = position.left + MulDiv(720, int(s.cx), 360);
        position.bottom = position.top + MulDiv(720, int(s.cy), 360);
    } else {
        position.right = position.left + s.cx;
        position.bottom = position.top + s.cy;
    }
    m_untrimmedPosition = position;
    m_rcTrimming = CRect(0, 0, s.cx, s.cy);
    Resize_m_position(position, SelectObject);
    m_rect = GetPositionRect(m_rect, m_rect, m_nAnchor);
}

bool CBitmapObj::IsFileJpeg(const char16_t* path) {
    // Type 4 is also the index of "jpg" in the table in ChangeExtension, as 3 is of "gif"; the
    // numbers must stay in step.
    return path && CImportImage::GetFileType(path) == 4;
}

bool CBitmapObj::IsFileGif(const char16_t* path) {
    return path && CImportImage::GetFileType(path) == 3;
}

ByteArray CBitmapObj::GetFileData(const std::u16string& path, uint32_t& length) {
    length = 0;
    CFileReadWrite file(path.c_str());
    return file.ReadFile(&length);
}

bool CBitmapObj::MakeObjectFromFile(const char16_t* path, bool, bool importFlag) {
    if (path) {
        const std::u16string given(path);
        m_originalName = given.substr(0, 511);
    } else {
        m_originalName.clear();
    }
    // An empty name skips the import and only initialises again from the bitmap already held. A
    // failed import leaves the old bitmap in place.
    if (!m_originalName.empty()) {
        CImportImage import(m_originalName.c_str(), true);
        ByteArray image = import.DoImport(importFlag);
        if (!image) return false;
        m_pBmp = std::move(image);
        m_nBmpSize = BmpFileSize(m_pBmp.get());
    }
    return InitObject(true);
}

bool CBitmapObj::ChangeImage(const char16_t* path, uint32_t flags) {
    m_originalName = path ? path : u"";
    CImportImage import(m_originalName.c_str(), true);
    ByteArray image = import.DoImport((flags & 2) == 0);
    if (!image) return false;
    m_pBmp = std::move(image);
    m_nBmpSize = BmpFileSize(m_pBmp.get());
    FreeCashBmp();
    if (!InitObject(true)) return false;
    // Bit 1 of flags keeps effect, trimming and transparency, but only for a bitmap that is not
    // monochrome. Bit 2, used above, turns off the import flag.
    const bool keep = (flags & 1) && HoldsBmp() && !IsOrgBmpMono();
    if (!keep) {
        m_effect = kEffectBase;
        m_nBrightness = m_nContrast = 50;
        m_bTrimming = false;
        m_trimmingShape = 0;
        m_bTransparent = false;
    }
    const tagSIZE s = GetDataSize();
    if (HoldsMetafile()) {
        m_bTrimming = false;
        m_nAngle = 0;
    } else if (HoldsBmp() && m_nAngle != 0) {
        const int32_t angle = m_nAngle;
        // The new pixels are unturned, so rectangles and angle go back to 0 first; Rotate then
        // applies the full angle to both exactly once.
        RotateRects(CRect(0, 0, s.cx, s.cy), 0);
        m_nAngle = 0;
        Rotate(angle);
    }
    const tagSIZE turned = GetDataSize();
    m_rcTrimming = CRect(0, 0, turned.cx, turned.cy);
    Resize_m_position(m_rect, SelectObject);
    return true;
}

bool CBitmapObj::ChangeImage(bool) {
    // There is no file dialog in the engine, so no path ever comes back.
    return ChangeImage(u"", 0);
}

ByteArray CBitmapObj::GetURLImage(const std::u16string&, uint32_t* length) {
    if (length) *length = 0;
    return nullptr;
}

bool CBitmapObj::MakeObjectFromURL(const std::u16string& url, bool, CSize* size) {
    // Web addresses are never fetched: the object is left without image data.
    uint32_t length = 0;
    ByteArray bytes = GetURLImage(url, &length);
    GiveUpImage();
    // size is only tested for null and never written. Without it the call reports success and
    // m_originalName keeps its old value.
    if (!size) return true;
    // The import that stands for the download yields nothing: the picture
    // is left without data, the stored bytes of the old image included.
    FreeImage();
    m_originalName = url;
    return false;
}

void CBitmapObj::ChangeExtension(std::u16string* name, int type) {
    if (!name) return;
    const size_t dot = name->rfind(u'.');
    if (dot == std::u16string::npos) return;
    // The dot stays and the new extension follows it: "ImgTemp.tmp" with type 8 becomes
    // "ImgTemp.jpeg". A type outside 0 to 10 leaves "ImgTemp." with nothing after the dot.
    name->erase(dot + 1, 3);
    static const char16_t* const kExtensions[] = {u"bmp", u"tif", u"ico",  u"gif", u"jpg", u"dib",
                                                  u"wmf", u"emf", u"jpeg", u"png", u"tiff"};
    if (type >= 0 && type <= 10) name->append(kExtensions[type]);
}

void CBitmapObj::ImageDataToTempFile(const unsigned char* data, uint32_t length, std::u16string* path,
                                     const char16_t* name) {
    std::u16string file = u"ImgTemp.tmp";
    int type = CImportImage::GetFileTypeFromData(data, length);
    // The content decides the type; the name is asked only when the bytes are not recognised.
    if (type < 0 && name) type = CImportImage::GetFileType(name);
    ChangeExtension(&file, type);
    CFileReadWrite writer(file.c_str());
    const std::u16string written = writer.WriteTempFile(file.c_str(), data, length);
    if (path) *path = written;
}

bool CBitmapObj::ExportFile(const char16_t* path, bool mono) {
    if (!HoldsBmp() || GetDataLength() == 0) return false;
    CFileReadWrite writer(path);
    if (!mono) return writer.WriteFile(path, m_pBmp.get(), GetDataLength());
    ByteArray converted = MakeMonoChromeBitmap(m_pBmp.get(), nullptr);
    if (!converted) return false;
    // The converted copy has its own length, so it is read from the file size field at offset 2 of
    // its BMP header; GetDataLength describes the unconverted picture.
    return writer.WriteFile(path, converted.get(), bmpbytes::U32(converted.get() + 2));
}

}  // namespace ngxcore
