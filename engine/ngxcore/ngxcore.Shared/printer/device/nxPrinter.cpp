// The printer object: creation from the registry and the model cache, the
// model data at the current resolution, resolutions, units and paper queries.
// The sheet metrics live in nxPrinterSheet.cpp.
#include "printer/device/CNXPrinter.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "base/MulDiv.h"
#include "base/StringU16.h"
#include "printer/model/PrinterRegistry.h"
#include "printer/model/infoDll.h"

namespace ngxcore {

namespace {

constexpr unsigned kNoValue = 0xFFFFFFFFu;

tagSIZE SplitWords(unsigned value) {
    return tagSIZE{int64_t(value & 0xFFFF), int64_t(value >> 16)};
}

// trunc(value + 0.5) for a finite value; 0 for what no integer can hold, so a
// zero resolution never reaches an undefined conversion.
long RoundHalfUp(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 9.2e18) return 0;
    return long(std::trunc(value + 0.5));
}

// Tenths of a millimetre at res dots an inch, and back.
long DotsFromPmm(int64_t res, long pmm) {
    return RoundHalfUp(double(res) * pmm / 254.0);
}
short PmmFromDots(int64_t res, unsigned dots) {
    return short(RoundHalfUp(double(dots) / double(res) * 254.0));
}

}  // namespace

CNXPrinter::CNXPrinter() {
    // Reading both lists here is what lets the model cache find the
    // descriptions when this printer is created.
    std::lock_guard<std::mutex> lock(mtxPrinter);
    LoadPrinterListImpl();
    LoadDriverListImpl();
}

CNXPrinter::~CNXPrinter() = default;

CNXPrinter& CNXPrinter::operator=(const CNXPrinter& other) {
    if (this == &other) return *this;
    m_dwState = other.m_dwState;
    m_SheetInfo = other.m_SheetInfo;
    m_dwAbility = other.m_dwAbility;
    m_dwAbility2 = other.m_dwAbility2;
    m_FeedList = other.m_FeedList;
    m_sizeRollCut = other.m_sizeRollCut;
    m_sizeBlockArea = other.m_sizeBlockArea;
    m_nMaxSplit = other.m_nMaxSplit;
    m_wMediaKind = other.m_wMediaKind;
    m_nPrevLength = other.m_nPrevLength;
    m_bCanvasReset = other.m_bCanvasReset;
    m_NuvexInfo = other.m_NuvexInfo;
    m_pInfo = other.m_pInfo;
    return *this;
}

CNXPrinter* CNXPrinter::DuplicatePrinter() const {
    auto* copy = new CNXPrinter();
    *copy = *this;
    return copy;
}

bool CNXPrinter::CreatePrinter(const char16_t* printerName, uint32_t modelID) {
    if (printerName == nullptr) return false;
    if (modelID == 0 && printerName[0] == 0) return false;
    // The name may be our own field (UpdatePrinter), which is overwritten below.
    const std::u16string name(printerName);
    m_dwState &= ~kStateSheetReady;

    if (modelID == 0 || !GetPrinterNameByID(modelID, m_szPrinterName, 260, name.c_str()))
        strcpy_u16(m_szPrinterName, 260, name.c_str());
    if (!getDriverName(m_szPrinterName, m_szDriverName, 260)) return false;
    m_pInfo = infoDll::getInfoDllPtr(m_szDriverName);
    if (m_pInfo == nullptr) return false;

    m_sizeMinExtent = tagSIZE{};
    m_sizeMaxExtent = tagSIZE{};
    m_nOrientationCap = 0;
    m_nCopiesCap = 0;
    std::fill(std::begin(m_byCopiesFlags), std::end(m_byCopiesFlags), uint8_t(0));
    if (!LoadDevcap()) return false;

    m_SheetInfo.rcMargin = tagRECT{};
    m_sizeRollCut = tagSIZE{};
    m_sizeBlockArea = tagSIZE{};
    m_dwAbility = m_dwAbility2 = 0;
    m_nMaxSplit = 0;
    m_wMediaKind = 0;
    m_NuvexInfo.wChangeMask = 0;
    LoadNuvexInfo();
    m_dwState |= kStateCreated;

    _NUVEX_INFO& info = m_NuvexInfo;
    if (info.dwDevAbility & 0x100000) info.wChangeMask |= 0x400;
    if (info.dwDevAbility & 0x10000000) info.wChangeMask |= 0x800;
    info.sizeRes = m_sizeCurRes;
    info.nMaxCopies = int16_t(std::min<uint32_t>(m_nCopiesCap, 32000));
    if (m_nCopiesCap >= 2 && (m_byCopiesFlags[1] & 1)) info.dwDevAbility |= 0x20;
    if (m_nOrientationCap != 0) info.wChangeMask |= 0x10;

    SetupMinMaxExtent();
    m_sizeLimitsRes = m_sizeCurRes;
    m_sizeLimitsAlong = tagSIZE{info.sizeMinSheet.cy, info.sizeMaxSheet.cy};
    BuildSheetMetrics();
    m_dwState |= kStateSheetReady;
    return true;
}

