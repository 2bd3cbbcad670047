#pragma once
// One registered printer as the engine sees it: a printer name bound through
// the registry to a driver, the model data of that driver from the model
// cache at the resolution the engine draws at, and the metrics of the sheet
// the printer is set up for.
//
// Axes: x runs across the print head (paper width), y along the feed (paper
// length). Paper geometry is in dots of the current resolution unless a
// field says 0.1 mm.
#include <cstdint>
#include <string>
#include <vector>

#include "base/GeometryRecords.h"
#include "printer/device/MediaColorItem.h"

namespace ngxcore {

class infoDll;
class NxCanvas;
struct _TAPELISTORG;

// One feed record (the layout of the model cache's feed record).
struct _FEED {
    uint8_t byFeedMM = 0;  // feed in whole millimetres
    uint8_t byReserved = 0;
    int16_t nFeedDots = 0;  // feed length along, dots
    char16_t szText1[50] = {};
    char16_t szText2[50] = {};
};

// One paper of the printer: the model cache's tape record followed by the
// clip rectangle of the paper.
struct _TAPELIST {
    int16_t nPaperID = 0;
    int16_t cyDots = 0;       // paper length, dots
    int16_t cy = 0;           // paper length, 0.1 mm
    int16_t yMargin = 0;      // leading margin along, dots
    int16_t cyPrintDots = 0;  // printable length, dots
    int16_t nReserved = 0;
    char16_t szNameMM[50] = {};
    char16_t szNameInch[50] = {};
    int16_t cxDots = 0;       // paper width, dots
    int16_t cx = 0;           // paper width, 0.1 mm
    int16_t xMargin = 0;      // leading margin across, dots
    int16_t cxPrintDots = 0;  // printable width, dots
    int16_t cxPrint = 0;      // printable width, 0.1 mm
    int16_t cyPrint = 0;      // printable length, 0.1 mm
    uint32_t dwFlags = 0;     // paper flags ORed with the clip flags
    int16_t nBaseID = 0;      // base medium of a split paper, else the own id
    uint8_t bySplit = 0;      // number of parts, 1 for an ordinary paper
    uint32_t dwReserved1 = 0;
    uint16_t wReserved2 = 0;
    uint8_t byReserved3 = 0;
    tagRECT rcClip{};  // dots; all 0 unless the clip record has flags
};

// The sheet metrics exchanged between the printer and the layout sheet.
struct _SHEETINFO {
    int16_t wReserved = 0;
    uint16_t wPaperID = 0;
    uint16_t wOrientation = 0;  // 1 portrait, 2 landscape
    uint32_t dwWidth = 0;       // x, dots
    uint32_t dwLength = 0;      // y, dots
    tagRECT rcMargin{};         // the margins in force
    uint32_t dwOptions = 0;     // bit 20: media option
    uint32_t dwSplit = 0;       // parts of a split paper, at least 1
    tagRECT rcMinMargin{};      // lower limits of the margins
    tagRECT rcPaperMargin{};    // the paper's own unprintable margins
    tagSIZE sizeRollCut{};      // leading cut insets (across, along)
    tagSIZE sizeRollCut2{};     // trailing cut insets
    uint32_t dwMinLength = 0;   // dots
    uint32_t dwPaperFlags = 0;
    uint32_t dwMonoPaperColor = 0;  // 0x00BBGGRR
    uint32_t dwMonoInkColor = 0;
    uint32_t dwMonoColorID = 0;   // 255 once set up
    uint8_t byPrintColorSet = 0;  // of a request; the printer's own record keeps 0
};

// The model record of a printer.
struct _NUVEX_INFO {
    uint32_t dwModelID = 0;  // low byte the series character, next byte the sub character
    std::vector<_TAPELIST> vecTapeList;
    uint16_t wChangeMask = 0;  // sheet items that may change (paper, width, length, margins, ...)
    int16_t nMaxCopies = 0;
    uint32_t nInkColors = 0;
    uint32_t dwDevAbility = 0;  // derived device abilities
    int16_t wMediaKind = 0;
    tagSIZE sizeMinSheet{};  // dots
    tagSIZE sizeMaxSheet{};  // dots
    tagRECT rcMinOffset{};   // smallest paper margins over all papers
    tagSIZE sizeRes{};
    _FEED LastFeed;
};

class CNXPrinter {
public:
    using SpecifiedElementForGetMCI = ngxcore::SpecifiedElementForGetMCI;
    using enum ngxcore::SpecifiedElementForGetMCI;
    using MediaCategory = ngxcore::MediaCategory;
    using enum ngxcore::MediaCategory;

