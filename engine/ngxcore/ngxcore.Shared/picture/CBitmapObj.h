#pragma once
// The picture object: an imported raster image or metafile, optionally
// trimmed, made transparent in one colour, given an effect and binarised.
// Its element is "image:image".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas/NxPixelImage.h"
#include "gdi/NxRgn.h"
#include "image/BitmapFormat.h"
#include "image/effects/CMonoChrome.h"
#include "picture/CImageObj.h"
#include "picture/IBitmapObj.h"
#include "picture/PictureCache.h"

namespace ngxcore {

class CBitmapPanel;
class CPolyPolygon;
class CQEKdata;
class NxRgn;

class CBitmapObj : public CImageObj, public IBitmapObj {
public:
    static CNxPanel* m_pBitmapPanel;
    static constexpr int32_t kEffectBase = 36211;
    // The built-in outline pictures 1 to 6 of this set are the decorative
    // trimming shapes 2 to 7.
    static constexpr unsigned kTrimShapeData = 205;
    static const char* const m_shapeTable;
    static const char* const m_effectTable;
    static const char* const m_operationTable;
    static const char* const m_ditherTable;

    CBitmapObj();
    explicit CBitmapObj(const CRect& rect, int32_t unused = 0);
    ~CBitmapObj() override = default;

    void GetClassName(std::u16string& name) override { name = u"Bitmap"; }
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) override;

    // ---- IBitmapObj ----
    bool MakeObjectFromBinary(std::u16string name, unsigned char* data, int length) override;
    void SetProperties(_BitmapProperty property) override;
    void GetProperties(_BitmapProperty& property) override;
    CRect getUntrimmedPosition() override { return m_untrimmedPosition; }

    // ---- properties, panel and copies ----
    CNxPanel* GetPanel() override;
    bool UpdateAttributes(uint64_t groups, int64_t unused, CObject* panel) override;
    bool CopyAttributes(CNxObj* source, uint64_t groups) override;
    INxObj* Clone() override;
    CBitmapObj* Copy(CBitmapObj& source);
    bool IsAtrEnable(uint64_t group) override;
    int64_t QueryObject(uint32_t code, uint64_t parameter, int64_t out) override;
    void SetPhotoIndex(int32_t index);
    int32_t GetFlipType() const;
    bool IsImgDisableToolbar();
    bool IsOrgBmpMono() const;
    bool IsDisplay256() const { return false; }
    CSize GetBaseResolution() const { return CSize(360, 360); }
    static ByteArray CopyData(const unsigned char* source, uint32_t length);
    void FreeBMPMemory();
    void FreeCashBmp() {
        m_pCashBmp.reset();
        FreeDrawImage();
    }
    // The kept draw-ready image goes whenever the pixels it was made from do.
    void FreeDrawImage() {
        m_pDrawImage.reset();
        m_bmpPrint.reset();
    }
    void FreeSource() {
        m_pSource.reset();
        m_nSourceSize = 0;
    }
    void FreeMonoAndPrintColorBmp() {
        m_pMonoBmp.reset();
        FreeDrawImage();
        OnChangeMulticolorMedia();
    }

    // ---- loading ----
    // Kind of the leading bytes: -1 none or other, 0 BMP, 1 standard or
    // placeable metafile, 3 enhanced metafile.
    static int GetDataType(const unsigned char* data, uint32_t length);
    int GetDataType() const { return GetDataType(m_pBmp.get(), m_nBmpSize); }
    // Length the headers of data claim; 0 when it is more than `available`.
    static uint32_t GetDataLength(const unsigned char* data, uint32_t available);
    // The length of m_pBmp.
    uint32_t GetDataLength() const { return m_nBmpSize; }
    bool InitObject(bool resize, std::u16string* unused = nullptr);
    void InitObjSize();
    static bool IsFileJpeg(const char16_t* path);
    static bool IsFileGif(const char16_t* path);
    static ByteArray GetFileData(const std::u16string& path, uint32_t& length);
    bool MakeObjectFromFile(const char16_t* path, bool unused, bool importFlag);
    static bool SelectUseFileDialog(char16_t* buffer) { return buffer != nullptr; }
    bool ChangeImage(const char16_t* path, uint32_t flags);
    bool ChangeImage(bool flag);
    bool MakeObjectFromURL(const std::u16string& url, bool unused, CSize* size);
    static ByteArray GetURLImage(const std::u16string& url, uint32_t* length);
    static void ImageDataToTempFile(const unsigned char* data, uint32_t length, std::u16string* path,
                                    const char16_t* name);
    static void ChangeExtension(std::u16string* name, int type);
    bool ExportFile(const char16_t* path, bool mono);

