#pragma once
// The paper of one label page: printer, medium, size, orientation, margins and
// the insets the printer imposes, kept in the physical frame (x across the
// feed, y along it) and negotiated with the printer object through its sheet
// metrics. It also owns the page's display mode and the colours of monochrome
// and multicolour media.
#include "base/CRect.h"
#include "base/CSize.h"
#include "base/GeometryRecords.h"

#include <libxml/tree.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ngxcore {

class CNXPrinter;
struct _NUVEX_INFO;
class CNgxCtrl;

// Smallest and largest sheet the printer allows, in document units.
struct tagSHEETDIMENSION {
    int64_t cxMin;
    int64_t cyMin;
    int64_t cxMax;
    int64_t cyMax;
};

// One print colour set of a multicolour medium.
struct _MULTICOLOR_MEDIA_INFO {
    uint8_t id = 0;  // bit 7 set
    std::u16string strName;
    std::u16string strDisplayName;
    int32_t nColors = 0;  // at most 3
    uint32_t rgbColors[3] = {0, 0, 0};
};

// What the bridge and the objects see of a page's sheet. The slot order is
// fixed; the interface has no destructor of its own.
class ILayoutSheet {
public:
    enum Margin { left = 0, top = 1, right = 2, bottom = 3 };

    virtual void GetSheetRect(tagRECT& rc) const = 0;
    virtual void GetMinMaxSheetRect(tagRECT* pMin, tagRECT* pMax) const = 0;
    virtual bool GetPrintableRect(tagRECT& out, tagRECT in) const = 0;
    virtual tagSIZE GetPrinterResolution() const = 0;
    virtual bool IsAuto() const = 0;
    virtual bool IsPortrait() const = 0;
    virtual int GetMargin(Margin side) const = 0;
    virtual int GetMarginMin(int side) const = 0;
    virtual int GetMarginMax(int side) const = 0;
    virtual uint32_t GetDrawMonoInkColor() const = 0;
    virtual uint32_t GetDrawMonoPaperColor() const = 0;
    virtual int GetFormat() const = 0;
    virtual void SetMonoColor(unsigned paper, unsigned ink, bool bDefault) = 0;
    virtual tagSIZE SetPrinterResolution(tagSIZE res) = 0;
    virtual bool Copy(ILayoutSheet* other) = 0;
    virtual bool SerializeXML(CNgxCtrl& ctx, xmlNode* parent, bool bWrite) = 0;

protected:
    ~ILayoutSheet() = default;
};

class CLayoutSheet : public ILayoutSheet {
public:
    // Display modes of m_nShowMode.
    enum { ShowNormal = 1, ShowPrintColor = 2, ShowMono = 3 };
    // Media kinds of m_wMedia; a label file may also carry 4, read as tape.
    enum { MediaTape = 0, MediaSheet = 2, MediaTapeAlt = 4, MediaStamp = 10 };

    // Physical side of each logical side of a landscape sheet.
    static constexpr int e_LandMargin[4] = {1, 2, 3, 0};

    CLayoutSheet();
    CLayoutSheet(const CLayoutSheet&) = default;
    virtual ~CLayoutSheet() = default;
    // Copies every setting, the printer included.
    CLayoutSheet& operator=(const CLayoutSheet&) = default;

    // --- ILayoutSheet ---
    void GetSheetRect(tagRECT& rc) const override;
    void GetMinMaxSheetRect(tagRECT* pMin, tagRECT* pMax) const override;
    bool GetPrintableRect(tagRECT& out, tagRECT in) const override;
    tagSIZE GetPrinterResolution() const override;
    bool IsAuto() const override { return m_bAuto; }
    bool IsPortrait() const override { return m_bPortrait; }
    int GetMargin(Margin side) const override { return GetMargin(static_cast<int>(side)); }
    int GetMarginMin(int side) const override;
    int GetMarginMax(int side) const override;
    uint32_t GetDrawMonoInkColor() const override;
    uint32_t GetDrawMonoPaperColor() const override;
    int GetFormat() const override { return m_nFormat; }
    void SetMonoColor(unsigned paper, unsigned ink, bool bDefault) override;
    tagSIZE SetPrinterResolution(tagSIZE res) override;
    bool Copy(ILayoutSheet* other) override;
    bool SerializeXML(CNgxCtrl& ctx, xmlNode* parent, bool bWrite) override;

