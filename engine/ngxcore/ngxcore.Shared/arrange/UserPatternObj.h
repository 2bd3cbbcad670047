#pragma once
// The repeated fill of a page background: a short text or an image repeated
// in staggered rows at an angle over the whole area, faded to a colour depth
// or drawn as a watermark, and optionally re-spaced so that it repeats
// without a seam along the printed length. Only the page background makes,
// owns and draws one.
#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arrange/GlyphLine.h"
#include "base/CRect.h"
#include "base/CSize.h"
#include "document/BkgrObj.h"
#include "fonts/objects/FontObj.h"
#include "gdi/NxRgn.h"
#include "image/effects/CMonoChrome.h"
#include "objects/NxPanel.h"

namespace ngxcore {

class CPolyObj;
class NxCanvas;

class CUserPatternPanel : public CNxPanel {
public:
    void SaveProfile() override {}
    void LoadProfile() override;
    int32_t m_nSeamlessPanel = -1;  // -1 follows the printer
};

class CUserPatternObj : public CFontObj, public IBkgrPattern {
public:
    CUserPatternObj();
    explicit CUserPatternObj(const CRect& rect);
    ~CUserPatternObj() override;

    // ---- overrides ----
    CUserPatternObj* Clone() override;
    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    using CFontObj::MoveTo;
    bool MoveTo(const tagRECT& rect) override;
    bool MoveTo(int32_t dx, int32_t dy) override;
    void GetText(std::u16string& text, bool) const override { text = m_strText; }
    void SetText(const std::u16string& text, bool flag) override;
    CNxPanel* GetPanel() override;
    bool CopyAttributes(CNxObj* source, uint64_t mask) override;
    bool UpdateAttributes(uint64_t mask, int64_t value, CObject* panel) override;
    bool UpdatePanel(uint64_t mask, int64_t value, CObject* panel) override;
    void OnChangeMulticolorMedia() override { m_pPrintColorBmp.clear(); }
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool save) override;
    void Serialize(NxArchive&) override {}

    // ---- what the page background asks of its pattern ----
    CNxObj* AsObject() override { return this; }
    void CopyPattern(IBkgrPattern* other) override;
    void SetTextPattern(bool text) override { m_bTextPattern = text; }
    int32_t& PatternId() override { return m_nPatternId; }
    void SetAdjustSpace() override { m_bAdjustSpace = true; }
    bool IsAdjustSpace() const override { return m_bAdjustSpace; }
    void SetNeedBalloon() override { m_bNeedBalloon = true; }
    void SetToolTipShowed() override { m_bToolTipShowed = true; }
    void SetSeamlessEnable(bool on) override;
    CRect& SeamlessIconRect() override { return m_rcSeamlessIcon; }
    void SetProperties(const _UserPatternProperty& p) override;
    void GetProperties(_UserPatternProperty& p) override;

    CUserPatternObj* Copy(CUserPatternObj* other);
    void CopyImageData(CNxObj* other);
    void SetSeamlessMode();
    void SetFontProperties(_FontProperty p);
    void GetFontProperties(_FontProperty& p) { CFontObj::GetProperties(p); }
    void InitializeMember();
    void LoadTemplate(int type);

    // ---- text shaping ----
    bool IsMBCodeIncluded() const override;
    void ChangeFontToMBFont();
    bool GetUniscribeText(NxCanvas* canvas);
    int32_t GetCharData(int glyph) const { return m_line.CharOfGlyph(size_t(std::max(0, glyph))); }