bool CNXPrinter::UpdatePrinter(const char16_t* printerName) {
    if (printerName == nullptr || strcmp_u16(printerName, m_szPrinterName) != 0) return false;
    const std::u16string name(printerName);
    FreePrinter();
    return CreatePrinter(name.c_str(), m_NuvexInfo.dwModelID);
}

void CNXPrinter::FreePrinter() {
    if (!IsInitialized()) return;
    m_NuvexInfo.vecTapeList.clear();
    m_FeedList.clear();
    m_dwState &= ~kStateCreated;
}

bool CNXPrinter::IsInitialized() const {
    return (m_dwState & kStateCreated) != 0;
}

_NUVEX_INFO* CNXPrinter::GetNuvexInfoPtr() {
    return IsInitialized() ? &m_NuvexInfo : nullptr;
}

bool CNXPrinter::IsMulticolorMediaSupportedPrinter() const {
    return (m_dwAbility & 0x1000000) != 0;
}

std::u16string CNXPrinter::getPrinterName() const {
    return std::u16string(m_szPrinterName);
}

std::u16string CNXPrinter::getOriginalPrinterName() const {
    return std::u16string(m_szDriverName);
}

bool CNXPrinter::LoadDevcap() {
    if (m_pInfo == nullptr) return false;
    GetResolution();

    unsigned value = m_pInfo->GetDevCaps(5, nullptr);
    if (value == kNoValue || ((value & 0xFFFF) == 0 && (value >> 16) != 0))
        m_sizeMaxExtent = tagSIZE{};
    else
        m_sizeMaxExtent = SplitWords(value);

    value = m_pInfo->GetDevCaps(4, nullptr);
    if (value == kNoValue || value == 0x7FFF7FFF || ((value & 0xFFFF) == 0 && (value >> 16) != 0))
        m_sizeMinExtent = tagSIZE{};
    else
        m_sizeMinExtent = SplitWords(value);

    value = m_pInfo->GetDevCaps(17, nullptr);
    if (value != 0 && value != kNoValue) m_nOrientationCap = int16_t(value & 0xFFFF);
    return true;
}

void CNXPrinter::GetResolution() {
    if (m_pInfo == nullptr) return;
    const unsigned count = m_pInfo->GetDevCaps(13, nullptr);
    if (count != 0 && count != kNoValue) {
        std::vector<tagSIZE> pairs(count);
        m_pInfo->GetDevCaps(13, reinterpret_cast<unsigned char*>(pairs.data()));
        m_ResList = std::move(pairs);
        SortResList();
    }
    m_sizeCurRes = SplitWords(m_pInfo->GetRes());
    m_sizeDefaultRes = m_sizeCurRes;
}

