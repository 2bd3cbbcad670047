#pragma once
// The common base of the picture and clip-art objects: the name of the
// image's source, its alignment inside text, the shared image panel, and
// rotation of the position in quarter turns about its centre.
#include <cstdint>
#include <string>

#include "base/CSize.h"
#include "objects/NxObj.h"

namespace ngxcore {

class CImagePanel;

class CImageObj : public CNxObj {
public:
    static const char* const m_alignTable;
    static CNxPanel* m_pImagePanel;

    CImageObj() = default;
    explicit CImageObj(const CRect& rect, int32_t = 0) : CNxObj(rect) {}
    ~CImageObj() override = default;

    bool MoveTo(const tagRECT& rect) override;
    bool MoveTo(const tagRECT& rect, int32_t kind, int32_t anchor, const tagRECT& limit) override;
    bool MoveTo(int32_t dx, int32_t dy) override;
    bool MoveHandleTo(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, bool flag) override;
    bool Rotate(int32_t angle) override;
    void Invalidate(INxCanvas* canvas) override;
    INxObj* Clone() override;
    bool IsAtrEnable(uint64_t) override { return false; }
    int64_t QueryObject(uint32_t code, uint64_t parameter, int64_t out) override;

    CNxPanel* GetPanel() override;
    bool CopyAttributes(CNxObj* source, uint64_t groups) override;
    bool UpdateAttributes(uint64_t groups, int64_t unused, CObject* panel) override;
    bool UpdatePanel(uint64_t groups, int64_t colourSelector, CObject* panel) override;

    // Reads or writes the two image attributes on the style element the
    // derived class hands in; the common object part is the caller's.
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) override;
    void Serialize(NxArchive& ar) override;

    CImageObj* Copy(CImageObj& source);
    std::u16string GetFilePath() const { return m_originalName; }
    void SetAlign(int32_t align) { m_alignInText = align; }
    // The printer's resolution, square at its smaller side; 360 x 360
    // outside a document or without a usable sheet.
    CSize GetPrinterDPI() const;
    // Copies a stretched rectangle of src in tiles of at most 200 x 200
    // destination units, which keeps each platform blit small.
    static void BandBlt(NxCanvas* dst, int x, int y, int w, int h, NxCanvas* src, int sx, int sy, int sw,
                        int sh);
    bool InitObject(bool, std::u16string*) { return true; }
    // Construction hooks of the image kinds: the base has nothing to set up
    // and keeps no palette.
    void OnConstruction() {}
    void CreateColorPalette() {}

    // Maps r from the frame `from` onto the frame `to`, rounding halves up;
    // an empty `from` comes back unchanged.
    static CRect ResizeTogetherSameRatio(const CRect& from, const CRect& to, const CRect& r);

    int32_t m_alignInText = 1;
    std::u16string m_originalName;

protected:
    // True for the picture object, whose source name is a path.
    virtual bool IsPictureName() const { return false; }
};

}  // namespace ngxcore