    // ---- text pattern ----
    void DrawTextPattern(NxCanvas* canvas, DrawFlag flags);
    void InitObjBase();
    CRect GetFirstTextRect() const;
    void SetPolyPoint(CPolyObj* line, const CRect& rect, bool);
    void DivBaseline(NxCanvas* canvas, int32_t* positions);
    // Saves the canvas state, sets the text mapping mode and reads the metrics of
    // the pattern's font at natural width; the caller restores the state.
    void InitDCFontData(NxCanvas* canvas, int& saved, tagTEXTMETRIC& metrics);
    // Saves the canvas state and reads the viewport extent and its aspect (cx * 100 / cy).
    void SetInitDrawUserPattern(NxCanvas* canvas, int& saved, CSize& viewport, int& aspect);
    static int GetCharPos(int position) { return position; }
    // Copies the point, and the angle when it is not 0.
    static void SetInfoToEachLine(CPoint point, long angle, CPoint& out, long* outAngle);
    int GetAllPitch(NxCanvas* canvas, const tagTEXTMETRIC& tm, std::vector<int>& pitch, int charSpace,
                    unsigned format);
    static void GetDivTbl(int32_t* positions, int length, const std::vector<int>& pitch, int count);
    // The rectangles of the moving line for every copy, row by row, for the
    // given steps.
    std::vector<CRect> CopyRects(double stepX, double stepY) const;
    void DrawTextOnEachLine(NxCanvas* canvas, DrawFlag flags, CSize viewport, int aspect, const int32_t* positions,
                            CNxObj* line);
    CPoint GetPointKatamukiOnLine(CNxObj* line, int position, long* escapement) const;
    void DrawTextByGlyph(NxCanvas* canvas, tagLOGFONT& lf, int x, int y, unsigned glyph, DrawFlag flags);
    void DrawFrameBand(NxCanvas* canvas, CNxObj* line);
    // Fills (and with a pen width strokes) the polygons moved by (-dx, -dy).
    static void DrawPolygon(NxCanvas* canvas, float dx, float dy, const tagPOINTF* points, const int* counts,
                            int count, int penWidth, uint32_t colour);
    // The text colour blended towards the background by the colour depth.
    uint32_t GetTextColor(NxCanvas*, uint32_t text, uint32_t back) const {
        return BlendDepthColor(text, back, m_nColorDepth);
    }
    // The metrics the glyph placement's 7/9 lift stands for.
    static void GetDefaultTextMetrics(tagTEXTMETRIC& tm);
    // Moves point against the escapement of lf by half the share of the
    // ascent above the leadings in the font height.
    static void AdjustVAlignPoint(const tagLOGFONT* lf, const tagTEXTMETRIC& tm, tagPOINTF* point);
    // Tenths of a degree in radians.
    static double GetFontRadian(long tenths);

    // ---- image pattern ----
    void DrawImagePattern(NxCanvas* canvas, DrawFlag flags);
    CSize GetOrgSize() const;
    CRect GetDrawRegion() const;
    // The tiles of an image of the given size, row by row, in the turned
    // canvas's coordinates, with the effective spacings.
    std::vector<CRect> TileRects(CSize size) const;
    void PutImage(NxCanvas* canvas, const CRect& tile, DrawFlag flags);

    // ---- seamless fit ----
    void AdjustSpace(int length);