bool CNXPrinter::LoadNuvexInfo() {
    if (m_pInfo == nullptr) return false;
    m_dwAbility = m_dwAbility2 = 0;
    LoadTapeAndFeed(*m_pInfo, m_sizeCurRes);
    SetupAbilities();

    _NUVEX_INFO& info = m_NuvexInfo;
    info.nInkColors = 1;
    if ((m_dwAbility & 0x1000000) && m_pInfo->GetDcInkMaxColor() != -1)
        info.nInkColors = unsigned(m_pInfo->GetDcInkMaxColor()) & 0xFFFF;

    unsigned value = m_pInfo->GetDcRollCut();
    if (value != kNoValue) m_sizeRollCut = SplitWords(value);
    value = m_pInfo->GetDcBlockAria();
    if (value != kNoValue) m_sizeBlockArea = SplitWords(value);
    const int split = m_pInfo->GetDcMaxSplit();
    m_nMaxSplit = int16_t(split == -1 ? 1 : split);
    const int id = m_pInfo->GetNuvexId();
    info.dwModelID = id == -1 ? 0 : uint32_t(id);

    uint16_t kind = 0;
    if (!(m_dwAbility & 0x10000000)) {
        kind = (m_dwAbility & 0x20000) ? 10 : 0;
    } else {
        switch (char(info.dwModelID & 0xFF)) {
            case 'A':
            case '2':
            case '6':
                kind = 2;
                break;
            case '1':
                kind = 10;
                break;
            default:
                kind = 0;
                break;
        }
    }
    m_wMediaKind = kind;
    info.wMediaKind = int16_t(kind);
    return true;
}

_TAPELIST* CNXPrinter::CastTapeList(const _TAPELISTORG* record) {
    static _TAPELIST cast;
    cast = _TAPELIST{};
    if (record == nullptr) return &cast;
    cast.nPaperID = record->nPaperID;
    cast.cyDots = record->cyDots;
    cast.cy = record->cy;
    cast.yMargin = record->yMargin;
    cast.cyPrintDots = record->cyPrintDots;
    cast.nReserved = record->nReserved;
    std::copy(std::begin(record->szNameMM), std::end(record->szNameMM), cast.szNameMM);
    std::copy(std::begin(record->szNameInch), std::end(record->szNameInch), cast.szNameInch);
    cast.cxDots = record->cxDots;
    cast.cx = record->cx;
    cast.xMargin = record->xMargin;
    cast.cxPrintDots = record->cxPrintDots;
    cast.cxPrint = record->cxPrint;
    cast.cyPrint = record->cyPrint;
    cast.dwFlags = record->dwFlags;
    cast.nBaseID = record->nBaseID;
    cast.bySplit = record->bySplit;
    cast.dwReserved1 = record->dwReserved;
    cast.wReserved2 = record->wReserved;
    cast.byReserved3 = record->byReserved;
    return &cast;
}

bool CNXPrinter::LoadTapeAndFeed(infoDll& info, tagSIZE resolution) {
    const int ability = info.GetNuvexAbility(), ability2 = info.GetNuvexAbility2();
    m_dwAbility = ability == -1 ? 0 : uint32_t(ability);
    m_dwAbility2 = ability2 == -1 ? 0 : uint32_t(ability2);

    const bool sheets = m_wMediaKind == 2;
    int count =
        sheets ? info.GetSheetList(nullptr, false, resolution) : info.GetTapeList(nullptr, false, resolution);
    std::vector<_TAPELIST>& papers = m_NuvexInfo.vecTapeList;
    if (count != -1) {
        count = std::max(count, 0);
        std::vector<_TAPELISTORG> records(size_t(count) + 1);
        unsigned char* buffer = reinterpret_cast<unsigned char*>(records.data());
        const int written = sheets ? info.GetSheetList(buffer, false, resolution)
                                   : info.GetTapeList(buffer, false, resolution);
        // The cache may not give more than it counted; read no further than both.
        const size_t n = size_t(std::clamp(written, 0, count));
        papers.assign(size_t(count), _TAPELIST{});
        for (size_t i = 0; i < n; ++i) {
            papers[i] = *CastTapeList(&records[i]);
            if (papers[i].bySplit > 1) m_NuvexInfo.wChangeMask |= 0x200;
        }
    }

    const int clips = info.GetClipInfo(nullptr, false, resolution);
    if (clips > 0) {
        std::vector<CLIPINFOLIST> records(size_t(clips) + 1);
        const int written =
            info.GetClipInfo(reinterpret_cast<unsigned char*>(records.data()), false, resolution);
        const size_t n = std::min(size_t(std::clamp(written, 0, clips)), papers.size());
        for (size_t i = 0; i < n; ++i) {
            if (records[i].dwFlags == 0) continue;
            papers[i].dwFlags |= records[i].dwFlags;
            papers[i].rcClip = records[i].rcClip;
        }
    }

    const int feeds = info.GetFeedList(nullptr, resolution);
    if (feeds != -1) {
        const size_t n = size_t(std::max(feeds, 0));
        std::vector<FEEDFORMAT> records(n + 1);
        if (n > 0) info.GetFeedList(reinterpret_cast<unsigned char*>(records.data()), resolution);
        m_FeedList.assign(n, _FEED{});
        for (size_t i = 0; i < n; ++i) {
            _FEED& feed = m_FeedList[i];
            feed.byFeedMM = records[i].byFeedMM;
            feed.byReserved = records[i].byReserved;
            feed.nFeedDots = records[i].nFeedDots;
            std::copy(std::begin(records[i].szText1), std::end(records[i].szText1), feed.szText1);
            std::copy(std::begin(records[i].szText2), std::end(records[i].szText2), feed.szText2);
        }
    }
    if (!m_FeedList.empty() && m_FeedList.front().nFeedDots > m_nFeedMargin)
        m_nFeedMargin = m_FeedList.front().nFeedDots;

    GetMinOffsetByTapeList();
    tagRECT& offset = m_NuvexInfo.rcMinOffset;
    if (!m_FeedList.empty()) {
        m_NuvexInfo.LastFeed = m_FeedList.back();
        const int16_t firstFeed = m_FeedList.front().nFeedDots;
        if (offset.top != 0 && offset.top > firstFeed) offset.top = offset.bottom = firstFeed;
    } else {
        m_NuvexInfo.LastFeed.byFeedMM = 0;
    }
    return true;
}

