#pragma once
// The picture object: an imported raster image or metafile, optionally
// trimmed, made transparent in one colour, given an effect and binarised.
// Its element is "image:image".
#include <cstdint>
#include <string>

#include "image/BitmapFormat.h"
#include "image/effects/CMonoChrome.h"
#include "picture/CImageObj.h"

namespace ngxcore {

class CBitmapObj : public CImageObj {
public:
    static constexpr int32_t kEffectBase = 36211;
    static const char* const m_shapeTable;
    static const char* const m_effectTable;
    static const char* const m_operationTable;
    static const char* const m_ditherTable;

    CBitmapObj();
    explicit CBitmapObj(const CRect& rect, int32_t unused = 0);
    ~CBitmapObj() override = default;

    void GetClassName(std::u16string& name) override { name = u"Bitmap"; }
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) override;

    // The bytes the document stores: the source (JPEG, BMP, metafile) or else
    // the decoded image.
    uint32_t GetDataLength() const { return m_nBmpSize; }
    const unsigned char* GetStoredBytes(uint32_t& length) const;

    // Takes bytes from outside: kept as the source when they are BMP, JPEG
    // or a metafile, otherwise decoded. False (and no image) when they cannot
    // be read.
    bool SetImageBytes(const unsigned char* data, uint32_t length, bool turnToAngle, bool turnBmp);
    void FreeImage();
    CRect getUntrimmedPosition() const { return m_untrimmedPosition; }

    ByteArray m_pBmp;
    uint32_t m_nBmpSize = 0;
    ByteArray m_pSource;
    uint32_t m_nSourceSize = 0;
    ByteArray m_pCashBmp;
    ByteArray m_pMonoBmp;
    ByteArray m_pPrintColorBmp;

    CRect m_untrimmedPosition;
    CRect m_rcTrimming;
    bool m_bTrimming = false;
    int32_t m_trimmingShape = 0;
    bool m_bTransparent = false;
    uint32_t m_transparentColor = 0xFFFFFF;
    int32_t m_effect = kEffectBase;
    int32_t m_nBrightness = 50;
    int32_t m_nContrast = 50;
    int32_t m_nPhotoEnhanceIndex = 4;
    tagIMGPANEL m_imgPanel{};
    bool m_firstMerge = true;
    int32_t m_grayCheck = 0;

private:
    void InitDefaults();
    void ReadImageFile(CNgxCtrl& ctx, xmlNodePtr style, ByteArray& bytes, uint32_t& size);
    bool WriteImageFile(CNgxCtrl& ctx, xmlNodePtr style);
};

}  // namespace ngxcore
