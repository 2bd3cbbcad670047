/*
 * Paints one month into a cell: its number, the weekday names, the day numbers and the year.
 * CalendarPaint turns the cell upright, places everything as fractions of its width and height,
 * and sends each piece of text to TextOutCal, which turns the point to the label's angle and draws
 * it. TextOutCal keeps the prepared runs in m_mapCalCache until CalCacheClear drops them. Both
 * work on the caller's font and change it on the way, so the colour is set again before each day.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "base/StringU16.h"
#include "base/TimeFunctions.h"
#include "base/TextEncoding.h"
#include "canvas/NxCanvas.h"
#include "datetime/DateTimeDraw.h"
#include "datetime/DateTimeRun.h"
#include "document/Ngx.h"
#include "document/NgxLocalRes.h"
#include "gdi/NxPen.h"

namespace ngxcore {

namespace {

// C++ gives a negative remainder for a negative a; this one stays in 0 to b - 1, so Mod(-1, 7) is
// 6.
int Mod(int64_t a, int b) { return static_cast<int>(((a % b) + b) % b); }

// 0 = Sunday, for any year of the Gregorian calendar.
int WeekdayOfFirst(int64_t year, int month) {
    static const int kShift[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as part of the year before, which puts the leap day at the end of
    // the counted year. March 2024 gives 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 mod 7 is 5,
    // a Friday.
    const int64_t y = month < 3 ? year - 1 : year;
    // These divisions round down for negative years, where C++ would cut towards zero: -1 / 4 has
    // to give -1, not 0.
    const int64_t fl4 = y >= 0 ? y / 4 : (y - 3) / 4;
    const int64_t fl100 = y >= 0 ? y / 100 : (y - 99) / 100;
    const int64_t fl400 = y >= 0 ? y / 400 : (y - 399) / 400;
    return Mod(y + fl4 - fl100 + fl400 + kShift[month - 1] + 1, 7);
}

int T(double v) { return static_cast<int>(v); }

std::u16string Decimal(int64_t v) {
    const std::string s = std::to_string(v);
    return std::u16string(s.begin(), s.end());
}

std::u16string WeekdayLabel(int format, int weekday) {
    const bool multiByte = format >= CDateTimeDraw::CalLineMB && format <= CDateTimeDraw::CalLineMB2;
    if (!g_NgxLocalRes) return {};
    std::u16string s =
        u8ToU16string(g_NgxLocalRes->LoadString(static_cast<uint32_t>((multiByte ? 18791 : 18798) + weekday)).c_str());
    // The multi-byte styles show one character of a long weekday name.
    if (multiByte && s.size() >= 3) s = s.substr(2, 1);
    return s;
}

void AppendName(std::u16string& key, const char16_t* name, size_t capacity) {
    for (size_t i = 0; i < capacity && name[i]; ++i) key += name[i];
}

}  // namespace

CDateTimeDraw::MonthGrid CDateTimeDraw::GetMonthGrid(int year, int month, int firstDay) {
    MonthGrid g;
    month = std::clamp(month, 1, 12);
    // The offset counts the empty places before day 1. For March 2024 with firstDay 1 it is (5 + 7
    // - 1) mod 7 = 4; days 4, 11, 18 and 25 then open new weeks, which makes 5.
    g.offset = Mod(int64_t(WeekdayOfFirst(year, month)) + 1 + 6 - firstDay, 7);
    g.days = getDays(year, month);
    g.weeks = 1;
    for (int d = 2; d <= g.days; ++d)
        if ((g.offset + d - 1) % 7 == 0) ++g.weeks;
    return g;
}

void CDateTimeDraw::ReadFestFlag(int year, int month) {
    // The flags hold a single month, so CalendarPaint reads them afresh for each one it draws.
    for (int d = 1; d <= 31; ++d) m_bPublicHolidays[d - 1] = Ngx::GetFestFlag(year, month, d) ? 1 : 0;
}

void CDateTimeDraw::CalCacheClear() { m_mapCalCache.clear(); }

// Position and angle are not part of the key because TextOutCal sets them on each draw. The labels
// between the values keep neighbouring numbers apart.
std::u16string CDateTimeDraw::MakeCanCacheKey(const CNxFontInfo& font, CSize size, const std::u16string& text) {
    const tagLOGFONT& lf = font.elfLogFont;
    std::u16string key;
    key += u"cx=" + Decimal(size.cx);
    key += u"cy=" + Decimal(size.cy);
    key += u"lfFullName=";
    AppendName(key, font.elfFullName, std::size(font.elfFullName));
    key += u"lfStyle=";
    AppendName(key, font.elfStyle, std::size(font.elfStyle));
    key += u"Effect=" + Decimal(font.m_nEffect);
    key += u"lfFaceName=";
    AppendName(key, lf.lfFaceName, std::size(lf.lfFaceName));
    key += u"lfHeight=" + Decimal(lf.lfHeight);
    key += u"lfWidth=" + Decimal(lf.lfWidth);
    key += u"lfEscapement=" + Decimal(lf.lfEscapement);
    key += u"lfItalic=" + Decimal(lf.lfItalic);
    key += u"lfWeight=" + Decimal(lf.lfWeight);
    key += u"lfCharSet=" + Decimal(lf.lfCharSet);
    key += u"color=" + Decimal(font.m_color.m_rgbColor);
    key += u"printColorNumber=" + Decimal(font.m_color.m_nColorNumber);
    key += u"str=" + text;
    return key;
}

void CDateTimeDraw::TextOutCal(NxCanvas* canvas, CNxFontInfo& font, CSize size, CPoint& point,
                               const std::u16string& text, CRect rect, INxObj::DrawFlag flags) {
    if (!canvas || size.cy == 0) return;
    const CRect r1 = RotateRect(rect, 1);
    const std::u16string key = MakeCanCacheKey(font, size, text);
    auto it = m_mapCalCache.find(key);
    if (it == m_mapCalCache.end()) {
        const CNxFontInfo copy = font;
        auto run = std::make_unique<CNxString>(&copy);
        run->m_nTextAlign = 30;
        run->SetFontSize(size);
        SetScriptAnalysis(&run->m_ScriptItem.a, text, copy.elfLogFont.lfCharSet);
        run->AddString(0, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()));
        run->RecalcStringSize(canvas, 1);
        it = m_mapCalCache.emplace(key, std::move(run)).first;
    }
    CNxString& run = *it->second;
    run.m_BkColor = canvas->GetBkColor();
    // The point is the caller's variable and is turned in place, so a caller that needs the
    // upright point must keep its own copy.
    if (m_nAngle != 0) point = RotatePoint(point, rect, 1);
    run.SetFontRotate(m_nAngle * 10);
    run.SetStringPos(static_cast<int>(point.x), static_cast<int>(point.y));
    run.DrawString(canvas, flags);
    if (font.m_nEffect == CNxFontInfo::FRAMEOUT)
        DrawThinFrame(canvas, r1, (flags & INxObj::Mono) ? canvas->GetTextColor() : uint32_t(font.m_color));
    font = run.m_FontInfo;
}

void CDateTimeDraw::CalendarPaint(NxCanvas* canvas, CNxFontInfo& font, CRect rect, INxObj::DrawFlag flags,
                                  int monthOffset) {
    if (!canvas) return;
    const CNxColor base = font.m_color;
    const bool grid = m_nFormat == CalGridMB || m_nFormat == CalGrid;

    // Months counted from January of m_nYear, starting at 0: November with offset 3 gives k = 13,
    // which is February of the next year.
    const int64_t k = int64_t(m_nMonth) + monthOffset - 1;
    const int month = Mod(k, 12) + 1;
    const int64_t year64 = int64_t(m_nYear) + (k - Mod(k, 12)) / 12;
    const int year = static_cast<int>(std::clamp<int64_t>(year64, INT32_MIN, INT32_MAX));
    ReadFestFlag(year, month);

    const CRect r0 = RotateRect(rect, 0);
    const CRect r1 = RotateRect(r0, 1);
    const int level = canvas->SaveCanvas();
    canvas->IntersectClipRect(&r1);
    const int W = r0.Width(), H = r0.Height();
    const int64_t left = r0.left, top = r0.top, bottom = r0.bottom;

    CPoint p = grid ? CPoint(left + T(0.14 * W), top + T(0.57 * H)) : CPoint(left + T(0.02 * W), top + T(0.52 * H));
    TextOutCal(canvas, font, grid ? CSize(T(0.076 * W), T(0.65 * H)) : CSize(T(0.01 * W), T(0.6 * H)), p,
               Decimal(month), r0, flags);

    const MonthGrid g = GetMonthGrid(year, month, m_nFirstDay);
    const int n = g.days, rows = g.weeks + 1;
    const int perDay = W / n, perRow = H / rows;
    // In a line format a column is a day, so the offset is added to find its weekday; in a grid
    // the column already is the place in the week.
    const int shift = grid ? 0 : g.offset;
    const int columns = grid ? 7 : n;
    auto columnX = [&](int c) {
        return left + (grid ? T(0.333 * W + c * 0.1 * W) : T(0.05 * W + c * 0.96 * perDay));
    };
    for (int c = 0; c < columns; ++c) {
        const int weekday = Mod(int64_t(c) + shift + m_nFirstDay, 7);
        p = CPoint(columnX(c), grid ? top + perRow : top + T(0.5 * H));
        TextOutCal(canvas, font, grid ? CSize(T(0.019 * W), perRow) : CSize(perDay / 5, T(0.4 * H)), p,
                   WeekdayLabel(m_nFormat, weekday), r0, flags);
    }

    const CSize daySize = grid ? CSize(T(0.0285 * W), T(0.9 * perRow)) : CSize(T(perDay / 3.5), T(0.35 * H));
    // Row 1 holds the weekday names, so the first week is written in row 2; rows is weeks + 1 for
    // the same reason.
    int column = grid ? g.offset : 0, row = 2;
    for (int d = 1; d <= n; ++d) {
        const bool festival = m_bPublicHolidays[d - 1] != 0;
        // A public holiday takes precedence over a weekly one, and monochrome drawing uses the
        // base colour for both.
        if (!(flags & INxObj::Mono) && festival)
            font.m_color = m_colorPublicHolidays;
        else if (!(flags & INxObj::Mono) && m_bWeeklyHolidays[Mod(int64_t(column) + shift + m_nFirstDay, 7)])
            font.m_color = m_colorWeeklyHolidays;
        else
            font.m_color = base;
        const CPoint at(columnX(column), grid ? top + T(0.95 * (int64_t(row) * perRow)) : bottom - T(0.1 * H));
        p = at;
        TextOutCal(canvas, font, daySize, p, Decimal(d), r0, flags);

        if (festival && m_bCirclePublicHolidays) {
            const int cx = static_cast<int>(daySize.cx), cy = static_cast<int>(daySize.cy);
            if (font.elfLogFont.lfCharSet == 128) {
                // TextOutCal overwrites the font, so it is saved around the circle. The FRAMEOUT
                // effect is off meanwhile, or the frame would be drawn once more for the circle.
                const CNxFontInfo saved = font;
                if (font.m_nEffect == CNxFontInfo::FRAMEOUT) font.m_nEffect = CNxFontInfo::NOEFFECT;
                CPoint q(at.x, at.y + T(0.1 * cy));
                TextOutCal(canvas, font, CSize(2 * cx, T(1.2 * cy)), q, u"\u25CB", r0, flags);
                font = saved;
            } else {
                CPoint c(at.x, at.y - T(0.36 * cy));
                if (m_nAngle != 0) c = RotatePoint(c, r0, 1);
                const CRect box = RotateRect(CRect(c.x - T(1.5 * cx), c.y - T(0.5 * cy), c.x + T(1.5 * cx),
                                                   c.y + T(0.5 * cy)),
                                             1);
                NxPen pen(0, cx / 5, uint32_t(font.m_color));
                NxPen* previous = canvas->SelectObject(&pen);
                // Equal start and end points ask for the whole ellipse, as in GDI.
                canvas->Arc(&box, tagPOINT{0, 0}, tagPOINT{0, 0});
                // The pen is a local object and must be off the canvas before it is destroyed.
                canvas->SelectObject(previous);
            }
        }

        // After the seventh place a grid goes back to column 0 on the next row, while a line
        // format runs on.
        if ((column + 1) % 7 == 0) {
            ++row;
            column = grid ? 0 : column + 1;
        } else {
            ++column;
        }
    }

    // The last day may have left a holiday colour in the font, which Draw also passes on for the
    // next month.
    font.m_color = base;
    p = grid ? CPoint(left + T(0.162 * W), bottom - T(0.06 * H)) : CPoint(left + T(0.023 * W), bottom - T(0.08 * H));
    TextOutCal(canvas, font, grid ? CSize(T(0.043 * W), T(0.3 * H)) : CSize(T(0.0063 * W), T(0.4 * H)), p,
               Decimal(year), r0, flags);
    canvas->RestoreCanvas(level);
}

}  // namespace ngxcore
