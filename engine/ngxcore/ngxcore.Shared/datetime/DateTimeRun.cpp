#include "datetime/DateTimeRun.h"

#include "canvas/NxCanvas.h"
#include "gdi/NxBrush.h"
#include "gdi/NxFont.h"
#include "gdi/NxPen.h"
#include "text/NxString.h"

namespace ngxcore {

void DrawDateTimeRun(NxCanvas* canvas, CNxString& run, INxObj::DrawFlag flags) {
    if (!canvas || run.empty()) return;
    tagLOGFONT lf = run.m_FontInfo.elfLogFont;
    lf.lfEscapement = lf.lfOrientation = run.m_nRotate;
    NxFont font;
    if (!font.CreateFontIndirect(&lf)) return;
    NxFont* previousFont = canvas->SelectObject(&font);
    const unsigned previousAlign = canvas->SetTextAlign(run.m_nTextAlign == 30 ? 30u : 24u);
    const int previousMode = canvas->SetBkMode(1);
    const bool ownColour = !(flags & INxObj::Mono);
    const unsigned previousColour = ownColour ? canvas->SetTextColor(uint32_t(run.m_FontInfo.m_color)) : 0;
    canvas->TextOut(run.m_nPosX, run.m_nPosY, run.Text());
    if (ownColour) canvas->SetTextColor(previousColour);
    canvas->SetBkMode(previousMode);
    canvas->SetTextAlign(previousAlign);
    canvas->SelectObject(previousFont);
}

void DrawDateTimeRunFrame(NxCanvas* canvas, CNxString& run, INxObj::DrawFlag flags) {
    if (!canvas) return;
    const int64_t x = run.m_nPosX, y = run.m_nPosY;
    const CRect box(x, y - run.m_nLineAscent, x + run.m_nWidth, y + run.m_nLineDescent);
    DrawThinFrame(canvas, box, (flags & INxObj::Mono) ? canvas->GetTextColor() : uint32_t(run.m_FontInfo.m_color));
}

void DrawThinFrame(NxCanvas* canvas, const CRect& rect, uint32_t colour) {
    if (!canvas) return;
    NxPen pen(0, 1, colour);
    NxPen* previousPen = canvas->SelectObject(&pen);
    NxBrush* previousBrush = canvas->SelectStockObjectBrush(5);
    canvas->Rectangle(rect);
    canvas->SelectObject(previousBrush);
    canvas->SelectObject(previousPen);
}

}  // namespace ngxcore