    // The bytes the document stores: the source (JPEG, BMP, metafile) or else
    // the decoded image.
    const unsigned char* GetStoredBytes(uint32_t& length) const;

    // Takes bytes from outside: kept as the source when they are BMP, JPEG
    // or a metafile, otherwise decoded. False when they cannot be read: the
    // object then has no image and draws its placeholder, but keeps the
    // bytes as its source, so a picture this decoder refuses is saved again
    // as it came rather than lost.
    bool SetImageBytes(const unsigned char* data, uint32_t length, bool turnToAngle, bool turnBmp);
    void FreeImage();
    // m_pBmp and its size from bytes of a format other than BMP and metafile.
    // `image`, when given, receives the fingerprint of the decoded image.
    bool DecodeImageBytes(const unsigned char* data, uint32_t length, bool* reduced = nullptr,
                          std::optional<PictureFingerprint>* image = nullptr);
    CRect getUntrimmedPosition() const { return m_untrimmedPosition; }

    // ---- trimming, quarter turns and the trimming mode's handles ----
    // Natural size of m_pBmp: pixels of a BMP, the frame of a metafile in
    // document units, 48 x 48 without data.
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
    void DrawHandle(INxCanvas* canvas, SelectMode mode, int32_t active) override;
    void OnChangeMulticolorMedia() override { m_pPrintColorBmp.reset(); }

    // ---- drawing ----
    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    void PutImage(NxCanvas* canvas, const CRect& rect, uint32_t flags);
    void DrawBMP(NxCanvas* canvas, const CRect& dest, uint32_t flags, const CRect& src);
    // The BMP to draw (the effect cache or the image, or the coloured mono
    // form for a 1-bit image on a mono screen); the object keeps it.
    const unsigned char* GetDrawBmp(NxCanvas* canvas = nullptr, uint32_t flags = 0);
    // The monochrome and print-colour forms of the drawn image, made on the
    // first call after a change; no drawing path of a full-colour image
    // needs them, so drawing does not make them.
    const unsigned char* GetMonoBmp();
    const unsigned char* GetPrintColorBmp();
    bool SetColorToMonochromeBMP(NxCanvas* canvas, unsigned char* image);
    void MakeCashBmp();
    // The bytes of m_pBmp an effect copy is made of; 0 when the settings
    // need no copy or the image cannot have one.
    uint32_t EffectCopySize() const;
    void DrawMetaFile(NxCanvas* canvas, const CRect& rect, unsigned unused, const uint32_t* colour);
    void DrawImageFrame(NxCanvas* canvas, CRect& rect);
    void DrawClipFrameLine(NxCanvas* canvas, const CRect& rect, uint32_t flags);
    void DrawLine(NxCanvas* canvas, const CRect& rect, uint32_t flags);
    bool MakeClipRgn(NxRgn* region, tagPOINT topLeft, tagSIZE size) const;
    // The part rect of a BMP as a new 24-bit BMP, cut at the image's edges.
    static ByteArray MakeTrimBmp(const unsigned char* image, const CRect& rect);
    // Photo enhance of the part rect (grown by a pixel) on an image of the
    // source's size whose other pixels hold the window colour.
    static ByteArray MakeTrimHokutoseiBmp(const unsigned char* image, const CRect& rect, int strength);
    // The image resampled to the percentages of its size, 24-bit.
    static ByteArray MakeSmoothinBmp(const unsigned char* image, int xPercent, int yPercent);
    static CSize GetSmoothSize(int width, int height, int xPercent, int yPercent);
    // Its steps: a zero-filled 24-bit image of the given size with the
    // source's reserved fields and resolutions (null for an empty size)...
    static ByteArray MakeDestFile(const unsigned char* source24, CSize size);
    // ...the source position of each of count destination columns or rows,
    // a whole part and a fraction, the last pixel pairing with the one
    // before it at fraction 1...
    static void MakeIdxTable(int count, int sourceCount, int percent, std::vector<int>& whole,
                             std::vector<double>& fraction);
    // ...and the bilinear fill of dest from a 24-bit source.
    static bool SmoothingBitmap(const unsigned char* source24, unsigned char* dest, int xPercent, int yPercent);
    // Masks are made by the canvas's own transparent blit: this only tells
    // whether there is a bitmap to mask.
    static bool MakeTransparentMask(NxBitmap* bitmap, uint32_t transparentColour);
    static void InitDC(NxCanvas* dst, NxCanvas* src);
    // Steps of other platforms' drawing that have nothing to do here.
    ByteArray MakeStretchBmp(const CRect&, bool) { return nullptr; }
    bool DrawPAFBMP(NxCanvas*, const CRect&, uint32_t) { return true; }
    void PutFieldNameText(NxCanvas*, const CRect&) {}
    void DrawBMP_Banding(NxCanvas*, const CRect&, uint32_t) {}
    int32_t GetFrameSize(NxCanvas*) const { return 0; }
    void AddImageEffect(ByteArray& image);
    // A monochrome BMP file image of src with the given settings (the
    // converter's defaults for null); a 1-bit src is copied. Null when src
    // cannot be converted.
    static ByteArray MakeMonoChromeBitmap(const unsigned char* src, const tagIMGPANEL* settings);
    // A label keeps whatever brightness it states; beyond a full byte either
    // way an offset only saturates, and the product must not overflow.
    static int ChgBrightnessRate(int brightness) {
        const int64_t rate = int64_t(brightness) * 128 / 50 - 128;
        return int(rate < -255 ? -255 : rate > 255 ? 255 : rate);
    }
    static double ChgContrastRate(int contrast) {
        return contrast > 50 ? contrast * 0.06 - 2 : contrast * 0.02;
    }

