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

    // ---- trimming, quarter turns and the trimming mode's handles ----
    // Natural size of m_pBmp in pixels; (0, 0) for other data.
    tagSIZE GetDataSize() const;
    bool HoldsBmp() const;
    bool HoldsMetafile() const;
    CRect GetTrimPos() const;
    CRect GetOrgTrimRect() const;
    CRect GetM_position() const;
    void Resize_m_position(CRect r, SelectMode mode);
    void RotateRects(CRect imageRect, int32_t angle);
    bool RotateBMPdata(int32_t newAngle, int32_t currentAngle);
    CRect CalculateRotetedRect(CRect r, int32_t angle, CRect ref) const;
    void GetMoveHandleRectEx(int32_t handle, tagPOINT point, tagRECT& r, SelectMode mode);

    bool MoveTo(const tagRECT& rect) override;
    bool MoveTo(const tagRECT& rect, int32_t kind, int32_t anchor, const tagRECT& limit) override;
    bool MoveTo(int32_t dx, int32_t dy) override;
    bool Rotate(int32_t angle) override;
    bool MoveHandleTo(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, bool flag) override;
    int32_t GetHandleCursor(int32_t handle, SelectMode mode) override;
    void OnChangeMulticolorMedia() override { m_pPrintColorBmp.reset(); }

    // ---- drawing ----
    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    void PutImage(NxCanvas* canvas, const CRect& rect, uint32_t flags);
    void DrawBMP(NxCanvas* canvas, const CRect& dest, uint32_t flags, const CRect& src);
    const unsigned char* GetDrawBmp();
    void MakeCashBmp();
    void AddImageEffect(ByteArray& image);
    static int ChgBrightnessRate(int brightness) { return brightness * 128 / 50 - 128; }
    static double ChgContrastRate(int contrast) { return contrast > 50 ? contrast * 0.06 - 2 : contrast * 0.02; }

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

protected:
    bool IsPictureName() const override { return true; }

private:
    void InitDefaults();
    void ReadImageFile(CNgxCtrl& ctx, xmlNodePtr style, ByteArray& bytes, uint32_t& size);
    bool WriteImageFile(CNgxCtrl& ctx, xmlNodePtr style);
};

}  // namespace ngxcore