    // --- printer ---
    // Binds a printer (not owned), takes its media kind and resets the margins;
    // the metrics agree with it only after the next Update.
    void SetNxPrinter(CNXPrinter* printer);
    // The bound printer, set to this sheet's resolution first.
    CNXPrinter* GetNxPrinter() const { return Printer(); }
    CSize SetPrinterResolution(CSize res);
    // Takes the resolution another sheet chose, in force while this sheet
    // prints on the printer it was chosen for; a label file keeps none, so a
    // reload carries it over.
    void KeepPrinterResolution(const CLayoutSheet& other);
    uint32_t GetPrinterID() const;
    std::u16string GetPrinterName() const;
    int GetPrinterSeries() const;
    uint32_t GetPrinterAbility() const;
    std::u16string GetSizeText(bool bInch) const;

    // --- margins (sides 0 left, 1 top, 2 right, 3 bottom as the page shows them) ---
    void InitMargin(bool bTopBottom, bool bLeftRight);
    int GetMargin(int side) const;
    // The side's resulting margin after clamping, -1 for a bad side.
    int SetMargin(int side, int value);
    // Clamps r (physical frame) into the limits and stores it; true when the
    // stored margins changed.
    bool UpdateMargin(const tagRECT* r);
    // Stores r and then moves the printable area toward the side with room to
    // spare, keeping each pair's sum; true when the result differs from r.
    bool OffsetMargin(const tagRECT* r);
    void GetMarginMinMax(int side, int* pMin, int* pMax) const;

    // --- negotiation with the printer ---
    // Low bits (0xF1F) are the printer's change mask; 0x10000000 keeps the
    // stored length even with automatic length, 0x20000000 sends the minimum
    // margins, 0x80000000 only asks (0x40000000 with it remembers the
    // automatic-length switch). True when the printer accepted.
    bool Update(unsigned flags);
    // What ChangeParam code 0x800 points to: a logical rectangle and three
    // switches.
    struct PageDescription {
        tagRECT rc;
        int32_t nOrientation;  // 1 portrait, 0 or less landscape, 3 by shape
        int32_t bAutoLength;
        int32_t bFindFormat;
    };
    // Applies one document change; the result is the mask for Update (0 =
    // nothing to do, 8 = margins changed). Codes 0x400 and 0x800 take a
    // pointer to a tagRECT or a PageDescription in value, code all-ones a
    // pointer to another sheet.
    uint32_t ChangeParam(unsigned long code, long value, bool bInitMargin, CRect* pRef);

    // --- rectangles (logical frame) ---
    void GetSheetRect(tagRECT* rc) const;
    bool GetPrintableRect(tagRECT* out, const tagRECT* in) const;
    bool GetMarginRect(tagRECT* out, const tagRECT* in) const;
    bool GetCutRect(tagRECT* out, const tagRECT* in) const;
    bool GetBkgrRect(tagRECT* out, const tagRECT* in) const;
    bool GetClipRect(tagRECT* out, const tagRECT* in) const;
    // Moves each edge of in inward by the inset of its physical side; false,
    // with out = in, for an all-zero inset.
    bool DeflateRect(tagRECT* r, const tagRECT* inset) const;
    bool GetSheetDimension(tagSHEETDIMENSION* dim) const;

    // --- media and series ---
    bool IsMediaTape() const;
    bool IsMediaSheet() const;
    bool IsMediaStamp() const;
    bool IsShiftOrigin() const;
    bool IsLongLabel() const;
    bool IsPhotoStamp() const;
    bool IsNameStamp() const;
    bool IsCirclePrintArea() const;
    bool IsZKT() const;
    bool IsJW() const;
    bool IsMZ() const;
    bool IsWQ() const;
    bool IsXU() const;
    bool IsGK() const;
    bool IsFY() const;
    bool IsMulticolorMediaSupportedPrinter() const;
    bool IsMulticolorMedia() const;