    CNXPrinter();
    virtual ~CNXPrinter();
    // Copies the model and sheet state of another printer, not its names,
    // resolutions, capabilities, feed margin or colour caches.
    CNXPrinter& operator=(const CNXPrinter& other);
    CNXPrinter(const CNXPrinter&) = delete;

    // Creation and state.
    bool CreatePrinter(const char16_t* printerName, uint32_t modelID);
    bool UpdatePrinter(const char16_t* printerName);
    void FreePrinter();
    bool IsInitialized() const;
    _NUVEX_INFO* GetNuvexInfoPtr();
    bool IsMulticolorMediaSupportedPrinter() const;
    std::u16string getPrinterName() const;
    std::u16string getOriginalPrinterName() const;
    CNXPrinter* DuplicatePrinter() const;  // the caller owns the copy

    // Loading steps of creation.
    bool LoadDevcap();
    void GetResolution();
    bool LoadNuvexInfo();
    bool LoadTapeAndFeed(infoDll& info, tagSIZE resolution);
    bool UpdateTapeAndFeed(tagSIZE resolution);
    bool SetupAbilities();
    void SetupMinMaxExtent();
    // Converts into one static record, overwritten by the next call.
    static _TAPELIST* CastTapeList(const _TAPELISTORG* record);
    bool GetMinOffsetByTapeList();

    // Resolutions.
    tagSIZE GetCurRes() const;
    // The model's own resolution, the one creation starts at.
    tagSIZE GetDefaultRes() const { return m_sizeDefaultRes; }
    // The sheet whose resolution the printer is at (a sheet's own number, 0
    // for none): the documents of a model take turns on this one object.
    uint64_t m_nResHolder = 0;
    // Fails, changing nothing, for a resolution the model neither lists nor
    // starts at.
    bool SetCurRes(tagSIZE& resolution);
    // SetCurRes for a document taking the printer over at its own resolution:
    // the sheet in force and its margins are rescaled too, so that the record
    // a new sheet starts from still describes the same sheet.
    bool SwitchCurRes(tagSIZE& resolution);
    bool CalcRes();
    void SortResList();

    // Units: 0.1 mm and dots.
    long PmmToDots(short pmm) const;
    long PmmToDotsYRes(short pmm) const;
    short DotsToPmm(unsigned dots) const;
    short DotsToPmmYRes(unsigned dots) const;

    // Paper queries. The ones that answer a paper answer a record of zeros
    // when there is none; that record is shared and rewritten on every use.
    _TAPELIST* GetTapeListByPaperID(uint16_t paperID);
    _TAPELIST* SearchVisiblePaper();
    _TAPELIST* GetOrgTapeByPaperID(uint16_t paperID);
    uint16_t GetOrgPaperID(uint16_t paperID);
    _TAPELIST* GeTapeListByOrgPaperIDAndSplit(uint16_t baseID, uint16_t split);
    uint16_t GeTapeByWidthAndLength(uint32_t width, uint32_t length);
    _FEED* GetFeedCodeByMM(uint16_t mm);
    static bool MediaTypeCheck(uint8_t type, uint32_t flags);
    long GetPaperMinLength(uint16_t paperID) const;
    static uint16_t TempIdToPaperId(uint16_t id);
    static uint16_t PaperIdToTempId(uint16_t id);

