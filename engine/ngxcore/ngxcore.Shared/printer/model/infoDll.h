#pragma once
// The model-information cache: per driver name, the model data and the
// ready-made paper, clip and feed records computed once from its printer
// description and its driver list entry.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <json/value.h>

#include "base/GeometryRecords.h"
#include "printer/model/NxDevInfo.h"

namespace ngxcore {

// One paper, x across the print head and y along the feed.
struct PAPERFORMAT {
    int16_t nPaperID;
    int16_t cxDots;
    int16_t cyDots;
    int16_t cx;  // 0.1 mm
    int16_t cy;  // 0.1 mm
    int16_t xOffset;
    int16_t yOffset;
    int16_t cxPrintDots;
    int16_t cyPrintDots;
    int16_t cxPrint;  // 0.1 mm
    int16_t cyPrint;  // 0.1 mm
    uint16_t wReserved1;
    char16_t szNameMM[50];
    char16_t szNameInch[50];
    int16_t nLimit;
    uint32_t dwFlags;
    uint16_t wReserved2;
    uint16_t wPinOffsetRight;
    int16_t nBaseID;
    uint8_t bySplit;
};

struct CLIPINFOLIST {
    uint32_t dwFlags;
    tagRECT rcClip;  // dots
};

struct FEEDFORMAT {
    uint8_t byFeedMM;
    uint8_t byReserved;
    int16_t nFeedDots;
    char16_t szText1[50];
    char16_t szText2[50];
};

// One paper as GetTapeList hands it out; dot values at the caller's
// resolution. The trailing reserved fields round it to the printer's own
// 240-byte paper record.
struct _TAPELISTORG {
    int16_t nPaperID;
    int16_t cyDots;
    int16_t cy;
    int16_t yMargin;
    int16_t cyPrintDots;
    int16_t nReserved;
    char16_t szNameMM[50];
    char16_t szNameInch[50];
    int16_t cxDots;
    int16_t cx;
    int16_t xMargin;
    int16_t cxPrintDots;
    int16_t cxPrint;
    int16_t cyPrint;
    uint32_t dwFlags;
    int16_t nBaseID;
    uint8_t bySplit;
    uint32_t dwReserved;
    uint16_t wReserved;
    uint8_t byReserved;
};
static_assert(sizeof(_TAPELISTORG) == 240);

class infoDll {
public:
    // The cache object of the driver, made on the first request. Never null,
    // also for a driver without description; the cache keeps ownership.
    static infoDll* getInfoDllPtr(const char16_t* pszDriver);
    static infoDll* getInfoDllPtr(const std::u16string& strDriver);

    explicit infoDll(const char16_t* pszDriver);
    ~infoDll();
    infoDll(const infoDll&) = delete;
    infoDll& operator=(const infoDll&) = delete;

    // Finds the driver entry and reads the description and its paper files.
    bool bindNxd(const char16_t* pszDriver);
    // Reads the model record again over the defaults and applies it.
    bool LoadModel();
    // Reads the paper records and builds the three paper lists.
    bool LoadPaper();

    bool SetModelInfo(NXMODEL_INFO_3* pInfo);
    bool SetNXDInfo(NXPAPER_INFO_1* pPapers, short nCount);
    bool SetPaperInfo(PAPERFORMAT* pFormat, NXPAPER_INFO_1* pPaper);
    bool SetClipInfo(CLIPINFOLIST* pClip, NXPAPER_INFO_1* pPaper);
    bool SetFeedInfo(FEEDFORMAT* pFeed, NXPAPER_INFO_1* pPaper);
    static bool isFreeLengthPaper(short nType, unsigned int dwAbility);
    bool AllocPaperFormat();
    void FreePaperFormat();

    int GetNuvexId();
    int GetNuvexAbility();
    int GetNuvexAbility2();
    int GetDcInkMaxColor();
    int GetDcMaxSplit();
    unsigned int GetDcRollCut();
    unsigned int GetDcBlockAria();
    unsigned int GetRes();
    unsigned int GetDevCaps(unsigned short nIndex, unsigned char* pOut);

    // Each returns its record count; with a buffer it also writes the records
    // (the caller provides room for all of them), dot values scaled to sizeRes.
    int GetTapeList(unsigned char* pBuf, bool bReverse, tagSIZE sizeRes);
    int GetSheetList(unsigned char* pBuf, bool bReverse, tagSIZE sizeRes);
    int GetClipInfo(unsigned char* pBuf, bool bReverse, tagSIZE sizeRes);
    int GetFeedList(unsigned char* pBuf, tagSIZE sizeRes);

    short GetDefaultPaperID();
    short GetDefaultPaperLengthRes();
    short getPaperMinLength(short nPaperID);
    short getPaperMaxLength(short nPaperID);

private:
    // One of the three paper lists: A (types 138, 139), B (8, 11), C (the rest).
    struct PaperList {
        std::unique_ptr<PAPERFORMAT[]> m_pPaperFormat;
        std::unique_ptr<CLIPINFOLIST[]> m_pClipInfo;
        int16_t m_nPaperCount = 0;
    };
    enum { kListA = 0, kListB = 1, kListC = 2, kListCount = 3 };

    static int PaperListOf(short nType);
    // With a buffer, one record a paper, made by make(list, index, scale); the
    // record count either way.
    template <typename Record, typename MakeRecord>
    int WritePaperRecords(unsigned char* pBuf, tagSIZE sizeRes, MakeRecord make) const;
    uint8_t FeedDotsToMM(int16_t nDots) const;
    // Version 3 over the defaults, and version 1 over zeros.
    bool ReadModelRecord(NXMODEL_INFO_3& info);
    bool ReadModelRecord1(NXMODEL_INFO_1& info);

    PaperList m_lists[kListCount];
    uint8_t m_bySeriesCode = 0;
    uint8_t m_byModelCode = 0;
    int16_t m_nDefPaperLengthRes = 0;
    int16_t m_nDefPaperLength = 0;
    int16_t m_nResX = 0;
    int16_t m_nResY = 0;
    std::vector<tagSIZE> m_vecRes;
    int16_t m_nFeedCount = 0;
    FEEDFORMAT m_feed[2] = {};
    uint32_t m_dwAbility = 0;
    uint32_t m_dwAbility2 = 0;
    uint16_t m_wInkMaxColor = 0;
    uint16_t m_wMaxSplit = 0;
    int16_t m_nMinLength = 32767;
    int16_t m_nMaxLength = 0;
    int16_t m_nMinWidth = 32767;
    int16_t m_nMaxWidth = 0;
    int16_t m_nModelMinLength = 32767;
    std::unique_ptr<NxDevInfo> m_pDevInfo;
    Json::Value m_jsonDriver;
};

// Every cache object made so far, by driver name (compared unit by unit).
extern std::map<std::u16string, std::unique_ptr<infoDll>> g_infoDll_list;

}  // namespace ngxcore