    // --- formats ---
    uint32_t GetFormatFlag(int id) const;
    // The die-cut format closest to a logical size, 0 when none.
    int GetFormatID(int width, int length) const;

    // --- copying ---
    // Every field of another sheet; false (nothing copied) for null.
    bool Copy(const CLayoutSheet* other);

    // --- colours ---
    void InitMonoMode();
    void InitMonoColor();
    // White followed by the inks of the sheet's print colour set.
    int GetPrintableColorsForMulticolorMedia(std::vector<uint32_t>& colors) const;
    uint32_t GetColorByShowMode(uint32_t color, int colorNumber) const;
    bool SetColorByShowMode(uint32_t& color, int& colorNumber, uint32_t newColor) const;
    static int EnumMulticolorMediaInfo(std::vector<_MULTICOLOR_MEDIA_INFO>& list);

    // The multicolour media the engine knows, immutable.
    static const _MULTICOLOR_MEDIA_INFO s_MulticolorMediaInfos[];
    static const int s_MulticolorMediaInfosCount;

    // Process-wide defaults that new sheets start from.
    static bool m_bAutoInit;
    static uint32_t m_rgbMonoPaperInit;
    static uint32_t m_rgbMonoInkInit;

    int32_t m_nFormat = 0;
    uint16_t m_wMedia = MediaSheet;
    CSize m_sizeSheet{680, 1984};
    CRect m_rcMargin;
    bool m_bPortrait = false;
    bool m_bMediaOption = false;
    bool m_bAuto;
    int32_t m_nShowMode = ShowNormal;
    uint32_t m_rgbMonoPaper;
    uint32_t m_rgbMonoInk;
    uint8_t m_idPrintColorSet = 0;
    int32_t m_nSplit = 1;
    int32_t m_idBkgrTheme = 0;
    uint8_t m_nMonoColorID = 0xFF;
    bool m_bMonoDefault = false;
    uint32_t m_nFormatFlag = 0;
    CSize m_sizeMin;
    CNXPrinter* m_pPrinter = nullptr;
    CRect m_rcCut;
    CRect m_rcMinMargin;
    CRect m_rcBkgr;
    CRect m_rcClip;
    uint32_t m_nPrinterID = 0;

private:
    // Every document of a model shares one printer object, so the resolution
    // a document chose lives here, with the printer it was chosen for, and is
    // put back on the printer whenever the sheet takes the printer over from
    // another; while it holds the printer it follows what the printer is set
    // to. On any other printer the sheet prints at the model's own.
    mutable tagSIZE m_sizeRes{};
    mutable const CNXPrinter* m_pResPrinter = nullptr;
    // A number of this sheet alone; a copy is another sheet and gets its own.
    struct HolderId {
        uint64_t value;
        HolderId();
        HolderId(const HolderId&) : HolderId() {}
        HolderId& operator=(const HolderId&) { return *this; }
    };
    HolderId m_resHolder;
    CNXPrinter* Printer() const;
    // Physical side of a logical one; -1 outside 0..3.
    int PhysicalSide(int side) const;
    int MinOfPhysical(int side) const;
    int MaxOfPhysical(int side) const;
    CRect ClampMargins(const tagRECT& r) const;
    bool Deflate(tagRECT* out, const tagRECT* in, const tagRECT& inset) const;
    _NUVEX_INFO* Info() const;
    uint32_t ModelID() const;
    // A created printer of this series character on this kind of medium.
    bool IsSeriesOn(bool onMedium, char series) const;
    void ChangeSheetSize(const tagRECT& rc, const CRect* pRef, bool bInitMargin, bool bKeepAuto);
};

}  // namespace ngxcore