    // Sheet metrics and paper fitting.
    bool GetSheetMetrics(_SHEETINFO* out) const;
    bool NewSheetMetrics(_SHEETINFO* out, int mode);
    bool SetupSheetMetrics(const _SHEETINFO* request);
    void BuildSheetMetrics();
    bool ChangeSheetMetrics(uint32_t mask, _SHEETINFO* request);
    bool IsValidSheetMetrics(uint32_t mask, _SHEETINFO* request);
    bool validateSheetInfo(_SHEETINFO& sheet);
    bool SetDevmode(_SHEETINFO& sheet);
    bool GetFitPaperSize(uint16_t width, uint16_t length, uint32_t mode, uint16_t match, _TAPELIST& out,
                         uint32_t split, uint32_t exclude);
    bool GetPaperName(std::u16string* out, short inch, uint32_t width, uint32_t length, uint32_t split,
                      uint16_t paperID);
    bool ResetDCWithLength(NxCanvas* canvas, uint32_t length, uint32_t ignored, uint16_t orientation,
                           bool keepCanvas);
    void SetNXCOMONForNT();

    // Media colours of the media-colour file (defined with the colour table).
    bool GetMediaColorItems(_MEDIA_COLOR_ITEM* pInk, _MEDIA_COLOR_ITEM* pPaper, SpecifiedElementForGetMCI by);
    bool GetMediaColorItemInFile(_MEDIA_COLOR_ITEM* pInk, _MEDIA_COLOR_ITEM* pPaper,
                                 SpecifiedElementForGetMCI by);
    bool GetMediaColorItemInSection(std::u16string section, _MEDIA_COLOR_ITEM* item,
                                    SpecifiedElementForGetMCI by);
    bool GetMediaColorItemByIdInSection(std::u16string section, _MEDIA_COLOR_ITEM* item);
    bool GetMediaColorItemByRgbInSection(std::u16string section, _MEDIA_COLOR_ITEM* item);
    static bool StringToMediaColorItem(const char16_t* text, _MEDIA_COLOR_ITEM* item);
    bool EnumMediaColorItems(MediaColorItemList* list, MediaCategory category);

    // State bits of m_dwState.
    static constexpr uint32_t kStateCreated = 0x01;
    static constexpr uint32_t kStateSheetReady = 0x10;

    uint32_t m_dwState = 0;
    _SHEETINFO m_SheetInfo;
    uint32_t m_dwAbility = 0;   // ability flags of the driver
    uint32_t m_dwAbility2 = 0;  // second ability flags
    std::vector<_FEED> m_FeedList;
    int32_t m_nFeedMargin = 0;  // top and bottom margin of continuous paper, dots
    int32_t m_nFeedCorrection = 0;  // feed length correction, per mille of the vertical resolution
    tagSIZE m_sizeRollCut{};
    tagSIZE m_sizeBlockArea{};
    int16_t m_nMaxSplit = 0;
    uint16_t m_wMediaKind = 0;  // 0 tape, 2 sheet, 10 stamp
    uint32_t m_nPrevLength = 0;
    uint8_t m_bCanvasReset = 0;
    infoDll* m_pInfo = nullptr;  // not owned; lives for the process
    MediaColorItemList m_vecInkColorItems;
    MediaColorItemList m_vecPaperColorItems;
    const MediaColorTable* m_pMapColorData = nullptr;  // g_mapColorData after the first GetMediaColorItems
    _NUVEX_INFO m_NuvexInfo;
    char16_t m_szPrinterName[260] = {};
    char16_t m_szDriverName[260] = {};
    std::vector<tagSIZE> m_ResList;  // ascending by cx * cy
    tagSIZE m_sizeCurRes{};
    tagSIZE m_sizeDefaultRes{};
    // The smallest and largest sheet length (cx, cy) in dots at the
    // resolution creation set them up at.
    tagSIZE m_sizeLimitsRes{};
    tagSIZE m_sizeLimitsAlong{};
    tagSIZE m_sizeMinExtent{};  // 0.1 mm
    tagSIZE m_sizeMaxExtent{};  // 0.1 mm
    int16_t m_nOrientationCap = 0;
    uint32_t m_nCopiesCap = 0;  // the model cache offers no copies capability
    uint8_t m_byCopiesFlags[8] = {};

private:
    _TAPELIST* FindPaper(uint16_t paperID);
    _TAPELIST* ZeroPaper();
    // The first paper of the list; the zero paper for an empty list.
    _TAPELIST* FirstPaper();
    tagRECT FixedPaperMargins(const _TAPELIST& paper) const;
    long LengthFromPmm(long pmm) const;
    long MinLengthPmm(uint16_t paperID) const;
};

}  // namespace ngxcore
