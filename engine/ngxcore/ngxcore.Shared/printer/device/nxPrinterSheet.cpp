// The printer's sheet metrics: setting them up from a request, changing them
// item by item, checking requests, and fitting a paper of the list to a size.
#include <algorithm>
#include <cmath>

#include "canvas/NxCanvas.h"
#include "printer/device/CNXPrinter.h"
#include "printer/model/infoDll.h"

namespace ngxcore {

namespace {

constexpr uint32_t kMaskPaper = 0x01;
constexpr uint32_t kMaskWidth = 0x02;
constexpr uint32_t kMaskLength = 0x04;
constexpr uint32_t kMaskMargins = 0x08;
constexpr uint32_t kMaskOrientation = 0x10;
constexpr uint32_t kMaskMediaOption = 0x400;
constexpr uint32_t kMaskMonoColors = 0x800;

constexpr uint32_t kPaperFixedSize = 0x08;
constexpr uint32_t kPaperFixedLength = 0x10;
constexpr uint32_t kPaperSecondFeed = 0x20;
constexpr uint32_t kPaperNoCutInsets = 0x80;
constexpr uint32_t kPaperHidden = 0x100;
constexpr uint32_t kPaperGroup = 0x10000;
constexpr uint32_t kPaperOffsetMargins = 0x80000;

constexpr uint32_t kMediaOption = 0x100000;

int64_t TrailingAcross(const _TAPELIST& p) {
    return int64_t(p.cxDots) - p.xMargin - p.cxPrintDots;
}
int64_t TrailingAlong(const _TAPELIST& p) {
    return int64_t(p.cyDots) - p.yMargin - p.cyPrintDots;
}

void RaiseTo(tagRECT& rc, const tagRECT& floor) {
    rc.left = std::max(rc.left, floor.left);
    rc.top = std::max(rc.top, floor.top);
    rc.right = std::max(rc.right, floor.right);
    rc.bottom = std::max(rc.bottom, floor.bottom);
}

// Paper dots are 16-bit; the sheet keeps them as 32-bit values.
uint32_t Dots32(int16_t v) {
    return uint32_t(int32_t(v));
}

}  // namespace

tagRECT CNXPrinter::FixedPaperMargins(const _TAPELIST& paper) const {
    tagRECT rc{paper.xMargin, paper.yMargin, TrailingAcross(paper), TrailingAlong(paper)};
    if (!(m_NuvexInfo.dwDevAbility & 0x200000)) {
        rc.right = std::max(rc.right, rc.left);
        rc.bottom = std::max(rc.bottom, rc.top);
    }
    return rc;
}

bool CNXPrinter::GetSheetMetrics(_SHEETINFO* out) const {
    if (out == nullptr) return false;
    *out = m_SheetInfo;
    return true;
}

bool CNXPrinter::NewSheetMetrics(_SHEETINFO* out, int mode) {
    if (out == nullptr) return false;
    if (mode >= 2) mode = (m_NuvexInfo.dwDevAbility & 0x04) ? 0 : 1;
    *out = m_SheetInfo;
    const _TAPELIST* paper = FindPaper(m_SheetInfo.wPaperID);
    if (paper == nullptr) return false;

    if (paper->dwFlags & kPaperFixedLength) {
        const tagRECT rc = FixedPaperMargins(*paper);
        m_SheetInfo.rcMargin = rc;
        out->rcMargin = out->rcMinMargin = out->rcPaperMargin = rc;
    }
    if (mode == 1 && m_wMediaKind != 2) {
        const tagRECT rc{paper->xMargin, paper->yMargin,
                         std::max<int64_t>(TrailingAcross(*paper), paper->xMargin),
                         std::max<int64_t>(TrailingAlong(*paper), paper->yMargin)};
        out->rcMargin = out->rcMinMargin = out->rcPaperMargin = rc;
    }
    out->dwPaperFlags = paper->dwFlags;
    return true;
}

bool CNXPrinter::SetupSheetMetrics(const _SHEETINFO* request) {
    // The request may be our own record, which is rewritten below.
    _SHEETINFO req;
    if (request != nullptr) req = *request;
    const _SHEETINFO* r = request != nullptr ? &req : nullptr;
    _SHEETINFO& s = m_SheetInfo;
    const uint32_t d = m_NuvexInfo.dwDevAbility;

    s.wReserved = 0;
    s.dwMinLength = 0;
    s.dwWidth = 0;
    s.dwLength = 0;
    s.dwMonoPaperColor = 0;
    s.dwMonoInkColor = 0;
    s.dwMonoColorID = 255;

    s.wOrientation = (r != nullptr && r->wOrientation == 1) ? 1 : 2;
    uint16_t paperID = r != nullptr ? r->wPaperID : uint16_t(m_pInfo ? m_pInfo->GetDefaultPaperID() : 0);

    _TAPELIST* found = FindPaper(paperID);
    if (found != nullptr) {
        if (found->dwFlags & kPaperHidden) {
            found = nullptr;
            for (_TAPELIST& paper : m_NuvexInfo.vecTapeList)
                if (!(paper.dwFlags & kPaperHidden)) {
                    found = &paper;
                    break;
                }
        }
        s.dwPaperFlags = found ? found->dwFlags : 0;
    }
    const _TAPELIST t = found ? *found : _TAPELIST{};

    s.wPaperID = uint16_t(t.nPaperID);
    s.dwWidth = Dots32(t.cxDots);
    s.dwLength = Dots32(t.cyDots);

    if (t.dwFlags & kPaperFixedLength) {
        if (s.rcMargin.left == 0 && s.rcMargin.right == 0) s.rcMargin.top = s.rcMargin.bottom = 0;
    } else {
        const int64_t minY = m_NuvexInfo.sizeMinSheet.cy;
        int64_t length = r != nullptr ? int64_t(r->dwLength)
                                      : int64_t(int16_t(m_pInfo ? m_pInfo->GetDefaultPaperLengthRes() : 0));
        length = std::max(length, minY);
        // Continuous media that must be at least as long as they are wide.
        if ((d & 0x80000000) && r != nullptr && r->dwLength < r->dwWidth)
            length = std::max<int64_t>(int64_t(r->dwWidth), minY);
        s.dwLength = uint32_t(length);
        s.rcMargin.top = s.rcMargin.bottom = m_nFeedMargin;
    }

    s.dwOptions = ((m_dwAbility2 & 1) && (d & kMediaOption) && r != nullptr && (r->dwOptions & kMediaOption))
                      ? kMediaOption
                      : 0;

    tagRECT& pm = s.rcPaperMargin;
    if (t.dwFlags & kPaperFixedLength) {
        pm = FixedPaperMargins(t);
        RaiseTo(s.rcMargin, pm);
    } else if (s.dwPaperFlags & (kPaperGroup | kPaperOffsetMargins)) {
        pm = tagRECT{t.xMargin, t.yMargin, t.xMargin, t.yMargin};
    } else if (!m_FeedList.empty()) {
        const _FEED& f =
            ((s.dwPaperFlags & kPaperSecondFeed) && m_FeedList.size() >= 2) ? m_FeedList[1] : m_FeedList[0];
        pm = tagRECT{t.xMargin, f.nFeedDots, TrailingAcross(t), f.nFeedDots};
    } else {
        pm = tagRECT{t.xMargin, t.yMargin, TrailingAcross(t), TrailingAlong(t)};
    }

    if (s.dwPaperFlags & kPaperNoCutInsets) {
        s.rcMinMargin = pm;
        s.sizeRollCut = s.sizeRollCut2 = tagSIZE{};
    } else {
        s.rcMinMargin = tagRECT{pm.left + m_sizeBlockArea.cx, pm.top + m_sizeBlockArea.cy,
                                pm.right + m_sizeBlockArea.cx, pm.bottom + m_sizeBlockArea.cy};
        s.sizeRollCut = s.sizeRollCut2 = m_sizeRollCut;
    }

    s.dwSplit = t.bySplit != 0 ? t.bySplit : 1;
    if (s.dwSplit > 1) {
        _TAPELIST base{};
        if (t.nBaseID == 0 || t.nBaseID == t.nPaperID) {
            base = t;
        } else if (const _TAPELIST* b = FindPaper(uint16_t(t.nBaseID))) {
            base = *b;
        }
        s.rcMinMargin.left = std::max<int64_t>(s.rcMinMargin.left, base.xMargin);
        s.rcMinMargin.right = std::max<int64_t>(s.rcMinMargin.right, TrailingAcross(base));
    }
    RaiseTo(s.rcMargin, s.rcMinMargin);

    if (s.dwPaperFlags & (kPaperSecondFeed | kPaperOffsetMargins)) {
        s.dwMinLength = uint32_t(LengthFromPmm(MinLengthPmm(s.wPaperID)));
    } else if (!(s.dwPaperFlags & (kPaperFixedSize | kPaperFixedLength))) {
        int64_t minLength = LengthFromPmm(int16_t(m_sizeMinExtent.cy & 0xFFFF));
        if (d & 0x80000000) minLength = std::max<int64_t>(minLength, s.dwWidth);
        s.dwMinLength = uint32_t(minLength);
    } else {
        s.dwMinLength = s.dwLength;
    }

    if (m_dwAbility2 & 0x10) {
        s.dwMonoInkColor = r != nullptr ? r->dwMonoInkColor : 0;
        s.dwMonoPaperColor = r != nullptr ? r->dwMonoPaperColor : 0xFFFFFF;
    }
    return true;
}

void CNXPrinter::BuildSheetMetrics() {
    m_SheetInfo.sizeRollCut = m_SheetInfo.sizeRollCut2 = m_sizeRollCut;
    SetupSheetMetrics(nullptr);
    m_SheetInfo.rcMargin.left = m_SheetInfo.rcMinMargin.left;
    m_SheetInfo.rcMargin.right = m_SheetInfo.rcMinMargin.right;
}

bool CNXPrinter::ChangeSheetMetrics(uint32_t mask, _SHEETINFO* request) {
    if (request == nullptr) return false;
    _SHEETINFO& r = *request;
    const uint32_t a = m_dwAbility;
    const uint32_t d = m_NuvexInfo.dwDevAbility;

    mask &= m_NuvexInfo.wChangeMask;
    if (!(d & 0x04)) {
        if (mask & kMaskPaper) mask &= ~(kMaskWidth | kMaskLength);
    } else if (!IsValidSheetMetrics(mask, &r)) {
        r = m_SheetInfo;
        return false;
    }

    _SHEETINFO l = m_SheetInfo;
    if (mask & kMaskOrientation) l.wOrientation = r.wOrientation;
    if (mask & kMaskMargins) m_SheetInfo.rcMargin = r.rcMargin;

    const char series = char(m_NuvexInfo.dwModelID & 0xFF);
    if ((a & 0x10000000) && (series == '2' || series == '6')) {
        // These printers take only papers of their list, found by id or size.
        if (FindPaper(r.wPaperID) != nullptr) {
            l.wPaperID = r.wPaperID;
        } else {
            r.wPaperID = 0;
            if ((mask & (kMaskWidth | kMaskLength)) == (kMaskWidth | kMaskLength)) {
                const std::vector<_TAPELIST>& papers = m_NuvexInfo.vecTapeList;
                uint16_t id = papers.empty() ? 0 : uint16_t(papers.front().nPaperID);
                for (const _TAPELIST& paper : papers)
                    if (paper.cyDots == int16_t(r.dwLength) && paper.cxDots == int16_t(r.dwWidth)) {
                        id = uint16_t(paper.nPaperID);
                        break;
                    }
                r.wPaperID = l.wPaperID = id;
            }
        }
    } else {
        if (mask & kMaskWidth)
            l.dwWidth = r.dwWidth;
        else if (mask & kMaskPaper)
            l.wPaperID = r.wPaperID;
        if (mask & kMaskLength) l.dwLength = r.dwLength;
    }

    if (a & 0x800000) {
        auto paperOrZeros = [&](uint16_t id) {
            const _TAPELIST* p = FindPaper(id);
            return p ? *p : _TAPELIST{};
        };
        if (!(d & 0x04)) {
            _TAPELIST t{};
            if (mask & kMaskPaper) {
                t = paperOrZeros(r.wPaperID);
            } else {
                const uint32_t width = (mask & kMaskWidth) ? r.dwWidth : m_SheetInfo.dwWidth;
                const uint32_t length = (mask & kMaskLength) ? r.dwLength : m_SheetInfo.dwLength;
                if (!GetFitPaperSize(uint16_t(width), uint16_t(length), 4, 2, t, 1, 0)) t = _TAPELIST{};
            }
            l.wPaperID = uint16_t(t.nPaperID);
        } else {
            if (mask & kMaskPaper) {
                l.wPaperID = r.wPaperID;
                const _TAPELIST t = paperOrZeros(r.wPaperID);
                l.dwSplit = t.bySplit;
                m_SheetInfo.dwPaperFlags = t.dwFlags;
            } else if (mask & kMaskWidth) {
                const _TAPELIST p = r.wPaperID != 0 ? paperOrZeros(r.wPaperID) : _TAPELIST{};
                _TAPELIST t{};
                const uint32_t exclude = (p.dwFlags & kPaperGroup) ? 0 : kPaperGroup;
                if (!GetFitPaperSize(uint16_t(r.dwWidth), uint16_t(r.dwLength), 2, 2, t, r.dwSplit, exclude))
                    t = _TAPELIST{};
                // The requested paper stays when the fitted one is just as wide.
                if (p.nPaperID != 0 && p.nPaperID != t.nPaperID && p.cxDots == t.cxDots) t = p;
                l.wPaperID = uint16_t(t.nPaperID);
                l.dwSplit = t.bySplit;
                m_SheetInfo.dwPaperFlags = t.dwFlags;
            }
            if (mask & kMaskLength) l.dwLength = r.dwLength;
            if ((mask & kMaskMargins) && (a & 0x10100000) == 0x10100000) {
                m_nFeedMargin = int32_t(std::min(r.rcMargin.top, r.rcMargin.bottom));
                l.rcMargin.top = r.rcMargin.top;
                l.rcMargin.bottom = r.rcMargin.bottom;
            }
        }
    }

    bool reload = false;
    if ((mask & kMaskMediaOption) && (m_dwAbility2 & 1) && (d & kMediaOption)) {
        l.dwOptions = (l.dwOptions & ~kMediaOption) | (r.dwOptions & kMediaOption);
        reload = true;
    }
    if ((mask & kMaskMonoColors) && (m_dwAbility2 & 0x10)) {
        l.dwMonoPaperColor = r.dwMonoPaperColor;
        l.dwMonoInkColor = r.dwMonoInkColor;
    }
    l.byPrintColorSet = r.byPrintColorSet;

    const bool valid = validateSheetInfo(l);
    if (reload && valid && m_pInfo != nullptr) LoadTapeAndFeed(*m_pInfo, m_sizeCurRes);

    SetupSheetMetrics(&l);
    r = m_SheetInfo;
    return true;
}

bool CNXPrinter::IsValidSheetMetrics(uint32_t mask, _SHEETINFO* request) {
    if (request == nullptr) return false;
    _SHEETINFO& r = *request;
    const int64_t minY = m_NuvexInfo.sizeMinSheet.cy, maxY = m_NuvexInfo.sizeMaxSheet.cy;

    if (mask & kMaskLength) {
        if (int32_t(r.dwLength) < 0 || r.dwLength <= uint32_t(minY)) r.dwLength = uint32_t(minY);
        if (r.dwLength > uint32_t(maxY)) r.dwLength = uint32_t(maxY);
    }
    const bool known = FindPaper(r.wPaperID) != nullptr;
    if ((mask & kMaskPaper) && !known) return false;
    if (r.wPaperID != 0 && !known) r.wPaperID = 0;
    if ((mask & kMaskOrientation) && r.wOrientation != 1 && r.wOrientation != 2) return false;

    const bool margins = mask & kMaskMargins, length = mask & kMaskLength;
    if (margins && !length) {
        // Margins that leave no room on the current length shrink evenly.
        const int32_t room =
            int32_t(m_SheetInfo.dwLength) - Low32(r.rcMargin.top) - Low32(r.rcMargin.bottom) - 4;
        if (room < 0) {
            r.rcMargin.top += room / 2;
            r.rcMargin.bottom += room / 2;
        }
    } else if (length) {
        const tagRECT& rc = margins ? r.rcMargin : m_SheetInfo.rcMargin;
        const int64_t least = int64_t(rc.top) + int64_t(rc.bottom) + 4;
        if (int64_t(r.dwLength) < least) r.dwLength = uint32_t(std::min<int64_t>(least, UINT32_MAX));
        // Never past the longest sheet: margins asked for with it that leave
        // no room there shrink instead.
        if (r.dwLength > uint32_t(maxY)) {
            r.dwLength = uint32_t(maxY);
            if (margins) {
                const int64_t room = maxY - r.rcMargin.top - r.rcMargin.bottom - 4;
                if (room < 0) {
                    // The larger margin gives up the room first, down to the
                    // smaller one; what is still missing comes from both.
                    const bool topLarger = r.rcMargin.top >= r.rcMargin.bottom;
                    int64_t& larger = topLarger ? r.rcMargin.top : r.rcMargin.bottom;
                    int64_t& smaller = topLarger ? r.rcMargin.bottom : r.rcMargin.top;
                    int64_t excess = -room;
                    const int64_t first = std::min(excess, larger - smaller);
                    larger -= first;
                    excess -= first;
                    smaller -= excess / 2;
                    larger -= excess - excess / 2;
                }
            }
        }
    }
    return true;
}

bool CNXPrinter::validateSheetInfo(_SHEETINFO& sheet) {
    _TAPELIST t{};
    if (const _TAPELIST* p = FindPaper(sheet.wPaperID)) {
        t = *p;
    } else if (!GetFitPaperSize(uint16_t(sheet.dwWidth), uint16_t(sheet.dwLength), 2, 2, t, sheet.dwSplit,
                                0)) {
        if (!GetFitPaperSize(uint16_t(sheet.dwWidth), uint16_t(sheet.dwLength), 2, 2, t, 0, 0)) return false;
        sheet.dwSplit = t.bySplit != 0 ? t.bySplit : 1;
    }
    sheet.wPaperID = uint16_t(t.nPaperID);
    sheet.dwWidth = Dots32(t.cxDots);

    const int64_t least = LengthFromPmm(MinLengthPmm(sheet.wPaperID));
    if (int64_t(sheet.dwLength) < least) sheet.dwLength = uint32_t(least);
    const short most = m_pInfo != nullptr ? m_pInfo->getPaperMaxLength(short(sheet.wPaperID)) : -1;
    if (most > 0) {
        const int64_t limit = LengthFromPmm(most);
        if (int64_t(sheet.dwLength) > limit) sheet.dwLength = uint32_t(limit);
    }
    return true;
}

bool CNXPrinter::SetDevmode(_SHEETINFO& sheet) {
    return validateSheetInfo(sheet);
}

bool CNXPrinter::GetFitPaperSize(uint16_t width, uint16_t length, uint32_t mode, uint16_t match,
                                 _TAPELIST& out, uint32_t split, uint32_t exclude) {
    const std::vector<_TAPELIST>& papers = m_NuvexInfo.vecTapeList;
    if (mode == 0 || papers.empty()) return false;
    exclude |= kPaperHidden;

    const int64_t w = width, l = length;
    const _TAPELIST* chosen = nullptr;
    int64_t best = 0x7FFFFFF;
    for (const _TAPELIST& paper : papers) {
        if (split != 0 && paper.bySplit != split) continue;
        if (paper.dwFlags & exclude) continue;
        const int64_t pw = uint16_t(paper.cxDots), pl = uint16_t(paper.cyDots);
        const bool both =
            (mode & 0x04) || (length != 0 && (paper.dwFlags & (kPaperFixedSize | kPaperFixedLength)));

        if (match == 0) {
            if (pw == w && (!both || pl == l) && chosen == nullptr) chosen = &paper;
            continue;
        }
        int64_t distance;
        if (match == 1) {
            if (pw < w || (both && pl < l)) continue;
            distance = both          ? (pw - w) * (pw - w) + (pl - l) * (pl - l)
                       : length != 0 ? (pw - w) * (pw - w)
                                     : pw - w;
        } else {
            distance = both          ? (pw - w) * (pw - w) + (pl - l) * (pl - l)
                       : length != 0 ? (pw - w) * (pw - w)
                                     : std::llabs(pw - w);
        }
        // Of equally good papers the earliest in the list wins.
        if (distance > best) continue;
        if (distance < best || chosen == nullptr) chosen = &paper;
        best = distance;
    }
    if (chosen == nullptr) return false;
    out = *chosen;
    return true;
}

bool CNXPrinter::GetPaperName(std::u16string* out, short inch, uint32_t width, uint32_t length,
                              uint32_t split, uint16_t paperID) {
    if (out == nullptr) return false;
    _TAPELIST t{};
    if (const _TAPELIST* p = paperID != 0 ? FindPaper(paperID) : nullptr) {
        t = *p;
    } else if (!GetFitPaperSize(uint16_t(width), uint16_t(length), m_NuvexInfo.wChangeMask & 0x06, 2, t,
                                split, 0)) {
        return false;
    }
    *out = inch != 0 ? std::u16string(t.szNameInch) : std::u16string(t.szNameMM);
    return true;
}

// The canvas is reached only through its virtual interface; its type
// information lives with the canvas library, which this area does not link,
// so the sanitizer's dynamic type check is left out here.
__attribute__((no_sanitize("vptr"))) bool CNXPrinter::ResetDCWithLength(NxCanvas* canvas, uint32_t length,
                                                                        uint32_t, uint16_t orientation,
                                                                        bool keepCanvas) {
    _SHEETINFO l = m_SheetInfo;
    m_nPrevLength = m_SheetInfo.dwLength;
    l.dwLength = length;
    if (orientation != 0) l.wOrientation = orientation;
    if (length == m_SheetInfo.dwLength && l.wOrientation == m_SheetInfo.wOrientation) return false;

    ChangeSheetMetrics(orientation != 0 ? 0x1C : 0x0C, &l);
    SetNXCOMONForNT();
    if (keepCanvas || canvas == nullptr) return false;
    if (!canvas->ResetCanvas(std::string())) return false;
    m_bCanvasReset = 1;
    return true;
}

void CNXPrinter::SetNXCOMONForNT() {
    if (m_NuvexInfo.dwDevAbility & 0x04)
        m_nFeedMargin = int32_t(std::min(m_SheetInfo.rcMargin.top, m_SheetInfo.rcMargin.bottom));
}

}  // namespace ngxcore