bool CNXPrinter::UpdateTapeAndFeed(tagSIZE resolution) {
    if (m_pInfo == nullptr) return false;
    return LoadTapeAndFeed(*m_pInfo, resolution);
}

bool CNXPrinter::GetMinOffsetByTapeList() {
    int64_t across = 65535, top = 65535, bottom = 65535;
    for (const _TAPELIST& paper : m_NuvexInfo.vecTapeList) {
        across = std::min<int64_t>(across, paper.xMargin);
        top = std::min<int64_t>(top, paper.yMargin);
        bottom = std::min<int64_t>(bottom, int64_t(paper.cyDots) - paper.yMargin - paper.cyPrintDots);
    }
    m_NuvexInfo.rcMinOffset = tagRECT{across, top, across, bottom};
    return true;
}

bool CNXPrinter::SetupAbilities() {
    const uint32_t a = m_dwAbility;
    const uint32_t c = m_nCopiesCap;
    uint32_t& d = m_NuvexInfo.dwDevAbility;
    uint32_t v;

    d = 0x55;
    if (a & 0x10000000) {
        v = (a & 0x8) ? 0x51 : 0x55;
        if (a & (0x1 | 0x2 | 0x8 | 0x20)) d = v;
    } else {
        v = 0x55;
        if (a & 0x8) v = d = 0;
    }

    uint32_t s = c == 1 ? (v & ~0x50u) : v;
    if (a & 0x40000000) s |= 0x400;
    if (a & 0x80000000) s |= 0x1800;
    if (a > 0x3FFFFFFF || c == 1) d = s;

    m_NuvexInfo.wChangeMask |= 0x0F;

    uint32_t t = s;
    bool extra = false;
    if ((a & 0x10002000) == 0x10002000) t |= 0x4000, extra = true;
    if ((a & 0x10200000) == 0x10200000) t |= 0x8000, extra = true;
    if ((a & 0x10010000) == 0x10010000) t |= 0x10000, extra = true;
    if (extra) d = t;

    m_NuvexInfo.nInkColors = 2;

    if ((a & 0x10000004) == 0x10000004) {
        t |= 0x20000;
        d = t;
    }

    const uint32_t b = m_dwAbility2;
    if (b & 0x937) {
        static constexpr struct {
            uint32_t from, to;
        } kAbility2Bits[] = {{0x1, 0x100000},    {0x2, 0x200000},     {0x4, 0x4000000},   {0x10, 0x10000000},
                             {0x20, 0x20000000}, {0x100, 0x40000000}, {0x800, 0x80000000}};
        d = t;
        for (const auto& bit : kAbility2Bits)
            if (b & bit.from) d |= bit.to;
    }
    return true;
}