    ByteArray m_pBmp;
    uint32_t m_nBmpSize = 0;
    // The bytes a save writes. Null while they are m_pBmp itself (a picture
    // decoded at its own size and not turned): KeepStoredBytes copies them
    // out before m_pBmp turns from currentAngle to newAngle, and
    // GiveUpImage hands them over before m_pBmp goes.
    ByteArray m_pSource;
    uint32_t m_nSourceSize = 0;
    void KeepStoredBytes(int32_t newAngle, int32_t currentAngle);
    void GiveUpImage();
    // SetImageBytes but for bytes it cannot read, which it leaves to its caller.
    bool ReadImageBytes(const unsigned char* data, uint32_t length, bool turnToAngle, bool turnBmp);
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
    void OnConstruction();
    // The first outline of the decorative trimming shape fitted to rect.
    CPolyPolygon* TrimShapeOutline(CQEKdata& shapes, const CRect& rect) const;
    void TintGrey(unsigned char* pixels, int width, int height, const unsigned char* drawn);

    // The last image drawn, premultiplied for the canvas, and what it was
    // made from; a draw that would make the same pixels draws it again.
    // Pixels made from the image or its effect cache are shared with other
    // pictures through the engine's picture cache, under their key.
    struct KeptImage {
        std::shared_ptr<const NxPixelImage> pixels;
        bool shared = false;
        PictureDrawKey key;
        const unsigned char* source = nullptr;
        std::vector<unsigned char> head;  // the source's headers and colour table
        bool transparent = false;
        uint32_t transparentColor = 0;
        bool tint = false;
        uint32_t ink = 0, paper = 0;
        bool Matches(const KeptImage& o) const {
            if (shared || o.shared) return shared && o.shared && key == o.key;
            return source == o.source && head == o.head && transparent == o.transparent &&
                   (!transparent || transparentColor == o.transparentColor) && tint == o.tint &&
                   (!tint || (ink == o.ink && paper == o.paper));
        }
    };
    // The kept image for drawing image, made again when what makes its
    // pixels has changed; null when image cannot be drawn.
    const NxPixelImage* KeepDrawImage(NxCanvas* canvas, uint32_t flags);
    std::unique_ptr<KeptImage> m_pDrawImage;
    // The fingerprint of m_pBmp, taken on the first draw after a change.
    const PictureFingerprint& BmpFingerprint();
    std::unique_ptr<PictureFingerprint> m_bmpPrint;
    // The trimming clip of the last draw, in device units, with what it was
    // made from; the shape's outline is costly to fill at print sizes.
    struct KeptClip {
        std::unique_ptr<NxRgn> region;
        tagRECT device{};
        int32_t shape = 0, angle = 0;
    };
    // The trimming clip over device; null when the shape makes none.
    NxRgn* KeepClipRgn(const tagRECT& device);
    KeptClip m_clip;
    void ReadImageFile(CNgxCtrl& ctx, xmlNodePtr style, ByteArray& bytes, uint32_t& size);
    bool WriteImageFile(CNgxCtrl& ctx, xmlNodePtr style);
};

}  // namespace ngxcore