    // ---- image source and derived bitmaps ----
    // The image kind of bytes, or of the file name's extension when the bytes
    // say nothing: 0 bitmap, 4 JPEG, 6 and 7 metafiles, others, -1 unknown.
    int ImageKind(const std::vector<unsigned char>& bytes) const;
    void LoadPackageImage(CNgxCtrl& ctx);
    void SavePackageImage(CNgxCtrl& ctx, xmlNodePtr detail);
    bool IsGrayScale() const;
    const std::vector<unsigned char>* GetDrawBmp(NxCanvas* canvas, DrawFlag flags);
    // A monochrome copy of a bitmap (a 1-bit one copied whole) with the given
    // conversion settings, or the default ones for null; empty when it cannot be made.
    static std::vector<unsigned char> MakeMonoChromeBitmap(const std::vector<unsigned char>& bitmap,
                                                           const tagIMGPANEL* settings);
    // Gives a 1-bit bitmap the canvas's text colour for its darker entry and
    // its background colour for the other; false for any other depth.
    bool SetColorToMonochromeBMP(NxCanvas* canvas, std::vector<unsigned char>& bitmap) const;
    void MakeCashBmp();
    // Fades a BMP file image in place to the colour depth.
    void ChangeColorDepth(std::vector<unsigned char>& bitmap) const;
    // Takes the image from the file m_strFileName names (a path here, not a
    // package member); false when it cannot be read or has no pixels.
    bool ImportImage();
    // A whole file's bytes; none when it cannot be opened.
    static std::vector<unsigned char> GetFileData(const std::u16string& path);
    // Total size and kind (0, else -1) of a BMP file image; null means m_pBmp.
    uint32_t GetDataLength(const std::vector<unsigned char>* bitmap = nullptr) const;
    int32_t GetDataType(const std::vector<unsigned char>* bitmap = nullptr) const;
    // The image's width and height, 48 by 48 when it is no BMP file image.
    CSize GetDataSize() const;
    static std::vector<unsigned char> CopyData(const unsigned char* data, uint32_t count);
    static CSize GetBaseResolution() { return CSize(192, 192); }
    bool DrawBMP(NxCanvas* canvas, const CRect& destination, DrawFlag flags, const CRect& source);
    void FreeBMPMemory();
    void FreeSource();
    void FreeCashBmp() { m_pCashBmp.clear(); }
    void FreeMonoAndPrintColorBmp();
    // True within 1e-10 of zero on either side.
    static bool AlmostZero(double x) { return (x >= 0 && x <= 1e-10) || (x >= -1e-10 && x < 0); }
    uint32_t GetFillColor();

    static CUserPatternPanel* GetUserPatternPanel();
    static CNxPanel* m_pUserPatternPanel;

    CPolyObj* m_pGuidePoly = nullptr;
    bool m_bTextPattern = true;
    int32_t m_nPatternId = 0;
    std::u16string m_strFileName;
    int32_t m_nAngle = 0;
    int32_t m_nColorDepth = 70;
    int32_t m_nWatermarkDepth = 70;
    int32_t m_nTextColumnSpace = 20;
    int32_t m_nTextLineSpace = 10;
    int32_t m_nImageColumnSpace = 0;
    int32_t m_nImageLineSpace = 0;
    int32_t m_nOffset = 75;
    int32_t m_nCharSpace = 0;
    bool m_bVertical = false;
    int32_t m_nSeamless = -1;
    int32_t m_nSeamlessSetting = -1;
    bool m_bWatermark = false;
    bool m_bSeamlessEnable = true;
    CRect m_rcSeamlessIcon;
    // Image bytes; an empty vector is no image. m_pBmp is a BMP file image
    // (or metafile bytes, kept but never drawn); the others derive from it.
    std::vector<unsigned char> m_pBmp, m_pCashBmp, m_pMonoBmp, m_pPrintColorBmp, m_pSource;
    uint32_t m_nSourceSize = 0;
    bool m_bGrayScale = false;
    std::u16string m_strText;
    int32_t m_nTextLength = 0;
    int32_t m_nLineHeight = 0;
    int32_t m_nSampleLength = 0;
    NxRgn m_rgnHorizontal;
    bool m_bAdjustSpace = true;
    bool m_bNeedBalloon = false;
    double m_dTextColumnSpace = 20, m_dTextLineSpace = 10, m_dImageColumnSpace = 0, m_dImageLineSpace = 0;
    bool m_bToolTipShowed = false;
    std::u16string m_strTempFolder;

    // Shaping results, read by layout and drawing.
    std::vector<int32_t> m_vecGlyph;
    std::vector<float> m_vecAdvance;
    std::vector<tagGOFFSET> m_vecGlyphOffset;
    std::vector<uint16_t> m_vecClusterMap;
    bool m_bGlyphIndex = false;
    tag_SCRIPT_ITEM m_firstItem{};

private:
    void CommonInit();
    void TakeImageBytes(const unsigned char* bytes, uint32_t size);
    GlyphLine m_line;
};

}  // namespace ngxcore