void CNXPrinter::SetupMinMaxExtent() {
    if (m_NuvexInfo.dwModelID == 12852) m_sizeMinExtent.cy = std::max<int64_t>(m_sizeMinExtent.cy, 127);
    const tagSIZE res = m_sizeCurRes;
    auto dots = [](int64_t pmm, int64_t r) { return int64_t(std::trunc(double(pmm) / 254.0 * double(r))); };
    int64_t maxX = dots(m_sizeMaxExtent.cx, res.cx);
    int64_t maxY = dots(m_sizeMaxExtent.cy, res.cy);
    int64_t minX = dots(m_sizeMinExtent.cx, res.cx);
    int64_t minY = dots(m_sizeMinExtent.cy, res.cy);

    if (maxX >= 1 && maxY >= 1 && minX >= 1 && minY >= 1) {
        m_NuvexInfo.sizeMaxSheet = tagSIZE{maxX, maxY};
        m_NuvexInfo.sizeMinSheet = tagSIZE{minX + 1, std::max<int64_t>(minY, 4)};
        return;
    }
    // Whatever the capabilities leave open comes from the papers.
    int64_t papersMaxX = 0, papersMaxY = 0;
    int64_t papersMinX = int64_t(std::trunc(double(res.cy) * 45.275590551181104));
    int64_t papersMinY = papersMinX;
    for (const _TAPELIST& paper : m_NuvexInfo.vecTapeList) {
        papersMaxX = std::max<int64_t>(papersMaxX, paper.cxDots);
        papersMaxY = std::max<int64_t>(papersMaxY, paper.cyDots);
        papersMinX = std::min<int64_t>(papersMinX, paper.cxDots);
        papersMinY = std::min<int64_t>(papersMinY, paper.cyDots);
    }
    if (maxX < 1) maxX = papersMaxX;
    if (maxY < 1) maxY = papersMaxY;
    if (minX < 1) minX = papersMinX;
    if (minY < 1) minY = papersMinY;
    m_NuvexInfo.sizeMaxSheet = tagSIZE{maxX, maxY};
    m_NuvexInfo.sizeMinSheet = tagSIZE{minX, minY};
}

tagSIZE CNXPrinter::GetCurRes() const {
    return m_sizeCurRes;
}

bool CNXPrinter::SetCurRes(tagSIZE& resolution) {
    const tagSIZE r = resolution;
    const tagSIZE cur = m_sizeCurRes;
    if (r.cx == cur.cx && r.cy == cur.cy) return true;
    // Every document of the model shares this object, so one that never chose
    // a resolution must be able to bring it back to the model's own, listed
    // or not.
    const bool isDefault = r.cx == m_sizeDefaultRes.cx && r.cy == m_sizeDefaultRes.cy;
    if (!isDefault && std::none_of(m_ResList.begin(), m_ResList.end(),
                                   [&](const tagSIZE& s) { return s.cx == r.cx && s.cy == r.cy; }))
        return false;

    _SHEETINFO& sheet = m_SheetInfo;
    // Without a current value there is nothing to scale from.
    if (r.cy != cur.cy && cur.cy != 0) {
        auto scale = [&](int64_t v) { return v * r.cy / cur.cy; };
        // The length limits are scaled from the resolution they were set up
        // at: scaling each step's truncated value would shorten them a dot
        // with every trip through a coarser resolution and back.
        const int64_t base = m_sizeLimitsRes.cy;
        if (base > 0) {
            m_NuvexInfo.sizeMinSheet.cy = m_sizeLimitsAlong.cx * r.cy / base;
            m_NuvexInfo.sizeMaxSheet.cy = m_sizeLimitsAlong.cy * r.cy / base;
        } else {
            m_NuvexInfo.sizeMinSheet.cy = scale(m_NuvexInfo.sizeMinSheet.cy);
            m_NuvexInfo.sizeMaxSheet.cy = scale(m_NuvexInfo.sizeMaxSheet.cy);
        }
        m_NuvexInfo.LastFeed.nFeedDots = int16_t(scale(m_NuvexInfo.LastFeed.nFeedDots));
        for (tagRECT* rc : {&sheet.rcMinMargin, &sheet.rcPaperMargin}) {
            rc->top = scale(rc->top);
            rc->bottom = scale(rc->bottom);
        }
    }
    if (r.cx != cur.cx && cur.cx != 0) {
        for (tagRECT* rc : {&sheet.rcMinMargin, &sheet.rcPaperMargin}) {
            rc->left = rc->left * r.cx / cur.cx;
            rc->right = rc->right * r.cx / cur.cx;
        }
    }
    if (m_pInfo != nullptr) LoadTapeAndFeed(*m_pInfo, r);
    m_sizeCurRes = r;
    m_NuvexInfo.sizeRes = r;
    return true;
}

