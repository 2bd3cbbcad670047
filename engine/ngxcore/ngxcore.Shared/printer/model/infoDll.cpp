#include "printer/model/infoDll.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

#include "base/TextEncoding.h"
#include "files/JsonLoader.h"
#include "printer/model/PrinterRegistry.h"

namespace ngxcore {

std::map<std::u16string, std::unique_ptr<infoDll>> g_infoDll_list;

namespace {

// The model record a description without "Model" or "Version" leaves in force.
void FillDefaultModel(NXMODEL_INFO_3& info) {
    std::memset(&info, 0, sizeof info);
    info.byseriescode = 0x30;
    info.bymodelcode = 0x61;
    info.dwdeviceability01 = 0x168100F1;
    info.dwheadpinnum = 384;
    info.ndefaultpapersize = 259;
    info.ndefaultpaperlength = 1000;
    info.ndefaultpaperlengthres = 1417;
    info.wresolutionnum = 1;
    info.wresolutions[0] = 360;
    info.wresolutions[1] = 360;
}

// Factors between the model's default resolution and the caller's.
struct OutputScale {
    float across;
    float along;
};

// Single-precision product, rounded half away from zero, cut to 16 bits.
int16_t Scaled(int value, float factor) {
    return static_cast<int16_t>(static_cast<int>(std::round(static_cast<float>(value) * factor)));
}

int16_t ScaledTruncated(int value, float factor) {
    return static_cast<int16_t>(static_cast<int>(std::trunc(static_cast<float>(value) * factor)));
}

// Packed record fields that are arrays are reached through their offsets.
template <typename Record>
const unsigned char* FieldBytes(const Record* record, size_t offset) {
    return reinterpret_cast<const unsigned char*>(record) + offset;
}

// Opens a file the driver list names in the description folder. A name
// must name a file there: an empty one, one holding a NUL (which would cut
// the path short) or one naming a folder ("." or "..") is refused, so the
// folder is never read as a description.
bool OpenDescriptionFile(const std::string& name, std::ifstream& in) {
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    const std::string path = NxDevInfo::m_nxd_path + "/" + name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    in.open(path, std::ios::binary);
    return static_cast<bool>(in);
}

}  // namespace

infoDll* infoDll::getInfoDllPtr(const char16_t* pszDriver) {
    return getInfoDllPtr(pszDriver ? std::u16string(pszDriver) : std::u16string());
}

infoDll* infoDll::getInfoDllPtr(const std::u16string& strDriver) {
    std::unique_ptr<infoDll>& entry = g_infoDll_list[strDriver];
    if (!entry) entry = std::make_unique<infoDll>(strDriver.c_str());
    return entry.get();
}

infoDll::infoDll(const char16_t* pszDriver) {
    bindNxd(pszDriver);
    // Even a description whose document did not parse gives the default model.
    LoadModel();
    LoadPaper();
}

infoDll::~infoDll() = default;

bool infoDll::ReadModelRecord(NXMODEL_INFO_3& info) {
    FillDefaultModel(info);
    return m_pDevInfo &&
           m_pDevInfo->NXD_GetModel(3, reinterpret_cast<unsigned char*>(&info), sizeof info, nullptr);
}

bool infoDll::bindNxd(const char16_t* pszDriver) {
    const std::string name = u16stringToString(pszDriver ? std::u16string(pszDriver) : std::u16string(), 0);
    if (!g_json_driver_list.isArray() && !g_json_driver_list.isObject()) return false;

    const Json::Value* driver = nullptr;
    for (const Json::Value& entry : g_json_driver_list) {
        const Json::Value& entryName = jsonMember(entry, "name");
        if (entryName.isString() && entryName.asString() == name) {
            driver = &entry;
            break;
        }
    }
    if (!driver) return false;
    m_jsonDriver = *driver;

    const Json::Value& files = jsonMember(m_jsonDriver, "nxd_json");
    if (!files.isArray() || files.empty() || files[0].isNull()) return false;
    // A file name that is no text names no file.
    std::ifstream main;
    if (!OpenDescriptionFile(getJsonString(files[0]), main)) return false;
    m_pDevInfo = std::make_unique<NxDevInfo>(main);
    if (m_pDevInfo->m_json.isNull()) return false;
    if (files.size() == 1) return true;

    bool result = true;
    for (Json::ArrayIndex i = 1; i < files.size(); ++i) {
        std::ifstream in;
        if (OpenDescriptionFile(getJsonString(files[i]), in)) result = m_pDevInfo->addNxdPapers(in);
    }
    return result;
}

bool infoDll::LoadModel() {
    if (!m_pDevInfo) return false;
    NXMODEL_INFO_3 info;
    ReadModelRecord(info);
    SetModelInfo(&info);
    return true;
}

bool infoDll::LoadPaper() {
    if (!m_pDevInfo) return false;
    unsigned int needed = 0;
    unsigned int count = 0;
    m_pDevInfo->NXD_EnumPapers(1, nullptr, 0, &needed, &count);
    if (needed == 0 || count == 0 || needed != count * sizeof(NXPAPER_INFO_1)) return false;
    std::vector<NXPAPER_INFO_1> papers(count);
    if (!m_pDevInfo->NXD_EnumPapers(1, reinterpret_cast<unsigned char*>(papers.data()), needed, nullptr,
                                    &count))
        return false;
    return SetNXDInfo(papers.data(), static_cast<short>(count));
}

uint8_t infoDll::FeedDotsToMM(int16_t nDots) const {
    // Without a vertical resolution there is no length to give.
    if (m_nResY == 0) return 0;
    return static_cast<uint8_t>(static_cast<int>(std::trunc((nDots * 254.0 / m_nResY + 5.0) / 10.0)));
}

bool infoDll::SetModelInfo(NXMODEL_INFO_3* pInfo) {
    if (!pInfo) return true;
    m_bySeriesCode = pInfo->byseriescode;
    m_byModelCode = pInfo->bymodelcode;
    m_nDefPaperLengthRes = pInfo->ndefaultpaperlengthres;
    m_nDefPaperLength = pInfo->ndefaultpaperlength;
    m_nModelMinLength = pInfo->nminpaperlength;

    // The record holds five pairs at most.
    const int pairs = std::min<int>(pInfo->wresolutionnum, 5);
    m_vecRes.clear();
    for (int i = 0; i < pairs; ++i)
        m_vecRes.push_back(tagSIZE{pInfo->wresolutions[2 * i], pInfo->wresolutions[2 * i + 1]});

    // A default position outside the list falls back to the first pair.
    int n = pInfo->ndefaultresolution;
    if (n < 0 || n > 8) n = 0;
    m_nResX = static_cast<int16_t>(pInfo->wresolutions[n]);
    m_nResY = static_cast<int16_t>(pInfo->wresolutions[n + 1]);

    if (!m_jsonDriver.isNull()) {
        auto unsignedOf = [](const Json::Value& v) { return v.isUInt() ? v.asUInt() : 0u; };
        m_dwAbility = unsignedOf(jsonMember(m_jsonDriver, "f1"));
        m_dwAbility2 = unsignedOf(jsonMember(m_jsonDriver, "f2"));
        const Json::Value& feed = jsonMember(m_jsonDriver, "feed");
        const char* keys[2] = {"min", "precut_free"};
        m_nFeedCount = 2;
        for (int i = 0; i < 2; ++i) {
            const Json::Value& v = jsonMember(feed, keys[i]);
            // A number past the 64-bit range is no feed length (reading it
            // as one would throw).
            const int16_t dots = v.isIntegral() && v.isInt64() ? static_cast<int16_t>(v.asInt64()) : 0;
            FEEDFORMAT& record = m_feed[i];
            std::memset(&record, 0, sizeof record);
            record.nFeedDots = dots;
            record.byFeedMM = dots < 0 ? 0 : FeedDotsToMM(dots);
        }
    }
    m_wInkMaxColor = 2;
    m_wMaxSplit = 4;
    return true;
}

int infoDll::PaperListOf(short nType) {
    if (nType == 138 || nType == 139) return kListA;
    if (nType == 8 || nType == 11) return kListB;
    return kListC;
}

void infoDll::FreePaperFormat() {
    for (PaperList& list : m_lists) {
        list.m_pPaperFormat.reset();
        list.m_pClipInfo.reset();
        list.m_nPaperCount = 0;
    }
}

bool infoDll::AllocPaperFormat() {
    for (int l : {kListC, kListB, kListA}) {
        PaperList& list = m_lists[l];
        if (list.m_nPaperCount <= 0) continue;
        list.m_pPaperFormat.reset(new (std::nothrow) PAPERFORMAT[list.m_nPaperCount]());
        list.m_pClipInfo.reset(new (std::nothrow) CLIPINFOLIST[list.m_nPaperCount]());
        if (!list.m_pPaperFormat || !list.m_pClipInfo) {
            FreePaperFormat();
            return false;
        }
    }
    return true;
}

bool infoDll::SetNXDInfo(NXPAPER_INFO_1* pPapers, short nCount) {
    FreePaperFormat();
    if (nCount > 0 && !pPapers) return false;
    for (short i = 0; i < nCount; ++i) ++m_lists[PaperListOf(pPapers[i].ntype)].m_nPaperCount;
    const bool allocated = AllocPaperFormat();
    if (!allocated || nCount <= 0) return allocated;

    int16_t filled[kListCount] = {0, 0, 0};
    for (short i = 0; i < nCount; ++i) {
        NXPAPER_INFO_1* paper = &pPapers[i];
        const int l = PaperListOf(paper->ntype);
        PaperList& list = m_lists[l];
        SetPaperInfo(&list.m_pPaperFormat[filled[l]], paper);
        SetClipInfo(&list.m_pClipInfo[filled[l]], paper);
        ++filled[l];
        SetFeedInfo(&m_feed[0], paper);
    }
    return true;
}

bool infoDll::isFreeLengthPaper(short nType, unsigned int dwAbility) {
    switch (nType) {
        case 10:
        case 74:
        case 138:
            return true;
        case 11:
        case 75:
        case 139:
            return false;
        default:
            return (dwAbility & 0x1) != 0;
    }
}

bool infoDll::SetPaperInfo(PAPERFORMAT* pFormat, NXPAPER_INFO_1* pPaper) {
    if (!pFormat || !pPaper) return true;
    const NXPAPER_INFO_1 p = *pPaper;
    PAPERFORMAT& f = *pFormat;
    const bool rotated = (p.dwpaperability01 & 0x2) != 0;
    const int16_t lengthRes = p.npaperlengthres != 0 ? p.npaperlengthres : m_nDefPaperLengthRes;
    const int16_t length = p.npaperlength != 0 ? p.npaperlength : m_nDefPaperLength;
    auto printMM = [this](int16_t dots) {
        return static_cast<int16_t>(static_cast<int>(std::trunc(dots * 254.0 / m_nResY)));
    };

    f.nPaperID = p.npapersize;
    // The paper across the head and along the feed; a rotated paper lies the
    // other way round in the format.
    struct Extent {
        int16_t dots, size, offset, printDots, print;
    };
    const Extent across{p.npaperwidthres, p.npaperwidth, p.nphysicaloffsetx, p.nimageareawidthres,
                        p.nimageareawidth};
    Extent along{lengthRes, length, p.nphysicaloffsety,
                 p.nimagearealengthres != 0 ? p.nimagearealengthres
                                            : static_cast<int16_t>(lengthRes - 2 * p.nphysicaloffsety),
                 p.nimagearealength};
    if (along.print == 0 && m_nResY != 0) along.print = printMM(along.printDots);
    const Extent& x = rotated ? along : across;
    const Extent& y = rotated ? across : along;
    f.cxDots = x.dots;
    f.cyDots = y.dots;
    f.cx = x.size;
    f.cy = y.size;
    f.xOffset = x.offset;
    f.yOffset = y.offset;
    f.cxPrintDots = x.printDots;
    f.cyPrintDots = y.printDots;
    f.cxPrint = x.print;
    f.cyPrint = y.print;

    // Extents along the feed (length) and across it (width) over all papers.
    const bool freeLength = isFreeLengthPaper(p.ntype, p.dwpaperability01);
    const bool hasMinLength = !freeLength || p.nminlength > 0;
    const int16_t minLength = freeLength ? p.nminlength : p.npaperlength;
    const int16_t maxLength = freeLength ? p.nmaxlength : p.npaperlength;
    const int16_t width = p.npaperwidth;
    // A rotated paper's length runs across the head, its width along the feed.
    int16_t& lengthMinSlot = rotated ? m_nMinWidth : m_nMinLength;
    int16_t& lengthMaxSlot = rotated ? m_nMaxWidth : m_nMaxLength;
    int16_t& widthMinSlot = rotated ? m_nMinLength : m_nMinWidth;
    int16_t& widthMaxSlot = rotated ? m_nMaxLength : m_nMaxWidth;
    if (hasMinLength) lengthMinSlot = std::min(lengthMinSlot, minLength);
    lengthMaxSlot = std::max(lengthMaxSlot, maxLength);
    widthMinSlot = std::min(widthMinSlot, width);
    widthMaxSlot = std::max(widthMaxSlot, width);

    f.wReserved1 = 0;
    std::memset(f.szNameMM, 0, sizeof f.szNameMM);
    std::memset(f.szNameInch, 0, sizeof f.szNameInch);
    std::memcpy(f.szNameMM, FieldBytes(pPaper, offsetof(NXPAPER_INFO_1, szpapername_mm)),
                32 * sizeof(char16_t));
    std::memcpy(f.szNameInch, FieldBytes(pPaper, offsetof(NXPAPER_INFO_1, szpapername_inch)),
                32 * sizeof(char16_t));
    f.szNameMM[49] = 0;
    f.szNameInch[49] = 0;

    f.nLimit = -1;
    const int16_t t = p.ntype;
    uint32_t flags = 0;
    if (t == 8 || t == 11 || t == 19 || t == 75 || t == 139) flags |= 0x10;
    if (t == 138 || t == 139) flags |= 0x40;
    if (t == 17) flags |= 0x10000;
    if (t == 19) flags |= 0x20000;
    if (p.dwpaperability01 & 0x800) flags |= 0x40000;
    if (t == 18) flags |= 0x180000;
    f.dwFlags = flags;
    f.wReserved2 = 0;
    f.wPinOffsetRight = p.wpinoffsetright;
    f.nBaseID = p.wsplit == 0 ? p.npapersize : p.ncompatiblepapersizes[0];
    f.bySplit = static_cast<uint8_t>(p.wsplit + 1);
    return true;
}

bool infoDll::SetClipInfo(CLIPINFOLIST* pClip, NXPAPER_INFO_1* pPaper) {
    if (!pClip || !pPaper) return true;
    const NXPAPER_INFO_1 p = *pPaper;
    const bool clipPrinted = (p.dwpaperability01 & 0x8) != 0;
    const bool hasClip =
        p.nclipinfoleft != 0 || p.nclipinfotop != 0 || p.nclipinforight != 0 || p.nclipinfobottom != 0;
    uint32_t flags = clipPrinted ? 0x200 : 0;
    if (hasClip) {
        flags |= 0x1000;
        if (clipPrinted) flags |= 0x400;
        pClip->rcClip = tagRECT{p.nclipinfoleft, p.nclipinfotop, p.nclipinforight, p.nclipinfobottom};
    } else {
        pClip->rcClip = tagRECT{0, 0, 0, 0};
    }
    pClip->dwFlags = flags;
    return true;
}

bool infoDll::SetFeedInfo(FEEDFORMAT* pFeed, NXPAPER_INFO_1* pPaper) {
    if (!pFeed || !pPaper) return true;
    const NXPAPER_INFO_1 p = *pPaper;
    if (!(p.dwpaperability01 & 0x1)) return true;
    const int16_t offset = p.nphysicaloffsety;
    if (pFeed->nFeedDots < 0 || pFeed->nFeedDots > offset) {
        pFeed->nFeedDots = offset;
        pFeed->byFeedMM = FeedDotsToMM(offset);
    }
    return true;
}

int infoDll::GetNuvexId() {
    return m_bySeriesCode | (m_byModelCode << 8);
}
int infoDll::GetNuvexAbility() {
    return static_cast<int>(m_dwAbility);
}
int infoDll::GetNuvexAbility2() {
    return static_cast<int>(m_dwAbility2);
}
int infoDll::GetDcInkMaxColor() {
    return m_wInkMaxColor;
}
int infoDll::GetDcMaxSplit() {
    return m_wMaxSplit;
}
unsigned int infoDll::GetDcRollCut() {
    return 0;
}
unsigned int infoDll::GetDcBlockAria() {
    return 0;
}

unsigned int infoDll::GetRes() {
    return static_cast<uint16_t>(m_nResX) | (static_cast<unsigned int>(static_cast<uint16_t>(m_nResY)) << 16);
}

unsigned int infoDll::GetDevCaps(unsigned short nIndex, unsigned char* pOut) {
    switch (nIndex) {
        case 4: {
            int16_t minLength = m_nModelMinLength;
            if (minLength == 0 || (m_nMinLength > 0 && m_nMinLength < minLength)) minLength = m_nMinLength;
            return (static_cast<unsigned int>(static_cast<uint16_t>(minLength)) << 16) |
                   static_cast<uint16_t>(m_nMinWidth);
        }
        case 5:
            return (static_cast<unsigned int>(static_cast<uint16_t>(m_nMaxLength)) << 16) |
                   static_cast<uint16_t>(m_nMaxWidth);
        case 13:
            if (pOut && !m_vecRes.empty())
                std::memcpy(pOut, m_vecRes.data(), m_vecRes.size() * sizeof(tagSIZE));
            return static_cast<unsigned int>(m_vecRes.size());
        case 17:
            return 270;
        default:
            return 0xFFFFFFFF;
    }
}

namespace {

OutputScale ScaleFor(tagSIZE sizeRes, int16_t resX, int16_t resY) {
    OutputScale s{1.0f, 1.0f};
    if (sizeRes.cx == 2 * resX) s.across = 2.0f;
    if (sizeRes.cy == 2 * resY)
        s.along = 2.0f;
    else if (static_cast<double>(sizeRes.cy) == resY * 0.5)
        s.along = 0.5f;
    return s;
}

}  // namespace

// The tape and clip lists have the same records in the same order: the
// papers of list A, then B, then C.
template <typename Record, typename MakeRecord>
int infoDll::WritePaperRecords(unsigned char* pBuf, tagSIZE sizeRes, MakeRecord make) const {
    const int total =
        m_lists[kListA].m_nPaperCount + m_lists[kListB].m_nPaperCount + m_lists[kListC].m_nPaperCount;
    if (!pBuf) return total;
    const OutputScale s = ScaleFor(sizeRes, m_nResX, m_nResY);
    size_t k = 0;
    for (int l : {kListA, kListB, kListC}) {
        for (int i = 0; i < m_lists[l].m_nPaperCount; ++i) {
            const Record record = make(l, i, s);
            std::memcpy(pBuf + k * sizeof record, &record, sizeof record);
            ++k;
        }
    }
    return total;
}

int infoDll::GetTapeList(unsigned char* pBuf, bool bReverse, tagSIZE sizeRes) {
    return WritePaperRecords<_TAPELISTORG>(pBuf, sizeRes, [&](int l, int i, const OutputScale& s) {
        const PAPERFORMAT& f = m_lists[l].m_pPaperFormat[i];
        _TAPELISTORG t{};
        t.nPaperID = f.nPaperID;
        t.cy = f.cy;
        t.cx = f.cx;
        t.cxPrint = f.cxPrint;
        t.cyPrint = f.cyPrint;
        t.dwFlags = f.dwFlags;
        std::memcpy(t.szNameMM, f.szNameMM, sizeof t.szNameMM);
        std::memcpy(t.szNameInch, f.szNameInch, sizeof t.szNameInch);
        t.cyDots = (l == kListA && bReverse) ? ScaledTruncated(f.cyDots, s.along) : Scaled(f.cyDots, s.along);
        t.cyPrintDots = Scaled(f.cyPrintDots, s.along);
        t.cxDots = Scaled(f.cxDots, s.across);
        t.cxPrintDots = Scaled(f.cxPrintDots, s.across);
        if (bReverse) {
            t.yMargin = Scaled(f.cyDots - f.yOffset - f.cyPrintDots, s.along);
            t.xMargin = Scaled(f.cxDots - f.xOffset - f.cxPrintDots, s.across);
        } else {
            t.yMargin = Scaled(f.yOffset, s.along);
            t.xMargin = Scaled(f.xOffset, s.across);
        }
        t.nBaseID = l == kListC ? f.nBaseID : f.nPaperID;
        t.bySplit = l == kListC ? f.bySplit : 1;
        return t;
    });
}

int infoDll::GetSheetList(unsigned char*, bool, tagSIZE) {
    return 0;
}

int infoDll::GetClipInfo(unsigned char* pBuf, bool bReverse, tagSIZE sizeRes) {
    return WritePaperRecords<CLIPINFOLIST>(pBuf, sizeRes, [&](int l, int i, const OutputScale& s) {
        const CLIPINFOLIST& src = m_lists[l].m_pClipInfo[i];
        CLIPINFOLIST c{};
        c.dwFlags = src.dwFlags;
        c.rcClip.left = Scaled(static_cast<int>(src.rcClip.left), s.across);
        c.rcClip.right = Scaled(static_cast<int>(src.rcClip.right), s.across);
        c.rcClip.top = Scaled(static_cast<int>(src.rcClip.top), s.along);
        c.rcClip.bottom = Scaled(static_cast<int>(src.rcClip.bottom), s.along);
        if (bReverse) {
            std::swap(c.rcClip.left, c.rcClip.right);
            std::swap(c.rcClip.top, c.rcClip.bottom);
        }
        return c;
    });
}

int infoDll::GetFeedList(unsigned char* pBuf, tagSIZE sizeRes) {
    if (pBuf) {
        const OutputScale s = ScaleFor(sizeRes, m_nResX, m_nResY);
        for (int i = 0; i < m_nFeedCount && i < 2; ++i) {
            // The reserved byte of the caller's record is left as it is.
            unsigned char* out = pBuf + i * sizeof(FEEDFORMAT);
            const FEEDFORMAT& feed = m_feed[i];
            const int16_t dots = Scaled(feed.nFeedDots, s.along);
            std::memcpy(out + offsetof(FEEDFORMAT, byFeedMM), &feed.byFeedMM, sizeof feed.byFeedMM);
            std::memcpy(out + offsetof(FEEDFORMAT, nFeedDots), &dots, sizeof dots);
            std::memcpy(out + offsetof(FEEDFORMAT, szText1), feed.szText1, sizeof feed.szText1);
            std::memcpy(out + offsetof(FEEDFORMAT, szText2), feed.szText2, sizeof feed.szText2);
        }
    }
    return m_nFeedCount;
}

bool infoDll::ReadModelRecord1(NXMODEL_INFO_1& info) {
    std::memset(&info, 0, sizeof info);
    return m_pDevInfo &&
           m_pDevInfo->NXD_GetModel(1, reinterpret_cast<unsigned char*>(&info), sizeof info, nullptr);
}

short infoDll::GetDefaultPaperID() {
    NXMODEL_INFO_1 info;
    return ReadModelRecord1(info) ? info.ndefaultpapersize : 0;
}

short infoDll::GetDefaultPaperLengthRes() {
    NXMODEL_INFO_1 info;
    return ReadModelRecord1(info) ? info.ndefaultpaperlengthres : 0;
}

short infoDll::getPaperMinLength(short nPaperID) {
    return m_pDevInfo ? m_pDevInfo->getPaperMinLength(nPaperID) : -1;
}

short infoDll::getPaperMaxLength(short nPaperID) {
    return m_pDevInfo ? m_pDevInfo->getPaperMaxLength(nPaperID) : -1;
}

}  // namespace ngxcore