bool CNXPrinter::SwitchCurRes(tagSIZE& resolution) {
    const tagSIZE cur = m_sizeCurRes;
    if (!SetCurRes(resolution)) return false;
    const tagSIZE r = m_sizeCurRes;
    _SHEETINFO& sheet = m_SheetInfo;
    if (r.cy != cur.cy && cur.cy > 0) {
        sheet.dwLength = uint32_t(int64_t(sheet.dwLength) * r.cy / cur.cy);
        sheet.rcMargin.top = sheet.rcMargin.top * r.cy / cur.cy;
        sheet.rcMargin.bottom = sheet.rcMargin.bottom * r.cy / cur.cy;
        // The feed margin stands for the top and bottom margins of continuous
        // paper; it never falls below the first feed.
        m_nFeedMargin = int32_t(int64_t(m_nFeedMargin) * r.cy / cur.cy);
        if (!m_FeedList.empty() && m_FeedList.front().nFeedDots > m_nFeedMargin)
            m_nFeedMargin = m_FeedList.front().nFeedDots;
    }
    if (r.cx != cur.cx && cur.cx > 0) {
        sheet.dwWidth = uint32_t(int64_t(sheet.dwWidth) * r.cx / cur.cx);
        sheet.rcMargin.left = sheet.rcMargin.left * r.cx / cur.cx;
        sheet.rcMargin.right = sheet.rcMargin.right * r.cx / cur.cx;
    }
    return true;
}

bool CNXPrinter::CalcRes() {
    const _TAPELIST& first = *FirstPaper();
    const tagSIZE paperRes{MulDiv(first.cxDots, 254, first.cx), MulDiv(first.cyDots, 254, first.cy)};
    if (m_ResList.empty()) {
        m_sizeCurRes = paperRes;
        return false;
    }
    int64_t best = -1;
    for (const tagSIZE& s : m_ResList) {
        const int64_t dx = s.cx - paperRes.cx, dy = s.cy - paperRes.cy;
        const int64_t distance = dx * dx + dy * dy;
        if (best < 0 || distance <= best) {
            best = distance;
            m_sizeCurRes = s;
        }
    }
    return true;
}

void CNXPrinter::SortResList() {
    if (m_ResList.size() < 2) return;
    auto area = [](const tagSIZE& s) { return s.cx * s.cy; };
    for (size_t pass = 0; pass + 1 < m_ResList.size(); ++pass)
        for (size_t i = 0; i + 1 < m_ResList.size() - pass; ++i)
            if (area(m_ResList[i + 1]) < area(m_ResList[i])) std::swap(m_ResList[i], m_ResList[i + 1]);
}

long CNXPrinter::PmmToDots(short pmm) const {
    return DotsFromPmm(m_sizeCurRes.cx, pmm);
}

long CNXPrinter::PmmToDotsYRes(short pmm) const {
    return DotsFromPmm(m_sizeCurRes.cy, pmm);
}

short CNXPrinter::DotsToPmm(unsigned dots) const {
    return PmmFromDots(m_sizeCurRes.cx, dots);
}

short CNXPrinter::DotsToPmmYRes(unsigned dots) const {
    return PmmFromDots(m_sizeCurRes.cy, dots);
}

long CNXPrinter::MinLengthPmm(uint16_t paperID) const {
    long m = m_pInfo != nullptr ? m_pInfo->getPaperMinLength(short(paperID)) : 0;
    if (m_pInfo == nullptr || m <= 0) m = int16_t(m_sizeMinExtent.cy & 0xFFFF);
    return m;
}

// A paper length runs along the feed, so it takes the vertical resolution:
// with the horizontal one, a printer set to twice the resolution along the
// feed would cut every limit to half its length.
long CNXPrinter::LengthFromPmm(long pmm) const {
    return DotsFromPmm(m_sizeCurRes.cy, pmm);
}

long CNXPrinter::GetPaperMinLength(uint16_t paperID) const {
    return LengthFromPmm(MinLengthPmm(paperID));
}

_TAPELIST* CNXPrinter::ZeroPaper() {
    // Shared by every caller; cleared each time so that a caller who wrote
    // into it does not change what the next one gets.
    static _TAPELIST zero;
    zero = _TAPELIST{};
    return &zero;
}

_TAPELIST* CNXPrinter::FirstPaper() {
    return m_NuvexInfo.vecTapeList.empty() ? ZeroPaper() : &m_NuvexInfo.vecTapeList.front();
}

_TAPELIST* CNXPrinter::FindPaper(uint16_t paperID) {
    for (_TAPELIST& paper : m_NuvexInfo.vecTapeList)
        if (uint16_t(paper.nPaperID) == paperID) return &paper;
    return nullptr;
}

_TAPELIST* CNXPrinter::GetTapeListByPaperID(uint16_t paperID) {
    _TAPELIST* paper = FindPaper(paperID);
    return paper ? paper : ZeroPaper();
}

_TAPELIST* CNXPrinter::SearchVisiblePaper() {
    for (_TAPELIST& paper : m_NuvexInfo.vecTapeList)
        if (!(paper.dwFlags & 0x100)) return &paper;
    return ZeroPaper();
}

_TAPELIST* CNXPrinter::GetOrgTapeByPaperID(uint16_t paperID) {
    _TAPELIST* paper = FindPaper(paperID);
    if (paper == nullptr) return FirstPaper();
    if (paper->nBaseID == 0 || paper->nBaseID == paper->nPaperID) return paper;
    _TAPELIST* base = FindPaper(uint16_t(paper->nBaseID));
    return base ? base : ZeroPaper();
}

uint16_t CNXPrinter::GetOrgPaperID(uint16_t paperID) {
    if (paperID == 0) return 0;
    return uint16_t(GetOrgTapeByPaperID(paperID)->nPaperID);
}

_TAPELIST* CNXPrinter::GeTapeListByOrgPaperIDAndSplit(uint16_t baseID, uint16_t split) {
    auto find = [&](uint16_t base, uint16_t parts) -> _TAPELIST* {
        for (_TAPELIST& paper : m_NuvexInfo.vecTapeList)
            if (uint16_t(paper.nBaseID) == base && paper.bySplit == parts) return &paper;
        return nullptr;
    };
    if (_TAPELIST* paper = find(baseID, split)) return paper;
    // The split variants of these two media have papers of their own ids.
    if (baseID == 257 || baseID == 258) {
        if (split >= 2 && split <= 4) baseID = uint16_t(baseID + split);
        split = 1;
    }
    if (_TAPELIST* paper = find(baseID, split)) return paper;
    return FirstPaper();
}

uint16_t CNXPrinter::GeTapeByWidthAndLength(uint32_t width, uint32_t length) {
    const std::vector<_TAPELIST>& papers = m_NuvexInfo.vecTapeList;
    for (const _TAPELIST& paper : papers)
        if (int64_t(paper.cxDots) == int64_t(width) && int64_t(paper.cyDots) == int64_t(length))
            return uint16_t(paper.nPaperID);
    return papers.empty() ? 0 : uint16_t(papers.front().nPaperID);
}

_FEED* CNXPrinter::GetFeedCodeByMM(uint16_t mm) {
    for (auto it = m_FeedList.rbegin(); it != m_FeedList.rend(); ++it)
        if (it->byFeedMM <= mm) return &*it;
    static _FEED zero;
    zero = _FEED{};
    return &zero;
}

bool CNXPrinter::MediaTypeCheck(uint8_t type, uint32_t flags) {
    if (type == 138 || type == 139) return (flags & 0x40) != 0;
    if (type == 16) return (flags & 0x20) != 0;
    if (flags & (0x20 | 0x40)) return false;
    if (type == 17) return (flags & 0x10000) != 0;
    return true;
}

uint16_t CNXPrinter::TempIdToPaperId(uint16_t id) {
    return id;
}

uint16_t CNXPrinter::PaperIdToTempId(uint16_t id) {
    return id;
}

}  // namespace ngxcore
